// The button classes: their binding to commands, radio groups, and their looks.
#include "common/dll2/pump/gesture.h"
#include "common/drawing.h"
#include "platform/draw.h"
#include "platform/menu.h"

namespace brevon::pump {
namespace {

enum ButtonCell { kNormal, kPressed, kDisabled, kButtonCells };

uint16_t CommandOf(const Object& button) { return LOWORD(button.attributes.id); }

void CheckItem(const Object& button) {
  if (!button.Is(PUMPSTATE_COMMANDBOUND)) return;
  CheckMenuItem(GetMenu(button.pump->window), CommandOf(button),
                button.Is(PUMPSTATE_ON) ? MF_CHECKED : MF_UNCHECKED);
}

bool Switch(Object& button, bool on) {
  button.SetState(PUMPSTATE_ON, on);
  if (!DrawLooks(button, PUMPLOOK_ON)) return false;
  CheckItem(button);
  return true;
}

PUMPRESULT FollowCommand(PUMPEVENT* event, PUMPBOLT* bolt) {
  Object& button = *bolt->object;
  if (event->wParam == CommandOf(button)) {
    button.SetState(PUMPSTATE_DISABLED, event->message == PUMPEV_COMMANDDISABLED);
    Invalidate(button);
  }
  return PUMP_CONTINUE;
}

PUMPRESULT RunCommand(PUMPEVENT* event, PUMPOBJECT button, PUMPATTRIBUTES*) {
  return ContinueIf(PUMPRAISEOBJECTEVENT(event->window, WM_COMMAND, CommandOf(*button)));
}

PUMPRESULT SwitchOnByCommand(PUMPEVENT* event, PUMPBOLT* bolt) {
  Object* button = bolt->object;
  if (button->Is(PUMPSTATE_ON)) return PUMP_CONTINUE;
  return PUMPFMRADIOCLICK(event, button, &button->attributes);
}

bool BindToCommand(Object& button) {
  Pump& pump = *button.pump;
  const bool radio = button.attributes.classId == PUMPCLASS_RADIOBUTTON;
  if (radio && !GetMenu(pump.window)) return Fail(RV_UserError);

  const auto add = [&](HandlerKind kind, uint16_t key, PUMPEVENTPROC procedure) {
    return AddHandler(pump, kind, key, PUMP_TAIL, procedure, {.object = &button});
  };
  button.attributes.binding = &button.binding.emplace(
      PumpButtonBinding{.enabled = add(kMessageHandler, PUMPEV_COMMANDENABLED, FollowCommand),
                        .disabled = add(kMessageHandler, PUMPEV_COMMANDDISABLED, FollowCommand)});
  button.SetState(PUMPSTATE_DISABLED, !PUMPISCOMMANDENABLED(pump.window, CommandOf(button)));
  AddObjectHandler(pump, button.before, PUMP_TAIL, PUMPEV_CLICKED, RunCommand);
  if (radio) {
    CheckItem(button);
    button.binding->command = add(kCommandHandler, CommandOf(button), SwitchOnByCommand);
  }
  return true;
}

PUMPRESULT SetUp(PUMPEVENT*, PUMPOBJECT button, PUMPATTRIBUTES* attributes) {
  if (button->Is(PUMPSTATE_COMMANDBOUND) && !BindToCommand(*button)) return PUMP_ERROR;
  if (attributes->classId == PUMPCLASS_FILM || attributes->classId == PUMPCLASS_FILMBUTTON) {
    CreateFilm(*button);
  }
  return PUMP_CONTINUE;
}

PUMPRESULT HandUnlessDisabled(PUMPEVENT* event, PUMPOBJECT button, PUMPATTRIBUTES* attributes) {
  if (button->Is(PUMPSTATE_DISABLED)) return PUMP_CONTINUE;
  return PUMPFMHANDQUERYCURSOR(event, button, attributes);
}

/// 0 for a class that has no cells.
int RowsOf(uint32_t class_id) {
  switch (class_id) {
    case PUMPCLASS_BUTTON:
    case PUMPCLASS_DRAGBITMAP:
    case PUMPCLASS_DRAGBUTTON:
    case PUMPCLASS_MOVEBUTTON:
      return 1;
    case PUMPCLASS_CHECKBUTTON:
    case PUMPCLASS_RADIOBUTTON:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

void InstallButtons(Pump& pump) {
  AwaitPress(pump, PUMPFMBUTTONMOUSEDOWN);
  AddClassHandler(pump, PUMPCLASS_BUTTON, PUMPEV_BUTTONHIT, PUMPFMOBJECTRETURNSTOPCHAIN);
  AddClassHandler(pump, PUMPCLASS_BUTTON, PUMPEV_PURGE, PUMPFMBUTTONPURGE);
  AddClassHandler(pump, PUMPCLASS_BUTTON, PUMPEV_CREATED, SetUp);
  AddClassHandler(pump, PUMPCLASS_BUTTON, WM_LBUTTONDBLCLK, PUMPFMDOUBLETOSINGLECLICK);
  if (pump.flags & PUMPF_SEPARATEHEAPS) {
    AddClassHandler(pump, PUMPCLASS_BUTTON, PUMPEV_QUERYCURSOR, HandUnlessDisabled);
  }
  PUMPDERIVECLASS(pump.window, PUMPCLASS_BUTTON, PUMPCLASS_CHECKBUTTON);
  PUMPDERIVECLASS(pump.window, PUMPCLASS_BUTTON, PUMPCLASS_RADIOBUTTON);
  AddClassHandler(pump, PUMPCLASS_RADIOBUTTON, PUMPEV_CLICKED, PUMPFMRADIOCLICK);
}

void ReleaseBinding(Object& button) {
  const auto binding = std::exchange(button.binding, std::nullopt);
  if (!binding) return;
  button.attributes.binding = nullptr;
  RemoveHandler(*button.pump, kMessageHandler, binding->enabled);
  RemoveHandler(*button.pump, kMessageHandler, binding->disabled);
  RemoveHandler(*button.pump, kCommandHandler, binding->command);
}

bool DrawCell(HDC dc, const PUMPATTRIBUTES& attributes, SIZE grid, int column, int row,
              COLORREF transparent) {
  const MemoryDC strip(dc, HBITMAP(attributes.picture));
  if (!strip) return Fail(RV_GDIError);
  const SIZE size = strip.size();
  const POINT from =
      attributes.bitmapOffset + POINT{column * (size.cx / grid.cx), row * (size.cy / grid.cy)};
  const RECT& to = attributes.rect;
  if (transparent) {
    return UIMASKBLT(dc, to.left, to.top, to.Width(), to.Height(), strip.get(), from.x, from.y,
                     transparent);
  }
  BitBlt(dc, to.left, to.top, to.Width(), to.Height(), strip.get(), from.x, from.y, SRCCOPY);
  return true;
}

}  // namespace brevon::pump

using namespace brevon::pump;

PUMPRESULT PUMPFMBUTTONPURGE(PUMPEVENT*, PUMPOBJECT button, PUMPATTRIBUTES* attributes) {
  if (!button->Is(PUMPSTATE_SHAREDBITMAP)) {
    DeleteObject(HBITMAP(std::exchange(attributes->picture, 0)));
  }
  ReleaseBinding(*button);
  return PUMP_CONTINUE;
}

PUMPRESULT PUMPFMRADIOCLICK(PUMPEVENT*, PUMPOBJECT button, PUMPATTRIBUTES*) {
  Object* on = button->parent ? button->parent->first_child : nullptr;
  while (on && !on->Is(PUMPSTATE_ON)) on = on->next;
  return ContinueIf((!on || Switch(*on, false)) && Switch(*button, true));
}

BOOL PUMPFMBUTTONFASTPAINT(HWND, HDC dc, PUMPOBJECT, PUMPATTRIBUTES* attributes, uint32_t) {
  const int rows = RowsOf(attributes->classId);
  if (rows == 0) return DrawCell(dc, *attributes, {1, 1}, 0, 0, attributes->transparent);
  const uint16_t state = attributes->state;
  const ButtonCell column = state & PUMPSTATE_DISABLED  ? kDisabled
                            : state & PUMPSTATE_PRESSED ? kPressed
                                                        : kNormal;
  const int row = state & PUMPSTATE_ON ? rows - 1 : 0;
  return DrawCell(dc, *attributes, {kButtonCells, rows}, column, row, attributes->transparent);
}
