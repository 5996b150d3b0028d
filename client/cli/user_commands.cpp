// What a user does with their calendar.

#include <cctype>
#include <climits>
#include <cstdlib>

#include "client/cli/commands.h"
#include "client/cli/logon.h"
#include "client/cli/terminal.h"
#include "client/core/damage.h"
#include "client/core/refusal.h"
#include "platform/path.h"
#include "portdb/damage.h"
#include "portdb/owners.h"
#include "sched/free_time.h"
#include "services/net.h"

namespace brevon::client {
namespace {

/// By `Standing`.
constexpr const char* kStandings[] = {"organiser",    "no answer", "accepted",
                                      "pencilled in", "declined",  "delegated"};

constexpr std::pair<SCHEDMESSAGETYPE, const char*> kMessageKinds[] = {
    {kMsgInvitation, "invitation"},
    {kMsgReschedule, "move"},
    {kMsgCancellation, "cancellation"},
    {kMsgDelegation, "delegation"},
    {kMsgUpdate, "update"},
    {kMsgConfirmation, "confirmation"},
    {kMsgProposalRefused, "proposal refused"},
    {kMsgAccepted, "accepted"},
    {kMsgDeclined, "declined"},
    {kMsgDelegated, "delegated"},
    {kMsgProposal, "proposal"},
    {kMsgPencilledIn, "pencilled in"},
    {kMsgNonDelivery, "not delivered"}};

std::string KindOf(const InboxMessage& message) {
  const int type = message.type - (IsReply(message.type) && message.type >= kMsgSeriesAccepted
                                       ? kMsgSeriesAccepted - kMsgAccepted
                                       : 0);
  const auto known =
      std::ranges::find_if(kMessageKinds, [type](const auto& kind) { return kind.first == type; });
  return std::string(known == std::end(kMessageKinds) ? "unreadable" : known->second) +
         (message.repeats ? " (series)" : "");
}

template <typename T>
std::string Listed(const std::vector<T>& items, auto describe) {
  std::string text;
  for (const T& item : items) text += (text.empty() ? "" : ", ") + describe(item);
  return text;
}

/// Each copy, with the name that it was sent under.
std::string CopiesWithNames(const InboxMessage& message) {
  std::vector<std::string> copies;
  for (size_t i = 0; i < message.attachments.size(); ++i) {
    const std::string& path = message.attachments[i];
    const std::string& name = message.attachment_names[i];
    copies.push_back(HostPathText(path) + (name.empty() ? "" : " (" + Utf8ToAnsi(name) + ")"));
  }
  return Listed(copies, std::identity());
}

/// When the busy-time service could not read `user`'s file because it is damaged: the sentence
/// that names it with what mends it, from the error that the service passed on.
std::optional<std::string> DamageOfFileOf(HDIRCONTEXT context, const std::string& user) {
  char file[kVirtualNameSize];
  const OSERRORINFO error = *OSERRORGETERRORINFO();
  if (!NETMAKENAME(context, user.c_str(), file)) return std::nullopt;
  return DescribeDamage(error, file, user);
}

/// `word` as a shell reads it back: quoted, unless it has only characters that need no quotes.
/// None beyond ASCII means anything to a shell.
std::string ShellWord(const std::string& word) {
  constexpr std::string_view kPlain = "+,-./:=@_";
  const bool plain = !word.empty() && std::ranges::all_of(word, [&](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return std::isalnum(byte) || byte >= 0x80 || kPlain.find(c) != std::string_view::npos;
  });
  if (plain) return word;
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

/// A change that is kept, but whose mail failed after its commit: says why it failed, then what is
/// kept, whom the mail was for, and the command that sends it again (`again`, in the system's code
/// page), if any. Returns false.
bool TellUntold(const Untold& untold, const std::vector<std::string>& again = {}) {
  ReportError();
  std::string command;
  for (const std::string& word : again) command += (command.empty() ? "" : " ") + ShellWord(word);
  return Restate(again.empty()
                     ? untold.sentence
                     : untold.sentence + " Once mail can be sent, this sends it again: " + command);
}

/// The words that run `verb` again as the user who ran it.
std::vector<std::string> Again(const char* verb, const Arguments& arguments, uint32_t number) {
  return {"brevon", verb, "--as", Utf8ToAnsi(arguments.user), std::to_string(number)};
}

bool WithCalendar(const Arguments& arguments, const std::function<bool(Calendar&)>& action) {
  return AsUser(arguments.user, [&](HXPORT transport) {
    auto calendar = Calendar::Open(transport);
    return calendar && (action(*calendar) || calendar->NameDamagedObject());
  });
}

}  // namespace

bool Invite(const Arguments& arguments) {
  const auto start = ParseTime(arguments.start);
  const auto until = arguments.repeat == Repeat::kNever ? start : ParseTime(arguments.end);
  if (!start || !until) return false;
  Invitation invitation{.start = *start,
                        .minutes = arguments.minutes,
                        .text = Utf8ToAnsi(arguments.text),
                        .repeat = arguments.repeat,
                        .until = *until};
  for (const std::string& name : arguments.attendees)
    invitation.attendees.push_back(Utf8ToAnsi(Trim(name)));
  for (const std::string& file : arguments.attachments) {
    // To the libraries a relative path would lie in the site.
    char path[PATH_MAX];
    if (!realpath(file.c_str(), path)) return Fail(RV_NoFile, Utf8ToAnsi(file));
    invitation.attachments.emplace_back(path);
  }
  return WithCalendar(arguments, [&](Calendar& calendar) {
    Untold untold;
    const auto id = calendar.Invite(invitation, &untold);
    if (id || untold.entry) PrintLine(std::to_string(id.value_or(untold.entry)));
    if (id || !untold.entry) return id.has_value();
    // A move sends one meeting again, without files: of a series or with files, not what was lost.
    if (invitation.repeat != Repeat::kNever || !invitation.attachments.empty()) {
      untold.sentence += invitation.repeat != Repeat::kNever
                             ? " A move would send again only its first meeting, so tell them by "
                               "other means."
                             : " A move would send it again without its files, so tell them by "
                               "other means.";
      return TellUntold(untold);
    }
    // A move to the start that it has already sends the invitations again.
    std::vector<std::string> again = Again("move", arguments, untold.entry);
    again.insert(again.end(), {"--at", TimeText(invitation.start)});
    return TellUntold(untold, again);
  });
}

bool Move(const Arguments& arguments) {
  const auto start = ParseTime(arguments.start);
  return start && WithCalendar(arguments, [&](Calendar& calendar) {
           Untold untold;
           if (calendar.Move(arguments.number, *start, &untold)) return true;
           if (untold.sentence.empty()) return false;
           std::vector<std::string> again = Again("move", arguments, arguments.number);
           again.insert(again.end(), {"--at", TimeText(*start)});
           return TellUntold(untold, again);
         });
}

bool Cancel(const Arguments& arguments) {
  return WithCalendar(arguments, [&](Calendar& calendar) {
    Untold untold;
    return calendar.Cancel(arguments.number, &untold) ||
           (!untold.sentence.empty() && TellUntold(untold));
  });
}

bool ShowInbox(const Arguments& arguments) {
  return WithCalendar(arguments, [](const Calendar& calendar) {
    const auto messages = calendar.Inbox();
    if (!messages) return false;
    std::vector<Row> rows;
    for (const InboxMessage& message : *messages) {
      rows.push_back({std::to_string(message.id), KindOf(message), message.sender,
                      TimeText(message.start), std::to_string(message.minutes),
                      message.text.empty() ? message.subject : message.text,
                      CopiesWithNames(message)});
    }
    PrintTable({"N", "KIND", "FROM", "START", "MINUTES", "TEXT", "ATTACHMENTS"}, rows);
    return true;
  });
}

bool Answer(const Arguments& arguments) {
  if ((arguments.choice == Choice::kDelegate) == arguments.person.empty())
    return Refuse("A NAME goes with \"delegate\", and only with that.");
  return WithCalendar(arguments, [&](Calendar& calendar) {
    Untold untold;
    const auto outcome =
        calendar.Answer(arguments.number, arguments.choice, Utf8ToAnsi(arguments.person), &untold);
    if (!untold.sentence.empty()) {
      // The message stays in the inbox, and answering it again sends the answer that it has.
      std::vector<std::string> again = Again("answer", arguments, arguments.number);
      again.push_back(kChoiceWords[static_cast<int>(arguments.choice)]);
      if (!arguments.person.empty()) again.push_back(Utf8ToAnsi(arguments.person));
      return TellUntold(untold, again);
    }
    if (outcome == Outcome::kConflict) PrintLine("Declined where it overlaps another meeting.");
    if (outcome == Outcome::kDiscarded)
      PrintLine("The message was removed, and the calendar is unchanged.");
    if (outcome == Outcome::kDeclinedBefore) {
      PrintLine(
          "This meeting was declined before, from another copy of the message: the decline "
          "was sent again, and the calendar is unchanged.");
    }
    return outcome.has_value();
  });
}

bool ShowCalendar(const Arguments& arguments) {
  return WithCalendar(arguments, [](const Calendar& calendar) {
    const auto listing = calendar.Entries();
    if (!listing) return false;
    const auto describe = [](const Participant& who) {
      return who.name + " (" + kStandings[static_cast<int>(who.standing)] + ")";
    };
    std::vector<Row> rows;
    for (const Entry& entry : listing->entries) {
      rows.push_back({std::to_string(entry.id), TimeText(entry.start),
                      std::to_string(entry.minutes), entry.text,
                      Listed(entry.participants, describe)});
    }
    PrintTable({"ID", "START", "MINUTES", "TEXT", "ATTENDEES"}, rows);
    // The others are worth seeing all the same, but a script must not take them for the calendar.
    return listing->damaged.empty() || calendar.RefuseDamaged(listing->damaged);
  });
}

bool ShowBusyTime(const Arguments& arguments) {
  const auto from = ParseTime(arguments.start);
  const auto to = ParseTime(arguments.end);
  const auto person = FindUser(arguments.person);
  const FBTBUSYTIMEPROC add_row = [](HWND, intptr_t rows, const FBTBUSYTIME* period) -> BOOL {
    FromParam<std::vector<Row>>(rows)->push_back(
        {TimeText(*period->start), TimeText(*period->end),
         period->flags & kBusyPencilled ? "pencilled in" : "busy"});
    return true;
  };
  return from && to && person && AsUser(arguments.user, [&](HXPORT transport) {
           const DirectoryContext context(DIROPENCONTEXT(transport));
           const UniqueFreeTimeCache cache(context ? FBTCACHEINIT(transport, context.get())
                                                   : nullptr);
           if (!cache) return false;
           std::vector<Row> rows;
           const FBTRESULT result =
               FBTENUMERATEBUSYTIME(nullptr, cache.get(), 0, person->name.c_str(), &*from, &*to,
                                    nullptr, add_row, ToParam(&rows));
           if (result != kFbtServed) {
             const auto damage = DamageOfFileOf(context.get(), person->name);
             return damage ? Restate(*damage)
                           : Refuse("%s has no calendar that can be read.", person->name);
           }
           PrintTable({"FROM", "TO", "STATE"}, rows);
           return true;
         });
}

}  // namespace brevon::client
