#include "controls/gadget/time/busy_grid.h"

#include "common/drawing.h"
#include "common/text_layout.h"
#include "controls/blit.h"
#include "controls/gadget/core/gadget.h"
#include "foundation/datetime_text.h"
#include "services/ids/pictures.h"

namespace brevon::gadget {
namespace {

constexpr int kWorkDays = 5;
constexpr int kMonthIndent = 3;
constexpr int kNameInset = 2;
constexpr int kLongestName = 63;
constexpr int kOddBarWidth = 7;
constexpr int kLowestBar = 3;
constexpr uint16_t kOneLine = DT_SINGLELINE | DT_VCENTER;
constexpr uint32_t kPatternOrDestination = 0x00FA0089;

/// Turns white into the colour, and black, as of a name, into white. No pixel is done twice.
void Tint(HDC dc, const Region& region, COLORREF color) {
  const UniqueBrush brush(CreateSolidBrush(color));
  const Selection selected(dc, brush.get());
  for (const RECT& rect : region.Rectangles()) {
    InvertRect(dc, &rect);
    PatBlt(dc, rect.left, rect.top, rect.Width(), rect.Height(), kPatternOrDestination);
  }
}

constexpr COLORREF Halved(COLORREF color) {
  return RGB(GetRValue(color) / 2, GetGValue(color) / 2, GetBValue(color) / 2);
}

void DrawRow(HDC dc, int y, int width) { FillSolid(dc, {0, y, width, y + 1}, kBlack); }

void DrawColumn(HDC dc, int x, int top, int bottom) {
  FillSolid(dc, {x, top, x + 1, bottom}, kBlack);
}

}  // namespace

int BusyGrid::ColumnCount() const {
  if (ShowsWeek()) return weekends ? kDaysPerWeek : kWorkDays;
  return rect.Width() / line_height;
}

/// The pixels that do not divide among the columns go to the first ones.
int BusyGrid::LineOf(int column) const {
  const int width = ShowsWeek() ? rect.Width() / ColumnCount() : line_height;
  return column * width + std::min(column, rect.Width() - ColumnCount() * width);
}

RECT BusyGrid::InsideOf(int column) const {
  return {LineOf(column) + (column > 0), rect.top + 1, LineOf(column + 1), rect.bottom - 1};
}

RECT BusyGrid::Box(int column, int top, int bottom) const {
  return InsideOf(column).Intersection({0, top, rect.right, bottom});
}

bool BusyGrid::Draw(HDC dc, const RECT& client) const {
  const SavedDC saved(dc);
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  FillSolid(dc, client, GetSysColor(COLOR_WINDOW));
  FillSolid(dc, rect, kWhite);
  if (!DrawHourLines(dc)) return false;
  DrawRow(dc, rect.top, rect.right);
  DrawRow(dc, rect.bottom - 1, rect.right);
  for (int column = 1; column <= ColumnCount(); ++column)
    DrawColumn(dc, LineOf(column), HeadHeight(), rect.bottom);

  if (ShowsWeek()) {
    DrawHeads(dc, client);
    DrawWeek(dc);
  } else {
    for (int column = 0; column <= ColumnCount(); ++column) {
      const Person* person = people.At(first_person + column);
      if (person && !DrawPerson(dc, column, *person)) return false;
    }
  }
  DrawColumn(dc, rect.right - 1, HeadHeight(), client.bottom);
  return true;
}

bool BusyGrid::DrawHourLines(HDC dc) const {
  constexpr int kPatternSize = 8;
  constexpr uint16_t kEveryOtherPixel = 0xAAAA;
  std::array<uint16_t, kPatternSize> dots;
  dots.fill(kEveryOtherPixel);
  const UniqueBitmap pattern(CreateBitmap(kPatternSize, kPatternSize, 1, 1, dots.data()));
  const UniqueBrush brush(CreatePatternBrush(pattern.get()));
  if (!brush) return Fail(RV_GDIError);

  const ScopedColors colors(dc, kLightGray, kWhite);
  const Span shown = scale.View();
  for (Minute hour = Floor(shown.start, kMinutesPerHour) + kMinutesPerHour; hour < shown.end;
       hour += kMinutesPerHour) {
    const RECT line = RECT::At({0, PositionOf(hour)}, {rect.Width(), 1});
    FillRect(dc, &line, brush.get());
  }
  return true;
}

void BusyGrid::DrawHeads(HDC dc, const RECT& client) const {
  const int top = HeadHeight();
  DrawRow(dc, top - 1, client.right);
  DrawText(dc, DateTimeText(ToDateTime(first_day), "MMMM"), {kMonthIndent, 0, client.right, top},
           kOneLine);

  const int middle = (top + rect.top) / 2;
  for (int column = 0; column < ColumnCount(); ++column) {
    const Minute day = first_day + column * kMinutesPerDay;
    const int left = LineOf(column) + 1;
    const int right = LineOf(column + 1);
    char name[kLongestName + 1] = "";
    OSDAYTOSTRING(WeekdayOf(day), kDayInitial, name, kLongestName);
    DrawText(dc, name, {left, top, right, middle}, kOneLine | DT_CENTER);
    DrawText(dc, DateTimeText(ToDateTime(day), "dd"), {left, middle, right, rect.top},
             kOneLine | DT_CENTER);
  }
}

/// A period is drawn in the column of the day on which it starts, as far as the week goes.
void BusyGrid::DrawWeek(HDC dc) const {
  const Minute scale_day = Midnight(scale.View().start);
  std::vector<RECT> boxes;
  for (const Span busy : people.Combined()) {
    if (!busy.Overlaps(Week())) continue;
    const Minute start = std::max(busy.start, first_day);
    const int end = busy.end - Midnight(start);
    boxes.push_back(Box((start - first_day) / kMinutesPerDay,
                        PositionOf(scale_day + TimeOfDay(start)),
                        end < kMinutesPerDay ? PositionOf(scale_day + end) : rect.bottom));
  }
  Tint(dc, Region(boxes), kBusyColor);
}

bool BusyGrid::DrawPerson(HDC dc, int column, const Person& person) const {
  const RECT name{LineOf(column), rect.top + kNameInset, LineOf(column + 1),
                  rect.bottom - kNameInset};
  const bool fits = GetTextExtent(dc, person.name).cx <= rect.Height() - kNameInset;
  UIVERTDRAWTEXT(dc, person.name.c_str(), -1, &name,
                 kVertCenterColumn | (fits ? kVertCenterText : kVertBottom), kVertBottomUp);

  const Span day = Span::From(scale.View().start, kMinutesPerDay);
  std::vector<RECT> boxes;
  for (const BUSYPERIOD& period : person.periods()) {
    if (const Span busy = SpanOf(period); busy.Overlaps(day))
      boxes.push_back(Box(column, PositionOf(busy.start), PositionOf(busy.end)));
  }
  Tint(dc, Region(boxes), kBusyColor);
  if (person.unavailable) Tint(dc, Box(column, rect.top, rect.bottom - kNameInset), kLightGray);

  if (person.person_class == 0) return true;
  const RECT head{name.left + 1, 0, name.right, rect.top};
  const HBITMAP picture = SharedBitmap(ids::kFirstStatusBitmap + person.person_class - 1);
  return picture && GADUTILMASKBLTNOFLICKER(dc, &head, picture, nullptr, ids::kPictureKey);
}

void BusyGrid::DrawProposedTime(HDC dc) const {
  const Span range = scale.Range();
  if (!ShowsWeek() || !Week().Overlaps(Span::From(range.start, 1))) return;
  const RECT column = InsideOf((range.start - first_day) / kMinutesPerDay);
  const int width = kOddBarWidth + (column.Width() % 2 == 0);
  const int left = Centered(column, {width, 0}).x;
  const RECT bar =
      rect.Intersection({left, PositionOf(range.start), left + width, PositionOf(range.end) + 1});
  if (bar.Height() < kLowestBar) return;

  const COLORREF color = scale.Send(TT_GETBACKGROUND);
  const RECT face = bar.Inflated(-2, -2);
  FillSolid(dc, bar, kBlack);
  FillSolid(dc, bar.Inflated(-1, -1), kWhite);
  FillSolid(dc, {face.left, face.top, face.right + 1, face.bottom + 1}, Halved(color));
  if (!face.Empty()) FillSolid(dc, face, color);
}

}  // namespace brevon::gadget
