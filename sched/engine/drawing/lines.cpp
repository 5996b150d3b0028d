// The lines of the attendee, room and status lists.
#include <algorithm>

#include "common/drawing.h"
#include "foundation/error_display.h"
#include "platform/draw.h"
#include "platform/paint.h"
#include "sched/attendee_drawing.h"
#include "sched/engine/attendees/list.h"
#include "sched/engine/attendees/status_pictures.h"
#include "sched/engine/drawing/status_item.h"
#include "services/ids/pictures.h"

namespace brevon::sched {
namespace {

constexpr int kLeftMargin = 2;
constexpr int kTextGap = 3;
constexpr int kPicturePadding = 2;

struct Line {
  std::optional<StatusIndex> picture;
  std::string text;
};

Line LineOf(const Attendee& entry) { return {StatusIndexOf(entry.address), entry.name}; }

HGDIOBJ FontOf(HWND window) {
  // WM_GETFONT gives null while a window uses the system font, so that font has to be fetched by
  // name.
  const HFONT font(SendMessage(window, WM_GETFONT));
  return font ? HGDIOBJ(font) : GetStockObject(SYSTEM_FONT);
}

// All sizes are found before item is written, so a failure leaves the caller's values alone. The
// row takes the taller of a text line and the padded picture: 16 for the text and 15 + 2 for the
// picture give 17.
bool Measure(HWND window, MEASUREITEMSTRUCT& item) {
  const WindowDC dc(window);
  if (!dc.get()) return Fail(RV_UserError);
  const Selection font(dc.get(), FontOf(window));
  // The error names the instance of the template that selects any kind of object.
  if (!font) return Fail(RV_GDIError, static_cast<HGDIOBJ (*)(HDC, HGDIOBJ)>(SelectObject));
  TEXTMETRIC metrics;
  if (!GetTextMetrics(dc.get(), &metrics)) return Fail(RV_GDIError, GetTextMetrics);
  const UniqueBitmap picture = LoadStatusPicture(kShownInvited);
  if (!picture) return false;

  RECT client;
  GetClientRect(window, &client);
  item.itemWidth = client.Width();
  item.itemHeight = std::max<int>(metrics.tmHeight + metrics.tmExternalLeading,
                                  BitmapSize(picture.get()).cy + kPicturePadding);
  return true;
}

/// Draws at the left edge of `area`, and moves that edge past the column of pictures.
bool DrawPicture(HDC dc, StatusIndex index, RECT& area) {
  StatusPictures& pictures = LibraryData<StatusPictures>();
  const HBITMAP bitmap = pictures.Get(index);
  // Having no picture is not a failure. The area stays put, and the text starts where the picture
  // would have been.
  if (!bitmap) return true;
  const RECT place{area.left, area.top, area.left + BitmapSize(bitmap).cx, area.bottom};
  // The step is the widest picture, not this one, so that the texts line up. With left at 2, a
  // picture 12 wide and a greatest width of 16, the picture takes 2 to 14 and the text starts at 2
  // + 16 + 3 = 21. The place must be worked out before this moves the edge.
  area.left += pictures.greatest_width() + kTextGap;
  return UIMASKBLTNOFLICKER(dc, &place, bitmap, nullptr,
                            index == kShownRoom ? ids::kRoomStatusKey : ids::kPictureKey);
}

void FillBackground(const DRAWITEMSTRUCT& item) {
  const HDC dc = item.hDC;
  if (item.itemState & ODS_SELECTED) {
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    FillRect(dc, &item.rcItem, GetSysColorBrush(COLOR_HIGHLIGHT));
  } else {
    // The parent may supply the brush and set the text colours in dc while it answers; without a
    // brush the window colour fills the row.
    const HBRUSH brush(SendMessage(GetParent(item.hwndItem), WM_CTLCOLOR, dc.value,
                                   MAKELONG(item.hwndItem, CTLCOLOR_LISTBOX)));
    FillRect(dc, &item.rcItem, brush ? brush : GetSysColorBrush(COLOR_WINDOW));
  }
}

/// `describe` is called only for an item that has a line to show.
void Draw(HWND window, const DRAWITEMSTRUCT& item, bool has_data, auto describe) {
  // DrawFocusRect inverts pixels, so a second call removes the frame and the row itself need not
  // be painted again.
  if (item.itemAction == ODA_FOCUS) return DrawFocusRect(item.hDC, &item.rcItem);
  if (!has_data) return;
  // Puts back the colours and the font that the steps below change, on each way out.
  const SavedDC saved(item.hDC);
  FillBackground(item);
  // Without an item there is only a background to draw.
  if (item.itemID == kNoItem) return;

  const Line line = describe();
  RECT area = item.rcItem;
  area.left += kLeftMargin;
  if (line.picture && !DrawPicture(item.hDC, *line.picture, area)) return;
  SelectObject(item.hDC, FontOf(window));
  DRAWTEXT(item.hDC, line.text.c_str(), -1, &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

std::string ComboText(HWND combo, WPARAM index) {
  // CB_ERR is negative and so gives an empty text. The length leaves out the closing null, which
  // CB_GETLBTEXT writes over the string's own.
  std::string text(std::max<LRESULT>(SendMessage(combo, CB_GETLBTEXTLEN, index), 0), '\0');
  if (!text.empty()) SendMessage(combo, CB_GETLBTEXT, index, ToParam(text.data()));
  return text;
}

}  // namespace
}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

void SCHEDONMEASURESTATUSITEM(HWND window, MEASUREITEMSTRUCT* item) { Measure(window, *item); }

void SCHEDONMEASUREATTENDEEITEM(HWND window, MEASUREITEMSTRUCT* item) { Measure(window, *item); }

void SCHEDONDRAWSTATUSITEM(HWND window, const DRAWITEMSTRUCT* item) {
  const StatusItem* status = FromParam<const StatusItem>(item->itemData);
  // The pointer is read only inside the function passed on, which Draw calls after IsObject has
  // accepted it.
  Draw(window, *item, IsObject(status), [&] { return Line{status->index, status->text}; });
}

void SCHEDONDRAWATTENDEEITEM(HWND window, const DRAWITEMSTRUCT* item) {
  const Attendee* entry = FromParam<const Attendee>(item->itemData);
  Draw(window, *item, IsObject(entry), [&] { return LineOf(*entry); });
}

void SCHEDONDRAWROOMITEM(HWND window, const DRAWITEMSTRUCT* item) {
  const Attendee* room = FromParam<const Attendee>(item->itemData);
  // A null room is let through here, unlike the error value: its row shows the text held by the
  // combo box.
  Draw(window, *item, room != SCHEDATTENDEE_ERROR, [&] {
    const bool in_selection_field =
        item->rcItem.left != 0 && item->itemID == SendMessage(item->hwndItem, CB_GETCURSEL);
    // Picture and name appear only in the selection field, told by a left edge other than 0 and
    // the selected index. Other rows, and item 0 everywhere, show the combo box's text without a
    // picture.
    if (room && in_selection_field && item->itemID != 0) return LineOf(*room);
    return Line{.text = ComboText(item->hwndItem, item->itemID)};
  });
}
