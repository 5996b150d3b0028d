/*
 * Lays out one month as rows of whole weeks and draws it. The constructor computes the fixed parts
 * from the window's rectangle and the font's metrics, and the other methods derive their places
 * from these. A different month, size or font therefore needs a new page. Drawing and hit testing
 * share Cell and DayIn, so a click finds the day that is shown there.
 */
#include "controls/gadget/time/month_page.h"

#include "common/drawing.h"
#include "controls/gadget/core/gadget.h"
#include "foundation/calendar.h"
#include "foundation/datetime_text.h"
#include "foundation/intl.h"
#include "services/ids/pictures.h"

namespace brevon::gadget {
namespace {

constexpr int kBorder = 2;
constexpr int kArrowInset = 2;
constexpr int kRuleHeight = 2;
constexpr int kLongestName = 80;
constexpr uint16_t kTitleFormat = DT_CENTER | DT_SINGLELINE | DT_NOCLIP;
constexpr uint16_t kCellFormat = kTitleFormat | DT_VCENTER;

HBITMAP PictureOf(MonthPage::Arrow arrow) {
  return SharedBitmap(arrow == MonthPage::kNext ? ids::kNextMonthBitmap
                                                : ids::kPreviousMonthBitmap);
}

}  // namespace

// The number of weeks depends on week_start_, which must stay declared before weeks_ because
// members are initialised in that order.
MonthPage::MonthPage(const OSDATETIME& first, const RECT& client, const TEXTMETRIC& metrics)
    : first_(first),
      week_start_(OSDATETIMEGETWEEKSTART()),
      weeks_(OSDATETIMECALCNUMROWSFORMONTH(&first, week_start_)),
      client_(client) {
  uint16_t weekday = 0;
  OSDAYOFWEEK(&first, &weekday);
  // With weeks that start on Monday, a month that begins on a Wednesday has 2 cells before it.
  cells_before_first_ = OSDATETIMEGETCOLUMNFORDAYOFWEEK(weekday, week_start_);

  const RECT inner = client.Inflated(-kBorder, -kBorder);
  const int line = metrics.tmHeight + metrics.tmExternalLeading + 1;
  const int width = inner.Width() / kDaysPerWeek;
  // The pixels that seven columns cannot share are split between the sides: a width of 200 gives
  // columns of 28 and leaves 4, so the first starts 2 further right.
  const int left = inner.left + inner.Width() % kDaysPerWeek / 2;
  title_ = RECT::At(inner.Origin(), {inner.Width(), line});
  names_ = RECT::At({left, title_.bottom - 1}, {width, metrics.tmHeight});
  rule_ = names_.top + line;
  const int room = inner.bottom - rule_ - kRuleHeight;
  // Height is shared likewise: 130 pixels for 6 weeks give rows of 21, with 2 of the 4 left over
  // above them.
  first_cell_ = RECT::At({left, rule_ + kRuleHeight + room % weeks_ / 2}, {width, room / weeks_});
}

RECT MonthPage::Button(Arrow arrow) const {
  const SIZE size = BitmapSize(PictureOf(arrow));
  const int left =
      arrow == kNext ? title_.right - kArrowInset - size.cx : title_.left + kArrowInset;
  return RECT::At({left, Centered(title_, size).y}, size);
}

RECT MonthPage::Cell(int index) const {
  // Index 16 is column 2 of row 2, both counted from 0.
  return first_cell_.Moved(
      {index % kDaysPerWeek * first_cell_.Width(), index / kDaysPerWeek * first_cell_.Height()});
}

OSDATETIME MonthPage::DayIn(int index) const {
  OSDATETIME day = first_;
  // The step is negative for the cells before the first, which gives the last days of the month
  // before.
  OSADJUSTDATETIMEBYDAYS(&day, index - cells_before_first_);
  return day;
}

std::optional<OSDATETIME> MonthPage::DayAt(POINT point) const {
  for (int index = 0; index < CellCount(); ++index) {
    if (Cell(index).Contains(point)) return DayIn(index);
  }
  // The point is on the title, the names, the border or the leftover pixels.
  return std::nullopt;
}

bool MonthPage::Draw(HDC dc, Fonts fonts, const OSDATETIME& chosen) const {
  const SavedDC saved(dc);
  FillSolid(dc, client_, kLightGray);
  for (int inset = 0; inset < kBorder; ++inset) {
    // The frames at insets 0 and 1 lie in the border that the layout keeps free.
    const RECT edge = client_.Inflated(-inset, -inset);
    DRAW3DFRAME(dc, &edge, kWhite, kGray, kFrameAll);
  }

  SetBkMode(dc, TRANSPARENT);
  if (!SelectObject(dc, fonts.bold)) return Fail(RV_GDIError);
  DrawText(dc, DateTimeText(first_, "MMMM yyyy"), title_, kTitleFormat);
  for (const Arrow arrow : {kPrevious, kNext}) {
    const RECT button = Button(arrow);
    if (!UIMASKBLTNOFLICKERTLC(dc, &button, PictureOf(arrow))) return false;
  }
  if (!SelectObject(dc, fonts.normal)) return Fail(RV_GDIError);
  DrawDayNames(dc);
  DrawDays(dc, fonts, chosen);
  return true;
}

void MonthPage::DrawDayNames(HDC dc) const {
  for (int column = 0; column < kDaysPerWeek; ++column) {
    // The extra character holds the terminator.
    char name[kLongestName + 1] = "";
    // The remainder wraps the week: with a start of 1, column 6 gives day 0.
    OSDAYTOSTRING((week_start_ + column) % kDaysPerWeek, kDayTwoLetters, name, kLongestName);
    DrawText(dc, name, names_.Moved({column * names_.Width(), 0}), kCellFormat);
  }
  const RECT line = RECT::At({names_.left, rule_}, {kDaysPerWeek * names_.Width(), 1});
  // Black above white looks like an engraved line, and the two rows make up kRuleHeight.
  FillSolid(dc, line, kBlack);
  FillSolid(dc, line.Moved({0, 1}), kWhite);
}

void MonthPage::DrawDays(HDC dc, Fonts fonts, const OSDATETIME& chosen) const {
  // Read once, so that all cells agree even when midnight passes during the drawing.
  const OSDATETIME today = DateOf(Now());
  for (int index = 0; index < CellCount(); ++index) {
    const OSDATETIME day = DayIn(index);
    const RECT cell = Cell(index);
    SelectObject(dc, day == today ? fonts.bold : fonts.normal);
    SetTextColor(dc, day.month == first_.month ? kBlack : kGray);
    DrawText(dc, std::to_string(day.day), cell, kCellFormat);
    // The colours are the reverse of a raised frame, so the chosen day looks pressed in. Its time
    // of day is dropped for the comparison.
    if (day == DateOf(chosen)) DRAW3DFRAME(dc, &cell, kGray, kWhite, kFrameAll);
  }
}

}  // namespace brevon::gadget
