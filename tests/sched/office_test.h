// The fixture of the scheduling engine's tests.
#pragma once

#include "platform/file.h"
#include "platform/memory.h"
#include "tests/sched/office.h"
#include "tests/support/client.h"

namespace brevon::testing {

using Lines = std::vector<std::string>;

/// In March 2027, whose first day is a Monday.
constexpr OSDATETIME March(uint8_t day, uint8_t hour, uint8_t minute = 0) {
  return At(2027, 3, day, hour, minute);
}

/// Ann organises, and has replies applied. Bob and Dan answer by hand; Cat and the room never do.
class OfficeTest : public ::testing::Test, protected Office {
 protected:
  OfficeTest() {
    FreezeAt(At(2027, 2, 1, 8));
    Hire("Ann", kAutoAcceptances | kAutoDeclines | kAutoDelegatedReplies | kAutoProposals);
    Hire("Bob", kDefaultAttendeeOptions);
    Hire("Cat", kAutoEverything);
    Hire("Dan", kDefaultAttendeeOptions);
    Hire("Room", kAutoEverything, kDirRoom);
    blocks_ = LiveMemoryBlocks();
  }

  /// An open record or table would keep its file open; a lock or a handle holds a block.
  void TearDown() override {
    EXPECT_EQ(TakeError(), RV_Success);
    EXPECT_EQ(OpenFileCount(), 0u);
    EXPECT_EQ(LiveMemoryBlocks(), blocks_);
  }

  /// An hour's "Budget" of Ann's.
  static client::EntryId Invite(std::vector<std::string> attendees,
                                OSDATETIME start = March(8, 9)) {
    return Invite({.attendees = std::move(attendees), .start = start});
  }
  static client::EntryId Invite(client::Invitation invitation, const char* organiser = "Ann") {
    invitation.minutes = 60;
    invitation.text = "Budget";
    const auto id = Desk(organiser)->Invite(invitation);
    EXPECT_TRUE(id) << OSERRORGETRVERRORSTRING(OSERRORGETERRORVALUE());
    return id.value_or(0);
  }

  Letter OnlyLetter() {
    std::vector<Letter> letters = Collect();
    EXPECT_EQ(letters.size(), 1u);
    return std::move(letters.at(0));
  }

  /// Each entry as "8 9:00": its day and time.
  static Lines Times(const char* user) { return Describe(user, false); }
  /// With the attendees: "8 9:00 Bob+ Cat? Dan-" has accepted, not answered, declined; ">" has
  /// delegated, and "~" has pencilled it in.
  static Lines Agenda(const char* user) { return Describe(user, true); }

  static std::vector<SCHEDMESSAGETYPE> Inbox(const char* user) {
    std::vector<SCHEDMESSAGETYPE> types;
    const auto inbox = Desk(user)->Inbox();
    for (const client::InboxMessage& message : inbox.value()) types.push_back(message.type);
    return types;
  }

  /// Those in the users directory.
  Lines AttachmentCopies() const {
    Lines names = site_.List("C:\\users");
    std::erase_if(names, [](const std::string& name) { return !name.starts_with("~AT"); });
    return names;
  }

 private:
  size_t blocks_ = 0;

  static Lines Describe(const char* user, bool with_attendees) {
    Lines lines;
    const auto entries = Desk(user)->Entries();
    for (const client::Entry& entry : entries.value().entries) {
      std::string& line = lines.emplace_back(
          Format("%d %d:%02d", entry.start.day, entry.start.hour, entry.start.minute));
      for (const auto& [name, standing] : entry.participants) {
        if (!with_attendees || standing == client::Standing::kOrganiser) continue;
        line += ' ' + name + " ?+~->"[static_cast<int>(standing)];
      }
    }
    return lines;
  }
};

}  // namespace brevon::testing
