/*
 * Finds, changes and lays out the values within a record's image, all in memory. FindValue turns a
 * field into a view of its bytes, and LayOut builds a fresh image from the views it returns.
 * PutValue writes a fixed value straight into its slot when it can and otherwise goes through
 * LayOut, as Conform does to bring an image to the table's present fields. LayOut leaves its input
 * alone, so a failure there costs the caller nothing.
 */
#include "portdb/record/image.h"

#include <algorithm>

namespace brevon::portdb {
namespace {

/// Slots and lengths have 16 bits for text, and 32 for other variable values.
uint32_t LoadWord(const Field& field, ByteView bytes, size_t offset) {
  return field.text() ? Load<uint16_t>(bytes, offset) : Load<uint32_t>(bytes, offset);
}

void StoreWord(const Field& field, ByteSpan bytes, size_t offset, uint32_t word) {
  if (field.text()) {
    Store<uint16_t>(bytes, offset, static_cast<uint16_t>(word));
  } else {
    Store<uint32_t>(bytes, offset, word);
  }
}

/// What a variable value takes with its length and its padding.
size_t SpaceFor(const Field& field, size_t length) {
  const size_t word = field.slot_size();
  // The rounding needs a word that is a power of two. For 5 bytes, text with its word of 2 takes 2
  // + 6 = 8, other values with a word of 4 take 4 + 8 = 12. An empty value takes nothing, not even
  // a length.
  return length == 0 ? 0 : word + ((length + word - 1) & ~(word - 1));
}

// A short value is padded with zeros, so nothing of a longer former one remains; a value longer
// than the slot is cut.
void Fill(ByteSpan target, ByteView value) {
  const size_t size = std::min(value.size(), target.size());
  std::fill(std::copy_n(value.begin(), size, target.begin()), target.end(), 0);
}

ByteSpan SlotOf(Object& image, const Field& field) {
  return image.bytes({field.slot(), field.slot_size()});
}

/// An image with empty slots. Rounding its size up for the file will not move it.
Object BlankImage(const Table& table, uint32_t size) {
  Object image(table.type(), AllocatedSize(size));
  image.Resize(size);
  image.Set(record_header::kTable, table.id());
  image.Set(record_header::kFieldCount, static_cast<uint16_t>(table.fields.size()));
  return image;
}

// The bytes are views into the old image or the caller's value, so both must last until the new
// image is filled.
struct Placement {
  const Field* field;
  Value value;

  /// Texts go first, since their offsets have only 16 bits; a new value goes last among its kind.
  std::pair<bool, uint32_t> rank() const {
    // False sorts before true: a text at 60 gives {false, 60} and precedes a binary value at 50,
    // {true, 50}. Fixed values are sorted along, but go to their own slots whatever their order.
    return {!field->text(), value.offset ? value.offset : UINT32_MAX};
  }
};

/// The values of `old` in a new image, but with `value` for the field `replaced`, if there is one.
std::optional<Object> LayOut(const Table& table, const Object& old, const Field* replaced,
                             ByteView value) {
  std::vector<Placement> placements;
  placements.reserve(table.fields.size());
  size_t size = table.fixed_size();
  for (const Field& field : table.fields) {
    auto found = FindValue(old, field);
    if (!found) return std::nullopt;
    if (&field == replaced) {
      // Only the bytes change; the old offset stays, so a replaced value keeps its rank.
      found->bytes = value;
    } else if (field.variable() && !found->offset) {
      // The slot stays 0, which FindValue reads as no value.
      continue;
    }
    // This sum and the advance of `end` below both use SpaceFor and must agree, or values would
    // run past the image.
    if (field.variable()) size += SpaceFor(field, found->bytes.size());
    placements.push_back({&field, *found});
  }
  if (size > object::kMaxSize) {
    Fail(RV_OutOfGlobalMemory, static_cast<uint32_t>(size));
    return std::nullopt;
  }
  std::ranges::sort(placements, {}, &Placement::rank);

  Object image = BlankImage(table, static_cast<uint32_t>(size));
  // BlankImage starts a new header, so what ties the record to its place, stamp and links is
  // carried over here.
  image.Set(object::kOffset, old.offset());
  image.Set(object::kStamp, old.Get(object::kStamp));
  image.Set(record_header::kFirstLink, old.Get(record_header::kFirstLink));
  image.Set(record_header::kFlags, old.Get(record_header::kFlags));
  uint32_t end = table.fixed_size();
  for (const auto& [field, placed] : placements) {
    if (!field->variable()) {
      Fill(SlotOf(image, *field), placed.bytes);
    } else if (!placed.bytes.empty()) {
      // A text's slot can hold no offset above 65535.
      if (field->text() && end > UINT16_MAX) {
        Fail(RV_FieldOverflow);
        return std::nullopt;
      }
      // The slot gets the offset, and there stand the length and then the bytes. A 5-byte text at
      // 60 puts 60 in the slot, 5 at 60 and the text at 62; the next value starts at 68.
      StoreWord(*field, image.bytes(), field->slot(), end);
      StoreWord(*field, image.bytes(), end, static_cast<uint32_t>(placed.bytes.size()));
      std::ranges::copy(placed.bytes, image.bytes().begin() + end + field->slot_size());
      end += static_cast<uint32_t>(SpaceFor(*field, placed.bytes.size()));
    }
  }
  return image;
}

}  // namespace

Object EmptyImage(const Table& table) {
  Object image = BlankImage(table, table.fixed_size());
  for (const Field& field : table.fields) {
    if (field.type().number == kTypeDateTime && !field.variable()) {
      // FindValue returns the slot of a fixed field as it is, so the empty value has to be written
      // out.
      Fill(SlotOf(image, field), field.empty_value());
    }
  }
  return image;
}

std::optional<Value> FindValue(const Object& image, const Field& field) {
  const Value none{field.empty_value(), 0};
  const bool in_header = field.number() < kFirstOwnField;
  // An image older than the field has no slot for it; variable values may stand at that position.
  // Header fields are in every image and skip this test.
  if (!in_header && field.number() >= image.Get(record_header::kFieldCount)) return none;

  Area area{field.slot(), field.slot_size()};
  if (field.variable() && image.Holds(area)) {
    // The area moves from the slot to the length word and then to the bytes. A step that lands
    // outside the image leaves it there, so the last check refuses it.
    area.offset = LoadWord(field, image.bytes(), area.offset);
    if (area.offset == 0) return none;
    if (image.Holds(area)) {
      area = {area.offset + area.size, LoadWord(field, image.bytes(), area.offset)};
      if (area.size == 0) return none;
    }
  }
  if (image.Holds(area)) return Value{image.bytes(area), area.offset};
  Fail(RV_Warning, "");
  return std::nullopt;
}

bool PutValue(const Table& table, Object& image, const Field& field, ByteView value) {
  // Writing in place needs a slot for every present field; an older image is laid out anew first.
  if (!field.variable() && image.Get(record_header::kFieldCount) >= table.fields.size()) {
    // Called for its check that the slot lies within the image.
    if (!FindValue(image, field)) return false;
    Fill(SlotOf(image, field), value);
    return true;
  }
  auto changed = LayOut(table, image, &field, value);
  // Replaced only now, since LayOut was reading from this image, and `value` may point into it.
  if (changed) image = std::move(*changed);
  return changed.has_value();
}

std::optional<Object> Conform(const Table& table, const Object& image) {
  return LayOut(table, image, nullptr, {});
}

}  // namespace brevon::portdb
