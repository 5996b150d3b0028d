// The mark that a repair which gave up on a file leaves beside it, so that nothing writes into it.
//
// The mark speaks of one file: the one that the repair left. It keeps that file's length and a
// digest of its bytes, and says nothing of any other, so that a file restored from a backup,
// rebuilt or replaced is told by what it is, not by what a repair once found. A commit into a file
// left in use carries the mark on to the file as the commit leaves it, since it leaves the damage
// that the repair met.

#include <charconv>
#include <filesystem>
#include <fstream>

#include "platform/file.h"
#include "platform/path.h"
#include "platform/text.h"
#include "portdb/damage.h"
#include "portdb/file.h"
#include "portdb/owners.h"
#include "portdb/repair.h"
#include "services/net.h"

namespace brevon {
namespace {

constexpr char kMarkExtension[] = "BAD";

/// The host path of the mark beside the file `name`, a virtual file name.
std::optional<std::string> MarkOf(const char* name) {
  char mark[kVirtualNameSize] = "";
  CopyText(mark, name);
  if (!NETSETNAMEPART(mark, kNetExtension, kMarkExtension)) return std::nullopt;
  return HostPath(mark);
}

/// The line of the mark that says the file still listed when the repair gave up, and was left in
/// use. A mark without it says that the file no longer lists.
constexpr char kStillListsLine[] = "The file still lists, and is left in use.";

/// The first line of every mark, before the host path of the file.
constexpr char kGaveUpOn[] = "A repair gave up on ";

/// The line that tells the file as the repair left it: its length, then its digest.
constexpr char kLengthLead[] = "The file as the repair left it is ";
constexpr char kDigestLead[] = " bytes long, with the digest ";
constexpr char kDigestEnd[] =
    " (64-bit FNV-1a); what the programs write into the file carries this mark on, and once "
    "the file is restored, rebuilt or replaced, this mark says nothing of it.";

/// What identifies a file: enough to tell the one that a repair left from one restored over it
/// or written since, which is all that the mark needs; no protection against a forger.
struct Identity {
  uintmax_t length = 0;
  uint64_t digest = 0;
  bool operator==(const Identity&) const = default;
};

/// The length and the 64-bit FNV-1a digest of the host file `path`; nothing when it cannot be
/// read. Read past the platform's file layer, as the kept copy is: a repair holds the file alone.
std::optional<Identity> IdentityOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  constexpr uint64_t kOffsetBasis = 0xCBF29CE484222325;
  constexpr uint64_t kPrime = 0x100000001B3;
  Identity identity{.digest = kOffsetBasis};
  std::string piece(1 << 16, '\0');
  while (file) {
    file.read(piece.data(), std::ssize(piece));
    for (std::streamsize at = 0; at < file.gcount(); ++at) {
      identity.digest = (identity.digest ^ static_cast<uint8_t>(piece[at])) * kPrime;
    }
    identity.length += file.gcount();
  }
  if (!file.eof()) return std::nullopt;
  return identity;
}

std::string IdentityLine(const Identity& identity) {
  char digest[17];
  const auto [end, error] = std::to_chars(digest, digest + 16, identity.digest, 16);
  const std::string hex(digest, end);
  return kLengthLead + std::to_string(identity.length) + kDigestLead +
         std::string(16 - hex.size(), '0') + hex + kDigestEnd;
}

/// The identity that the line `line` tells; nothing for any other line.
std::optional<Identity> ParseIdentity(std::string_view line) {
  if (!line.starts_with(kLengthLead)) return std::nullopt;
  line.remove_prefix(std::size(kLengthLead) - 1);
  Identity identity;
  auto [length_end, length_error] =
      std::from_chars(line.data(), line.data() + line.size(), identity.length);
  line.remove_prefix(length_end - line.data());
  if (length_error != std::errc() || !line.starts_with(kDigestLead)) return std::nullopt;
  line.remove_prefix(std::size(kDigestLead) - 1);
  constexpr size_t kDigits = 16;
  if (line.size() < kDigits) return std::nullopt;
  const auto [digest_end, digest_error] =
      std::from_chars(line.data(), line.data() + kDigits, identity.digest, 16);
  if (digest_error != std::errc() || digest_end != line.data() + kDigits) return std::nullopt;
  return identity;
}

/// What the mark at the host path `mark` says, as far as it is one that a repair wrote.
struct MarkText {
  bool from_repair = false;  ///< It starts as every mark that a repair leaves does.
  std::string file;          ///< The host path of the file that it names.
  bool still_lists = false;
  std::optional<Identity> identity;  ///< Absent from marks that an earlier build left.
};

MarkText ReadMark(const std::string& mark) {
  MarkText said;
  std::ifstream text(mark);
  std::string line;
  if (!std::getline(text, line) || !line.starts_with(kGaveUpOn)) return said;
  said.from_repair = true;
  const std::string_view named = std::string_view(line).substr(std::size(kGaveUpOn) - 1);
  said.file = named.substr(0, named.find(", and kept a copy of it as "));
  // A repair writes a few short lines; what follows them is none of its.
  constexpr int kMostLines = 8;
  for (int lines = 1; lines < kMostLines && std::getline(text, line); ++lines) {
    if (line == kStillListsLine) said.still_lists = true;
    if (const std::optional<Identity> identity = ParseIdentity(line)) said.identity = identity;
  }
  return said;
}

/// Whether the mark that `said` reads speaks of the file `name`, whose host path is `file`, as it
/// is now.
bool SpeaksOf(const MarkText& said, const char* name, const std::string& file) {
  if (!said.from_repair) return false;
  if (said.identity) {
    // The length first: a file restored or written is seldom of the very same length, and then
    // it is not read.
    std::error_code error;
    const uintmax_t length = std::filesystem::file_size(file, error);
    return !error && length == said.identity->length && IdentityOf(file) == said.identity;
  }
  // An earlier build's mark knows the file only by its copy, and only while the file no longer
  // lists: one left in use may have been written since.
  return !said.still_lists && said.file == file && KeptCopyMatches(name);
}

}  // namespace

std::optional<GivenUp> RepairGaveUpOn(const char* name) {
  const std::optional<std::string> mark = MarkOf(name);
  const std::optional<std::string> file = HostPath(name);
  std::error_code error;
  // Most files have no mark: for them this is one look-up that fails.
  if (!mark || !file || !std::filesystem::exists(*mark, error)) return std::nullopt;
  const MarkText said = ReadMark(*mark);
  if (!SpeaksOf(said, name, *file)) return std::nullopt;
  return GivenUp{.still_lists = said.still_lists, .mark = *mark};
}

bool FailWhereRepairGaveUp(const char* name, HXPORT transport, HDIRCONTEXT context) {
  const std::optional<GivenUp> given_up = RepairGaveUpOn(name);
  if (!given_up || given_up->still_lists) return false;
  // Opened at the lowest level only, to learn why it cannot be used: a file that does not open
  // keeps the reason that its open gives, and what is wrong with one that opens lies deeper, where
  // the repair met it.
  const DatabaseFile readable(DBFILEOPENEX(nullptr, name, kUserFileTags, transport, context,
                                           DBACCESS_LOWEST, DBOPEN_NO_TABLES));
  if (readable) Fail(RV_IntegrityFailure, name);
  return true;
}

}  // namespace brevon

bool brevon::portdb::MarkRepairGaveUp(const char* name, bool gave_up, bool still_lists) {
  const std::optional<std::string> mark = MarkOf(name);
  const std::optional<std::string> file = HostPath(name);
  const std::optional<std::string> copy = HostPath(KeptCopyOf(name));
  if (!mark || !file || !copy) return Fail(RV_WriteFailure, name);
  if (!gave_up) {
    // A mark that stays says nothing of a rebuilt file, which no longer matches it.
    std::error_code error;
    std::filesystem::remove(*mark, error);
    return !error;
  }
  const std::optional<Identity> identity = IdentityOf(*file);
  if (!identity) return Fail(RV_ReadFailure, name);
  const std::string text =
      kGaveUpOn + *file + ", and kept a copy of it as " + *copy + ".\n" +
      (still_lists ? std::string(kStillListsLine) + "\n"
                   : "While the file is as the repair left it, no program writes into it. "
                     "Restore it from a backup.\n") +
      IdentityLine(*identity) + "\n";
  return WriteWholeFile(mark->c_str(), AsBytes(text));
}
