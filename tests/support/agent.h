// Settings and mail for an agent program. Benchmarks use this header too.
// Link client_core and QWMAIL, and declare a `DatabaseClient` first.
#pragma once

#include <string>
#include <vector>

#include "sched/message_type.h"
#include "tests/support/scheduling.h"

namespace brevon::testing {

/// Sets a key of the private profile, also for this process's cache. Null removes it.
inline void SetSetting(const char* section, const char* key, const char* value) {
  const std::string profile = SystemString(ids::kPrivateProfile);
  RequirePostOffice(OSWRITEPROFILESTRING(section, key, value, profile.c_str(), kProfilePrivate),
                    "set", key);
}
inline void SetAgentSetting(const char* key, const char* value) { SetSetting("Agent", key, value); }

/// The start of the meeting with this number. Each has an hour of its own.
inline OSDATETIME SlotStart(int slot) {
  constexpr int kSlotsPerDay = 10;
  OSDATETIME start{2027, 3, 1, static_cast<uint8_t>(8 + slot % kSlotsPerDay), 0, 0, 0};
  OSADJUSTDATETIMEBYDAYS(&start, slot / kSlotsPerDay);
  return start;
}

/// A scheduling message, by default an invitation: `TestRequest{.to = {"Bob"}, .slot = 3}.Mail()`.
struct TestRequest {
  std::vector<std::string> to;
  int slot = 0;
  std::string from = "Ann";
  SCHEDMESSAGETYPE type = kMsgInvitation;
  std::string agent = "Agent";

  UniqueMessage Message() const {
    const UniqueItem item = CalendarItem(SlotStart(slot), kMinutesPerHour);
    std::vector<BRSADDRESS> attendees;
    for (const std::string& name : to) attendees.push_back({.name = name.c_str()});
    AddMeeting(item.get(), {from.c_str(), {2026, 12, 1, 8, 0, 0, 0}, SlotStart(slot)}, 1,
               attendees);
    UniqueMessage message = MessageWith(type, from.c_str(), item.get());
    AppendField<BRS_AGENTNAME>(message.get(), agent);
    for (const BRSADDRESS& attendee : attendees) {
      AppendField<BRS_AGENTRECIPIENT>(message.get(), attendee);
    }
    return message;
  }

  mail::Mail Mail() const { return MailWith(Message()); }

  /// The same mail around a message that the caller has changed.
  mail::Mail MailWith(const UniqueMessage& message) const {
    return {.sender = from,
            .subject = kAgentMailSubject,
            .items = {MailItem(kAgentDataName, ComposeBrs(message.get()))}};
  }
};

}  // namespace brevon::testing
