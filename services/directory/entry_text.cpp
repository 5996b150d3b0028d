#include "services/directory/entry_text.h"

#include <algorithm>
#include <unordered_set>

#include "platform/text.h"
#include "services/support.h"

namespace brevon::directory {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kDeputySeparator = ';';

// Keys whose value is stored as it stands.
struct TextKey {
  std::string_view key;
  std::string Entry::*member;
};
constexpr TextKey kTextKeys[] = {
    {"FullName", &Entry::full_name}, {"ServedBy", &Entry::served_by},
    {"Location", &Entry::location},  {"File", &Entry::file},
    {"Address", &Entry::address},    {"Group", &Entry::group},
    {"FreeTime", &Entry::free_time}, {"MailServer", &Entry::mail_server},
    {"MailFile", &Entry::mail_file}, {"PasswordHash", &Entry::password_hash},
};

struct KindName {
  std::string_view name;
  DIRUSERKIND kind;
};
constexpr KindName kKindNames[] = {
    {"person", kDirPerson}, {"resource", kDirResource}, {"room", kDirRoom}, {"group", kDirGroup}};

bool HasControls(std::string_view text) {
  return std::any_of(text.begin(), text.end(), services::IsControl);
}

/// A name must come back unchanged from a mail header, where "=?" could spell someone else's.
bool IsValidName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxNameLength && Trim(name) == name &&
         !HasControls(name) && name.find_first_of("[]|;") == name.npos &&
         name.find("  ") == name.npos && name.find("=?") == name.npos;
}

/// Takes what precedes the next `separator`, and the separator, off `text`.
std::string_view TakeUntil(std::string_view& text, char separator) {
  const std::string_view piece = text.substr(0, text.find(separator));
  text.remove_prefix(std::min(piece.size() + 1, text.size()));
  return Trim(piece);
}

/// Returns the fault, or null.
const char* SetKey(Entry& entry, std::string_view key, std::string_view value) {
  for (const auto& [name, member] : kTextKeys) {
    if (!EqualIgnoringCase(key, name)) continue;
    entry.*member = value;
    return nullptr;
  }
  if (EqualIgnoringCase(key, "Kind")) {
    for (const auto& [name, kind] : kKindNames) {
      if (!EqualIgnoringCase(value, name)) continue;
      entry.kind = kind;
      return nullptr;
    }
    return "a kind other than person, resource, room or group";
  }
  if (EqualIgnoringCase(key, "Agent")) {
    entry.is_agent = value == "1";
    return value == "0" || value == "1" ? nullptr : "an Agent value other than 0 or 1";
  }
  if (EqualIgnoringCase(key, "Deputies")) {
    while (!value.empty()) {
      const std::string_view deputy = TakeUntil(value, kDeputySeparator);
      if (!deputy.empty()) entry.deputies.emplace_back(deputy);
    }
    return nullptr;
  }
  return "an unknown key";
}

void FillDefaults(Entry& entry) {
  if (entry.full_name.empty()) entry.full_name = entry.name;
  if (entry.location.empty()) entry.location = "C:\\users";
  if (entry.file.empty() && !entry.is_agent)
    entry.file = FileNameFor(entry.name) + kUserFileExtension;
  if (entry.mail_server.empty()) entry.mail_server = "Local";
  if (entry.mail_file.empty()) entry.mail_file = entry.name;
}

class Parser {
 public:
  explicit Parser(std::vector<Entry>& entries) : entries_(entries) {}

  /// Returns the fault, or null.
  const char* Take(std::string_view line) {
    if (line.empty() || line.starts_with(';') || line.starts_with('#')) return nullptr;
    return line.starts_with('[') ? TakeHeading(line) : TakeKey(line);
  }

 private:
  const char* TakeHeading(std::string_view line) {
    if (!line.ends_with(']')) return "a name without its closing bracket";
    const std::string_view name = Trim(line.substr(1, line.size() - 2));
    if (!IsValidName(name)) return "a name that is not allowed";
    if (!names_.insert(ToLower(name)).second) return "a second entry of the same name";
    entries_.push_back({.name = std::string(name)});
    keys_.clear();
    return nullptr;
  }

  const char* TakeKey(std::string_view line) {
    if (line.find('=') == line.npos) return "neither a [name] nor a key=value";
    if (entries_.empty()) return "a key before the first [name]";
    const std::string_view key = TakeUntil(line, '=');
    const std::string_view value = Trim(line);
    if (HasControls(value)) return "a control character";
    if (!keys_.insert(ToLower(key)).second) return "a key that the entry already has";
    return SetKey(entries_.back(), key, value);
  }

  std::vector<Entry>& entries_;
  std::unordered_set<std::string> names_;
  std::unordered_set<std::string> keys_;
};

}  // namespace

std::optional<BadLine> ParseEntries(std::string_view text, std::vector<Entry>& entries) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  Parser parser(entries);
  for (uint32_t number = 1; !text.empty(); ++number) {
    if (const char* fault = parser.Take(Utf8ToAnsi(TakeUntil(text, '\n')))) {
      return BadLine{number, fault};
    }
  }
  std::for_each(entries.begin(), entries.end(), FillDefaults);
  return std::nullopt;
}

std::optional<std::string> FormatEntry(const Entry& entry) {
  bool valid = IsValidName(entry.name);
  std::string text = "[" + entry.name + "]\n";
  const auto add = [&](std::string_view key, std::string_view value) {
    valid = valid && !HasControls(value);
    if (!value.empty()) text.append(key).append("=").append(value).append("\n");
  };

  for (const auto& [name, kind] : kKindNames) {
    if (kind == entry.kind && kind != kDirPerson) add("Kind", name);
  }
  if (entry.is_agent) add("Agent", "1");
  std::string deputies;
  for (const std::string& deputy : entry.deputies) {
    valid = valid && IsValidName(deputy);
    if (!deputies.empty()) deputies += {kDeputySeparator, ' '};
    deputies += deputy;
  }
  add("Deputies", deputies);
  for (const auto& [key, member] : kTextKeys) add(key, entry.*member);

  if (!valid) return std::nullopt;
  return AnsiToUtf8(text);
}

std::string FileNameFor(std::string_view name) {
  std::string file;
  for (const char c : ToLower(name)) {
    if (IsDigit(c) || (c >= 'a' && c <= 'z') || c == '-' || (c == '.' && !file.empty())) {
      file += c;
    } else if (c == ' ') {
      file += '_';
    } else {
      file += '%' + Format("%02X", static_cast<uint8_t>(c));
    }
  }
  return file;
}

}  // namespace brevon::directory
