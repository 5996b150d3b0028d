#include "portdb/damage.h"

#include <filesystem>
#include <fstream>

#include "foundation/format.h"
#include "platform/path.h"
#include "portdb/file.h"
#include "portdb/storage/scramble.h"
#include "services/ids/damaged_files.h"
#include "services/net.h"
#include "services/resources.h"

namespace brevon {
namespace {

// The file and its copy are read past the platform's file layer: the repair that asks holds the
// file alone, and the layer's share lock would refuse a second open of it even in the same program.

/// Whether both host files can be read and hold the same bytes. Their first 512 bytes, a database
/// file's header, come first: a rebuild changes the header, and so does every commit.
bool SameContent(const std::string& one, const std::string& other) {
  std::ifstream first(one, std::ios::binary);
  std::ifstream second(other, std::ios::binary);
  if (!first || !second) return false;
  constexpr std::streamsize kHeader = 512;
  constexpr std::streamsize kPiece = 1 << 16;
  std::string a(kPiece, '\0');
  std::string b(kPiece, '\0');
  for (std::streamsize piece = kHeader; first && second; piece = kPiece) {
    first.read(a.data(), piece);
    second.read(b.data(), piece);
    if (first.gcount() != second.gcount() ||
        a.compare(0, first.gcount(), b, 0, second.gcount()) != 0) {
      return false;
    }
  }
  return first.eof() && second.eof();
}

/// The tag that the file starts with, as a database file keeps it; nothing when it is shorter.
std::optional<uint32_t> StoredTag(const char* name) {
  const std::optional<std::string> path = HostPath(name);
  uint8_t start[portdb::kScrambleGroup];
  std::ifstream file(path.value_or(""), std::ios::binary);
  if (!file.read(reinterpret_cast<char*>(start), sizeof start)) return std::nullopt;
  portdb::Unscramble(start);
  return Load<uint32_t>(start, 0);
}

/// Whether the file starts as no calendar does, which no repair changes.
bool IsNoCalendar(const char* name) {
  const std::optional<uint32_t> tag = StoredTag(name);
  return tag && std::ranges::count(kUserFileTags, *tag) == 0;
}

/// The string that explains the error, or 0 when it says nothing about the file.
uint16_t ExplanationOf(const OSERRORINFO& error, std::string_view user, RepairStage stage) {
  switch (error.rv) {
    case RV_IntegrityFailure:
      // A table that the calendar needs is missing: a rebuild keeps only the tables it finds.
      if (TextIn(error.text) == user) return ids::kFileBeyondRepair;
      return ids::kUserFileDamaged;
    case RV_ReadPastEOF:
      return ids::kFileCutShort;
    case RV_ReadFailure:
      return ids::kFileUnreadable;
    case RV_Warning:
      // Said by a repair only of what it could not rebuild.
      if (stage == RepairStage::kUnreadable) return ids::kFileCutShort;
      return stage == RepairStage::kNotTried ? 0 : ids::kFileBeyondRepair;
    case RV_BadID:
      switch (TagFaultOf(error.number, error.number2)) {
        case UserFileTagFault::kBlank:
          return ids::kFileBlankAtStart;
        case UserFileTagFault::kForeign:
          return ids::kNotCalendarFile;
        case UserFileTagFault::kDamagedObject:
          return ids::kUserFileDamaged;
      }
      return 0;
    default:
      return 0;
  }
}

/// What is said of the copy that a repair kept, if there is one.
std::string CopyNoteOf(const char* name, RepairStage stage) {
  const std::optional<std::string> copy = HostPath(KeptCopyOf(name));
  std::error_code error;
  if (!copy || !std::filesystem::exists(*copy, error)) return "";
  const uint16_t note = stage == RepairStage::kRebuilt ? ids::kCopyAsItWas
                        : KeptCopyMatches(name)        ? ids::kCopyOfIt
                                                       : ids::kEarlierCopy;
  return " " + FormatPositional(SystemString(note), PackArgs(Utf8ToAnsi(*copy)));
}

}  // namespace

std::string KeptCopyOf(const char* name) {
  char copy[kVirtualNameSize] = "";
  CopyText(copy, name);
  NETSETNAMEPART(copy, kNetExtension, "OLD");
  return copy;
}

bool KeptCopyMatches(const char* name) {
  const std::optional<std::string> file = HostPath(name);
  const std::optional<std::string> copy = HostPath(KeptCopyOf(name));
  if (!file || !copy) return false;
  // Most files have no copy, and one that a repair rebuilt or that was restored differs from its
  // copy in size or else in its header: only a file that holds just what its copy holds is read
  // whole.
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(*copy, error);
  if (error || std::filesystem::file_size(*file, error) != size || error) return false;
  return SameContent(*file, *copy);
}

std::optional<std::string> DescribeDamage(const OSERRORINFO& error, const char* name,
                                          std::string_view user, RepairStage stage) {
  uint16_t explanation = ExplanationOf(error, user, stage);
  if (explanation == 0) return std::nullopt;
  // A repair keeps the file's tag, so it turns no other kind of file into a calendar; and a file
  // that starts as another kind is that, whatever its size.
  const bool told_by_start =
      explanation == ids::kUserFileDamaged || explanation == ids::kFileBlankAtStart;
  if (told_by_start && IsNoCalendar(name)) explanation = ids::kNotCalendarFile;
  // Advice to repair holds only while no repair has been made of the file as it is now.
  const bool repaired = stage != RepairStage::kNotTried || RepairGaveUpOn(name);
  if (explanation == ids::kUserFileDamaged && (repaired || user.empty()))
    explanation = ids::kFileBeyondRepair;
  const std::string sentence =
      FormatPositional(SystemString(explanation), PackArgs(HostPathText(name), std::string(user)));
  return explanation == ids::kUserFileDamaged ? sentence : sentence + CopyNoteOf(name, stage);
}

std::string DescribeDamagedTimes(const char* name, std::string_view user, std::string_view ids) {
  const std::string path = HostPathText(name);
  return user.empty() ? FormatPositional(SystemString(ids::kEntryTimesCannotBe),
                                         PackArgs(path, std::string(ids)))
                      : FormatPositional(SystemString(ids::kEntryTimesDamaged),
                                         PackArgs(path, std::string(user), std::string(ids)));
}

}  // namespace brevon
