/*
 * Reads a table's chain of field descriptors into `Field` objects and lengthens it when fields are
 * created. Both ways pass through `Bind`, so a new field meets the rules that reading it back
 * applies. For a new one, `Describe` builds a descriptor from the caller's definition, and
 * `AppendField` stores it, links it to its predecessor and updates the table's count and fixed
 * size. A field's number is its position in `table.fields`, on which lookups and checks rely.
 * Creation by a caller checks the whole request first and runs under the write lock.
 */
#include "portdb/table/fields.h"

#include <algorithm>
#include <ranges>

#include "platform/resource.h"
#include "platform/text.h"
#include "portdb/index/index.h"
#include "portdb/record/image.h"
#include "portdb/sharing/locks.h"
#include "portdb/table/catalog.h"

namespace brevon::portdb {
namespace {

using namespace field_descriptor;

/// The reserved fields are parts of every record's header.
struct ReservedField {
  DBFIELDDEF definition;
  uint16_t slot;
};
// The index is the field number: `IsWellPlaced` looks entries up by it, and `AddReservedFields`
// adds them in this order to get these numbers.
constexpr ReservedField kReservedFields[kFirstOwnField] = {
    {{kUniqueIdField, "__UniqID", kTypeUniqueId | kFieldIndexed, 1}, object::kId.offset},
    {{kConfidentialField, "__fConfidential", kTypeFlags, 1}, record_header::kConfidential.offset},
};

/// New slots are aligned to their elements, but a stored one need not be: writers have rounded the
/// first slot behind the header differently, and the descriptor says where the slot is.
bool IsWellPlaced(const Field& field) {
  if (field.number() >= kFirstOwnField) return field.slot() >= record_header::kSize;
  const auto& [definition, slot] = kReservedFields[field.number()];
  return field.slot() == slot && &field.type() == FindFieldType(definition.type) &&
         !field.variable() && field.size() == field.type().size;
}

/// The field that a descriptor defines, if it can be field `number` of records of this fixed size.
std::optional<Field> Bind(Object descriptor, size_t number, uint32_t fixed_size) {
  const FieldType* type = FindFieldType(descriptor.Get(kTypeAndFlags));
  if (!type) return std::nullopt;
  Field field(std::move(descriptor), *type);
  // Numbers end at `INT16_MAX` because the exported functions return them as `int16_t`, with -1
  // for failure. A slot size of 0 comes from a fixed field with a count of 0; a variable one takes
  // 2 or 4 bytes whatever its count.
  if (field.number() != number || number > INT16_MAX || field.slot_size() == 0 ||
      !Fits(field.slot(), field.slot_size(), fixed_size)) {
    return std::nullopt;
  }
  return IsWellPlaced(field) ? std::optional(std::move(field)) : std::nullopt;
}

/// Whether two fields would share bytes of a record. Those in the header have theirs there.
bool SharesBytes(const Field& a, const Field& b) {
  // Half-open ranges meet when each starts before the other ends: 40 to 44 and 42 to 46 do, 40 to
  // 44 and 44 to 48 do not.
  return a.number() >= kFirstOwnField && b.number() >= kFirstOwnField &&
         a.slot() < b.slot() + b.slot_size() && b.slot() < a.slot() + a.slot_size();
}

/// Whether two of the fields would share bytes of a record.
bool Overlap(const std::vector<Field>& fields) {
  std::vector<std::pair<uint32_t, uint32_t>> slots;
  for (const Field& field : fields | std::views::drop(kFirstOwnField)) {
    slots.emplace_back(field.slot(), field.slot() + field.slot_size());
  }
  // Once sorted by start, comparing neighbours is enough: a slot that reaches into a later one
  // also reaches into the one right after it.
  std::ranges::sort(slots);
  return std::ranges::adjacent_find(slots, [](const auto& low, const auto& high) {
           return low.second > high.first;
         }) != slots.end();
}

/// A descriptor, still without ids, whose slot is behind `fixed_size` bytes unless one is given.
std::optional<Object> Describe(const DBFIELDDEF& definition, size_t number, uint32_t fixed_size,
                               uint32_t slot = 0) {
  const FieldType* type = FindFieldType(definition.type);
  const auto name = ToStoredText(TextOrEmpty(definition.name), kMaxName);
  if (!type || !name) return std::nullopt;
  const bool variable = type->variable || (definition.type & kFieldList);
  // A fixed field keeps its bytes, not its count, so 20000 elements of 4 bytes make 80000 and are
  // refused below.
  const uint32_t size = variable ? definition.count : uint32_t{type->size} * definition.count;
  // Rounds up to a multiple of the element size: behind 50 bytes, elements of 4 get slot 52.
  if (slot == 0) slot = (fixed_size + type->size - 1) / type->size * type->size;
  // Both go into 16-bit members, and the casts would cut them off. Whether the end of the slot
  // fits is left to `Bind`.
  if (size > UINT16_MAX || slot > UINT16_MAX) return std::nullopt;

  Object descriptor(kFieldTag, kSize);
  descriptor.Set(kNumber, static_cast<uint16_t>(number));
  descriptor.Set(kTypeAndFlags, definition.type);
  descriptor.Set(kValueSize, static_cast<uint16_t>(size));
  descriptor.Set(kSlot, static_cast<uint16_t>(slot));
  descriptor.Set(kIndexFlags, kHasIndexStamp);
  StoreText(descriptor.bytes(kName), *name);
  return descriptor;
}

/// Whether all of them can be added, so that none is added in vain.
bool CheckDefinitions(const Table& table, std::span<const DBFIELDDEF> definitions) {
  // These two advance as the table would, without touching it: behind 50 bytes, two fields of 2
  // bytes get slots 50 and 52, which `AddField` later works out again.
  size_t number = table.fields.size();
  uint32_t fixed_size = table.fixed_size();
  for (const DBFIELDDEF& definition : definitions) {
    const auto descriptor = Describe(definition, number, fixed_size);
    const auto field = descriptor ? Bind(*descriptor, number++, UINT16_MAX) : std::nullopt;
    if (!field) return Fail(RV_Warning, "");
    fixed_size = field->slot() + field->slot_size();
  }
  return true;
}

// With a name module, the name is the string whose id is `first_name` plus the field number, so
// 1000 and field 5 give 1005. Without one it comes from the descriptor.
bool ShowName(const Table& table, const Field& field, char* name, uint16_t size) {
  constexpr char kBlankName = 1;
  size = std::min<uint16_t>(size, kName.size);
  if (!table.name_module) return CopyName(field.name(), name, size);
  const auto id = static_cast<uint16_t>(table.first_name + field.number());
  char text[kName.size];
  if (!LoadString(table.name_module, id, text, sizeof text)) return Fail(RV_StringNonExistant, id);
  std::ranges::fill(TextBuffer(name, size), 0);
  // A string that starts with character 1 leaves the buffer zeroed, and the caller gets an empty
  // name with success.
  if (text[0] != kBlankName) CopyText(TextBuffer(name, size), text);
  return true;
}

// Gives 0 for a bad handle or a number without a field, so the flag queries built on it answer
// false.
DBTYPEWORD TypeWordOf(Table* table, uint16_t number) {
  const Field* field = CheckHandle(table) ? table->field(number) : nullptr;
  return field ? field->type_word() : 0;
}

}  // namespace

// The count ends the walk, not a zero in `kNext`. A chain that loops back is refused, since `Bind`
// wants the number to equal the position and a descriptor met again has a smaller one.
std::optional<std::vector<Field>> ReadFields(
    const Object& descriptor, const std::function<std::optional<Object>(uint32_t offset)>& read) {
  const uint32_t fixed_size = descriptor.Get(table_descriptor::kFixedSize);
  if (fixed_size < record_header::kSize || fixed_size > UINT16_MAX) return std::nullopt;
  std::vector<Field> fields;
  uint32_t next = descriptor.Get(table_descriptor::kFirstField);
  while (fields.size() < descriptor.Get(table_descriptor::kFieldCount)) {
    auto image = read(next);
    auto field = image ? Bind(std::move(*image), fields.size(), fixed_size) : std::nullopt;
    if (!field) return std::nullopt;
    next = fields.emplace_back(std::move(*field)).descriptor.Get(kNext);
  }
  // Has to wait for the whole chain, because slots need not rise with the numbers.
  if (Overlap(fields)) return std::nullopt;
  return fields;
}

std::optional<std::vector<Field>> ReadFields(File& file, const Object& descriptor) {
  auto fields = ReadFields(
      descriptor, [&](uint32_t offset) { return ReadObject(file, offset, kFieldTag, kSize); });
  if (!fields) Damaged(file);
  return fields;
}

bool DefinesField(const Object& descriptor) {
  return Bind(descriptor, descriptor.Get(kNumber), UINT16_MAX).has_value();
}

// With equal names the lowest number wins. The pointer is into `table.fields` and may dangle after
// `AppendField`, which can move the vector.
const Field* FindField(const Table& table, const std::u16string& name) {
  const auto found = std::ranges::find_if(
      table.fields, [&](const Field& field) { return SameName(field.name(), name); });
  return found == table.fields.end() ? nullptr : &*found;
}

bool AddField(Table& table, const DBFIELDDEF& definition, uint16_t slot) {
  auto descriptor = Describe(definition, table.fields.size(), table.fixed_size(), slot);
  if (!descriptor) return Fail(RV_Warning, "");
  descriptor->Set(object::kId, NewId(table.file));
  descriptor->Set(kTable, table.id());
  return AppendField(table, std::move(*descriptor));
}

bool AddReservedFields(Table& table) {
  // The table must have no fields yet: under a later number, `Bind` refuses a slot in the header.
  return std::ranges::all_of(kReservedFields, [&](const ReservedField& reserved) {
    return AddField(table, reserved.definition, reserved.slot);
  });
}

bool AppendField(Table& table, Object descriptor) {
  const DBTYPEWORD word = descriptor.Get(kTypeAndFlags);
  // The field is stored as not indexed; the kind asked for goes to `CreateIndex` at the end.
  descriptor.Set(kTypeAndFlags, word & ~kAnyIndex);
  descriptor.Set(kNext, 0);
  descriptor.Set(kIndexStamp, {});
  // The descriptor must already carry the number of the next position, as it is not renumbered
  // here.
  auto field = Bind(std::move(descriptor), table.fields.size(), UINT16_MAX);
  // A slot given by a descriptor found in a damaged file must leave the others alone, or the
  // table would not open again.
  const auto beside = [&](const Field& other) { return !SharesBytes(*field, other); };
  if (!field || !std::ranges::all_of(table.fields, beside)) return Fail(RV_Warning, "");
  const uint32_t offset = AllocateSpace(table.file, field->descriptor.size());
  field->descriptor.Set(object::kOffset, offset);
  // Written before anything points to it, so a failure here leaves the stored chain as it was.
  if (!offset || !WriteObject(table.file, field->descriptor)) return false;

  if (table.fields.empty()) {
    table.descriptor.Set(table_descriptor::kFirstField, offset);
  } else {
    table.fields.back().descriptor.Set(kNext, offset);
    if (!WriteObject(table.file, table.fields.back().descriptor)) return false;
  }
  Field& added = table.fields.emplace_back(std::move(*field));
  table.descriptor.Set(table_descriptor::kFieldCount, added.number() + 1);
  // A given slot may lie before the present end, and the size must not shrink then.
  table.descriptor.Set(table_descriptor::kFixedSize,
                       std::max(table.fixed_size(), added.slot() + added.slot_size()));
  if (!(word & kAnyIndex)) return WriteDescriptor(table);
  // Descending wins if both flags are set.
  return CreateIndex(table, added, word & kFieldDescending ? kFieldDescending : kFieldIndexed);
}

}  // namespace brevon::portdb

using namespace brevon;
using namespace brevon::portdb;

int16_t DBFIELDCREATEINDIRECT(DBTABLE table, const DBFIELDDEF* fields, uint16_t count) {
  if (!CheckHandle(table) || !RequireLevel(table->file.level, DBACCESS_WRITE)) return -1;
  const std::span definitions(fields, count);
  const auto add = [&](const DBFIELDDEF& definition) { return AddField(*table, definition); };
  WriteLock lock(table->file);
  // Runs under the lock, so that what is checked still holds when the fields are added.
  const bool added = lock && CheckExists(*table) && CheckDefinitions(*table, definitions) &&
                     std::ranges::all_of(definitions, add);
  return lock.Finish(added) ? static_cast<int16_t>(count) : -1;
}

int16_t DBFIELDCREATE(DBTABLE table, const char* name, DBTYPEWORD type, uint16_t count) {
  const DBFIELDDEF definition{0, name, type, count};
  if (DBFIELDCREATEINDIRECT(table, &definition, 1) < 0) return -1;
  // The new field is the last: in a table that had 5 fields it is number 5.
  return static_cast<int16_t>(table->fields.size() - 1);
}

int16_t DBFIELDFIND(DBTABLE table, const char* name) {
  if (!CheckHandle(table)) return -1;
  const auto stored = ToStoredText(TextOrEmpty(name), field_descriptor::kMaxName);
  const Field* field = stored ? FindField(*table, *stored) : nullptr;
  return field ? static_cast<int16_t>(field->number()) : -1;
}

// Gives the name of the first field from `first` on that is not hidden, but not its number. If 3
// is hidden and 4 is not, starting at 3 or at 4 gives the same name.
BOOL DBFIELDENUM(DBTABLE table, uint16_t first, char* name, uint16_t size) {
  if (!CheckHandle(table)) return false;
  for (size_t number = first; number < table->fields.size(); ++number) {
    const Field& field = table->fields[number];
    if (!field.is(kFieldHidden)) return ShowName(*table, field, name, size);
  }
  return false;
}

// Hidden and reserved fields count as well.
BOOL DBFIELDEXISTS(DBTABLE table, uint16_t field) {
  return CheckHandle(table) && field < table->fields.size();
}

uint16_t DBFIELDTYPE(DBTABLE table, uint16_t field) { return TypeWordOf(table, field) & kTypeMask; }

BOOL DBFIELDISLIST(DBTABLE table, uint16_t field) {
  return (TypeWordOf(table, field) & kFieldList) != 0;
}

BOOL DBFIELDISPRIVATE(DBTABLE table, uint16_t field) {
  return (TypeWordOf(table, field) & kFieldPrivate) != 0;
}

BOOL DBFIELDISINDEXED(DBTABLE table, uint16_t field) {
  return (TypeWordOf(table, field) & kAnyIndex) != 0;
}
