#include "controls/gadget/tabs/page.h"

#include <ranges>

#include "controls/combo.h"
#include "controls/dialog_tab.h"
#include "controls/gadget/core/gadget.h"
#include "platform/dialog.h"

namespace brevon::gadget {
namespace {

constexpr uint16_t kOnlyOrder = SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW;

/// On a control for as long as a page keeps it hidden: 1 when the application had disabled it.
constexpr char kWasDisabled[] = "Quasmorel";

/// Tells a control that a page has put away from one that the application hid or disabled.
struct PutAway {};

/// The frames that dialogs draw around controls lie just outside them.
void InvalidateAround(HWND control) {
  const RECT rect = WindowRectIn(control, GetParent(control)).Inflated(2, 2);
  RedrawWindow(GetParent(control), &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void SetVisible(HWND control, bool visible) {
  if (!control || ((WindowStyle(control) & WS_VISIBLE) != 0) == visible) return;
  SetStyleBits(control, WS_VISIBLE, visible);
  InvalidateAround(control);
}

void Hide(HWND control) {
  if (!control || StateOf<PutAway>(control)) return;
  AttachState<PutAway>(control);
  SetProp(control, kWasDisabled, !IsWindowEnabled(control));
  if (GetFocus() == control || IsChild(control, GetFocus())) SetFocus(nullptr);
  SetVisible(control, false);
  EnableWindow(control, false);
}

void Show(HWND control) {
  if (StateOf<PutAway>(control) && !GetProp(control, kWasDisabled)) EnableWindow(control, true);
  DetachState<PutAway>(control);
  SetVisible(control, true);
}

}  // namespace

Page::Page(HWND tabs, Kind kind, const uint16_t* ids) : tabs_(tabs), kind_(kind) {
  for (; ids && *ids; ++ids) ids_.push_back(*ids);
}

Page Page::Including(HWND tabs, const uint16_t* ids) { return {tabs, kInclusion, ids}; }
Page Page::Excluding(HWND tabs, const uint16_t* ids) { return {tabs, kExclusion, ids}; }

std::optional<Page> Page::FromTemplate(HWND tabs, HINSTANCE module, ResourceId name) {
  const ByteView bytes = LoadResource(module, RT_DIALOG, name);
  auto source = DialogTemplate::Decode(bytes);
  if (!source) {
    Fail(bytes.empty() ? RV_UserError : RV_Failure);
    return std::nullopt;
  }
  Page page(tabs, kTemplate, nullptr);
  page.items_ = std::move(source->items);
  for (const DialogItem& item : page.items_) {
    page.ids_.push_back(item.id);
    if (GetDlgItem(page.Dialog(), item.id)) continue;
    const RECT rect = page.RectOf(item);
    const HWND control =
        CreateWindow(item.class_name.c_str(), item.text.c_str(),
                     (item.style | WS_CHILD) & ~WS_VISIBLE, rect.left, rect.top, rect.Width(),
                     rect.Height(), page.Dialog(), HMENU(item.id), ThisModule());
    if (!control) {
      Fail(RV_UserError);
      return std::nullopt;
    }
    Hide(control);
    SendMessage(control, WM_SETFONT, SendMessage(tabs, WM_GETFONT));
  }
  return page;
}

RECT Page::RectOf(const DialogItem& item) const {
  RECT rect = item.box.Rect();
  MapDialogRect(Dialog(), &rect);
  return rect;
}

void Page::Enter() const {
  if (kind_ == kTemplate) LayOutTemplate();
  for (const uint16_t id : ids_)
    kind_ == kExclusion ? SetVisible(GetDlgItem(Dialog(), id), false)
                        : Show(GetDlgItem(Dialog(), id));
}

void Page::Leave(const Page* next) const {
  for (const uint16_t id : ids_) {
    const HWND control = GetDlgItem(Dialog(), id);
    if (kind_ == kExclusion) {
      // Another page may have put it away after the application had disabled it.
      const bool disabled = StateOf<PutAway>(control) && GetProp(control, kWasDisabled);
      DetachState<PutAway>(control);
      if (!disabled) EnableWindow(control, true);
      SetVisible(control, true);
    } else if (!next || next->kind_ == kExclusion || !std::ranges::count(next->ids_, id)) {
      Hide(control);
    }
  }
}

/// From the top down, the z-order ends as the page's controls, the tabs, and the group boxes.
void Page::LayOutTemplate() const {
  std::vector<HWND> group_boxes;
  HWND above = tabs_;
  for (const DialogItem& item : items_) {
    const HWND control = GetDlgItem(Dialog(), item.id);
    if (!control) continue;
    const RECT old = WindowRectIn(control, Dialog());
    const RECT rect = RectOf(item);
    const bool keeps_size = HasClass(control, kComboClass);
    SetWindowPos(control, std::exchange(above, control), rect.left, rect.top, rect.Width(),
                 rect.Height(), SWP_NOREDRAW | (keeps_size ? SWP_NOSIZE : 0));
    if (IsWindowVisible(control) && WindowRectIn(control, Dialog()) != old) {
      const RECT left_behind = old.Inflated(1, 1);
      RedrawWindow(Dialog(), &left_behind, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      InvalidateAround(control);
    }

    const bool is_button = item.class_name == "Button";
    if (is_button && (item.style & BS_TYPEMASK) == BS_GROUPBOX) group_boxes.push_back(control);
    const bool takes_text = (is_button || item.class_name == "Static") && !item.text.empty() &&
                            !(WindowStyle(tabs_) & TABS_KEEPTEXTS);
    if (takes_text && WindowText(control) != item.text) SetWindowText(control, item.text.c_str());
  }
  SetWindowPos(tabs_, HWND_BOTTOM, 0, 0, 0, 0, kOnlyOrder);
  for (HWND box : std::views::reverse(group_boxes))
    SetWindowPos(box, HWND_BOTTOM, 0, 0, 0, 0, kOnlyOrder);
}

}  // namespace brevon::gadget
