// Appending, finding, changing and removing fields.
#include <algorithm>

#include "foundation/error.h"
#include "sched/brs_fields.h"
#include "sched/engine/brs/keywords.h"

namespace brevon::sched {

// The value is copied before the field is linked, so an unknown keyword or a failed copy leaves
// the list as it was.
bool FieldList::Append(uint16_t keyword, const void* value) {
  const ValueType* type = DescribeKeyword(keyword).type;
  if (!type) return Fail(RV_Warning, "");
  BrsField field{.keyword = keyword};
  if (!type->copy(value, field)) return false;
  Link(std::move(field));
  return true;
}

void FieldList::Link(BrsField field) {
  const auto place = fields_.insert(end(), std::move(field));
  // Each field keeps its own position, which lets `Find` continue from a field and `Remove` erase
  // it without a search.
  place->place = place;
}

// Starts behind `after`, which is itself never returned, or at the beginning when it is null.
// `kAnyKeyword` matches whatever comes next.
BrsField* FieldList::Find(uint16_t keyword, const BrsField* after) {
  const auto found = std::find_if(
      after ? std::next(after->place) : begin(), end(),
      [&](const BrsField& field) { return keyword == kAnyKeyword || field.keyword == keyword; });
  return found == end() ? nullptr : &*found;
}

void FieldList::Remove(const BrsField& field) {
  // The cursor must not outlive its field, because the next search would start from it.
  if (cursor == &field) cursor = nullptr;
  fields_.erase(field.place);
}

void FieldList::RemoveAll(uint16_t keyword) {
  if (cursor && cursor->keyword == keyword) cursor = nullptr;
  fields_.remove_if([&](const BrsField& field) { return field.keyword == keyword; });
}

namespace {

// A field whose value is null gives the same result as a missing field.
void* ValueOf(const BrsField* field) { return field ? field->value : nullptr; }

BrsField* FirstItemField(BrsItem& item, uint16_t keyword) {
  // Unlike a header, an item cannot be walked with `kAnyKeyword`; that search finds nothing.
  return keyword == kAnyKeyword ? nullptr : item.fields.Find(keyword);
}

// Looks only at the very next field. With keywords A, A, B, A, a walk from the first A yields two
// fields and stops at B.
BrsField* NextInRun(BrsItem& item, const BrsField& field) {
  BrsField* next = item.fields.Find(kAnyKeyword, &field);
  return next && next->keyword == field.keyword ? next : nullptr;
}

void* SearchHeader(BrsMessage& message, uint16_t& keyword, const BrsField* after,
                   BrsField*& cursor) {
  BrsField* field = message.header.Find(keyword, after);
  if (!field) return nullptr;
  // The cursor and the keyword change only on a hit, so a miss leaves the cursor on the last field
  // found. After a search for `kAnyKeyword`, the caller reads from `keyword` what was found.
  cursor = field;
  keyword = field->keyword;
  return field->value;
}

}  // namespace
}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

void* brevon::FirstValue(BRSDECOMPOSED message, uint16_t keyword) {
  return message ? ValueOf(message->header.Find(keyword)) : nullptr;
}

void* brevon::FirstValue(BRSDECOMPOSEDITEM item, uint16_t keyword) {
  return item ? ValueOf(FirstItemField(*item, keyword)) : nullptr;
}

std::vector<void*> brevon::AllValues(BRSDECOMPOSED message, uint16_t keyword) {
  std::vector<void*> values;
  // The condition does the stepping: each `Find` starts behind the previous field, and the null at
  // first means the beginning. No cursor is touched.
  for (const BrsField* field = nullptr;
       message && (field = message->header.Find(keyword, field));) {
    values.push_back(field->value);
  }
  return values;
}

std::vector<void*> brevon::AllValues(BRSDECOMPOSEDITEM item, uint16_t keyword) {
  std::vector<void*> values;
  const BrsField* field = item ? FirstItemField(*item, keyword) : nullptr;
  // Collects the first run only; fields with the same keyword further on in the item are not
  // included.
  for (; field; field = NextInRun(*item, *field)) values.push_back(field->value);
  return values;
}

void brevon::StripItemFields(BRSDECOMPOSEDITEM item, uint16_t keyword) {
  if (item) item->fields.RemoveAll(keyword);
}

BOOL BRSDECOMPOSEDAPPENDFIELD(BRSDECOMPOSED message, uint16_t keyword, const void* value) {
  return CheckHandle(message) && message->header.Append(keyword, value);
}

BOOL BRSDECOMPOSEDITEMAPPENDFIELD(BRSDECOMPOSEDITEM item, uint16_t keyword, const void* value) {
  return CheckHandle(item) && item->fields.Append(keyword, value);
}

BOOL BRSDECOMPOSEDSTRIPFIELDS(BRSDECOMPOSED message, uint16_t keyword) {
  if (!CheckHandle(message)) return false;
  message->header.RemoveAll(keyword);
  return true;
}

BOOL BRSDECOMPOSEDDELETEFIELD(BRSDECOMPOSED message, uint16_t keyword, const void* value) {
  if (!CheckHandle(message)) return false;
  const auto field = std::ranges::find_if(message->header, [&](const BrsField& candidate) {
    // Compares the address, not the contents, so `value` must be a pointer that a search returned.
    // An equal copy matches nothing, and the call still succeeds.
    return candidate.keyword == keyword && candidate.value == value;
  });
  if (field != message->header.end()) message->header.Remove(*field);
  return true;
}

BOOL BRSDECOMPOSEDITEMCHANGEFIELD(BRSDECOMPOSEDITEM item, uint16_t keyword, const void* value) {
  if (!CheckHandle(item)) return false;
  // The item's cursor moves here too, so a following `BRSGETNEXTITEMFIELD` goes on from the
  // changed field, or gives null if there was none.
  const BrsField* field = item->fields.cursor = FirstItemField(*item, keyword);
  if (!field) return false;
  const ValueType* type = DescribeKeyword(keyword).type;
  // A keyword without a value has nothing to overwrite; that the field exists is enough.
  if (type == &kNoValue) return true;
  // Only values of a fixed size can be replaced in place. For the others `plain_size` is 0, and
  // the field stays unchanged.
  if (!type || type->plain_size == 0 || !value) return Fail(RV_Warning, "");
  // The new value may overlap the old one, as when a caller passes the pointer it got from a
  // search.
  std::memmove(field->value, value, type->plain_size);
  return true;
}

void* BRSGETFIRSTFIELDEX(BRSDECOMPOSED message, uint16_t* keyword, BRSFIELDNODE* cursor) {
  return message ? SearchHeader(*message, *keyword, nullptr, *cursor) : nullptr;
}

void* BRSGETNEXTFIELDEX(BRSDECOMPOSED message, uint16_t* keyword, BRSFIELDNODE* cursor) {
  // The cursor serves both as the starting point and as the place for the result. It is passed by
  // value as the first, so the update cannot disturb the search.
  return message && *cursor ? SearchHeader(*message, *keyword, *cursor, *cursor) : nullptr;
}

void* BRSGETFIRSTFIELD(BRSDECOMPOSED message, uint16_t keyword) {
  // Uses the cursor kept in the message, so two interleaved walks over one header disturb each
  // other; the `EX` form lets each caller hold its own. The keyword found is written to the local
  // parameter and does not reach the caller.
  return message ? BRSGETFIRSTFIELDEX(message, &keyword, &message->header.cursor) : nullptr;
}

void* BRSGETNEXTFIELD(BRSDECOMPOSED message, uint16_t keyword) {
  return message ? BRSGETNEXTFIELDEX(message, &keyword, &message->header.cursor) : nullptr;
}

void* BRSGETFIRSTITEMFIELD(BRSDECOMPOSEDITEM item, uint16_t keyword) {
  return item ? ValueOf(item->fields.cursor = FirstItemField(*item, keyword)) : nullptr;
}

void* BRSGETNEXTITEMFIELD(BRSDECOMPOSEDITEM item) {
  if (!item || !item->fields.cursor) return nullptr;
  // At the end of the run the cursor becomes null, so further calls keep returning null until a
  // new first search. A header's cursor stays on its last hit instead.
  return ValueOf(item->fields.cursor = NextInRun(*item, *item->fields.cursor));
}
