/*
 * Runs the window of a planner grid that shows when people are busy beside a time scale and a
 * scroll bar. Messages arrive in Handle, which changes people_ or the grid's dates or passes the
 * request on to scale_. Changes to busy periods pass through PeriodsChanged, which sends the
 * merged conflicts to the scale, and the scale reports scrolling and range changes back through
 * OnScale. Painting is postponed: Refresh marks the cached image stale, and Paint rebuilds it when
 * next asked. While redraw is off, the stale flags collect the work until SetRedraw turns it on.
 */
#include "controls/free_time.h"

#include "common/text_layout.h"
#include "controls/gadget/core/gadget.h"
#include "controls/gadget/time/busy_grid.h"
#include "foundation/wait.h"
#include "platform/scroll_bar.h"
#include "platform/text.h"

namespace brevon::gadget {
namespace {

constexpr uint16_t kScaleId = 1;
constexpr uint16_t kScrollBarId = 2;
constexpr int kWeeksPerPage = 4;

/// A Sunday goes with the week after it.
constexpr Minute MondayOf(Minute time) {
  // The weekday difference counts whole days from midnight, so a Saturday goes back five days and
  // a Sunday goes forward one.
  return Midnight(time) + (kMonday - WeekdayOf(time)) * kMinutesPerDay;
}

// Codes without a step of their own, such as the end of a scroll, give 0. ScrollWeeks stops at
// that, and ScrollPeople leaves the first column where it is.
constexpr int ScrollDistance(uint16_t code, int page) {
  switch (code) {
    case SB_LINEUP:
      return -1;
    case SB_LINEDOWN:
      return 1;
    case SB_PAGEUP:
      return -page;
    case SB_PAGEDOWN:
      return page;
    default:
      return 0;
  }
}

class FreeTime : public Gadget {
 public:
  using Gadget::Gadget;

  LRESULT Handle(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case FT_ADDPERSON:
        people_.Add(wparam, TextOrEmpty(FromParam<const char>(lparam)));
        UpdateScrollBar();
        return Refresh();
      case FT_REMOVEPERSON:
      case FT_ADDBUSY:
      case FT_REMOVEBUSY:
      case FT_SETBUSY:
      case FT_CLEARBUSY:
      case FT_SETCLASS:
      case FT_SETBUSYCOUNT:
      case FT_SETUNAVAILABLE:
      case FT_SETLEFTOUT:
        // The person is looked up by id before the message is examined. An unknown id changes
        // nothing and still answers kDone.
        if (Person* person = people_.Find(wparam)) return Change(*person, message, lparam);
        return kDone;
      case FT_GETCLASS:
        if (const Person* person = people_.Find(wparam)) return person->person_class;
        return kNoSuchPerson;
      case FT_SETORDER:
        people_.SetOrder(wparam);
        Refresh();
        return 0;
      case FT_SETFILTER:
        // The old and new settings are compared, so that setting the same filter twice does not
        // merge all periods again.
        if (std::exchange(filtered_, wparam != 0) != (wparam != 0)) PeriodsChanged();
        return kDone;

      case FT_SETFIRSTDAY:
        return WithTime(lparam, [&](Minute time) { ShowDay(MondayOf(time)); });
      case FT_GETFIRSTDAY:
        return CopyTime(lparam, grid_.first_day);
      case FT_SETWEEKENDS:
        grid_.weekends = wparam;
        return Refresh();
      case FT_SETVIEW:
        return SetView(wparam);
      case FT_GETVIEW:
        return grid_.view;

      case FT_SETSTART:
        return WithTime(lparam, [&](Minute time) { Propose(time); });
      case FT_GETSTART:
        return scale_.Send(TT_GETSTART, 0, lparam);
      case FT_SETHOURS:
        return scale_.Send(TT_SETHOURS, wparam);
      case FT_GETHOURS:
        return scale_.Send(TT_GETHOURS);
      case FT_SETDURATION:
        return scale_.Send(TT_SETDURATION, 0, lparam);
      case FT_GETDURATION:
        return scale_.Send(TT_GETDURATION);
      case FT_GETTIMESCALE:
        return scale_.window.value;
      case FT_FINDFREETIME:
        // The scale's answer is reduced to kRefused or 0.
        return scale_.Send(TT_FINDFREETIME, 0, lparam) == kRefused ? kRefused : 0;
      case FT_HASCONFLICT:
        // No conflict test is made here: the scale has the busy periods and the range, and its
        // colour tells the result.
        return scale_.Send(TT_GETCONFLICTCOLOR) == kRangeConflicts;
      default:
        return HandleStandard(message, wparam, lparam);
    }
  }

 private:
  LRESULT HandleStandard(uint16_t message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_CREATE:
        // An answer of -1 to WM_CREATE makes the creation of the window fail.
        return Create(FromParam<CREATESTRUCT>(lparam)->hInstance) ? 0 : -1;
      case WM_DESTROY:
        // The cleanup must pair with the initialisation at the end of Create. A window whose
        // Create failed earlier is destroyed with the flag still false and skips it.
        if (std::exchange(uses_vertical_text_, false)) UICLEANUPVERTDRAWTEXT();
        return 0;
      case WM_SIZE:
        LayOut();
        return 0;
      case WM_SETFONT:
        SetFont(HFONT(wparam));
        return 0;
      case WM_GETFONT:
        return grid_.font.value;
      case WM_SETREDRAW:
        SetRedraw(wparam);
        return 0;
      case WM_PAINT:
        if (!Paint()) Notify(FTN_ERROR);
        return 0;
      case WM_COMMAND:
        // The control's id is in wparam and its notification code in the high word of lparam.
        if (wparam == kScaleId) OnScale(HIWORD(lparam));
        return 0;
      case WM_HSCROLL:
        grid_.ShowsWeek() ? ScrollWeeks(wparam) : ScrollPeople(wparam, LOWORD(lparam));
        return 0;
      case WM_LBUTTONDOWN:
        if (grid_.rect.Contains(MAKEPOINT(lparam))) Notify(FTN_CLICKED);
        return 0;
      default:
        return Default(message, wparam, lparam);
    }
  }

  bool Create(HINSTANCE module) {
    const auto create = [&](const char* class_name, uint32_t style, uint16_t id) {
      return CreateWindow(class_name, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window_,
                          HMENU(id), module);
    };
    // Both children must exist before SetFont, because that lays them out.
    scale_.window =
        create(kTimeTrackerClass, TTS_DAYBOUND | TTS_NOTIFYDRAG | TTS_KEEPINVIEW, kScaleId);
    scroll_bar_ = create("ScrollBar", SBS_HORZ, kScrollBarId);
    if (!scale_.window || !scroll_bar_) return Fail(RV_UserError);
    // Null selects the stock font, and the call also makes the first layout.
    SetFont(nullptr);
    grid_.first_day = MondayOf(scale_.View().start);
    UIVERTDRAWTEXTINIT();
    uses_vertical_text_ = true;
    return true;
  }

  // ---- The people ----

  LRESULT Change(Person& person, uint16_t message, LPARAM lparam) {
    // Depending on the message this is a period id, a flag, a class or a count.
    const uint16_t value = LOWORD(lparam);
    switch (message) {
      case FT_REMOVEPERSON:
        // The reference is spent after this: the vector closes the gap, so it names the next
        // person or nobody.
        people_.Remove(person);
        UpdateScrollBar();
        break;
      case FT_ADDBUSY:
      case FT_SETBUSY: {
        // One period is read for an addition. For a replacement the number is the one announced by
        // FT_SETBUSYCOUNT, or else as many as the person holds.
        const auto given = PeriodsIn(lparam, message == FT_ADDBUSY ? 1 : person.count());
        // Refusing here leaves the person's periods and the announced count as they were.
        if (!given) return kRefused;
        message == FT_ADDBUSY ? person.Add(given->front()) : person.Replace(*given);
        break;
      }
      case FT_REMOVEBUSY:
        person.Remove(value);
        break;
      case FT_CLEARBUSY:
        person.Replace({});
        break;
      case FT_SETUNAVAILABLE:
        // Periods are dropped on the change to unavailable. Repeating the message keeps those
        // added since.
        if (value && !person.unavailable) person.Replace({});
        person.unavailable = value;
        break;
      case FT_SETLEFTOUT:
        person.left_out = value;
        break;
      case FT_SETCLASS:
        // Sorting may put somebody else behind the reference, so it is not used again. A class has
        // no part in the conflicts, hence the plain refresh.
        people_.SetClass(person, value);
        return Refresh();
      case FT_SETBUSYCOUNT:
        person.Announce(value);
        return kDone;
    }
    return PeriodsChanged();
  }

  LRESULT PeriodsChanged() {
    // The flag is set first because UpdateScale does nothing without it, and it survives there
    // while redraw is off.
    scale_stale_ = true;
    UpdateScale();
    return Refresh();
  }

  void UpdateScale() {
    // The order of the tests matters: with redraw off, the flag is not read and so not cleared,
    // and the update is made up later.
    if (!redraw_ || !std::exchange(scale_stale_, false)) return;
    const WaitCursor wait;
    const std::vector<BUSYPERIOD> conflicts = people_.Conflicts(filtered_);
    // The count travels in a 16-bit wparam. Of 65,540 conflicts, 65,535 go in one message and the
    // other 5 are added singly.
    const size_t count = std::min<size_t>(conflicts.size(), UINT16_MAX);
    scale_.Send(TT_SETBUSY, count, ToParam(conflicts.data()));
    for (const BUSYPERIOD& rest : std::span(conflicts).subspan(count))
      scale_.Send(TT_ADDBUSY, 0, ToParam(&rest));
  }

  void SetRedraw(bool redraw) {
    // Painting that is already due is done under the old setting, before it changes.
    UpdateWindow(window_);
    Default(WM_SETREDRAW, redraw, 0);
    redraw_ = redraw;
    // This must follow the assignment to redraw_, or periods changed in the meantime would not
    // reach the scale.
    UpdateScale();
    image_stale_ = true;
    if (redraw) RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }

  // ---- The dates ----

  void ShowDay(Minute day) {
    grid_.first_day = day;
    Refresh();
  }

  void Propose(Minute time) {
    // Read before the range moves, since moving it may scroll the scale.
    const Minute top = scale_.View().start;
    scale_.SendTime(TT_MOVERANGE, time);
    // The view moves by whole days and keeps its time of day. From a top of Monday 8:00, a time on
    // Wednesday 10:00 is 3,000 minutes away, which makes two days, so the top becomes Wednesday
    // 8:00.
    scale_.SendTime(TT_SETVIEWTOP, top + (time - top) / kMinutesPerDay * kMinutesPerDay);
  }

  void OnScale(uint16_t code) {
    switch (code) {
      case TTN_CHANGED:
        Refresh();  // A key that changes the range may have scrolled, too.
        Notify(FTN_CHANGED);
        break;
      case TTN_VIEWCHANGED:
      case TTN_SCROLLED:
        // The grid follows the scale: to the Monday of its week in the week view, to its day in
        // the other.
        ShowDay((grid_.ShowsWeek() ? MondayOf : Midnight)(scale_.View().start));
        if (code == TTN_VIEWCHANGED) Notify(FTN_VIEWCHANGED);
        break;
      case TTN_RANGECHANGING:
        // The cached image lacks the proposed time and stays valid, so invalidating without
        // Refresh is enough.
        if (grid_.ShowsWeek()) InvalidateRect(window_, &grid_.rect, false);
        break;
    }
  }

  LRESULT SetView(uint16_t view) {
    // Checked before anything is stored, so a refused view leaves the old one intact.
    if (view != FTV_PEOPLE && view != FTV_WEEK) return kRefused;
    grid_.view = view;
    SetStyleBits(scale_.window, TTS_DAYBOUND, grid_.ShowsWeek());
    grid_.first_day = MondayOf(grid_.first_day);
    LayOut();
    return kDone;
  }

  // ---- Scrolling ----

  int LastFirstPerson() const { return std::max(people_.size() - grid_.ColumnCount(), 0); }

  /// In the week view the bar only steps, and its thumb stays in the middle.
  void UpdateScrollBar() {
    const bool week = grid_.ShowsWeek();
    const int last = week ? 2 : LastFirstPerson();
    // Callers may leave first_person out of range, for example after a removal or a page step. It
    // is brought back here.
    if (!week) grid_.first_person = std::clamp(grid_.first_person, 0, last);
    EnableWindow(scroll_bar_, last > 0);
    SetScrollRange(scroll_bar_, SB_CTL, 0, last, false);
    // In the week view position 1 of 0 to 2 leaves room for a step either way.
    SetScrollPos(scroll_bar_, SB_CTL, week ? 1 : grid_.first_person, true);
  }

  void ScrollWeeks(uint16_t code) {
    // A line is one week, 10,080 minutes, and a page is four, 40,320 minutes.
    const int minutes = ScrollDistance(code, kWeeksPerPage) * kDaysPerWeek * kMinutesPerDay;
    if (minutes == 0) return;
    // The old top is kept because the move of the range below may change it.
    const Minute top = scale_.View().start;
    grid_.first_day += minutes;
    scale_.SendTime(TT_MOVERANGE, scale_.Range().start + minutes);
    scale_.SendTime(TT_SETVIEWTOP, top + minutes);
  }

  void ScrollPeople(uint16_t code, int thumb) {
    // A page right from person 4 of 10 with 6 columns gives 10, which UpdateScrollBar clamps to 4
    // again.
    grid_.first_person = code == SB_THUMBPOSITION
                             ? thumb
                             : grid_.first_person + ScrollDistance(code, grid_.ColumnCount());
    UpdateScrollBar();
    Refresh();
  }

  // ---- Layout and painting ----

  void SetFont(HFONT font) {
    grid_.font = font ? font : GetStockObject(ANSI_VAR_FONT);
    const TEXTMETRIC metrics = FontMetrics(grid_.font);
    // A height of 13 with internal leading 3 and no external leading gives lines of 19. The lower
    // limit keeps the height above zero.
    grid_.line_height =
        std::max(metrics.tmHeight + 2 * metrics.tmInternalLeading + metrics.tmExternalLeading, 1);
    LayOut();
  }

  void LayOut() {
    const RECT client = Client();
    const int head = grid_.HeadHeight();
    const int scale_width = LOWORD(scale_.Send(TT_GETIDEALSIZE));
    // Negative when the window is narrower than the scale. The scale is then cut off at its left,
    // and the grid has no width.
    const int left = client.right - scale_width;
    const int right = std::max(left, 0);
    MoveWindow(scale_.window, {left, head, client.right, std::max(client.bottom, head)});
    // The bar reaches one pixel past the left and bottom edges of the window, which hides its
    // border there.
    MoveWindow(scroll_bar_,
               {-1, client.bottom - GetSystemMetrics(SM_CYHSCROLL), right, client.bottom + 1});
    // Asked after the scale has its new size, because the grid's top and bottom are taken from the
    // scale's own positions, moved down by the head.
    const Span shown = scale_.View();
    grid_.rect = {0, head + scale_.PositionOf(shown.start), right,
                  head + scale_.PositionOf(shown.end) + 1};
    UpdateScrollBar();
    Refresh();
  }

  LRESULT Refresh() {
    // Set even with redraw off, so that the next paint does not use an old image.
    image_stale_ = true;
    if (redraw_) Invalidate();
    return kDone;
  }

  bool Paint() {
    const Painting painting(window_);
    // Nothing is lost with redraw off: SetRedraw invalidates the whole window when it comes on.
    if (!redraw_ || painting.rect().Empty()) return true;
    const RECT client = Client();
    if (!image_ || image_.size() != client.Size()) {
      image_ = MemoryDC(nullptr, client.Size());
      canvas_ = MemoryDC(nullptr, client.Size());
      // New bitmaps hold no drawing yet.
      image_stale_ = true;
    }
    if (!image_ || !canvas_) return Fail(RV_GDIError);
    // A failed drawing leaves image_stale_ set, so the next paint tries again.
    if (image_stale_ && !grid_.Draw(image_.get(), client)) return false;
    image_stale_ = false;

    for (const HWND child : {scale_.window, scroll_bar_}) {
      const RECT covered = WindowRectIn(child, window_);
      // The children are cut out of the clip region, so that the final copy does not paint over
      // them.
      ExcludeClipRect(painting.dc(), covered.left, covered.top, covered.right, covered.bottom);
    }
    // A fresh copy removes the proposed time of the last paint and keeps image_ free of it.
    BitBlt(canvas_.get(), 0, 0, client.right, client.bottom, image_.get(), 0, 0, SRCCOPY);
    grid_.DrawProposedTime(canvas_.get());
    return BitBlt(painting.dc(), 0, 0, client.right, client.bottom, canvas_.get(), 0, 0, SRCCOPY);
  }

  BusyGrid grid_;
  // This and scale_ name parts of grid_, so what the messages change is what the grid draws.
  People& people_ = grid_.people;
  TimeScale& scale_ = grid_.scale;
  HWND scroll_bar_;
  MemoryDC image_;   ///< The grid without the proposed time.
  MemoryDC canvas_;  ///< With it.
  bool image_stale_ = true;
  // The scale has not yet been sent the latest conflicts.
  bool scale_stale_ = false;
  bool redraw_ = true;
  // Whether people who are left out are ignored in the conflicts.
  bool filtered_ = false;
  bool uses_vertical_text_ = false;
};

const GadgetClass kClass({.name = kFreeTimeClass,
                          .style = kAligned,
                          .procedure = GADFTWNDPROC,
                          .background = kWindowColor});

}  // namespace
}  // namespace brevon::gadget

LRESULT GADFTWNDPROC(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  return brevon::ObjectWindowProc<brevon::gadget::FreeTime>(window, message, wparam, lparam);
}
