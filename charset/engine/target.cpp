#include "charset/engine/target.h"

#include "charset/engine/layout.h"
#include "charset/engine/vmbcs.h"

namespace brevon::charset {
namespace {

constexpr bool IsVmbcs(uint8_t kind) { return kind >= kOneVmbcs && kind <= kThreeVmbcs; }

/// A character of the optimisation group at its shortest: without group bytes, unless it would
/// then be taken for ASCII.
ByteView Optimised(ByteView character) {
  const bool is_pair = character.size() == 3 && character[1] != character[0];
  if (is_pair) return character.last(2);
  return IsAscii(character.back()) ? character : character.last(1);
}

}  // namespace

size_t Target::StoredSize(uint8_t kind, size_t width) {
  return kind == kByteString || IsVmbcs(kind) ? width : WidthOf(kind);
}

Target::Target(uint8_t kind, ByteView stored, uint8_t group) {
  if (IsVmbcs(kind)) {
    AppendVmbcs(stored, kind - kOneVmbcs + 1, group);
  } else if (kind == kByteString) {
    Append({stored.begin(), std::find(stored.begin(), stored.end(), 0)});
  } else {
    Append(stored);
  }
}

void Target::AppendVmbcs(ByteView stored, int count, uint8_t group) {
  for (; count > 0; --count) {
    while (!stored.empty() && stored.front() == 0) stored = stored.subspan(1);
    if (stored.empty()) return;
    const uint8_t first = stored.front();
    const size_t size = !IsGroupByte(first) ? 1 : IsDoubleByteGroup(first) ? 3 : 2;
    if (size > stored.size()) return;
    Append(first == group ? Optimised(stored.first(size)) : stored.first(size));
    stored = stored.subspan(size);
  }
}

}  // namespace brevon::charset
