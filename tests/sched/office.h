// A site with people, their files, and the least of an agent: it hands its mail to the engine.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "client/core/calendar.h"
#include "platform/text.h"
#include "platform/text_list.h"
#include "sched/agent_client.h"
#include "tests/support/scheduling.h"
#include "tests/support/site.h"

namespace brevon::testing {

inline constexpr char kAgent[] = "Agent";

/// A scheduling mail as an agent takes it apart.
struct Letter {
  UniqueMessage message;
  TextList files;

  BRSDECOMPOSED get() const { return message.get(); }
  BRSDECOMPOSEDITEM item() const { return BRSGETFIRSTITEM(get(), kAnyItem); }
};

inline UniqueMessage MessageIn(const mail::Mail& mail) {
  return DecomposeBrs(AsText(mail.items.at(0).bytes));
}

/// A user's calendar, for one expression: `Desk("Ann")->Cancel(id)`.
class Desk {
 public:
  explicit Desk(const std::string& user)
      : logon_(LogOnToMail(user.c_str())), calendar_(client::Calendar::Open(logon_.get())) {
    RequireDatabase(calendar_.has_value(), "open a calendar");
  }
  client::Calendar* operator->() { return &*calendar_; }

  /// Answers the message at `place` of the inbox, counted from 1, by its id. A place past the end
  /// gives the id 0, which names no message.
  std::optional<client::Outcome> AnswerAt(size_t place, client::Choice choice,
                                          const std::string& delegate = {}) {
    const auto inbox = calendar_->Inbox();
    const client::MessageId id = inbox && place - 1 < inbox->size() ? (*inbox)[place - 1].id : 0;
    return calendar_->Answer(id, choice, delegate);
  }

 private:
  brevon::MailLogon logon_;
  std::optional<client::Calendar> calendar_;
};

class Office {
 public:
  Office() { AddAgent(kAgent); }

  static void Hire(const std::string& name, uint16_t options, DIRUSERKIND kind = kDirPerson) {
    AddToDirectory({.name = name, .kind = kind, .served_by = kAgent});
    MakeUserFile(name);
    UserAtWork(name).SetAttendeeOptions(options);
  }

  /// Takes the agent's mail.
  std::vector<Letter> Collect() {
    std::vector<Letter> letters;
    for (const mail::Mail& mail : TakeMail(kAgent)) {
      Letter& letter = letters.emplace_back(Letter{MessageIn(mail)});
      for (size_t i = 1; i < mail.items.size(); ++i) {
        const std::string path = Format("C:\\tmp\\ATT%u", ++saved_files_);
        site_.Write(path, AsText(mail.items[i].bytes));
        letter.files.Add(path);
      }
    }
    return letters;
  }

  static AGENTCLIENTRESULT Serve(const Letter& letter, const char* recipient,
                                 AGENTCYCLEKIND cycle = kCycleNewMail) {
    const brevon::MailLogon logon = LogOnToMail(kAgent);
    const DirectoryContext context(DIROPENCONTEXT(logon.get()));
    const BRSCREATORAPP creator{"Test agent", 5};
    const BRSADDRESS to{.name = recipient};
    const BRSADDRESS* sender = FindField<BRS_SENDER>(letter.get());
    const std::string data = ComposeBrs(letter.get());
    const OSDATETIME now = Now();
    const MSGBOXRECORD record{.messageClass = kCalendarItem,
                              .dateTime = &now,
                              .sender = sender->name,
                              .text = "",
                              .dataLength = static_cast<uint32_t>(data.size()),
                              .data = data.data(),
                              .dataName = kAgentDataName,
                              .attachments = letter.files.get()};
    return AGENTCLIENTPROCESS(logon.get(), context.get(), &creator, letter.get(), letter.item(),
                              &to, sender, FindField<BRS_RESPONSE>(letter.get()), &record,
                              kLevelDiagnostic, Note, cycle);
  }

  /// Serves all of a letter's recipients.
  static bool Deliver(const Letter& letter) {
    return std::ranges::all_of(FindFields<BRS_AGENTRECIPIENT>(letter.get()), [&](auto* recipient) {
      return Serve(letter, recipient->name) == kClientServed && !OSERRORGETERRORVALUE();
    });
  }

  /// Delivers until no mail is under way.
  bool Settle() {
    for (auto letters = Collect(); !letters.empty(); letters = Collect()) {
      if (!std::ranges::all_of(letters, Deliver)) return false;
    }
    return true;
  }

  /// What the engine has reported since the last call: "2 Bob has no calendar file...".
  static std::vector<std::string> TakeLog() { return std::exchange(LibraryData<Log>().lines, {}); }

 protected:
  Site site_;

 private:
  struct Log {
    std::vector<std::string> lines;
  };

  static void Note(int16_t level, uint16_t, uint16_t string_id, ArgList args) {
    LibraryData<Log>().lines.push_back(Format("%d ", level) +
                                       Format(SystemString(string_id), args));
  }

  DatabaseClient client_;
  int saved_files_ = 0;
};

}  // namespace brevon::testing
