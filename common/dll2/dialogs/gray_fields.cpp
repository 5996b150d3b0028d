// The look of everything in a dialog but its buttons: sunken frames, and static controls.

#include "common/dialogs.h"
#include "common/dll2/dialogs/look.h"
#include "common/drawing.h"
#include "controls/color_combo.h"
#include "controls/combo.h"
#include "controls/gas_gauge.h"
#include "foundation/error_display.h"
#include "platform/draw.h"
#include "platform/paint.h"

namespace brevon::common {
namespace {

enum class Field { kPlain, kComboBox, kQwCombo, kTumbler };

/// The window on which a control's frame is drawn.
HWND Backdrop(HWND control) {
  const HWND parent = GetParent(control);
  return HasClass(parent, "ComboBox") ? GetParent(parent) : parent;
}

/// What is framed: the edit of a combo box stands for the whole box that it lies in.
RECT FramedRect(HWND control) {
  const RECT rect = WindowRectIn(control, Backdrop(control));
  if (!HasClass(GetParent(control), "ComboBox") || !HasClass(control, "Edit")) return rect;
  const RECT combo = WindowRectIn(GetParent(control), Backdrop(control));
  return {combo.left, combo.top, combo.right, rect.bottom + (rect.top - combo.top)};
}

void DrawSunkenFrame(HWND control, Field field) {
  if (!IsWindowVisible(control) ||
      (field == Field::kQwCombo && SendMessage(control, QCM_ISDROPPED)))
    return;
  const WindowDC context(Backdrop(control));
  const HDC dc = context.get();
  const RECT rect = FramedRect(control);
  const uint32_t style = WindowStyle(control);
  const int bar = GetSystemMetrics(SM_CXVSCROLL);

  // A scroll bar keeps its own outline, and gets a line where it meets the field.
  const uint16_t edges = kFrameAll & ~(style & WS_HSCROLL ? kFrameBottom : 0) &
                         ~(style & WS_VSCROLL ? kFrameRight : 0);
  DRAW3DFRAME(dc, &rect, kBlack, kLightGray, edges);
  const RECT outside = rect.Inflated(1, 1);
  DRAW3DFRAME(dc, &outside, kGray, kWhite, kFrameAll);

  const bool has_button = field == Field::kQwCombo
                              ? HWND(SendMessage(control, QCM_GETDROPDOWN)) != HWND_BROADCAST
                              : field != Field::kPlain;
  if (has_button || (style & WS_VSCROLL))
    FillSolid(dc, {rect.right - bar, rect.top, rect.right - bar + 1, rect.bottom}, kBlack);
  if (style & WS_HSCROLL)
    FillSolid(dc, {rect.left, rect.bottom - bar, rect.right, rect.bottom - bar + 1}, kBlack);
}

/// The ring around a control belongs to its parent, which must paint it anew when the control
/// moves.
void InvalidateRing(HWND control, const WINDOWPOS& change) {
  const bool stays = (change.flags & SWP_NOMOVE) && (change.flags & SWP_NOSIZE);
  if (stays && !(change.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))) return;
  const HWND backdrop = Backdrop(control);
  RECT ring = FramedRect(control).Inflated(1, 1);
  const bool grows_down = (change.flags & SWP_NOMOVE) && !stays && change.cx == ring.Width() - 2 &&
                          change.cy > ring.Height() - 2;
  if (grows_down) ring.top = ring.bottom - 1;
  if (backdrop) InvalidateRect(backdrop, &ring, true);
}

template <Field kField>
LRESULT FramedProc(HWND control, uint16_t message, WPARAM wparam, LPARAM lparam) {
  const LRESULT result = CallUndressed(control, message, wparam, lparam);
  if (message == WM_WINDOWPOSCHANGING) InvalidateRing(control, *FromParam<WINDOWPOS>(lparam));
  if ((message == WM_PAINT || message == WM_NCPAINT) && Backdrop(control))
    DrawSunkenFrame(control, kField);
  return result;
}

void PaintStaticText(HWND control, HDC dc, uint32_t type) {
  RECT client = ClientRect(control);
  SelectObject(dc, HFONT(SendMessage(control, WM_GETFONT)));
  FillRect(dc, &client, ControlBrush(control, dc, CTLCOLOR_STATIC));
  if (!IsWindowEnabled(control)) SetTextColor(dc, kGray);
  // The three wrapping types have the numbers of their alignments.
  const uint16_t layout = type <= SS_RIGHT ? type | DT_WORDBREAK | DT_EXPANDTABS : DT_LEFT;
  SetBkMode(dc, TRANSPARENT);
  DRAWTEXT(dc, WindowText(control).c_str(), -1, &client,
           layout | (WindowStyle(control) & SS_NOPREFIX ? DT_NOPREFIX : 0));
}

void PaintStatic(HWND control, HDC dc) {
  const RECT client = ClientRect(control);
  switch (const uint32_t type = WindowStyle(control) & SS_TYPEMASK) {
    case SS_BLACKRECT:
    case SS_BLACKFRAME:
      return DRAW3DFRAME(dc, &client, kGray, kWhite, kFrameAll);
    case SS_WHITERECT:
    case SS_WHITEFRAME:
      return DRAW3DFRAME(dc, &client, kWhite, kGray, kFrameAll);
    case SS_GRAYRECT:
    case SS_GRAYFRAME: {
      const RECT shadow{0, 0, client.right - 1, client.bottom - 1};
      const RECT light = shadow.Moved({1, 1});
      DRAW3DFRAME(dc, &light, kWhite, kWhite, kFrameAll);
      return DRAW3DFRAME(dc, &shadow, kGray, kGray, kFrameAll);
    }
    default:
      PaintStaticText(control, dc, type);
  }
}

LRESULT StaticProc(HWND control, uint16_t message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_PAINT) return CallUndressed(control, message, wparam, lparam);
  PaintStatic(control, Painting(control).dc());
  return 0;
}

constexpr std::pair<const char*, WNDPROC> kProcedures[] = {
    {"Button", UIBUTTONSUBCLASSPROC},
    {"Static", StaticProc},
    {"Edit", FramedProc<Field::kPlain>},
    {"ListBox", FramedProc<Field::kPlain>},
    {"ComboLBox", FramedProc<Field::kPlain>},
    {"QwVListBox", FramedProc<Field::kPlain>},
    {"QwDVListBox", FramedProc<Field::kPlain>},
    {"FreeTime", FramedProc<Field::kPlain>},
    {"SuperText", FramedProc<Field::kPlain>},
    {"ComboBox", FramedProc<Field::kComboBox>},
    {kColorComboClass, FramedProc<Field::kComboBox>},
    {kComboClass, FramedProc<Field::kQwCombo>},
    {"Tumbler", FramedProc<Field::kTumbler>},
};

}  // namespace

void DressControl(HWND control) {
  const uint32_t style = WindowStyle(control);
  if (HasClass(control, "Static") && (style & SS_TYPEMASK) == SS_ICON) return;
  if (HasClass(control, kGasGaugeClass)) {
    SendMessage(control, GG_SET3D, true);
    SendMessage(control, GG_SETRESTCOLOR, 0, kLightGray);
    SendMessage(control, GG_SETDONECOLOR, 0, kLightGray);
  }
  if (HasClass(control, "ComboBox") && (style & CBS_TYPEMASK) != CBS_DROPDOWNLIST) {
    for (const HWND part : ChildWindows(control)) DressControl(part);
    return;
  }
  for (const auto& [class_name, procedure] : kProcedures) {
    if (HasClass(control, class_name)) Dress(control, procedure);
  }
}

}  // namespace brevon::common
