/*
 * Supplies the words for attendee statuses and for the mails about meetings. Mail texts are pieces
 * that are put together to make a mail, and each is stored under two ids, kMailWithoutAgentText
 * apart, so one offset switches a whole mail to the other wording. Ids are computed from table
 * positions and message types, so the order of several tables is part of their meaning.
 */
#include "services/ids/calendar.h"

#include "platform/resource.h"

namespace brevon::ids {
namespace {

// The position is the status: "Accepted" is third and gets kFirstStatus + 2. Insert nothing in the
// middle.
constexpr std::string_view kStatuses[] = {
    "Invited",           "Declined",           "Accepted",           "Delegated",  "Pencilled in",
    "Delegate, invited", "Delegate, accepted", "Delegate, declined", "Originator", "Room",
};

struct MessageWords {
  uint16_t type;
  std::string_view subject;
  std::string_view headline;
};

constexpr uint16_t kLastType = 32;

// Types 7, 8 and 19 to 31 have no row and get kOtherMessage. Headlines differ in what they take:
// types 11 and 16 need two names, and kLastType none.
constexpr MessageWords kMessages[] = {
    {0, "Invitation from %s", "%s invites you to a meeting.\r\n"},
    {1, "Meeting moved by %s", "%s has moved a meeting.\r\n"},
    {2, "Meeting cancelled by %s", "%s has cancelled a meeting, or your part in it.\r\n"},
    {3, "Meeting handed on by %s", "%s asks you to attend a meeting in their place.\r\n"},
    {4, "Meeting update from %s", "%s tells you who now attends a meeting.\r\n"},
    {5, "Meeting confirmed by %s", "%s confirms a meeting.\r\n"},
    {6, "Proposal refused by %s", "%s does not take up the time that you proposed.\r\n"},
    {9, "Accepted by %s", "%s will attend your meeting.\r\n"},
    {10, "Declined by %s", "%s will not attend your meeting.\r\n"},
    {11, "Delegated by %s", "%s has asked %s to attend your meeting in their place.\r\n"},
    {12, "New time proposed by %s", "%s proposes another time for your meeting.\r\n"},
    {13, "Pencilled in by %s", "%s has pencilled your meeting in.\r\n"},
    {14, "Series accepted by %s", "%s will attend your series of meetings.\r\n"},
    {15, "Series declined by %s", "%s will not attend your series of meetings.\r\n"},
    {16, "Series delegated by %s", "%s has asked %s to attend your series in their place.\r\n"},
    {17, "New times proposed by %s", "%s proposes other times for your series of meetings.\r\n"},
    {18, "Series pencilled in by %s", "%s has pencilled your series of meetings in.\r\n"},
    {kLastType, "Not delivered to %s", "A message about this meeting could not be delivered.\r\n"},
};

constexpr MessageWords kOtherMessage = {0, "Scheduling message from %s",
                                        "%s has sent a message about a meeting.\r\n"};

// Position decides the id, counted from 1: the text for 1 hour and 30 minutes is sixth, so it is
// kMailStart + 6 or kMailFurtherStart + 6.
constexpr std::string_view kLengths[] = {
    " for %u minute\r\n",
    " for %u minutes\r\n",
    " for %u hour\r\n",
    " for %u hours\r\n",
    " for %u hour and %u minute\r\n",
    " for %u hour and %u minutes\r\n",
    " for %u hours and %u minute\r\n",
    " for %u hours and %u minutes\r\n",
};

// The two start pieces have no line end, because the length text that follows brings it. The six
// spaces of the later lines keep names in line under "Who:  ".
constexpr StringResource kPieces[] = {
    {kMailComment, "Note: %s\r\n"},
    {kMailStart, "\r\nWhen: %s"},
    {kMailFurtherStart, "And:  %s"},
    {kMailRepeat, "      %s\r\n"},
    {kMailFirstOriginator, "Who:  %s (%s)\r\n"},
    {kMailFirstAttendee, "Who:  %s: %s\r\n"},
    {kMailFirstStranger, "Who:  %s\r\n"},
    {kMailOriginator, "      %s (%s)\r\n"},
    {kMailAttendee, "      %s: %s\r\n"},
    {kMailStranger, "      %s\r\n"},
    {kMailRoom, "Room: %s\r\n"},
    {kMailBody, "\r\n%s\r\n"},
};

// Where mail to agents has a text, the opening and the closing alone are that text.
constexpr StringResource kSingles[] = {
    {kMeetingRepeats, "Repeats"},
    {kMailOpening, "This is a Brevon scheduling message.\r\n\r\n"},
    {kMailClosing,
     "\r\nBrevon enters it in your calendar, or in your list of meeting notices.\r\n"},
    {kMailOpening + kMailWithoutAgentText, "Brevon meeting notice\r\n\r\n"},
    {kMailClosing + kMailWithoutAgentText, "\r\nSent by Brevon.\r\n"},
};

// Searches by type, so the rows need no order. The reference is to a constant table and stays
// valid.
const MessageWords& WordsFor(uint16_t type) {
  const auto found = std::ranges::find(kMessages, type, &MessageWords::type);
  return found == std::end(kMessages) ? kOtherMessage : *found;
}

const ResourceProvider kProvider([](ResourceSet& set) {
  const auto add = [&](int id, std::string_view text) { set.Add(RT_STRING, id, AsBytes(text)); };
  // Both ids get the same text. The opening and closing, which differ, are in kSingles with the
  // offset written out.
  const auto add_piece = [&](int id, std::string_view text) {
    add(id, text);
    add(id + kMailWithoutAgentText, text);
  };
  set.AddStrings(kSingles);
  for (int id = kFirstStatus; const std::string_view status : kStatuses) add(id++, status);
  for (const auto& [id, text] : kPieces) add_piece(id, text);
  // Runs over the gaps too, so each type up to kLastType has a subject and a headline.
  for (uint16_t type = 0; type <= kLastType; ++type) {
    add(kFirstSubject + type, WordsFor(type).subject);
    add_piece(kMailFirstHeadline + type, WordsFor(type).headline);
  }
  for (int id : {kMailStart, kMailFurtherStart}) {
    // id is a copy that is raised before use, so the start piece itself keeps its own text and the
    // eight lengths take the ids after it.
    for (const std::string_view length : kLengths) add_piece(++id, length);
  }
});

}  // namespace
}  // namespace brevon::ids
