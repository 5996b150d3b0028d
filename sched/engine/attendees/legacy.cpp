// The attendees of a meeting in a file of the 1.x format.
#include "platform/text.h"
#include "portdb/legacy_dates.h"
#include "sched/engine/attendees/list.h"
#include "sched/engine/session/session.h"

namespace brevon::sched {
namespace {

// Offsets in the calendar record.
constexpr size_t kRecordLength = 1;
constexpr size_t kRecordDate = 10;
constexpr size_t kRecordIsMeeting = 24;
constexpr size_t kRecordBlockOffset = 52;
constexpr size_t kRecordMinSize = 54;

// Offsets in its attendee block, which begins with the originator's name and the creation date.
constexpr size_t kBlockMark = 90;
constexpr size_t kBlockCount = 92;
constexpr size_t kBlockSerial = 94;
constexpr size_t kBlockAttendees = 98;
constexpr uint16_t kValidMark = 0x2ADB;

// Offsets in each attendee.
constexpr size_t kAttendeeState = 0;
constexpr size_t kAttendeeStatus = 1;
constexpr size_t kAttendeeNameOffset = 4;
constexpr size_t kAttendeeSize = 14;

constexpr size_t kMaxName = 254;

/// Puts the next message's stage well above any that the 1.x programs have sent.
constexpr uint32_t kSerialLead = 1024;

/// "Lee, Ann" becomes "Ann Lee". The name ends with `bytes` at the latest.
std::string ReadName(ByteView bytes) {
  const std::string_view text = TextIn(AsText(bytes).substr(0, kMaxName));
  const size_t comma = text.find(',');
  if (comma == text.npos) return std::string(Trim(text));
  return std::string(Trim(text.substr(comma + 1))).append(" ").append(Trim(text.substr(0, comma)));
}

bool Corrupt() { return Fail(RV_Brv10FileCorrupt, ""); }

bool ReadAttendees(AttendeeList& list, ByteView block) {
  const size_t count = Load<uint16_t>(block, kBlockCount);
  if (!Fits(kBlockAttendees, count * kAttendeeSize, block.size())) return Corrupt();
  for (size_t i = 0; i < count; ++i) {
    const ByteView person = block.subspan(kBlockAttendees + i * kAttendeeSize, kAttendeeSize);
    if (person[kAttendeeState] & kStateOriginator) continue;
    const size_t name_offset = Load<uint16_t>(person, kAttendeeNameOffset);
    if (name_offset >= block.size()) return Corrupt();
    const std::string name = ReadName(block.subspan(name_offset));
    if (name == list.originator.name) continue;
    Attendee& entry = list.Append(
        {.name = name.c_str(), .status = person[kAttendeeStatus], .state = person[kAttendeeState]});
    entry.serial_sent = list.originator.serial_sent;
  }
  return true;
}

}  // namespace
}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

BOOL SCHEDLINK1XATTENDEELIST(uint32_t, DBTABLE originators, DBTABLE attendees, DBRECORD host,
                             const void* image) {
  const auto* bytes = static_cast<const uint8_t*>(image);
  const ByteView record(bytes, Load<uint32_t>({bytes + kRecordLength, sizeof(uint32_t)}, 0));
  if (Load<uint16_t>(record, kRecordIsMeeting) == 0) return true;
  const size_t block_offset = Load<uint16_t>(record, kRecordBlockOffset);
  if (record.size() < kRecordMinSize || !Fits(block_offset, kBlockAttendees, record.size())) {
    return Corrupt();
  }
  const ByteView block = record.subspan(block_offset);
  if (Load<uint16_t>(block, kBlockMark) != kValidMark) return true;

  Session session;
  session.originators = originators;
  session.attendees = attendees;
  const std::string originator = ReadName(block.first(kLegacyItemNameSize));
  const OwnedAttendeeList owner(SCHEDNEWATTENDEELIST(&session, host, originator.c_str()));
  AttendeeList& list = *owner.get();
  BRV10_UNIQTODATETIME(block.data(), &list.unique.created);
  BRV10_DIARYINDEXTODATETIME(&record[kRecordDate], &list.unique.original);
  list.originator.serial_sent = Load<uint16_t>(block, kBlockSerial) + kSerialLead;
  return ReadAttendees(list, block) && SCHEDCOMMITATTENDEECHANGES(&list);
}
