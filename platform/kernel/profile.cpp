/*
 * Looks up and changes keys in INI text, reading the file on each call, since a Profile lives for
 * one call alone. Readers split the text into lines and find a section, then a key in it, both
 * without regard to case; a file that cannot be read counts as empty. A write locks the file's
 * directory, reads, edits the lines and puts the whole text back if it differs. The functions
 * without a file argument pass WIN.INI to the others.
 */
#include "platform/profile.h"

#include <cstdlib>
#include <vector>

#include "platform/kernel/host_file.h"
#include "platform/text.h"

namespace brevon::kernel {
namespace {

constexpr const char* kSystemProfile = "WIN.INI";
/// Room for any number that a profile holds, as text.
constexpr size_t kNumberSize = 32;

std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (!line.starts_with('[')) return std::nullopt;
  // Without a ']' the count is huge and substr takes the rest, so "[Rooms" names the same section
  // as "[Rooms]". "[]" is a header too, with an empty name.
  return Trim(line.substr(1, line.find(']') - 1));
}

/// Empty for a line that sets no key.
std::string_view KeyName(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == line.npos || Trim(line).starts_with(';')) return {};
  return Trim(line.substr(0, equals));
}

/// A profile as its lines, each with its line end, so that all that is not changed stays as it is.
class Profile {
 public:
  explicit Profile(std::string_view text) {
    // One such line end anywhere decides what new lines get; lines already there keep their own.
    if (text.find("\r\n") != text.npos) line_end_ = "\r\n";
    while (!text.empty()) {
      const size_t end = text.find('\n');
      // A last line without an end is given one, or a line added later would run into it. The
      // stored line is then longer than the text left, 4 characters against 3 for "a=1", hence the
      // min below.
      lines_.emplace_back(end == text.npos ? std::string(text) + line_end_
                                           : text.substr(0, end + 1));
      text.remove_prefix(std::min(lines_.back().size(), text.size()));
    }
  }

  // The result points into lines_, so it is valid only while this Profile exists unchanged. A
  // missing section needs no check: its range is empty, and FindKey returns the end.
  std::optional<std::string_view> Value(std::string_view section, std::string_view key) {
    const auto [header, end] = FindSection(section);
    const Line line = FindKey(header, end, key);
    if (line == end) return std::nullopt;
    const std::string_view value = Trim(std::string_view(*line).substr(line->find('=') + 1));
    // Quotes come off after trimming, so they can protect spaces at either end of a value. The
    // size check keeps a lone quote from counting as a pair.
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    return quoted ? value.substr(1, value.size() - 2) : value;
  }

  /// The section's keys, each followed by a NUL.
  std::string Keys(std::string_view section) {
    std::string keys;
    for (auto [line, end] = FindSection(section); line != end; ++line) {
      if (!KeyName(*line).empty()) keys.append(KeyName(*line)).push_back('\0');
    }
    return keys;
  }

  void Set(const std::string& section, const std::string& key, const std::string& value) {
    if (FindSection(section).first == lines_.end()) {
      if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.push_back(line_end_);
      lines_.push_back('[' + section + ']' + line_end_);
    }
    // Looked up again, because the lines pushed above can move the vector's storage and leave
    // older iterators invalid.
    auto [header, end] = FindSection(section);
    Line line = FindKey(header, end, key);
    // With "[A]", "X=1", a blank line and "[B]", a new key for A goes right after "X=1": end steps
    // back from "[B]" over the blank line. In a section without keys it stops below the header.
    // The emplace can move the storage, so only the iterator it returns is used from there on.
    if (line == end) {
      // After the last key: what follows it belongs with the next section.
      while (std::prev(end) != header && KeyName(*std::prev(end)).empty()) --end;
      line = lines_.emplace(end);
    }
    *line = key + '=' + value + line_end_;
  }

  void DeleteKey(std::string_view section, std::string_view key) {
    const auto [header, end] = FindSection(section);
    // Removes every line that sets the key, or a duplicate further down would become its value.
    lines_.erase(
        std::remove_if(header, end, [&](const std::string& line) { return HasKey(line, key); }),
        end);
  }

  void DeleteSection(std::string_view section) {
    const auto [header, end] = FindSection(section);
    lines_.erase(header, end);
  }

  std::string Text() const {
    std::string text;
    for (const std::string& line : lines_) text += line;
    return text;
  }

 private:
  using Line = std::vector<std::string>::iterator;

  static bool HasKey(std::string_view line, std::string_view key) {
    // Comments and blank lines have an empty key name; without the first test an empty key would
    // match them and DeleteKey would erase them.
    return !key.empty() && EqualIgnoringCase(KeyName(line), key);
  }

  static Line FindKey(Line begin, Line end, std::string_view key) {
    return std::find_if(begin, end, [&](const std::string& line) { return HasKey(line, key); });
  }

  /// The section's header line and the line after its last; both the end when there is none.
  std::pair<Line, Line> FindSection(std::string_view section) {
    // The first section of that name is the one used. Its header is part of the range, so
    // DeleteSection removes it along with the keys.
    const Line header = std::ranges::find_if(lines_, [&](const std::string& line) {
      const auto name = SectionName(line);
      return name && EqualIgnoringCase(*name, section);
    });
    if (header == lines_.end()) return {header, header};
    return {header, std::find_if(std::next(header), lines_.end(),
                                 [](const std::string& line) { return SectionName(line); })};
  }

  std::vector<std::string> lines_;
  std::string line_end_ = "\n";
};

Profile ReadProfile(const char* file) {
  return Profile(AsText(ReadWholeFile(file).value_or(Bytes())));
}

// A value such as "1", a line end and "B=2" would set B as well when the file is next read. Null
// passes, because it asks for a deletion.
bool HasLineEnd(const char* text) {
  return TextOrEmpty(text).find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace
}  // namespace brevon::kernel

using namespace brevon;
using namespace brevon::kernel;

int16_t GetPrivateProfileString(const char* section, const char* key, const char* fallback,
                                char* buffer, int16_t size, const char* file) {
  Profile profile = ReadProfile(file);
  if (key) {
    return CopyText(TextBuffer(buffer, size),
                    profile.Value(TextOrEmpty(section), key).value_or(TextOrEmpty(fallback)));
  }
  // A null key asks for the section's key names; the fallback plays no part here.
  const size_t length = CopyText(TextBuffer(buffer, size), profile.Keys(TextOrEmpty(section)));
  if (length > 0) buffer[length - 1] = '\0';  // A list that was cut still ends in two NULs.
  return length;
}

uint16_t GetPrivateProfileInt(const char* section, const char* key, int16_t fallback,
                              const char* file) {
  char value[kNumberSize];
  // An empty value gives the fallback just as a missing one does. Text that is no number gives 0
  // instead, and "12 rooms" gives 12.
  if (GetPrivateProfileString(section, key, "", value, sizeof value, file) == 0) return fallback;
  // The result keeps the low 16 bits: "-1" comes back as 65535.
  return std::strtoll(value, nullptr, 10);
}

// A null key deletes the section, and a null value deletes the key.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file) {
  const auto host_path = ResolvePath(file);
  if (!host_path || !section || HasLineEnd(section) || HasLineEnd(key) || HasLineEnd(value))
    return false;

  // Two writers must not lose each other's keys. Each replaces the file, so they queue on its
  // directory.
  const Descriptor lock = LockDirectory(std::string(DirectoryName(*host_path)), IfLocked::kWait);
  // Read only after locking; an earlier copy could lack a key that another writer has just added.
  const auto old = ReadWholeFile(file);
  // Only a file that does not exist may count as empty. After any other failure, writing would
  // replace its contents with the one new key.
  if (!old && DosExtendedError() != kDosFileNotFound) return false;
  Profile profile(old ? AsText(*old) : "");
  if (!key) {
    profile.DeleteSection(section);
  } else if (!value) {
    profile.DeleteKey(section, key);
  } else {
    profile.Set(section, key, value);
  }
  const std::string text = profile.Text();
  return (old && text == AsText(*old)) || WriteWholeFile(file, AsBytes(text));
}

int16_t GetProfileString(const char* section, const char* key, const char* fallback, char* buffer,
                         int16_t size) {
  return GetPrivateProfileString(section, key, fallback, buffer, size, kSystemProfile);
}

uint16_t GetProfileInt(const char* section, const char* key, int16_t fallback) {
  return GetPrivateProfileInt(section, key, fallback, kSystemProfile);
}

BOOL WriteProfileString(const char* section, const char* key, const char* value) {
  return WritePrivateProfileString(section, key, value, kSystemProfile);
}
