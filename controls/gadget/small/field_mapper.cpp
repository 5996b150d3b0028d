// FieldMapper: two list boxes, and the lines between the items that are mapped onto each other.

#include "controls/field_mapper.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "controls/gadget/core/gadget.h"
#include "platform/controls.h"

namespace brevon::gadget {
namespace {

constexpr int kNone = -1;
constexpr LRESULT kRefused = -1;
constexpr LRESULT kNoCount = 0xFFFF;

/// A list box takes this share of the control's width; the gap between them takes the rest.
constexpr int kListShare = 10;
constexpr int kShares = 24;
/// A line runs level for this share of the gap at either end, and slants between.
constexpr int kStubShares = 3;

int ListWidth(int width) { return width * kListShare / kShares; }

class FieldMapper : public Gadget {
 public:
  using Gadget::Gadget;

  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_CREATE:
        return Create() ? 0 : -1;
      case WM_DESTROY:
        for (const HWND list : {left_list_, right_list_}) {
          if (list && list_procedure_) SubclassWindow(list, list_procedure_);
        }
        return 0;
      case WM_SIZE:
        Fit(LOWORD(lparam), HIWORD(lparam));
        return 0;
      case WM_PAINT:
        Paint();
        return 0;
      case WM_DRAWITEM:
      case WM_MEASUREITEM:
        return SendMessage(GetParent(window_), message, 0, lparam);
      case WM_SETFONT:
        for (const HWND list : {left_list_, right_list_})
          SendMessage(list, message, wparam, lparam);
        if (lparam) Invalidate();
        return 0;
      case WM_GETFONT:
        return SendMessage(left_list_, WM_GETFONT);
      case WM_COMMAND:
        OnListCommand(wparam, HIWORD(lparam));
        return 0;
      case FMM_GETLEFTLIST:
        return left_list_.value;
      case FMM_GETRIGHTLIST:
        return right_list_.value;
      case FMM_SETMAPPING:
        return SetMapping(wparam != 0, LOWORD(lparam), HIWORD(lparam));
      case FMM_GETCOUNT:
        return IsLeft(wparam) ? LRESULT(targets_[wparam].size()) : kNoCount;
      case FMM_GETMAPPING:
        return CopyMapping(wparam, FromParam<uint8_t>(lparam));
      case FMM_CLEAR:
        Clear();
        return 0;
      default:
        return Default(message, wparam, lparam);
    }
  }

  LRESULT HandleList(HWND list, uint16_t message, WPARAM wparam, LPARAM lparam) const {
    // The lines follow the items as they scroll.
    if (message == WM_VSCROLL) Invalidate();
    return CallWindowProc(list_procedure_, list, message, wparam, lparam);
  }

 private:
  enum class Pairing { kMapped, kFree, kConflict };

  static bool IsLeft(int index) { return index >= 0 && index < kFieldMapperLeftItems; }
  static bool IsRight(int index) { return index >= 0 && index < kFieldMapperRightItems; }

  bool Create() {
    const uint32_t style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY |
                           (HasStyle(FMS_OWNERDRAW) ? LBS_OWNERDRAWFIXED : 0);
    for (auto [list, id] : {std::pair(&left_list_, kFieldMapperLeftList),
                            std::pair(&right_list_, kFieldMapperRightList)}) {
      *list = CreateWindow("Listbox", "", style, 0, 0, 0, 0, window_, HMENU(id));
      if (!*list) return Fail(RV_UserError);
      list_procedure_ =
          SubclassWindow(*list, ChildWindowProc<FieldMapper, &FieldMapper::HandleList>);
    }
    return true;
  }

  /// The lists share the width, and the control's height follows their whole items.
  void Fit(int width, int height) {
    if (fitting_) return;
    const ScopedValue guard(fitting_, true);
    const int side = ListWidth(width);
    MoveWindow(left_list_, RECT{0, 0, side, height});
    MoveWindow(right_list_, RECT{width - side, 0, width, height});
    const SIZE outer = WindowRect(window_).Size();
    SetWindowPos(window_, nullptr, 0, 0, outer.cx,
                 WindowRect(left_list_).Height() + (outer.cy - height), SWP_NOMOVE | SWP_NOZORDER);
  }

  // ---- Mappings ----

  /// How many left items other than `except` are mapped to `right`.
  int Sources(uint8_t right, int except = kNone) const {
    int count = 0;
    for (int left = 0; left < kFieldMapperLeftItems; ++left) {
      if (left != except) count += std::ranges::count(targets_[left], right) > 0;
    }
    return count;
  }

  /// What the window's rule makes of mapping `left` to `right`.
  Pairing Test(int left, uint8_t right) const {
    const std::vector<uint8_t>& own = targets_[left];
    const bool holds = std::ranges::count(own, right) > 0;
    if (HasStyle(FMS_ONESOURCE)) {
      if (holds) return Pairing::kMapped;
      return Sources(right) > 0 ? Pairing::kConflict : Pairing::kFree;
    }
    if (HasStyle(FMS_FIRSTMAPPING)) {
      if (own.empty()) return Pairing::kFree;
      return holds ? Pairing::kMapped : Pairing::kConflict;
    }
    if (own.empty()) {
      const bool shared = std::ranges::any_of(targets_, [&](const std::vector<uint8_t>& other) {
        return other.size() > 1 && std::ranges::count(other, right) > 0;
      });
      return shared ? Pairing::kConflict : Pairing::kFree;
    }
    if (holds) return Pairing::kMapped;
    if (Sources(right, left) > 0) return Pairing::kConflict;
    // A left item whose target another left item shares keeps its mapping.
    const bool shares =
        std::ranges::any_of(own, [&](uint8_t target) { return Sources(target) > 1; });
    return shares ? Pairing::kConflict : Pairing::kFree;
  }

  void Map(int left, int right) {
    targets_[left].assign(1, static_cast<uint8_t>(right));
    Invalidate();
  }
  void Unmap(int left) {
    targets_[left].clear();
    Invalidate();
  }

  LRESULT SetMapping(bool map, int left, int right) {
    // Only the items that the table has room for can be mapped.
    if (!IsLeft(left) || !IsRight(right)) return kRefused;
    switch (Test(left, static_cast<uint8_t>(right))) {
      case Pairing::kFree:
        if (!map) return kRefused;
        Map(left, right);
        return 1;
      case Pairing::kMapped:
        if (map) return kRefused;
        Unmap(left);
        return 1;
      case Pairing::kConflict:
        return 1;
    }
    return kRefused;
  }

  LRESULT CopyMapping(int left, uint8_t* buffer) const {
    if (!IsLeft(left) || targets_[left].empty()) return kNoCount;
    if (buffer) std::memcpy(buffer, targets_[left].data(), targets_[left].size());
    return targets_[left].size();
  }

  void Clear() {
    for (std::vector<uint8_t>& targets : targets_) targets.clear();
    left_ = right_ = kNone;
    Invalidate();
  }

  // ---- The user ----

  void OnListCommand(uint16_t id, uint16_t code) {
    const bool left = id == kFieldMapperLeftList;
    if (code != LBN_SELCHANGE || (!left && id != kFieldMapperRightList)) return;
    const HWND list = left ? left_list_ : right_list_;
    const auto index = static_cast<int>(SendMessage(list, LB_GETCURSEL));
    if (index == LB_ERR) return;
    left ? OnLeftChosen(index) : OnRightChosen(index);
  }

  /// Choosing the left item again removes its mapping; another is mapped to the right item chosen,
  /// or loses its mapping while there is none. An item beyond the table is never chosen.
  void OnLeftChosen(int index) {
    if (!IsLeft(index)) {
      left_ = kNone;
    } else if (index == left_) {
      Unmap(index);
      left_ = kNone;
    } else {
      left_ = index;
      right_ == kNone ? Unmap(index) : Map(index, right_);
    }
  }

  /// Choosing the right item again removes the chosen left item's mapping; another is the chosen
  /// left item's target.
  void OnRightChosen(int index) {
    if (!IsRight(index)) {
      right_ = kNone;
    } else if (index == right_) {
      if (left_ != kNone) Unmap(left_);
      right_ = kNone;
    } else {
      right_ = index;
      left_ == kNone ? Invalidate() : Map(left_, index);
    }
  }

  // ---- Drawing ----

  /// The middle of an item's row, in the control's coordinates; none for an item the list lacks.
  std::optional<int> RowMiddle(HWND list, int index) const {
    RECT row{};
    if (SendMessage(list, LB_GETITEMRECT, index, ToParam(&row)) == LB_ERR) return std::nullopt;
    return MapPoint(list, window_, {0, (row.top + row.bottom) / 2}).y;
  }

  void DrawLines(HDC dc, int gap_width) const {
    const int stub = gap_width / kStubShares;
    const int lefts = std::min<int>(SendMessage(left_list_, LB_GETCOUNT), kFieldMapperLeftItems);
    for (int left = 0; left < lefts; ++left) {
      const std::optional<int> from = RowMiddle(left_list_, left);
      for (const uint8_t right : targets_[left]) {
        const std::optional<int> to = RowMiddle(right_list_, right);
        if (!from || !to) continue;
        const POINT points[] = {
            {0, *from}, {stub, *from}, {gap_width - stub, *to}, {gap_width, *to}};
        Polyline(dc, points, std::size(points));
      }
    }
  }

  void Draw(HDC dc) const {
    const RECT client = Client();
    FillSolid(dc, client, kLightGray);
    const int side = ListWidth(client.right);
    const RECT gap{side, 0, client.right - side, client.bottom};
    if (gap.Empty()) return;

    // Off screen where possible, so that the lines never flicker.
    const MemoryDC picture(dc, gap.Size());
    const HDC target = picture ? picture.get() : dc;
    const int saved = picture ? 0 : SaveDC(dc);
    if (!picture) SetViewportOrg(dc, gap.left, 0);
    const RECT area = RECT::At({}, gap.Size());
    if (!FillRect(target, &area, ControlBrush(window_, target, CTLCOLOR_STATIC))) Fail(RV_GDIError);
    DrawLines(target, gap.Width());
    if (picture) {
      BitBlt(dc, gap.left, 0, gap.Width(), gap.Height(), target, 0, 0, SRCCOPY);
    } else {
      RestoreDC(dc, saved);
    }
  }

  void Paint() const {
    {
      const Painting painting(window_);
      Draw(painting.dc());
    }
    Notify(FMN_PAINTED);
  }

  HWND left_list_;
  HWND right_list_;
  WNDPROC list_procedure_ = nullptr;
  /// The right items that each left item is mapped to.
  std::array<std::vector<uint8_t>, kFieldMapperLeftItems> targets_;
  int left_ = kNone;
  int right_ = kNone;
  bool fitting_ = false;
};

const GadgetClass kClass({.name = kFieldMapperClass,
                          .style = kRedrawnOnSize,
                          .procedure = GADFMWNDPROC});

}  // namespace
}  // namespace brevon::gadget

using namespace brevon;
using namespace brevon::gadget;

LRESULT GADFMWNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  return ObjectWindowProc<FieldMapper>(window, message, wparam, lparam);
}
