// The texts of a grid: only cells that were given one have an entry, and the oldest comes first.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace brevon::gadget {

class CellStore {
 public:
  struct Entry {
    int cell;
    std::string text;
  };

  const std::vector<Entry>& entries() const { return entries_; }

  std::string Text(int cell) const {
    const auto found = std::ranges::find(entries_, cell, &Entry::cell);
    return found == entries_.end() ? "" : found->text;
  }

  void Store(int cell, std::string_view text) {
    const auto found = std::ranges::find(entries_, cell, &Entry::cell);
    (found == entries_.end() ? entries_.emplace_back(cell) : *found).text = text;
  }

  int LastCell() const {
    return entries_.empty() ? 0 : std::ranges::max(entries_, {}, &Entry::cell).cell;
  }

  /// The texts of the wanted cells, each with its NUL, and one more.
  std::string List(auto wanted) const {
    std::string list;
    for (const Entry& entry : entries_) {
      if (wanted(entry.cell)) list.append(entry.text).push_back('\0');
    }
    return list + '\0';
  }

  /// Makes room for `count` cells at `first`, or takes them out.
  void Insert(int first, int count) {
    for (Entry& entry : entries_) entry.cell += entry.cell >= first ? count : 0;
  }
  void Erase(int first, int count) {
    std::erase_if(entries_, [&](const Entry& entry) {
      return entry.cell >= first && entry.cell < first + count;
    });
    Insert(first, -count);
  }

 private:
  std::vector<Entry> entries_;
};

}  // namespace brevon::gadget
