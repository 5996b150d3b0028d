#include "controls/date_tracker.h"

#include "controls/gadget/core/gadget.h"
#include "controls/gadget/time/month_page.h"
#include "foundation/datetime_text.h"
#include "platform/clock.h"
#include "services/ids/pictures.h"

namespace brevon::gadget {
namespace {

using Arrow = MonthPage::Arrow;

constexpr SIZE kSizeInCharacters{24, 9};

// Stepping through the months repeats after a delay, and later speeds up. In milliseconds.
constexpr uint32_t kRepeatDelay = 1000;
constexpr uint32_t kFastRepeatDelay = 2000;
constexpr uint16_t kSlowInterval = 250;
constexpr uint16_t kFastInterval = 55;

constexpr uint16_t TimerOf(Arrow arrow) { return arrow == MonthPage::kPrevious ? 1 : 2; }

OSDATETIME FirstOfMonth(const OSDATETIME& date) {
  OSDATETIME first = DateOf(IsNoDate(date) ? Now() : date);
  first.day = 1;
  return first;
}

class DateTracker : public Gadget {
 public:
  using Gadget::Gadget;

  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_CREATE:
        return Create() ? 0 : -1;
      case WM_DESTROY:
      case WM_CANCELMODE:
        EndTracking();
        return 0;
      case WM_SIZE:
        FitSize();
        return 0;
      case WM_SETFONT:
        SetFont(wparam ? HFONT(wparam) : GetStockObject(SYSTEM_FONT));
        if (LOWORD(lparam)) Invalidate();
        return 0;
      case WM_PAINT:
        Paint(Painting(window_).dc());
        return 0;
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        Notify(message == WM_SETFOCUS ? DTN_SETFOCUS : DTN_KILLFOCUS);
        return 0;
      case WM_SETTEXT:
        if (lparam) SetText(FromParam<const char>(lparam));
        return 0;
      case WM_KEYDOWN:
        OnKey(wparam);
        return 0;
      case WM_LBUTTONDOWN:
        OnPress(MAKEPOINT(lparam));
        return 0;
      case WM_MOUSEMOVE:
        if (tracking_) OnMove(MAKEPOINT(lparam));
        return 0;
      case WM_LBUTTONUP:
        if (tracking_) OnRelease(MAKEPOINT(lparam));
        return 0;
      case WM_TIMER:
        if (repeat_ && wparam == TimerOf(repeat_->arrow)) OnTimer();
        return 0;
      case DTM_SETDATE:
        if (!lparam || !OSDTISVALIDDATETIME(FromParam<OSDATETIME>(lparam))) return DTN_ERROR;
        SetDate(*FromParam<OSDATETIME>(lparam));
        return true;
      case DTM_GETDATE:
        if (!lparam) return DTN_ERROR;
        *FromParam<OSDATETIME>(lparam) = DateOf(date_);
        return true;
      default:
        return Default(message, wparam, lparam);
    }
  }

 private:
  struct Repeat {
    Arrow arrow;
    uint32_t since;
  };

  bool Create() {
    SetDate(Now());
    SetFont(GetStockObject(SYSTEM_FONT));
    return SharedBitmap(ids::kPreviousMonthBitmap) && SharedBitmap(ids::kNextMonthBitmap);
  }

  /// The font serves as the normal or the bold one, and the other is made from it.
  void SetFont(HFONT font) {
    metrics_ = FontMetrics(font);
    LOGFONT other{};
    GetObject(font, &other);
    const bool is_normal = other.lfWeight == FW_NORMAL || other.lfWeight == FW_DONTCARE;
    other.lfWeight = is_normal ? FW_BOLD : FW_NORMAL;
    own_font_.reset(CreateFontIndirect(&other));
    fonts_ = {font, own_font_.get()};
    if (!is_normal) std::swap(fonts_.normal, fonts_.bold);
  }

  void FitSize() const {
    RECT wanted{0, 0, kSizeInCharacters.cx * metrics_.tmAveCharWidth,
                kSizeInCharacters.cy * metrics_.tmHeight};
    AdjustWindowRectEx(&wanted, WindowStyle(window_), false, GetWindowLong(window_, GWL_EXSTYLE));
    if (WindowRect(window_).Size() != wanted.Size())
      SetWindowPos(window_, nullptr, 0, 0, wanted.Width(), wanted.Height(),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  MonthPage Page() const { return {month_, Client(), metrics_}; }

  void Paint(HDC dc) const {
    const MonthPage page = Page();
    if (!page.Draw(dc, fonts_, date_) || !held_arrow_ || !shown_pressed_) return;
    const RECT button = page.Button(*held_arrow_);
    InvertRect(dc, &button);
  }

  // ---- The date ----

  std::string DateText() const { return DateTimeText(date_, nullptr, kShortDate); }
  void StoreText(const std::string& text) const { Default(WM_SETTEXT, 0, ToParam(text.c_str())); }

  /// Changes the date without turning the page.
  void Select(const OSDATETIME& date) {
    date_ = date;
    StoreText(DateText());
    Invalidate();
  }

  void SetDate(const OSDATETIME& date) {
    month_ = FirstOfMonth(date);
    Select(date);
  }

  void SetText(const std::string& text) {
    if (text.empty()) return;
    OSDATETIME date;
    const bool readable = OSSTRINGTODATETIME(&date, text.c_str()) && OSDTISVALIDDATETIME(&date);
    SetDate(readable ? date : Now());
    Notify(DTN_CHANGED);
    StoreText(text);
    if (!readable) Notify(DTN_ERROR);
  }

  void GoTo(const OSDATETIME& date) {
    if (!OSDTISVALIDDATETIME(&date)) return;
    SetDate(date);
    UpdateWindow(window_);
    Notify(DTN_CHANGED);
  }

  void Step(int months, int days) {
    OSDATETIME date = date_;
    if (OSADJUSTDATETIME(&date, 0, months, days, 0, 0, 0, 0)) GoTo(date);
  }

  void Choose() {
    StoreText(DateText());
    Notify(DTN_CHOSEN);
  }

  // ---- Keys and mouse ----

  void OnKey(uint16_t key) {
    // As the closed drop-down of a combo it shows no weeks to step through.
    const bool hidden = !IsWindowVisible(window_);
    const int sign = key == VK_PRIOR || key == VK_LEFT || key == VK_UP ? -1 : 1;
    switch (key) {
      case VK_TAB:
      case VK_RETURN:
        return Choose();
      case VK_PRIOR:
      case VK_NEXT:
        Step(sign * (IsKeyDown(VK_CONTROL) ? kMonthsPerYear : 1), 0);
        break;
      case VK_HOME:
        GoTo(Now());
        break;
      case VK_LEFT:
      case VK_RIGHT:
        Step(0, sign);
        break;
      case VK_UP:
      case VK_DOWN:
        Step(0, sign * (hidden ? 1 : kDaysPerWeek));
        break;
      default:
        return;
    }
    if (hidden) SetWindowText(window_, DateText().c_str());
  }

  void OnPress(POINT point) {
    if (std::exchange(tracking_, true)) return;
    SetCapture(window_);
    for (const Arrow arrow : {MonthPage::kPrevious, MonthPage::kNext}) {
      if (!Page().Button(arrow).Contains(point)) continue;
      held_arrow_ = arrow;
      shown_pressed_ = true;
      return StartRepeat(arrow, GetTickCount());
    }
    OnMove(point);
  }

  void OnMove(POINT point) {
    if (held_arrow_) {
      const RECT button = Page().Button(*held_arrow_);
      shown_pressed_ = button.Contains(point);
      InvalidateRect(window_, &button, false);
    } else if (!Client().Contains(point)) {
      const Arrow arrow = point.x < 0 || point.y < 0 ? MonthPage::kPrevious : MonthPage::kNext;
      if (!repeat_ || repeat_->arrow != arrow) StartRepeat(arrow, GetTickCount() - kRepeatDelay);
    } else {
      StopRepeat();
      const auto day = Page().DayAt(point);
      if (!day || *day == DateOf(date_) || !OSDTISVALIDDATETIME(&*day)) return;
      Select(*day);
      Notify(DTN_CHANGED);
    }
  }

  void OnRelease(POINT point) {
    const bool on_day = Page().DayAt(point).has_value();
    EndTracking();
    if (on_day) Choose();
  }

  void EndTracking() {
    if (!std::exchange(tracking_, false)) return;
    StopRepeat();
    held_arrow_.reset();
    if (GetCapture() == window_) ReleaseCapture();
    month_ = FirstOfMonth(date_);
    Invalidate();
  }

  void StartRepeat(Arrow arrow, uint32_t since) {
    StopRepeat();
    repeat_ = {arrow, since};
    SetTimer(window_, TimerOf(arrow), kSlowInterval);
    Step(arrow, 0);
  }

  void StopRepeat() {
    if (repeat_) KillTimer(window_, TimerOf(repeat_->arrow));
    repeat_.reset();
  }

  void OnTimer() {
    const uint32_t elapsed = GetTickCount() - repeat_->since;
    if (elapsed > kFastRepeatDelay) SetTimer(window_, TimerOf(repeat_->arrow), kFastInterval);
    if (elapsed > kRepeatDelay) Step(repeat_->arrow, 0);
  }

  OSDATETIME date_{};
  OSDATETIME month_{};  ///< The page shown, which stays while a drag is on a neighbour's days.
  TEXTMETRIC metrics_{};
  UniqueFont own_font_;
  MonthPage::Fonts fonts_;

  bool tracking_ = false;
  std::optional<Arrow> held_arrow_;
  bool shown_pressed_ = false;
  std::optional<Repeat> repeat_;
};

const GadgetClass kClass({.name = kDateTrackerClass,
                          .style = kRedrawnOnSize,
                          .procedure = ObjectWindowProc<DateTracker>,
                          .background = kLightGray});

}  // namespace
}  // namespace brevon::gadget
