// Making, copying and freeing messages and items.
#include "sched/engine/brs/message.h"

#include "sched/brs_fields.h"
#include "sched/engine/brs/keywords.h"

using namespace brevon;
using namespace brevon::sched;

BRSDECOMPOSED BRSNEWDECOMPOSED(uint16_t message_type) {
  return new BrsMessage{.type = message_type};
}

// The creator goes in first, and the source's own `BRS_MSGCREATORAPP` is dropped as a `kRouting`
// field, so the copy does not carry both. Items are joined, not cloned: both messages then point
// to the same `BrsItem`, and a change to it shows in both.
BRSDECOMPOSED BRSNEWDECOMPOSEDCOPY(BRSDECOMPOSED source, const BRSCREATORAPP* creator,
                                   BOOL with_attachments) {
  if (!CheckHandle(source)) return nullptr;
  UniqueMessage copy(BRSNEWDECOMPOSED(source->type));
  FieldList& header = copy.get()->header;
  if (!header.Append(BRS_MSGCREATORAPP, creator)) return nullptr;
  for (const BrsField& field : source->header) {
    const bool left_out = DescribeKeyword(field.keyword).is(kRouting) ||
                          (field.keyword == BRS_ATTACHMENT && !with_attachments);
    if (!left_out && !header.Append(field.keyword, field.value)) return nullptr;
  }
  for (const UniqueItem& item : source->items) {
    if (!BRSDECOMPOSEDAPPENDJOINITEM(copy.get(), item.get())) return nullptr;
  }
  return copy.release();
}

BOOL BRSDECOMPOSEDFREE(BRSDECOMPOSED message) {
  delete message;
  return true;
}

BRSDECOMPOSEDITEM BRSNEWDECOMPOSEDITEM(uint16_t item_type) {
  return new BrsItem{.type = item_type};
}

UniqueItem brevon::CopyItem(BRSDECOMPOSEDITEM item) {
  if (!CheckHandle(item)) return {};
  UniqueItem copy(BRSNEWDECOMPOSEDITEM(item->type));
  for (const BrsField& field : item->fields) {
    // A field can lack a value, as `BRS_EVENTREPEATDATES` does after parsing. The table gives that
    // keyword a null type, so there is no handler to copy with.
    if (!field.value) {
      copy.get()->fields.AppendWithoutValue(field.keyword);
    } else if (!copy.get()->fields.Append(field.keyword, field.value)) {
      return {};
    }
  }
  return copy;
}

// Drops one reference and deletes the item with the last one. A new item starts at 1 and a join
// makes it 2, so its maker still has to free it once, and the message keeps it alive. Null is
// accepted.
BOOL BRSDECOMPOSEDITEMFREE(BRSDECOMPOSEDITEM item) {
  if (item && --item->references == 0) delete item;
  return true;
}

BOOL BRSDECOMPOSEDAPPENDJOINITEM(BRSDECOMPOSED message, BRSDECOMPOSEDITEM item) {
  if (!CheckHandle(message) || !CheckHandle(item)) return false;
  // Only the last item is compared: joining A, A fails, while A, B, A succeeds.
  if (!message->items.empty() && message->items.back().get() == item) return Fail(RV_ListBroken);
  ++item->references;
  message->items.emplace_back(item);
  return true;
}

uint16_t BRSMSGTYPE(BRSDECOMPOSED message) { return CheckHandle(message) ? message->type : 0; }

BOOL BRSCHANGEMSGTYPE(BRSDECOMPOSED message, uint16_t message_type) {
  if (!CheckHandle(message)) return false;
  message->type = message_type;
  return true;
}

uint16_t BRSITEMTYPE(BRSDECOMPOSEDITEM item) { return CheckHandle(item) ? item->type : 0; }

// Restarts the message's single walk, so a nested walk over the same message would disturb the
// outer one. If nothing matches, the cursor ends at `items.size()`, which marks the walk as over.
BRSDECOMPOSEDITEM BRSGETFIRSTITEM(BRSDECOMPOSED message, uint16_t item_type) {
  if (!message) return nullptr;
  message->item_filter = item_type;
  message->item_cursor = 0;
  while (message->item_cursor < message->items.size()) {
    if (const BRSDECOMPOSEDITEM item = message->ItemAtCursor()) return item;
    ++message->item_cursor;
  }
  return nullptr;
}

BRSDECOMPOSEDITEM BRSGETNEXTITEM(BRSDECOMPOSED message) {
  // `item_cursor` starts as `SIZE_MAX`, so a call before `BRSGETFIRSTITEM` ends here and the
  // increment below cannot wrap.
  if (!message || message->item_cursor >= message->items.size()) return nullptr;
  return ++message->item_cursor < message->items.size() ? message->ItemAtCursor() : nullptr;
}
