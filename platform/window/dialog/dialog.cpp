// Making and running dialogs.

#include <charconv>

#include "platform/dialog_template.h"
#include "platform/draw/font.h"
#include "platform/draw/shapes.h"
#include "platform/input.h"
#include "platform/paint.h"
#include "platform/text.h"
#include "platform/window/chrome/look.h"
#include "platform/window/core/desktop.h"
#include "platform/window/dialog/dialog_state.h"
#include "platform/window_state.h"

namespace brevon::window {
namespace {

constexpr uint8_t kNumberFollows = 0xFF;

std::string ReadNameOrNumber(ByteReader& in) {
  if (ByteReader(in).U8() != kNumberFollows) return std::string(in.Text());
  in.Skip(1);
  return Format("#%u", in.U16());
}

DialogPlace ReadPlace(ByteReader& in) { return {in.I16(), in.I16(), in.I16(), in.I16()}; }

RECT ToPixels(const RECT& units, SIZE base) {
  // Rounded to the nearest pixel.
  const auto x = [&](int value) {
    return (value * base.cx + kDialogUnitsPerBaseWidth / 2) / kDialogUnitsPerBaseWidth;
  };
  const auto y = [&](int value) {
    return (value * base.cy + kDialogUnitsPerBaseHeight / 2) / kDialogUnitsPerBaseHeight;
  };
  return {x(units.left), y(units.top), x(units.right), y(units.bottom)};
}

RECT KeptOnScreen(const RECT& rect) {
  const RECT screen = WindowRect(GetDesktopWindow());
  return RECT::At({std::max(std::min(rect.left, screen.right - rect.Width()), 0),
                   std::max(std::min(rect.top, screen.bottom - rect.Height()), 0)},
                  rect.Size());
}

HWND CreateFrame(HINSTANCE module, const DialogTemplate& source, SIZE base_units, HWND owner) {
  const uint32_t ex_style = source.style & DS_MODALFRAME ? WS_EX_DLGMODALFRAME : 0;
  const RECT client = ToPixels(source.box.Rect(), base_units);
  RECT rect = client;
  AdjustWindowRectEx(&rect, source.style, false, ex_style);
  rect = RECT::At(client.Origin(), rect.Size());
  if (!(source.style & WS_CHILD))
    rect = KeptOnScreen(
        rect.Moved(MapPoint(source.style & DS_ABSALIGN ? nullptr : owner, nullptr, {})));
  return CreateWindowEx(ex_style,
                        source.class_name.empty() ? kDialogClass : source.class_name.c_str(),
                        source.caption.c_str(), source.style & ~WS_VISIBLE, rect.left, rect.top,
                        rect.Width(), rect.Height(), owner, nullptr, module, nullptr);
}

bool CreateControl(HINSTANCE module, const DialogItem& item, HWND dialog, DialogState& state) {
  const RECT rect = ToPixels(item.box.Rect(), state.base_units);
  const HWND control = CreateWindowEx(
      WS_EX_NOPARENTNOTIFY, item.class_name.c_str(), item.text.c_str(), item.style | WS_CHILD,
      rect.left, rect.top, rect.Width(), rect.Height(), dialog, HMENU(item.id), module, nullptr);
  if (state.font) SendMessage(control, WM_SETFONT, state.font.get().value);
  if (SendMessage(control, WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON) state.default_id = item.id;
  return IsWindow(control);
}

/// The state outlives the window, for a dialog that is destroyed while it starts or runs.
struct Dialog {
  HWND window;
  std::shared_ptr<DialogState> state;
};

Dialog CreateDialog(HINSTANCE module, ByteView bytes, HWND owner, DLGPROC procedure,
                    LPARAM parameter) {
  const auto source = DialogTemplate::Decode(bytes);
  if (!source) return {};
  UniqueFont font(source->style & DS_SETFONT ? CreateDialogFont(source->point_size, source->face)
                                             : nullptr);
  const SIZE base_units = BaseUnits(font.get());
  const HWND window = CreateFrame(module, *source, base_units, owner);
  if (!window) return {};

  const auto state = AttachState<DialogState>(window, DialogState{std::move(font), base_units});
  SetWindowLong(window, DWL_DLGPROC, ToParam(procedure));
  if (state->font) SendMessage(window, WM_SETFONT, state->font.get().value);
  for (const DialogItem& item : source->items) {
    if (CreateControl(module, item, window, *state)) continue;
    DestroyWindow(window);
    return {};
  }

  const HWND first = GetNextDlgTabItem(window, nullptr, false);
  const bool wants_default_focus =
      SendMessage(window, WM_INITDIALOG, first.value, parameter) || !procedure;
  if (state->result) return {window, state};
  if (wants_default_focus) FocusControl(window, GetNextDlgTabItem(window, nullptr, false));
  if (source->style & WS_VISIBLE) ShowWindow(window, SW_SHOW);
  return {window, state};
}

void RunModal(const Dialog& dialog, HWND owner) {
  const auto running = [&] { return !dialog.state->result && IsWindow(dialog.window); };
  if (running()) ShowWindow(dialog.window, SW_SHOW);
  for (MSG message; running() && GetModalMessage(&message, owner, dialog.window);) {
    if (IsDialogMessage(dialog.window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  if (running())
    SendMessage(dialog.window, WM_COMMAND, IDCANCEL,
                MAKELONG(GetDlgItem(dialog.window, IDCANCEL), BN_CLICKED));
}

bool ReturnsResultItself(uint16_t message) {
  constexpr uint16_t kMessages[] = {WM_INITDIALOG, WM_CTLCOLOR,   WM_COMPAREITEM,
                                    WM_VKEYTOITEM, WM_CHARTOITEM, WM_QUERYDRAGICON};
  return std::ranges::count(kMessages, message);
}

void RestoreFocus(HWND dialog, const DialogState& state) {
  if (state.result || TheDesktop().focus_is_chosen || IsChild(dialog, GetFocus())) return;
  if (IsChild(dialog, state.saved_focus) && IsWindowEnabled(state.saved_focus)) {
    SetFocus(state.saved_focus);
  } else {
    FocusControl(dialog, GetNextDlgTabItem(dialog, nullptr, false));
  }
}

LRESULT DefaultDialogMessage(HWND dialog, DialogState& state, uint16_t message, WPARAM wparam,
                             LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND: {
      const RECT client = ClientRect(dialog);
      return FillRect(HDC(wparam), &client, ControlBrush(dialog, HDC(wparam), CTLCOLOR_DLG));
    }
    case WM_ACTIVATE:
      if (!wparam && IsChild(dialog, GetFocus())) state.saved_focus = GetFocus();
      if (wparam) RestoreFocus(dialog, state);
      return 0;
    case WM_SETFOCUS:
      RestoreFocus(dialog, state);
      return 0;
    case WM_CLOSE:
      PressButton(dialog, IDCANCEL);
      return 0;
    case WM_NEXTDLGCTL:
      FocusControl(dialog, LOWORD(lparam) ? HWND(wparam)
                                          : GetNextDlgTabItem(dialog, GetFocus(), wparam != 0));
      return 0;
    case WM_GETFONT:
      return state.font.get().value;
    case DM_GETDEFID:
      return MAKELONG(state.default_id, DC_HASDEFID);
    case DM_SETDEFID:
      state.default_id = wparam;
      MarkDefaultButton(dialog);
      return true;
    default:
      return DefWindowProc(dialog, message, wparam, lparam);
  }
}

}  // namespace

HFONT CreateDialogFont(int point_size, const std::string& face) {
  LOGFONT font{.lfHeight = -(point_size * GetDeviceCaps(WindowDC(nullptr).get(), LOGPIXELSY) +
                             kPointsPerInch / 2) /
                           kPointsPerInch,
               .lfWeight = FW_BOLD};
  CopyText(font.lfFaceName, face);
  return CreateFontIndirect(&font);
}

}  // namespace brevon::window

using namespace brevon;
using namespace brevon::window;

std::optional<DialogTemplate> DialogTemplate::Decode(ByteView bytes) {
  ByteReader in(bytes);
  DialogTemplate dialog;
  dialog.style = in.U32();
  dialog.items.resize(in.U8());
  dialog.box = ReadPlace(in);
  ReadNameOrNumber(in);  // The menu, which no dialog of ours has.
  dialog.class_name = in.Text();
  dialog.caption = in.Text();
  if (dialog.style & DS_SETFONT) {
    dialog.point_size = in.U16();
    dialog.face = in.Text();
  }
  for (DialogItem& item : dialog.items) {
    item.box = ReadPlace(in);
    item.id = in.U16();
    item.style = in.U32();
    if (ByteReader(in).U8() < kFirstPredefinedClass) {
      item.class_name = in.Text();
    } else if (const size_t index = in.U8() - kFirstPredefinedClass;
               index < std::size(kPredefinedClasses)) {
      item.class_name = kPredefinedClasses[index];
    } else {
      return std::nullopt;
    }
    item.text = ReadNameOrNumber(in);
    in.Skip(in.U8());
  }
  return in.ok() ? std::optional(std::move(dialog)) : std::nullopt;
}

LRESULT DefDlgProc(HWND dialog, uint16_t message, WPARAM wparam, LPARAM lparam) {
  const auto state = StateOf<DialogState>(dialog);
  if (!state) return DefWindowProc(dialog, message, wparam, lparam);
  if (const auto procedure = reinterpret_cast<DLGPROC>(GetWindowLong(dialog, DWL_DLGPROC))) {
    SetWindowLong(dialog, DWL_MSGRESULT, 0);
    const LRESULT handled = procedure(dialog, message, wparam, lparam);
    if (handled)
      return ReturnsResultItself(message) ? handled : GetWindowLong(dialog, DWL_MSGRESULT);
  }
  return DefaultDialogMessage(dialog, *state, message, wparam, lparam);
}

HWND CreateDialogIndirectParam(HINSTANCE module, ByteView dialog_template, HWND owner,
                               DLGPROC procedure, LPARAM parameter) {
  const HWND window = CreateDialog(module, dialog_template, owner, procedure, parameter).window;
  return IsWindow(window) ? window : nullptr;
}

HWND CreateDialogParam(HINSTANCE module, ResourceId name, HWND owner, DLGPROC procedure,
                       LPARAM parameter) {
  return CreateDialogIndirectParam(module, LoadResource(module, RT_DIALOG, name), owner, procedure,
                                   parameter);
}

int16_t DialogBoxIndirectParam(HINSTANCE module, ByteView dialog_template, HWND owner,
                               DLGPROC procedure, LPARAM parameter) {
  const HWND old_focus = GetFocus();
  const Dialog dialog = CreateDialog(module, dialog_template, owner, procedure, parameter);
  if (!dialog.state) return -1;

  const HWND top_owner = GetWindow(dialog.window, GW_OWNER);
  const bool owner_was_enabled = !EnableWindow(top_owner, false);
  ReleaseCapture();
  RunModal(dialog, top_owner);
  if (owner_was_enabled) EnableWindow(top_owner, true);
  DestroyWindow(dialog.window);
  if (IsWindowVisible(old_focus) && IsWithin(old_focus, GetActiveWindow())) SetFocus(old_focus);
  return dialog.state->result.value_or(IDCANCEL);
}

int16_t DialogBoxParam(HINSTANCE module, ResourceId name, HWND owner, DLGPROC procedure,
                       LPARAM parameter) {
  return DialogBoxIndirectParam(module, LoadResource(module, RT_DIALOG, name), owner, procedure,
                                parameter);
}

void EndDialog(HWND dialog, int16_t result) {
  const auto state = StateOf<DialogState>(dialog);
  if (!state) return;
  state->result = result;
  PostMessage(dialog, WM_NULL);  // Its loop may be waiting.
}

uint32_t GetDialogBaseUnits() {
  const SIZE units = BaseUnits(nullptr);
  return MAKELONG(units.cx, units.cy);
}

void MapDialogRect(HWND dialog, RECT* rect) {
  const auto state = StateOf<DialogState>(dialog);
  *rect = ToPixels(*rect, state ? state->base_units : BaseUnits(nullptr));
}

HWND GetDlgItem(HWND dialog, uint16_t id) {
  for (const HWND child : ChildWindows(dialog)) {
    if (GetDlgCtrlID(child) == id) return child;
  }
  return nullptr;
}

void CheckRadioButton(HWND dialog, uint16_t first, uint16_t last, uint16_t checked) {
  for (int id = first; id <= last; ++id) CheckDlgButton(dialog, id, id == checked);
}

void SetDlgItemInt(HWND dialog, uint16_t id, uint16_t value, BOOL is_signed) {
  SetDlgItemText(dialog, id, Format(is_signed ? "%d" : "%u", value).c_str());
}

uint16_t GetDlgItemInt(HWND dialog, uint16_t id, BOOL* valid, BOOL is_signed) {
  const std::string text(Trim(WindowText(GetDlgItem(dialog, id))));
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  const bool fits = is_signed ? std::in_range<int16_t>(value) : std::in_range<uint16_t>(value);
  const bool ok = error == std::errc() && *end == '\0' && fits;
  if (valid) *valid = ok;
  return ok ? value : 0;
}
