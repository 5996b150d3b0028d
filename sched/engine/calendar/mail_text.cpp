// The words in which a mail describes a calendar item.
#include "foundation/datetime_text.h"
#include "foundation/far_text.h"
#include "foundation/format.h"
#include "sched/attendees.h"
#include "sched/brs_fields.h"
#include "sched/engine/calendar/period.h"
#include "services/directory.h"
#include "services/ids/calendar.h"
#include "services/resources.h"
#include "services/transport.h"

namespace brevon::sched {
namespace {

constexpr uint16_t kLastKnownUserKind = 6;
constexpr size_t kRepeatTextSize = 1024;

/// Formats a resource string with one or two texts of any length. Formatting would cut them, so it
/// only places marks for them.
std::optional<std::string> FillIn(uint16_t id, std::string_view first, std::string_view second) {
  constexpr char kFirstMark[] = "\1";
  constexpr char kSecondMark[] = "\2";
  std::string format;
  if (!LoadSystemString(id, format)) return std::nullopt;
  std::string text;
  // Each mark is a single character, so comparing one character at a time finds it. The texts go
  // in during this one pass over the formatted string, so a mark character inside a name is not
  // replaced again.
  for (const char c : FormatPositional(format, PackArgs(kFirstMark, kSecondMark))) {
    text += c == *kFirstMark ? first : c == *kSecondMark ? second : std::string_view(&c, 1);
  }
  return text;
}

// Comes before the type is added to an id, since a type past the last would select some other
// string. The error names the id that was asked for.
bool IsKnownType(uint16_t message_type, uint16_t first_id) {
  return message_type <= kLastMessageType || Fail(RV_StringNonExistant, first_id + message_type);
}

// Collects the mail piece by piece. A failing method may already have appended something, so the
// text is usable only if all calls returned true.
class MailText {
 public:
  const std::string& text() const { return text_; }

  // The id is counted from base_, so callers pass the same ids whichever set of sentences the
  // transport calls for.
  bool Add(uint16_t id, std::string_view first = {}, std::string_view second = {}) {
    const auto piece = FillIn(base_ + id, first, second);
    if (piece) text_ += *piece;
    return piece.has_value();
  }

  bool AddTime(BRSDECOMPOSEDITEM item) {
    const OSDATETIME* start = FindField<BRS_EVENTDATETIME>(item);
    const uint16_t* minutes = FindField<BRS_EVENTDURATION>(item);
    return start && minutes && AddPeriod(ids::kMailStart, *start, *minutes);
  }

  // An item without a rule adds nothing and succeeds. A rule must come with its dates even when
  // the text is made from the rule alone.
  bool AddRepeat(BRSDECOMPOSEDITEM item) {
    const BRSREPEATALGORITHM* rule = FindField<BRS_REPEATALGORITHM>(item);
    if (!rule) return true;
    const BRSCUSTOMDATES* dates = FindField<BRS_REPEATCUSTOM>(item);
    if (!dates) return Fail(RV_Failure, "");
    return rule->kind == kRepeatCustom ? AddFurtherDates(*dates) : AddRule(*rule);
  }

  /// The room, which is the last one if there are several, comes after the people.
  bool AddAttendees(BRSDECOMPOSEDITEM item) {
    const auto people = FindFields<BRS_EVENTATTENDEE>(item);
    const BRSADDRESS* room = nullptr;
    for (const BRSADDRESS* person : people) {
      // The first address goes through AddPerson even if its kind is kDirRoom. For a host, room A,
      // a guest and room B the text names the host, the guest and then room B; room A is left out.
      const bool first = person == people.front();
      if (!first && person->kind == kDirRoom) {
        room = person;
      } else if (!AddPerson(*person, first)) {
        return false;
      }
    }
    // An item without attendees fails.
    return !people.empty() && (!room || Add(ids::kMailRoom, room->name));
  }

 private:
  // Appends a start and its length as two pieces. A negative length is taken as 0.
  bool AddPeriod(uint16_t start_id, const OSDATETIME& start, int32_t length) {
    // The distance from the start's id, by none, one or more hours, and likewise minutes.
    constexpr uint16_t kLengthIds[3][3] = {{2, 1, 2}, {3, 5, 6}, {4, 7, 8}};
    const int32_t hours = std::max(length, 0) / kMinutesPerHour;
    const int32_t minutes = std::max(length, 0) % kMinutesPerHour;
    // 90 minutes are 1 hour and 30 minutes, so row 1, column 2, distance 6. 45 minutes give row 0,
    // column 2, distance 2, which a length of 0 uses too.
    const uint16_t id = start_id + kLengthIds[std::min(hours, 2)][std::min(minutes, 2)];
    const std::string when = DateTimeText(start, nullptr, kLongDate | kTimeWithSeconds);
    std::string format;
    if (!Add(start_id, when) || !LoadSystemString(base_ + id, format)) return false;
    // Below one hour the minutes take the place of the hours: 45 passes 45 and 45, while 90 passes
    // 1 and 30.
    text_ += FormatPositional(format, PackArgs(hours ? hours : minutes, minutes));
    return true;
  }

  bool AddFurtherDates(const BRSCUSTOMDATES& dates) {
    // Starts at 1 because AddTime has already written the item's own date.
    for (uint32_t i = 1; i < dates.count; ++i) {
      const auto length = Period{dates.starts[i], dates.ends[i]}.Minutes();
      if (!length || !AddPeriod(ids::kMailFurtherStart, dates.starts[i], *length)) return false;
    }
    return true;
  }

  // The engine words the rule in a buffer of fixed size, and the finished sentence is then set
  // into the mail's own piece. The lead is loaded without base_.
  bool AddRule(const BRSREPEATALGORITHM& rule) {
    const std::string start = DateTimeText(rule.start, nullptr, kShortDate);
    const std::string end = DateTimeText(rule.end, nullptr, kShortDate);
    std::string lead;
    char sentence[kRepeatTextSize];
    return LoadSystemString(ids::kMeetingRepeats, lead) &&
           REPEATENGINE_GENERATETEXTFORREPEAT(sentence, sizeof sentence, lead.c_str(), rule.kind,
                                              rule.interval, rule.days, rule.dayCount,
                                              start.c_str(), end.c_str()) &&
           Add(ids::kMailRepeat, sentence);
  }

  bool AddPerson(const BRSADDRESS& person, bool first) {
    // Such a person is named without a status, so StatusIndexOf is not asked about an unknown
    // kind.
    if (person.kind > kLastKnownUserKind) {
      return Add(first ? ids::kMailFirstStranger : ids::kMailStranger, person.name);
    }
    const uint16_t id = person.state == kStateOriginator
                            ? (first ? ids::kMailFirstOriginator : ids::kMailOriginator)
                            : (first ? ids::kMailFirstAttendee : ids::kMailAttendee);
    std::string status;
    return LoadSystemString(ids::kFirstStatus + StatusIndexOf(person), status) &&
           Add(id, person.name, status);
  }

  // With 0 the ids are used as they stand; otherwise each is moved on by kMailWithoutAgentText to
  // the other set.
  const uint16_t base_ = XPORTQUERYFEATURE(kXportAgentMailText) ? 0 : ids::kMailWithoutAgentText;
  std::string text_;
};

}  // namespace
}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

// The pieces are added in the order in which they stand in the mail. The first failure ends the
// chain and gives null, with nothing copied to the heap. The item needs a start, a length, at
// least one attendee and a body. The caller owns the copy.
char* CALENG_MAKEITEMTEXT(OSFARHEAP heap, uint16_t message_type, BRSDECOMPOSEDITEM item,
                          const char* sender, const char*, const char* response,
                          const char* second_response) {
  // second_response wins whenever it is not null, even if it is empty, and an empty comment is
  // left out. The headline gets response in either case.
  const std::string_view comment = TextOrEmpty(second_response ? second_response : response);
  // May be null, so the chain tests it before passing it to Add: a string_view must not be made
  // from a null pointer.
  const char* body = FindField<BRS_BODY>(item);
  MailText mail;
  const bool written = IsKnownType(message_type, ids::kMailFirstHeadline) &&
                       mail.Add(ids::kMailOpening) &&
                       mail.Add(ids::kMailFirstHeadline + message_type, TextOrEmpty(sender),
                                TextOrEmpty(response)) &&
                       (comment.empty() || mail.Add(ids::kMailComment, comment)) &&
                       mail.AddTime(item) && mail.AddRepeat(item) && mail.AddAttendees(item) &&
                       body && mail.Add(ids::kMailBody, body) && mail.Add(ids::kMailClosing);
  return written ? CopyToHeap(heap, mail.text()).release() : nullptr;
}

char* CALENG_MAKEITEMSUBJECT(OSFARHEAP heap, uint16_t message_type, const char* sender) {
  if (!IsKnownType(message_type, ids::kFirstSubject)) return nullptr;
  // FillIn is called directly, so the subject does not depend on the transport as the sentences of
  // MailText do.
  const auto subject = FillIn(ids::kFirstSubject + message_type, TextOrEmpty(sender), {});
  return subject ? CopyToHeap(heap, *subject).release() : nullptr;
}
