// Selecting records, and keeping the objects that show them in step.
#include "common/dll2/drawing/checked.h"
#include "common/dll2/pump/stack.h"
#include "common/dll2/pump/state.h"
#include "portdb/owners.h"

namespace brevon::pump {
namespace {

/// Holds back `PUMPEV_SELECTIONCHANGED` until the end of the scope.
struct [[nodiscard]] DeferredChanges {
  // Holds are counted, so these scopes may nest. The end of a scope raises nothing by itself;
  // whoever defers must raise the event afterwards if it is wanted.
  DeferredChanges() { PUMPSETDEFERSELCHANGEMESSAGE(true); }
  DeferredChanges(const DeferredChanges&) = delete;
  DeferredChanges& operator=(const DeferredChanges&) = delete;
  ~DeferredChanges() { PUMPSETDEFERSELCHANGEMESSAGE(false); }
};

bool RaiseChanged(const Pump& pump) {
  return PUMPRAISEOBJECTEVENT(pump.window, PUMPEV_SELECTIONCHANGED) != PUMP_ERROR;
}

bool RaiseUnlessDeferred(const Pump& pump) {
  // An event that is held back is dropped, not queued, and counts as success.
  return Shared().selection_holds > 0 || RaiseChanged(pump);
}

/// The named stack, or the current one. The share keeps it from a handler that destroys it.
std::shared_ptr<Stack> FindStack(const Pump& pump, const Stack* named) {
  // The current stack may itself be null. A named one is only compared with the pump's stacks, so
  // a handle that matches none gives null and is not followed.
  if (!named) return pump.current_stack;
  const auto found = std::find_if(pump.stacks.begin(), pump.stacks.end(),
                                  [named](const auto& stack) { return stack.get() == named; });
  return found == pump.stacks.end() ? nullptr : *found;
}

/// The door of an export that acts on a stack.
template <typename Action>
auto WithStack(HWND window, const Stack* named, Action action) {
  const Call pump(window);
  const auto stack = pump ? FindStack(*pump, named) : nullptr;
  using Result = decltype(action(*pump, *stack));
  // Without a pump or a stack the caller gets the empty value of the action's result, such as
  // false or null. The dereferences in `decltype` above are not evaluated, so they may precede
  // this check.
  if (!common::Checked(pump && stack, RV_Warning)) return Result{};
  return action(*pump, *stack);
}

/// The selectable objects that satisfy `wanted`, without those inside them.
template <typename Predicate>
std::vector<Object*> SelectableObjects(const Pump& pump, Predicate wanted) {
  std::vector<Object*> objects;
  Walk(pump.root, [&](Object& object) {
    const bool match = object.Has(PUMPATTR_SELECTABLE) && wanted(object);
    if (match) objects.push_back(&object);
    // Not descending into a match keeps a selectable object inside another from being listed as
    // well.
    return !match;
  });
  return objects;
}

std::vector<Object*> ObjectsShowing(const Pump& pump, DBRECORD record) {
  return SelectableObjects(pump,
                           [record](Object& object) { return object.attributes.record == record; });
}

void Attach(Object& object, PumpSelection& entry) {
  // An object is listed by one entry at most, so it leaves its former entry first.
  DetachFromSelection(object);
  object.selection = &entry;
  object.SetFlags(PUMPATTR_SELECTED, true);
  entry.objects.insert(entry.objects.begin(), &object);
}

/// Returns the objects that the entry had.
std::vector<Object*> DetachAll(PumpSelection& entry) {
  // A copy, because each detachment erases from the list in the entry.
  std::vector<Object*> objects = entry.objects;
  for (Object* object : objects) DetachFromSelection(*object);
  return objects;
}

// The same drawing call serves for putting the look on and for taking it off, so it has to run
// once per change.
void ToggleLooks(const std::vector<Object*>& objects) {
  for (Object* object : objects) {
    if (object->ShowsLooks()) DrawLooks(*object, PUMPLOOK_SELECTED);
  }
}

/// Draws the looks at once, or while the stack is frozen keeps them for its thaw.
void ChangeLooks(Pump& pump, const Stack& stack, const std::vector<Object*>& objects) {
  if (!stack.frozen()) return ToggleLooks(objects);
  // An object that is selected and deselected during the freeze is listed twice, which is harmless
  // since the thaw invalidates instead of toggling.
  pump.held_looks.insert(pump.held_looks.end(), objects.begin(), objects.end());
}

/// Repaints what a freeze held back. The objects may have gone meanwhile.
void ShowHeldLooks(Pump& pump) {
  // The list is emptied before the loop. Ownership is tested first, because a pointer that the
  // pump no longer owns must not be followed.
  for (Object* object : std::exchange(pump.held_looks, {})) {
    if (pump.Owns(object) && object->Live()) Invalidate(*object);
  }
}

/// Takes a record out of a stack at once, and its look off its objects.
void Discard(Stack& stack, DBRECORD record) {
  PumpSelection* entry = stack.Find(record);
  if (!entry) return;
  // The objects are collected before `Erase`, after which `entry` must not be used.
  const auto objects = DetachAll(*entry);
  stack.Erase(record);
  ToggleLooks(objects);
}

void Flush(Stack& stack) {
  const DeferredChanges deferred;
  for (DBRECORD record : stack.Records()) {
    if (!stack.frozen()) {
      // Raises no event; that is left to the callers.
      Discard(stack, record);
    } else if (PumpSelection* entry = stack.Find(record); entry && entry->frozen) {
      // A frozen entry stays in place and is only marked; `PUMPTHAWOBJECTSELECTSTACK` discards it.
      entry->pending = true;
    }
  }
}

void DestroyStack(Pump& pump, Stack& stack) {
  // Holds the stack alive after it has left the pump's list, as the rest still works on it.
  const auto keep = FindStack(pump, &stack);
  std::erase(pump.stacks, keep);
  if (pump.current_stack == keep) pump.current_stack = nullptr;
  // Has to precede the flush, which on a frozen stack would mark entries instead of removing them.
  stack.SetFrozen(false);
  Flush(stack);
  ShowHeldLooks(pump);
}

void SetAnchor(Pump& pump, DBRECORD record) {
  // The pump holds its own opening of the anchor, closed when another replaces it. The new one is
  // opened before the old one is closed, so setting the same record again does not close it in
  // between. If it cannot be opened, there is no anchor.
  if (record && !DBRECOPENAGAIN(record)) record = nullptr;
  if (DBRECORD old = std::exchange(pump.anchor, record)) CloseRecord(old);
}

/// Puts a record into the stack, with one of its objects or, when nothing shows it, with none.
bool Enter(Pump& pump, Stack& stack, DBRECORD record, intptr_t value, Object* object) {
  PumpSelection* entry = stack.Find(record);
  // A new entry is a change, and so is an object that the entry does not list yet. Entering a
  // selected record again without an object is none, and raises no event.
  const bool changes = !entry || (object && object->selection != entry);
  if (!entry) entry = stack.Push(record, value);
  if (!entry) return false;
  // Selecting a record again takes back a removal that was waiting for the thaw.
  if (entry->pending) entry->frozen = entry->pending = false;
  if (!changes) return true;

  // Attached before the event, so that handlers already see the object as selected.
  if (object) Attach(*object, *entry);
  if (!RaiseUnlessDeferred(pump)) return false;
  if (object) ChangeLooks(pump, stack, {object});
  return true;
}

bool Select(Pump& pump, Stack& stack, DBRECORD record, intptr_t value) {
  // A null or uncommitted record is passed over and counts as success.
  if (!record || !DBRECISCOMMITTED(record)) return true;
  // Keeps the record open while handlers run, even if one of them closes it elsewhere.
  const Record open = ShareRecord(record);
  const auto objects = ObjectsShowing(pump, record);
  // A handler may have made another stack current, and only that one lists objects.
  const auto current = [&] { return pump.current_stack.get() == &stack; };
  if (objects.empty() && current() && !Enter(pump, stack, record, value, nullptr)) return false;
  for (Object* object : objects) {
    // Tested in each round, because the event raised for the previous object may have removed this
    // one or switched stacks.
    if (!object->Live() || !current()) continue;
    if (!Enter(pump, stack, record, object->attributes.value, object)) return false;
  }
  SetAnchor(pump, record);
  return true;
}

bool Deselect(Pump& pump, Stack& stack, DBRECORD record) {
  PumpSelection* entry = stack.Find(record);
  if (!entry) return true;
  const auto objects = DetachAll(*entry);
  // While frozen the entry remains with a mark, the looks are held, and no event is raised.
  if (entry->frozen) {
    entry->pending = true;
    ChangeLooks(pump, stack, objects);
    return true;
  }
  // Erased before the event, so handlers no longer find the record. The objects were copied above,
  // as the entry ends here.
  stack.Erase(record);
  const bool raised = RaiseUnlessDeferred(pump);
  ChangeLooks(pump, stack, objects);
  return raised;
}

/// Deselects what was selected after `record`.
bool ShrinkTo(Pump& pump, Stack& stack, DBRECORD record) {
  // Relies on `Records` giving the newest first. If `record` is not in the stack, everything is
  // deselected.
  for (DBRECORD newer : stack.Records()) {
    if (newer == record) break;
    if (!Deselect(pump, stack, newer)) return false;
  }
  return true;
}

bool SelectPositions(Pump& pump, Stack& stack, DBTABLE table, uint16_t index, int32_t from,
                     int32_t to, intptr_t value) {
  // Both ends are included, in either direction: from 3 to 1 the step is -1, the positions are 3,
  // 2 and 1, and the loop ends at 0.
  const int32_t step = from <= to ? 1 : -1;
  for (int32_t position = from; position != to + step; position += step) {
    const Record record = OpenRecord(table, index, position);
    // A position without a record ends the run quietly; only a failed opening is an error.
    if (!record) return !record.failed();
    if (!DBRECISPUBLIC(record.get()) && !Select(pump, stack, record.get(), value)) return false;
  }
  return true;
}

bool SelectRange(Pump& pump, Stack& stack, const PumpSelection& head, DBRECORD anchor,
                 const Object& target) {
  const DBRECORD record = target.attributes.record;
  const DBTABLE table = DBRECTABLE(head.record);
  // A range needs one table; otherwise the target is selected alone, in addition to what is there.
  if (!record || DBRECTABLE(record) != table) {
    return Select(pump, stack, record, target.attributes.value);
  }
  int32_t from = DBRECORDNO(head.record);
  const int32_t to = DBRECORDNO(record);
  // Position 0 means that the record has no place to count from, so nothing is changed.
  if (from == to || from == 0 || to == 0) return true;
  // A target inside the range shrinks it. After selecting 5 to 8, extending to 6 deselects 8 and
  // 7.
  if (target.Has(PUMPATTR_SELECTED)) return ShrinkTo(pump, stack, record);

  const Record keeps_table_open = ShareRecord(head.record);
  // Index and value are copied now, because the flush below may remove the entry that `head`
  // refers to.
  const uint16_t index = DBRECINDEX(head.record);
  const intptr_t value = head.value;
  const int32_t anchored = anchor && DBRECTABLE(anchor) == table ? DBRECORDNO(anchor) : 0;
  // True when the target lies on the far side of the anchor from the head. With the anchor at 5,
  // the head at 8 and the target at 2, 5 to 8 is dropped and 5 to 2 is selected. With the target
  // at 10 the range simply grows from 8.
  if (anchored != 0 && (to < from ? anchored < from : anchored > from)) {
    Flush(stack);
    from = anchored;
  }
  return SelectPositions(pump, stack, table, index, from, to, value);
}

bool Extend(Pump& pump, Stack& stack, const Object& target) {
  // A local cursor, so that a caller's walk with the stack's own cursor is not disturbed.
  PUMPSELECTCURSOR cursor = 0;
  const PumpSelection* head = stack.First(cursor);
  if (!head) return Select(pump, stack, target.attributes.record, target.attributes.value);

  bool extended = false;
  {
    // This scope ends before the event below, so a range of many records raises it once.
    const DeferredChanges deferred;
    // Each `Select` moves the anchor to its record, so the old one is held here and set again
    // after the range. Without an anchor the newest record serves.
    const Record anchor = ShareRecord(pump.anchor ? pump.anchor : head->record);
    extended = SelectRange(pump, stack, *head, anchor.get(), target);
    SetAnchor(pump, anchor.get());
  }
  // The event comes first in the expression, because a range that failed halfway has still changed
  // the selection.
  return RaiseChanged(pump) && extended;
}

/// Makes the objects show `stack`, which may be null, in place of the current one.
void Show(Pump& pump, const std::shared_ptr<Stack>& stack) {
  std::vector<Object*> changed;
  if (const auto former = std::exchange(pump.current_stack, stack)) {
    for (DBRECORD record : former->Records()) {
      // The former stack keeps its entries and loses only their objects, so it can be shown again
      // later.
      const auto objects = DetachAll(*former->Find(record));
      changed.insert(changed.end(), objects.begin(), objects.end());
    }
  }
  ToggleLooks(changed);
  // Stops when there is nothing to show, or when the current stack has changed since the exchange
  // above.
  if (!stack || pump.current_stack != stack) return;

  changed = SelectableObjects(pump, [&stack](Object& object) {
    const PumpSelection* entry = stack->Find(object.attributes.record);
    return entry && !entry->pending && !object.selection;
  });
  for (Object* object : changed) Attach(*object, *stack->Find(object->attributes.record));
  ToggleLooks(changed);
}

using Step = const PumpSelection* (Stack::*)(PUMPSELECTCURSOR&) const;

const PumpSelection* Query(HWND window, const Stack* named, Step step, PUMPSELECTCURSOR* cursor) {
  return WithStack(window, named, [=](Pump&, Stack& stack) {
    // Without a cursor from the caller the stack's own is used, which all such callers share.
    return (stack.*step)(cursor ? *cursor : stack.cursor);
  });
}

}  // namespace

void DetachFromSelection(Object& object) {
  if (!object.selection) return;
  // Clears the object's pointer and uses the old value to leave the list, so both sides change
  // together. The look is not redrawn here; that is up to the caller.
  std::erase(std::exchange(object.selection, nullptr)->objects, &object);
  object.SetFlags(PUMPATTR_SELECTED, false);
}

// Links an object to the entry that the current stack has for its record, and takes back a pending
// removal. The entry takes over the object's value. Nothing is drawn and no event is raised.
void RestoreSelection(Object& object) {
  const auto& stack = object.pump->current_stack;
  if (!stack || !object.Has(PUMPATTR_SELECTABLE)) return;
  if (PumpSelection* entry = stack->Find(object.attributes.record)) {
    Attach(object, *entry);
    entry->value = object.attributes.value;
    entry->pending = false;
  }
}

void DropIdleAnchor(Pump& pump) {
  // The anchor is kept only while the current stack has entries, since it holds its record open.
  if (pump.anchor && (!pump.current_stack || pump.current_stack->empty())) SetAnchor(pump, nullptr);
}

void ReleaseSelection(Pump& pump) {
  pump.held_looks.clear();  // A closing pump shows nothing more.
  while (!pump.stacks.empty()) DestroyStack(pump, *pump.stacks.back());
  SetAnchor(pump, nullptr);
}

}  // namespace brevon::pump

using namespace brevon;
using namespace brevon::pump;

PUMPSTACK PUMPCREATEOBJECTSTACK(HWND window) {
  const Call pump(window);
  // The pump owns the stack and the caller gets a plain pointer as its handle. It does not become
  // current by this.
  return pump ? pump->stacks.emplace_back(std::make_shared<Stack>()).get() : nullptr;
}

BOOL PUMPDESTROYOBJECTSTACK(HWND window, PUMPSTACK stack) {
  return WithStack(window, stack, [](Pump& pump, Stack& found) {
    DestroyStack(pump, found);
    return true;
  });
}

PUMPSTACK PUMPSWAPCURRENTSELECTSTACK(HWND window, PUMPSTACK stack) {
  return WithStack(window, stack, [](Pump& pump, Stack& found) -> PUMPSTACK {
    const auto former = pump.current_stack;
    Show(pump, FindStack(pump, &found));
    // If a handler refuses the change, the former stack is shown again, provided that the pump
    // still has it.
    if (RaiseUnlessDeferred(pump)) return former.get();
    Show(pump, former ? FindStack(pump, former.get()) : nullptr);
    return nullptr;
  });
}

BOOL PUMPSELECTRECORD(HWND window, DBRECORD record, intptr_t value) {
  return WithStack(window, nullptr,
                   [=](Pump& pump, Stack& stack) { return Select(pump, stack, record, value); });
}

BOOL PUMPDESELECTRECORD(HWND window, DBRECORD record) {
  return WithStack(window, nullptr,
                   [=](Pump& pump, Stack& stack) { return Deselect(pump, stack, record); });
}

BOOL PUMPEXTENDSELECTION(HWND window, PUMPOBJECT object) {
  return WithStack(window, nullptr, [object](Pump& pump, Stack& stack) {
    // An object that this pump does not own is ignored and counts as success.
    return !pump.Owns(object) || Extend(pump, stack, *object);
  });
}

BOOL PUMPOBJECTSELECTFLUSH(HWND window, PUMPSTACK stack) {
  return WithStack(window, stack, [stack](Pump& pump, Stack& found) {
    Flush(found);
    // Only a flush of the current stack, asked for with null, raises the event. On a frozen stack
    // it waits for the thaw.
    return stack || found.frozen() || RaiseChanged(pump);
  });
}

BOOL PUMPFREEZEOBJECTSELECTSTACK(HWND window, PUMPSTACK stack) {
  return WithStack(window, stack, [](Pump&, Stack& found) {
    found.SetFrozen(true);
    return true;
  });
}

BOOL PUMPTHAWOBJECTSELECTSTACK(HWND window, PUMPSTACK stack) {
  return WithStack(window, stack, [stack](Pump& pump, Stack& found) {
    // Released first, so the loop works on an ordinary stack. Entries that were deselected or
    // flushed during the freeze go now, and then the held looks are repainted.
    found.SetFrozen(false);
    for (DBRECORD record : found.Records()) {
      const PumpSelection* entry = found.Find(record);
      if (entry && entry->pending) Discard(found, record);
    }
    ShowHeldLooks(pump);
    return stack || RaiseChanged(pump);
  });
}

BOOL PUMPSETDEFERSELCHANGEMESSAGE(BOOL defer) {
  int& holds = Shared().selection_holds;
  // Two holds and one release leave 1, so events are still held back. A release too many stays at
  // 0 and does not upset the next hold.
  holds = std::max(holds + (defer ? 1 : -1), 0);
  return true;
}

int32_t PUMPCOUNTSELECTEDOBJECTS(HWND window) {
  const Call pump(window);
  return pump && pump->current_stack ? pump->current_stack->CountSelected() : 0;
}

BOOL PUMPISRECORDSELECTED(HWND window, DBRECORD record) {
  const Call pump(window);
  const auto* entry = pump && pump->current_stack ? pump->current_stack->Find(record) : nullptr;
  // A record that only waits for the thaw to be removed no longer counts as selected.
  return entry && !entry->pending;
}

PUMPOBJECT PUMPMOUSEINSELECTEDOBJECT(HWND window, POINT point) {
  const Call pump(window);
  if (!pump || !pump->current_stack) return nullptr;
  const Stack& stack = *pump->current_stack;
  PUMPSELECTCURSOR cursor = 0;
  for (const PumpSelection* entry = stack.First(cursor); entry; entry = stack.Next(cursor)) {
    for (Object* object : entry->objects) {
      // Uses the rectangle cut to all ancestors, so a part that a parent cuts off does not count
      // as hit.
      if (object->VisibleRect().Contains(point)) return object;
    }
  }
  return nullptr;
}

const PumpSelection* PUMPQUERYOBJECTSELECTFIRST(HWND window, PUMPSTACK stack) {
  // Sets the stack's own cursor, from which `PUMPQUERYOBJECTSELECTNEXT` goes on. Two walks over
  // the same stack at once would disturb each other and need the variants with a cursor of the
  // caller's.
  return Query(window, stack, &Stack::First, nullptr);
}

const PumpSelection* PUMPQUERYOBJECTSELECTFIRSTEX(HWND window, PUMPSTACK stack,
                                                  PUMPSELECTCURSOR* cursor) {
  return Query(window, stack, &Stack::First, cursor);
}

const PumpSelection* PUMPQUERYOBJECTSELECTNEXT(HWND window, PUMPSTACK stack) {
  return Query(window, stack, &Stack::Next, nullptr);
}

const PumpSelection* PUMPQUERYOBJECTSELECTNEXTEX(HWND window, PUMPSTACK stack,
                                                 PUMPSELECTCURSOR* cursor) {
  return Query(window, stack, &Stack::Next, cursor);
}

const PumpSelection* PUMPQUERYOBJECTSELECTLAST(HWND window, PUMPSTACK stack) {
  return Query(window, stack, &Stack::Last, nullptr);
}

const PumpSelection* PUMPQUERYOBJECTSELECTLASTEX(HWND window, PUMPSTACK stack,
                                                 PUMPSELECTCURSOR* cursor) {
  return Query(window, stack, &Stack::Last, cursor);
}

const PumpSelection* PUMPQUERYOBJECTSELECTPREV(HWND window, PUMPSTACK stack) {
  return Query(window, stack, &Stack::Previous, nullptr);
}

const PumpSelection* PUMPQUERYOBJECTSELECTPREVEX(HWND window, PUMPSTACK stack,
                                                 PUMPSELECTCURSOR* cursor) {
  return Query(window, stack, &Stack::Previous, cursor);
}
