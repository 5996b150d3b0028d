// The ids of the strings in QWRES that describe meetings.
#pragma once

#include <cstdint>

namespace brevon::ids {

/// Leads the sentence that describes a repeat.
inline constexpr uint16_t kMeetingRepeats = 70;

inline constexpr uint16_t kFirstStatus = 2000;   ///< Plus a `StatusIndex`.
inline constexpr uint16_t kFirstSubject = 2010;  ///< Plus a message type; takes the sender.

// The pieces of a mail's text. Each takes a text: the comment, the start, the repeat, the room or
// the body; a stranger takes the name, an originator or an attendee the name and the status.
inline constexpr uint16_t kMailOpening = 2100;
inline constexpr uint16_t kMailClosing = 2101;
/// Plus a message type; takes the sender and the response.
inline constexpr uint16_t kMailFirstHeadline = 2110;
inline constexpr uint16_t kMailComment = 2150;
/// Each is followed by eight ways to state a length: a minute, minutes, an hour, hours, an hour and
/// a minute, an hour and minutes, hours and a minute, hours and minutes. They take the hours, or
/// the minutes where there are none, then the minutes.
inline constexpr uint16_t kMailStart = 2160;
inline constexpr uint16_t kMailFurtherStart = 2170;
inline constexpr uint16_t kMailFirstOriginator = 2188;
inline constexpr uint16_t kMailOriginator = 2189;
inline constexpr uint16_t kMailRepeat = 2190;
inline constexpr uint16_t kMailFirstStranger = 2191;
inline constexpr uint16_t kMailStranger = 2192;
inline constexpr uint16_t kMailRoom = 2193;
inline constexpr uint16_t kMailBody = 2194;
inline constexpr uint16_t kMailFirstAttendee = 2195;
inline constexpr uint16_t kMailAttendee = 2196;

/// Added to each of those where the transport's mail to agents has no text for people.
inline constexpr uint16_t kMailWithoutAgentText = 100;

}  // namespace brevon::ids
