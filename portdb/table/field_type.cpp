/*
 * Describes the field types in one table and converts and compares field values according to it.
 * Values from a caller pass through `ToStored` or `ElementToStored` into the form that the file
 * holds, and `FromStored` leads back. Comparison takes stored values and picks the function from
 * the type's table row, except for texts, which are collated. A value may hold several elements,
 * and `Elements` and `FirstElement` decide where each ends.
 */
#include "portdb/table/field_type.h"

#include <array>
#include <cstring>

#include "foundation/datetime.h"
#include "foundation/error.h"
#include "portdb/storage/disk_file.h"
#include "services/net.h"

namespace brevon::portdb {
namespace {

constexpr size_t kUnit = sizeof(char16_t);

// Greater gives 1 - 0, less gives 0 - 1 and equal gives 0.
constexpr int Sign(std::strong_ordering order) { return std::is_gt(order) - std::is_lt(order); }

/// Date-times go by their fields unchecked, so that an invalid one has its place in an index too.
template <typename T>
int CompareAs(ByteView a, ByteView b) {
  const auto load = [](ByteView bytes) {
    T value{};
    // A value too short for the type counts as zero as a whole, and bytes beyond its size are
    // ignored. Copying also spares the value any need of alignment.
    if (bytes.size() >= sizeof value) std::memcpy(&value, bytes.data(), sizeof value);
    return value;
  };
  return Sign(load(a) <=> load(b));
}

/// The shorter one counts as padded with zeros, as it is in an index.
int CompareBytes(ByteView a, ByteView b) {
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    // The bytes 1, 2 equal 1, 2, 0, but come before 1, 2, 0, 5.
    if (const int order = Sign(Load<uint8_t>(a, i) <=> Load<uint8_t>(b, i))) return order;
  }
  return 0;
}

ByteView Prefix(ByteView bytes, size_t size) { return bytes.first(std::min(size, bytes.size())); }

int CompareFileNames(ByteView a, ByteView b) {
  const auto load = [](ByteView bytes) {
    // The extra byte stays zero, so that a name filling all of its room is still terminated.
    std::array<char, kVirtualNameSize + 1> name{};
    std::ranges::copy(Prefix(bytes, kVirtualNameSize), name.begin());
    return name;
  };
  int16_t order = 0;
  if (NETCOMPARENAMES({}, load(a).data(), load(b).data(), &order)) return order;
  // Names that cannot be compared count as different, and the error is dropped because the
  // function has no way to report one.
  OSERRORCLEARERROR();
  return -1;
}

std::optional<int> CompareTexts(ByteView a, ByteView b, Case letter_case) {
  // Terminated texts are compared where they lie. Others must be copied first, as the collation
  // would read on past their end.
  if (IsTerminated(a) && IsTerminated(b)) return CompareText(a.data(), b.data(), letter_case);
  return CompareText(LoadText(a).c_str(), LoadText(b).c_str(), letter_case);
}

// Text has no comparison function in its row, so `Field::Compare` must ask for text before it
// calls one.
constexpr FieldType kFieldTypes[] = {
    {kTypeByte, 1, 1, false, alignof(uint8_t), CompareAs<uint8_t>},
    {kTypeWord, 2, 2, false, alignof(uint16_t), CompareAs<uint16_t>},
    {kTypeLong, 4, 4, false, alignof(int32_t), CompareAs<int32_t>},
    {kTypeFileName, kVirtualNameSize, kVirtualNameSize, false, alignof(char), CompareFileNames},
    {kTypeFlags, 2, 2, false, alignof(uint16_t), CompareAs<uint16_t>},
    {kTypeTriple, 6, 6, false, 1, CompareBytes},
    {kTypeUniqueId, 8, 8, false, alignof(DBUNIQID), CompareAs<DBUNIQID>},
    {kTypeText, 2, 8, true, 1, nullptr},
    {kTypeDateTime, 8, 8, false, alignof(OSDATETIME), CompareAs<OSDATETIME>},
    {kTypeBytes9, 4, 4, true, 1, CompareBytes},
    {kTypeBytes10, 4, 4, true, 1, CompareBytes},
    {kTypeBytes11, 4, 4, true, 1, CompareBytes},
    {kTypeData, 4, 4, true, 1, CompareBytes},
};

/// A caller's text, or list of texts, with each text's terminator.
std::string_view TextWithTerminators(const char* text, bool list) {
  // For a list the size covers each text and its terminator, but not the empty text that closes
  // the list: "ab", "c" gives 3 + 2 = 5. An empty first text ends the list at once, since nothing
  // after its terminator may be read.
  size_t size = std::strlen(text) + 1;
  while (list && *text && text[size]) size += std::strlen(text + size) + 1;
  return {text, size};
}

/// The stored form of each terminated text in `texts`.
std::optional<Bytes> TranslateTexts(std::string_view texts) {
  Bytes stored;
  // The input must end with a NUL. Without one, `find` would give `npos`, the sum would wrap to 0,
  // and the loop would never advance.
  for (; !texts.empty(); texts.remove_prefix(texts.find('\0') + 1)) {
    const auto text = ToStoredText(texts.data());
    if (!text) return std::nullopt;
    const size_t start = stored.size();
    stored.resize(start + (text->size() + 1) * kUnit);
    StoreText(ByteSpan(stored).subspan(start), *text);
  }
  return stored;
}

}  // namespace

const FieldType* FindFieldType(DBTYPEWORD word) {
  const auto* type = std::ranges::find(kFieldTypes, word & kTypeMask, &FieldType::number);
  return type == std::end(kFieldTypes) ? nullptr : type;
}

ByteView FirstText(ByteView bytes) {
  size_t size = 0;
  while (Load<char16_t>(bytes, size) != 0) size += kUnit;
  // The terminator belongs to the element: "ab" takes 6 bytes. An unterminated text ends with the
  // bytes themselves.
  return Prefix(bytes, size + kUnit);
}

bool IsTerminated(ByteView text) {
  return text.size() >= kUnit && text.size() % kUnit == 0 && IsEmptyText(text.last(kUnit));
}

Field::Field(Object image, const FieldType& type)
    : descriptor(std::move(image)), type_(&type), empty_value_(variable() ? type.size : size()) {
  // The empty value of a date-time is not all zeros: its first bytes hold the mark for no date.
  if (type.number == kTypeDateTime && empty_value_.size() >= sizeof kNoDateLow) {
    std::memcpy(empty_value_.data(), &kNoDateLow, sizeof kNoDateLow);
  }
}

size_t Field::element_size() const {
  const bool sized_by_field = type_->variable && (type_->number == kTypeData || !is(kFieldList));
  // At least 1, because `Elements` advances by this size and would never finish with 0.
  return sized_by_field ? std::max<size_t>(size(), 1) : type_->size;
}

ByteView Field::FirstElement(ByteView value) const {
  return text() ? FirstText(value) : Prefix(value, element_size());
}

std::vector<ByteView> Field::Elements(ByteView value) const {
  std::vector<ByteView> elements;
  const bool several = is(kFieldList) || !variable();
  // The loop body runs at least once, so even an empty value has one element, itself empty. A
  // fixed field of 12 bytes with type `kTypeLong` gives three elements. A list of texts ends at
  // its closing empty text, which is not returned.
  do {
    elements.push_back(FirstElement(value));
    value = value.subspan(elements.back().size());
  } while (several && !value.empty() && !(text() && IsEmptyText(value)));
  return elements;
}

std::optional<int> Field::Compare(ByteView a, ByteView b, Case letter_case) const {
  const std::optional<int> order = text() ? CompareTexts(a, b, letter_case) : type_->compare(a, b);
  // Descending order only flips the sign, so equal values stay equal.
  return order && is(kFieldDescending) ? -*order : order;
}

Bytes Field::CopyIn(const void* value, size_t stored_size) const {
  const auto* bytes = static_cast<const uint8_t*>(value);
  if (type_->number == kTypeTriple) {
    Bytes words(stored_size);
    // The caller passes one byte for each stored word, and it lands in the second byte of the
    // word: 1, 2, 3 is stored as 0, 1, 0, 2, 0, 3. Only half of `stored_size` is read from the
    // caller.
    for (size_t i = 0; i < stored_size / 2; ++i) words[2 * i + 1] = bytes[i];
    return words;
  }
  if (type_->number == kTypeFileName && stored_size == kVirtualNameSize) {
    const FileName name(static_cast<const char*>(value));
    return Bytes(name.c_str(), name.c_str() + kVirtualNameSize);
  }
  return Bytes(bytes, bytes + stored_size);
}

std::optional<Bytes> Field::TextToStored(const char* value, int32_t length) const {
  const bool list = is(kFieldList);
  const bool measure = length == kMeasureText;
  // An empty text or list is stored as no bytes at all, without even a terminator.
  if (measure && !*value) return Bytes();
  const std::string_view texts = TextWithTerminators(value, list);
  // The terminator of a single text is not counted, but those within a list are: "abc" counts 3,
  // and the list "ab", "c" counts 5. The cast turns a negative length into a very large one, so
  // that it meets the limit too.
  if ((measure ? texts.size() - !list : static_cast<uint32_t>(length)) > kMaxFieldText) {
    Fail(RV_FieldOverflow);
    return std::nullopt;
  }
  auto stored = TranslateTexts(texts);
  if (!stored) return std::nullopt;
  if (!measure) {
    // The given length is the stored one, to which the text is cut or padded with zeros: a text
    // cut short has no terminator, and is read no further than its length.
    stored->resize(length);
    return stored;
  }
  // "abc" gets 4 units, and the list "ab", "c" gets 5 + 1, the last for the closing empty text.
  // The count is in the caller's bytes, so a character of two bytes leaves a spare unit, filled
  // with zero.
  stored->resize((texts.size() + list) * kUnit);
  // A measured text has room for its terminators, but one that is cut would keep the last.
  const size_t last_unit = std::max<size_t>(stored->size() / kUnit, 1) - 1;
  std::ranges::fill(ByteSpan(*stored).subspan(last_unit * kUnit), 0);
  return stored;
}

std::optional<Bytes> Field::ToStored(const void* value, int32_t length) const {
  if (!value) return Bytes();
  // The size of a fixed field comes from its descriptor; `length` is ignored, and the caller must
  // supply that many bytes in stored form.
  if (!variable()) return CopyIn(value, size());
  if (text()) return TextToStored(static_cast<const char*>(value), length);
  // Only text can be measured, so other data without a length is stored as empty.
  if (length == kMeasureText) return Bytes();
  if (static_cast<uint32_t>(length) > object::kMaxSize) {
    Fail(RV_OutOfGlobalMemory, static_cast<uint32_t>(length));
    return std::nullopt;
  }
  return CopyIn(value, length);
}

std::optional<Bytes> Field::ElementToStored(const void* element) const {
  // An element is one text even in a field that holds a list, and it keeps its terminator.
  if (text()) return TranslateTexts(TextWithTerminators(static_cast<const char*>(element), false));
  return CopyIn(element, element_size());
}

std::optional<Bytes> Field::FromStored(ByteView value) const {
  Bytes copy;
  if (text()) {
    for (const ByteView element : Elements(value)) {
      const auto translated = FromStoredText(LoadText(element));
      if (!translated) return std::nullopt;
      copy.insert(copy.end(), translated->begin(), translated->end());
      copy.push_back(0);
    }
    // The second NUL closes the list; a single text gets it as well.
    copy.push_back(0);
  } else if (type_->number == kTypeTriple) {
    // Takes back the second byte of each word, the reverse of `CopyIn`.
    for (size_t i = 1; i < value.size(); i += 2) copy.push_back(value[i]);
  } else {
    copy.assign(value.begin(), value.end());
  }
  // The copy is never shorter than the stored value or the type's size. Three bytes taken from a
  // stored value of 6 are therefore followed by three zeros.
  copy.resize(std::max({copy.size(), value.size(), size_t{type_->size}}));
  return copy;
}

}  // namespace brevon::portdb
