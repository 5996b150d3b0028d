// The fixture of the command-line tests: a site with Ann, Zoë and the room Library, and the
// words that run the programs on it.

#pragma once

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include "platform/owner.h"
#include "portdb/storage/scramble.h"
#include "tests/portdb/items.h"
#include "tests/support/process.h"
#include "tests/support/site_test.h"
#include "tests/support/trees.h"

namespace brevon::testing {

using ::testing::AllOf;
using ::testing::HasSubstr;
using Words = std::vector<std::string>;

/// The tag of a calendar entry: the type of its table.
inline constexpr int32_t kEntryType = 256;

/// How `brevon repair` ends when the file that it rebuilt lacks some of what it held.
inline constexpr int kLeftOut = 3;

class CommandLine : public SiteTest {
 protected:
  CommandLine() {
    Do({"init"});
    Do({"add-user", "Ann", "--auto"});
    Do({"add-user", "Zoë"});
    Do({"add-user", "Library", "--room"});
  }

  static ProgramResult Try(Words words) {
    words.insert(words.begin(), BuildPath("bin/brevon"));
    return RunToEnd(words);
  }

  /// Lets the agent carry the mail until nothing waits for it.
  static void Deliver() {
    for (int run = 0; run < 2; ++run) {
      const ProgramResult result = RunToEnd({BuildPath("bin/BRVAGNT"), "--once"});
      ASSERT_EQ(result.status, 0) << result.output;
    }
  }

  static std::string Do(const Words& words) {
    const ProgramResult result = Try(words);
    EXPECT_EQ(result.status, 0) << words[0] << ": " << result.output;
    return result.output;
  }

  /// A repair that rebuilt the file but left something out.
  static std::string RepairLeavingOut(const char* user) {
    const ProgramResult result = Try({"repair", user});
    EXPECT_EQ(result.status, kLeftOut) << result.output;
    return result.output;
  }

  static std::string Refusal(const Words& words) {
    const ProgramResult result = Try(words);
    EXPECT_NE(result.status, 0) << ::testing::PrintToString(words);
    return result.output;
  }

  static Words Invitation(const char* to, const char* at, const char* text = "Budget") {
    return {"invite", "--as", "Ann", "--to", to, "--at", at, "--minutes", "60", "--text", text};
  }

  /// Every path under `root` with what it holds; a directory holds nothing.
  std::map<std::string, std::string> Contents(const std::string& root) const {
    std::map<std::string, std::string> contents;
    std::error_code missing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, missing)) {
      contents[entry.path()] = entry.is_directory() ? "" : site_.Read(entry.path().string());
    }
    return contents;
  }

  static Words Lines(const std::string& text) {
    Words lines;
    for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1)
      lines.push_back(text.substr(at, text.find('\n', at) - at));
    return lines;
  }

  /// The first field of each line: the IDs of a calendar, the numbers of an inbox.
  static Words FirstFields(const std::string& table) {
    Words fields;
    for (const std::string& row : Lines(table)) fields.push_back(row.substr(0, row.find('\t')));
    return fields;
  }

  /// The number of the first message in the user's inbox.
  static std::string FirstMessage(const char* user) {
    return FirstFields(Do({"inbox", "--as", user})).at(0);
  }

  /// Rewrites the bytes that the file `path` keeps once as `before`, in its words as they are on
  /// the disk, to begin with `after`.
  void Damage(std::string_view path, std::string_view before, std::string_view after) const {
    std::string content = site_.Read(path);
    const ByteSpan bytes(reinterpret_cast<uint8_t*>(content.data()), content.size());
    portdb::Unscramble(bytes);
    const size_t at = content.find(before);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(content.find(before, at + 1), std::string::npos);
    content.replace(at, after.size(), after);
    portdb::Scramble(bytes);
    site_.Write(path, content);
  }

  /// Saves `damaged` as Ann's file. Where her calendar still lists as `calendar`, a repair must
  /// keep it so and a second repair find nothing to leave out; returns whether it still listed.
  bool RepairKeepsAnnsCalendarWhereItStillLists(const PlainFile& damaged,
                                                const std::string& calendar) {
    damaged.Save(site_, "users/ann.brv");
    site_.Remove("users/ann.OLD");
    if (Try({"calendar", "--as", "Ann"}).output != calendar) return false;
    const ProgramResult first = Try({"repair", "Ann"});
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(Do({"calendar", "--as", "Ann"}), calendar) << first.output;
    const ProgramResult second = Try({"repair", "Ann"});
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_THAT(second.output, ::testing::Not(HasSubstr("could not")));
    return true;
  }

  /// Returns the entry's ID.
  static std::string Invite(Words words, const Words& more = {}) {
    words.insert(words.end(), more.begin(), more.end());
    const std::string id = Do(words);
    return id.substr(0, id.find('\n'));
  }

  /// Makes the calendar `path` one whose commit was interrupted, which a repair rebuilds.
  void InterruptCommit(std::string_view path) const {
    constexpr size_t kCommitMarker = 24;
    site_.Write(path, site_.Read(path).replace(kCommitMarker, 1, "\xFF"));
  }

  /// Flips a bit of the byte `at` in the `index`th object tagged `tag` in the calendar `file`.
  void DamageObject(const char* file, int32_t tag, size_t index, size_t at) {
    PlainFile plain(site_, file);
    const auto objects = plain.ObjectsTagged(tag);
    ASSERT_LT(index, objects.size()) << "no such object in " << file;
    plain.bytes[objects[index].offset + at] ^= 0x10;
    plain.Save(site_, file);
  }

  /// What is said of the user's file `users/STEM.brv` once a repair has given up on it as it is.
  std::string BeyondRepair(const std::string& stem) const {
    return "The file " + site_.Path("users/" + stem + ".brv") +
           " is damaged beyond repair; restore it from a backup. A copy of it is kept as " +
           site_.Path("users/" + stem + ".OLD") + ".";
  }

  /// What a sentence that the mark beside `users/STEM.brv` decides says of the mark, led by a
  /// blank.
  std::string MarkSays(const std::string& stem) const {
    return " The mark " + site_.Path("users/" + stem + ".BAD") +
           " says that a repair gave up on the file as it is.";
  }
};

}  // namespace brevon::testing
