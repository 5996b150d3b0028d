/*
 * Turns the text of a profile into sections of keys, looks them up and edits them in memory. The
 * constructor cuts the text into lines and hands each to ParseLine, which adds keys to the section
 * opened last, so that section may come from an earlier line. Both Find methods and Write share
 * one search that ignores case.
 */
#include "foundation/isolat/profile/profile.h"

#include "foundation/isolat/text/words.h"

namespace brevon::isolat {
namespace {

constexpr auto kNowhere = std::string_view::npos;

std::string WithoutTrailingBlanks(std::string_view text) {
  // For a text of blanks alone the search gives npos, and npos + 1 wraps to 0, so the result is
  // empty.
  return std::string(text.substr(0, text.find_last_not_of(" \t") + 1));
}

auto Named(std::string_view name) {
  return [name](const auto& entry) { return EqualIgnoringCase(entry.name, name); };
}

auto* FindNamed(auto& entries, std::string_view name) {
  const auto found = std::find_if(entries.begin(), entries.end(), Named(name));
  return found == entries.end() ? nullptr : &*found;
}

}  // namespace

Profile::Profile(std::string_view text) {
  for (const std::string_view line : Split(text.substr(0, text.find('\0')), "\r\n"))
    ParseLine(line);
}

// A line is read from one mark to the next, because a section name may begin anywhere before a
// value and a key may follow it on the same line.
void Profile::ParseLine(std::string_view line) {
  bool in_brackets = false;
  while (true) {
    // A leading = is dropped here too, so no key gets an empty name.
    if (!in_brackets) line.remove_prefix(std::min(line.find_first_not_of(" \t]="), line.size()));
    // Before the first section = is not a mark, so sections_.back() below never meets an empty
    // list.
    const size_t end = line.find_first_of(in_brackets ? "[]=;" : sections_.empty() ? "[;" : "[=;");
    if (end == kNowhere || line[end] == ';') return;

    const char mark = line[end];
    std::string name = WithoutTrailingBlanks(line.substr(0, end));
    line.remove_prefix(end + 1);
    if (mark == ']') {
      sections_.push_back({std::move(name), {}});
    } else if (mark == '=' && !in_brackets) {
      // The value is the whole rest of the line, marks included: `a=b;c` gives `b;c`.
      sections_.back().keys.push_back({std::move(name), WithoutTrailingBlanks(line)});
      return;
    }
    in_brackets = mark == '[';
  }
}

const Profile::Key* Profile::Section::Find(std::string_view key) const {
  return FindNamed(keys, key);
}

const Profile::Section* Profile::Find(std::string_view section) const {
  return FindNamed(sections_, section);
}

void Profile::Write(std::string_view section, const char* key, const char* value) {
  if (!key) {
    std::erase_if(sections_, Named(section));
    return;
  }
  Section* found = FindNamed(sections_, section);
  if (!found) found = &sections_.emplace_back(Section{std::string(section), {}});
  // Drops every duplicate, not just the first; a new value then goes to the end of the section.
  std::erase_if(found->keys, Named(key));
  if (value) found->keys.push_back({key, value});
}

}  // namespace brevon::isolat
