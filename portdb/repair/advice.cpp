#include "portdb/damage.h"

#include <filesystem>
#include <fstream>

#include "foundation/format.h"
#include "platform/path.h"
#include "portdb/file.h"
#include "portdb/repair/scan.h"
#include "portdb/storage/disk_file.h"
#include "portdb/storage/object.h"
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

/// Whether the file's first bytes are all blank, as neither a calendar nor another kind of file is.
bool IsBlankAtStart(const char* name) {
  const std::optional<std::string> path = HostPath(name);
  char start[portdb::kScrambleGroup];
  std::ifstream file(path.value_or(""), std::ios::binary);
  if (!file.read(start, sizeof start)) return false;
  return std::ranges::all_of(start, [](char byte) { return byte == '\0'; });
}

/// Whether the file starts as no calendar does, which no repair changes.
bool IsNoCalendar(const char* name) {
  const std::optional<uint32_t> tag = StoredTag(name);
  return tag && std::ranges::count(kUserFileTags, *tag) == 0;
}

/// Whether the objects of the file at `path` lead to where they end, which bytes past them or the
/// loss of the tail of the free space at the end does not change.
bool ObjectsEndWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string content{std::istreambuf_iterator<char>(file), {}};
  content.resize(content.size() / portdb::kScrambleGroup * portdb::kScrambleGroup);
  const ByteSpan bytes(reinterpret_cast<uint8_t*>(content.data()), content.size());
  portdb::Unscramble(bytes);
  return portdb::ObjectsEnd(portdb::FileBytes::Of(bytes)).has_value();
}

/// Whether the file ends where no whole file does, and not past the end of its objects. Whatever a
/// reader met first in it, the file is then cut short, and every program says so.
bool IsCutShort(const char* name) {
  const std::optional<std::string> path = HostPath(name);
  std::error_code error;
  const uintmax_t size = path ? std::filesystem::file_size(*path, error) : 0;
  return path && !error && size > portdb::header::kSize &&
         !portdb::CanBeEndOfFile(static_cast<uint32_t>(size)) && !ObjectsEndWhole(*path);
}

/// What mends the file, as far as the error tells.
enum class Remedy : uint8_t {
  kRepair,  ///< A repair, while none has been made of the file as it is.
  kBackup,  ///< Only a backup: a repair keeps what causes the error.
};

/// What tells apart errors of one code.
enum class Detail : uint8_t {
  kAny,
  kMissingTable,       ///< `RV_IntegrityFailure` that `FailMissingTable` recorded.
  kShorterThanHeader,  ///< `RV_ReadPastEOF` of a file that ends before its header does.
  kPastWholeEnd,       ///< `RV_ReadPastEOF` of a file of whole length: an object claims too much.
  kBlankTag,           ///< `RV_BadID`: `UserFileTagFault::kBlank`.
  kForeignTag,         ///< `RV_BadID`: `UserFileTagFault::kForeign`.
  kDamagedObject,      ///< `RV_BadID`: `UserFileTagFault::kDamagedObject`.
  kOwnerRefused,       ///< `RV_AccessViolation` of an open that needs the owner's access.
};

struct Reason {
  RV code;
  Detail detail;
  uint16_t sentence;
  Remedy remedy;
};

/// Every error that reading a damaged file can give. The first row that fits an error decides.
constexpr Reason kReasons[] = {
    // A rebuild keeps only the tables that it finds.
    {RV_IntegrityFailure, Detail::kMissingTable, ids::kFileBeyondRepair, Remedy::kBackup},
    // An interrupted commit, or a record that disagrees with its place.
    {RV_IntegrityFailure, Detail::kAny, ids::kUserFileDamaged, Remedy::kRepair},
    {RV_ReadPastEOF, Detail::kShorterThanHeader, ids::kFileBlankAtStart, Remedy::kBackup},
    {RV_ReadPastEOF, Detail::kPastWholeEnd, ids::kUserFileDamaged, Remedy::kRepair},
    {RV_ReadPastEOF, Detail::kAny, ids::kFileCutShort, Remedy::kBackup},
    {RV_ReadFailure, Detail::kAny, ids::kFileUnreadable, Remedy::kBackup},
    // A rebuild gives the file new free space.
    {RV_FreeListFailure, Detail::kAny, ids::kUserFileDamaged, Remedy::kRepair},
    // A name that is no text, or a place that cannot be reached.
    {RV_Warning, Detail::kAny, ids::kUserFileDamaged, Remedy::kRepair},
    {RV_BadID, Detail::kBlankTag, ids::kFileBlankAtStart, Remedy::kBackup},
    {RV_BadID, Detail::kForeignTag, ids::kNotCalendarFile, Remedy::kBackup},
    {RV_BadID, Detail::kDamagedObject, ids::kUserFileDamaged, Remedy::kRepair},
    // The record that names the user is gone or damaged; a rebuild keeps it as it is.
    {RV_NotSchedulingFile, Detail::kAny, ids::kUserSectionMissing, Remedy::kBackup},
    // A user opens the own file with the owner's access: the access list that refuses it is
    // damaged, and a rebuild keeps it as it is.
    {RV_AccessViolation, Detail::kOwnerRefused, ids::kOwnerAccessLost, Remedy::kBackup},
};

bool Fits(Detail detail, const OSERRORINFO& error) {
  switch (detail) {
    case Detail::kAny:
      return true;
    case Detail::kMissingTable:
      return error.rv == RV_IntegrityFailure && NamesUser(error, {});
    case Detail::kShorterThanHeader:
      return error.number2 < portdb::header::kSize;
    case Detail::kPastWholeEnd:
      return error.number2 > portdb::header::kSize && portdb::CanBeEndOfFile(error.number2);
    case Detail::kBlankTag:
      return TagFaultOf(error.number, error.number2) == UserFileTagFault::kBlank;
    case Detail::kForeignTag:
      return TagFaultOf(error.number, error.number2) == UserFileTagFault::kForeign;
    case Detail::kDamagedObject:
      return TagFaultOf(error.number, error.number2) == UserFileTagFault::kDamagedObject;
    case Detail::kOwnerRefused:
      return error.high == DBACCESS_OWNER && error.low < DBACCESS_OWNER;
  }
  return false;
}

const Reason* ReasonFor(const OSERRORINFO& error) {
  const auto fits = [&](const Reason& row) {
    return row.code == error.rv && Fits(row.detail, error);
  };
  const auto found = std::ranges::find_if(kReasons, fits);
  return found == std::end(kReasons) ? nullptr : found;
}

std::string Sentence(uint16_t id, ArgList args) { return FormatPositional(SystemString(id), args); }

/// The copy's note: as it was before a rebuild, as it is now, or as it was at an earlier repair.
std::string CopyNote(const char* name, bool rebuilt) {
  const std::optional<std::string> copy = HostPath(KeptCopyOf(name));
  std::error_code error;
  if (!copy || !std::filesystem::exists(*copy, error)) return "";
  const uint16_t note = rebuilt                 ? ids::kCopyAsItWas
                        : KeptCopyMatches(name) ? ids::kCopyOfIt
                                                : ids::kEarlierCopy;
  return " " + Sentence(note, PackArgs(Utf8ToAnsi(*copy)));
}

}  // namespace

std::string KeptCopyOf(const char* name) {
  constexpr char kKeptCopyExtension[] = "OLD";
  const std::optional<portdb::FileName> copy =
      portdb::FileName(name).WithExtension(kKeptCopyExtension);
  return copy ? copy->c_str() : "";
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

bool IsDamageError(const OSERRORINFO& error) { return ReasonFor(error) != nullptr; }

BOOL FailMissingTable(const char* user) { return Fail(RV_IntegrityFailure, user); }

bool NamesFile(const OSERRORINFO& error) {
  const std::string_view text = TextIn(error.text);
  constexpr char kEncodedName = '\xFF';
  return !text.empty() &&
         (text[0] == kEncodedName || text[0] == '/' || (text.size() > 1 && text[1] == ':'));
}

bool NamesUser(const OSERRORINFO& error, std::string_view user) {
  if (error.rv != RV_IntegrityFailure && error.rv != RV_NotSchedulingFile) return false;
  const std::string_view text = TextIn(error.text);
  if (!user.empty()) return text == user;
  // Other integrity failures name a file, which a user's name does not look like.
  return !text.empty() && !NamesFile(error);
}

std::optional<std::string> DescribeDamage(const OSERRORINFO& error, const char* name,
                                          std::string_view user, RepairStage stage) {
  const Reason* reason = ReasonFor(error);
  if (!reason) return std::nullopt;
  uint16_t sentence = reason->sentence;
  Remedy remedy = reason->remedy;
  // A repair keeps the file's tag, so it turns no other kind of file into a calendar; and a file
  // that starts as another kind is that, whatever its size.
  const bool told_by_start = remedy == Remedy::kRepair || sentence == ids::kFileBlankAtStart;
  if (told_by_start && IsNoCalendar(name)) {
    sentence = ids::kNotCalendarFile;
    remedy = Remedy::kBackup;
  } else if (sentence != ids::kNotCalendarFile && !IsBlankAtStart(name) && IsCutShort(name)) {
    // A file cut past its header keeps its start, whatever a reader met first in it: reading past
    // its end finds only blanks.
    sentence = ids::kFileCutShort;
    remedy = Remedy::kBackup;
  }
  // Advice to repair holds only while no repair has given up on the file as it is: one that gave
  // up left its mark, which then says what the repair said, and is named. A copy alone says
  // nothing, for a repair that succeeded keeps one too, which may be put back over the file.
  const std::optional<GivenUp> given_up =
      stage == RepairStage::kNotTried ? RepairGaveUpOn(name) : std::nullopt;
  // The mark decides only where a repair would otherwise be advised.
  const std::string marked =
      given_up && remedy == Remedy::kRepair
          ? " " + Sentence(ids::kMarkSaysGaveUp, PackArgs(Utf8ToAnsi(given_up->mark)))
          : "";
  if (remedy == Remedy::kRepair && (stage != RepairStage::kNotTried || given_up)) {
    if (given_up && given_up->still_lists) return DescribeStillOpens(name) + marked;
    sentence = ids::kFileBeyondRepair;
  }
  if (sentence == ids::kUserFileDamaged && user.empty()) sentence = ids::kFileDamagedForSomebody;
  return Sentence(sentence, PackArgs(HostPathText(name), std::string(user))) +
         CopyNote(name, stage == RepairStage::kRebuilt) + marked;
}

/// What follows the reason why a file that still opens and lists was not rebuilt: that it stays in
/// use, or what its entries whose times cannot be send a person to.
std::string StillOpensRemedy(const char* name, std::string_view damaged_times) {
  return " " + (damaged_times.empty() ? SystemString(ids::kLeftInUse) + CopyNote(name, false)
                                      : std::string(damaged_times));
}

std::optional<std::string> DescribeWalkBreak(const portdb::ObjectWalkBreak& broken,
                                             const char* name, bool still_opens,
                                             std::string_view damaged_times) {
  // The file's own header: opening the file tells what it is as well as the walk does.
  if (broken.offset == 0) return std::nullopt;
  const std::string path = HostPathText(name);
  if (still_opens && !broken.cut_short) {
    return Sentence(ids::kWalkBrokeNotRebuilt, PackArgs(path, broken.offset)) +
           StillOpensRemedy(name, damaged_times);
  }
  const uint16_t sentence = broken.cut_short ? ids::kFileCutShort : ids::kObjectHeaderDamaged;
  return Sentence(sentence, PackArgs(path, broken.offset)) + CopyNote(name, false);
}

std::string DescribeStillOpens(const char* name, std::string_view damaged_times) {
  return Sentence(ids::kNotRebuiltFromWhatItHolds, PackArgs(HostPathText(name))) +
         StillOpensRemedy(name, damaged_times);
}

std::string DescribeKeptCopy(const char* name, bool rebuilt) { return CopyNote(name, rebuilt); }

std::string DescribeDamagedTimes(const char* name, std::string_view user, std::string_view ids,
                                 bool rebuilt) {
  const std::string path = HostPathText(name);
  const std::string sentence =
      user.empty()
          ? Sentence(ids::kEntryTimesCannotBe, PackArgs(path, std::string(ids)))
          : Sentence(ids::kEntryTimesDamaged, PackArgs(path, std::string(user), std::string(ids)));
  return sentence + CopyNote(name, rebuilt);
}

}  // namespace brevon
