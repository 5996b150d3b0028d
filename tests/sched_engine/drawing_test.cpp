// The owner-drawn lists of attendees, rooms and statuses.
#include "tests/support/drawing_test.h"

#include "platform/paint.h"
#include "sched/attendee_drawing.h"
#include "services/ids/pictures.h"
#include "tests/sched_engine/engine_test.h"
#include "tests/support/user.h"

namespace brevon::testing {
namespace {

// Ids count up from 1 in the order of the drawing table in PlannerProc and of the columns in Add.
// Both subtract kStatuses, so a new or moved id has to change in step with the table: kRooms is 3,
// which picks entry 2 and the third column.
enum : uint16_t { kStatuses = 1, kPeople, kRooms };

constexpr RECT kLine{0, 0, 120, 18};

LRESULT PlannerProc(HWND window, uint16_t message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_MEASUREITEM) {
    // Windows asks for the height while a fixed-height owner-drawn control is being created, so
    // this already runs inside Add. One measuring function answers for all three controls.
    SCHEDONMEASUREATTENDEEITEM(window, FromParam<MEASUREITEMSTRUCT>(lparam));
    return true;
  }
  if (message == WM_DRAWITEM) {
    const auto* item = FromParam<const DRAWITEMSTRUCT>(lparam);
    // The three drawing functions share one signature, so a plain array can hold them. The index
    // fits only ids 1 to 3, the ones Add is given.
    constexpr decltype(&SCHEDONDRAWROOMITEM) kDraw[] = {
        SCHEDONDRAWSTATUSITEM, SCHEDONDRAWATTENDEEITEM, SCHEDONDRAWROOMITEM};
    kDraw[item->CtlID - kStatuses](window, item);
    return true;
  }
  return DefWindowProc(window, message, wparam, lparam);
}

// The fixture puts three owner-drawn controls in one real window. Tests either let Windows ask
// that window to draw them, or call a drawing function directly through Line and inspect the
// pixels.
class Planner : public EngineTest {
 protected:
  Planner() {
    const WNDCLASS planner{.lpfnWndProc = PlannerProc,
                           .hbrBackground = GetSysColorBrush(COLOR_BTNFACE),
                           .lpszClassName = "Planner"};
    RegisterClass(&planner);
    window_ = CreateWindow("Planner", "", WS_POPUP | WS_VISIBLE, 0, 0, 500, 200, nullptr, nullptr,
                           ThisModule(), nullptr);
    // Without CBS_HASSTRINGS the combo box keeps a bare value for each item, which the tests read
    // back with CB_GETITEMDATA. The list box below works the same way.
    statuses_ = Add("combobox", CBS_SIMPLE | CBS_OWNERDRAWFIXED, kStatuses);
    people_ = Add("listbox", LBS_OWNERDRAWFIXED | WS_BORDER, kPeople);
    // CBS_HASSTRINGS makes this one keep its texts as well as the item data, so a line without an
    // attendee still has something to show.
    rooms_ = Add("combobox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, kRooms);
  }
  // Destroying the parent destroys the three controls with it.
  ~Planner() override { DestroyWindow(window_); }

  // Columns start at 5, 170 and 335. Each is 160 wide, so the last ends at 495 inside the 500 wide
  // window.
  HWND Add(const char* kind, uint32_t style, uint16_t id) const {
    return CreateWindow(kind, "", WS_CHILD | WS_VISIBLE | style, 5 + 165 * (id - kStatuses), 5, 160,
                        190, window_, HMENU(id), ThisModule(), nullptr);
  }

  /// One line, drawn on green.
  Surface Line(decltype(&SCHEDONDRAWROOMITEM) draw, DRAWITEMSTRUCT item) const {
    // Only itemID, itemAction, itemState, itemData and the left edge of the caller's item survive;
    // the rest is filled in here. The control is the rooms box whichever function draws, so a text
    // looked up by itemID comes from there.
    const MemoryDC dc = Blank({kLine.right, kLine.bottom}, kGreen);
    item.hDC = dc.get();
    item.hwndItem = rooms_;
    item.rcItem = {item.rcItem.left, 0, kLine.right, kLine.bottom};
    draw(window_, &item);
    // Black is a new device context's text colour, so a drawing function that changes it must put
    // it back.
    EXPECT_EQ(GetTextColor(dc.get()), kBlack);
    return Snapshot(dc.get());
  }

  HWND window_, statuses_, people_, rooms_;
};

TEST_F(Planner, ChoosingAStatusChangesTheAttendee) {
  ASSERT_TRUE(SCHEDONINITSTATUSCOMBO(statuses_));
  const auto list = Plan(nullptr, {"Bob"});
  auto& bob = Person(list, "Bob");
  for (int index = 0; index < kStatusIndexCount; ++index) {
    // Status and state are reset on each pass, so that one choice can't help the next.
    bob.address.status = kStatusAccepted;
    bob.address.state = kStatePencilledIn | kStateDelegate | kStateNoMail;
    SendMessage(statuses_, CB_SETCURSEL, index);
    // CB_SETCURSEL sends no selection-change notice to the parent, so the handler has to be called
    // by hand.
    SCHEDCHANGESELECTSTATUS(statuses_, &bob);
    // Indexes from kShownOriginator on can't be chosen. The attendee then stays pencilled in, as
    // set above, and the combo box has to jump back to that line.
    const int expected = index < kShownOriginator ? index : kShownPencilledIn;
    EXPECT_EQ(StatusIndexOf(bob.address), expected);
    EXPECT_EQ(SendMessage(statuses_, CB_GETCURSEL), expected);
    // A bit that has nothing to do with the status must survive the change.
    EXPECT_TRUE(bob.address.state & kStateNoMail);
  }
  EXPECT_EQ(SCHEDSELECTSTATUSITEM(statuses_, &Person(list, "Ann")), kShownOriginator);
  SCHEDONDESTROYSTATUSCOMBO(statuses_);
  EXPECT_EQ(SendMessage(statuses_, CB_GETCOUNT), 0);
}

TEST_F(Planner, EachStatusHasItsPictureEvenAfterTheLastListIsGone) {
  // Counted before the combo box is set up. The list made below is a temporary that dies in its
  // own statement, so equal counts mean that neither left a drawing object behind.
  const size_t objects = LiveDrawingObjects();
  ASSERT_TRUE(SCHEDONINITSTATUSCOMBO(statuses_));
  Plan(nullptr, {});
  EXPECT_EQ(LiveDrawingObjects(), objects);

  for (int index = 0; index < kStatusIndexCount; ++index) {
    const bool room = index == kShownRoom;
    // Bitmap ids follow the status index from kFirstStatusBitmap on, except for the room, which
    // has an id of its own.
    const UniqueBitmap bitmap(RESOURCELOADBITMAP(
        RESOURCEGETHANDLE(), room ? ids::kRoomStatusBitmap : ids::kFirstStatusBitmap + index));
    Rows picture = ToRows(bitmap.get());
    // The picture's backing colour, 'M' for the room and 'C' for the others, must let the line
    // show through, so it becomes the '.' of an untouched pixel.
    for (std::string& row : picture) std::ranges::replace(row, room ? 'M' : 'C', '.');

    const Rows line = ToRows(
        Line(SCHEDONDRAWSTATUSITEM, {.itemData = SendMessage(statuses_, CB_GETITEMDATA, index)}));
    for (size_t y = 0; y < picture.size(); ++y) {
      // Two columns of margin, the picture and a gap of three make 19, so a picture is 14 wide. It
      // starts two rows down.
      EXPECT_EQ(line[y + 2].substr(0, 19), ".." + picture[y] + "...") << index;
    }
    // Row 9 is the middle of the 18, and the search starts right of the picture, so only text can
    // match.
    EXPECT_NE(line[9].find('#', 19), std::string::npos) << "the text of " << index;
  }
}

TEST_F(Planner, ALineShowsSelectionAndFocus) {
  const auto list = Plan(nullptr, {"Bob"});
  const LPARAM bob = ToParam(&Person(list, "Bob"));
  const int all = kLine.Width() * kLine.Height();
  const auto draw = [&](DRAWITEMSTRUCT item) { return Line(SCHEDONDRAWATTENDEEITEM, item); };
  // Item data of 0 or -1 stands for no attendee: all 120 * 18 = 2160 pixels keep their green.
  EXPECT_EQ(CountPixels(draw({.itemData = 0}), kGreen), all);
  EXPECT_EQ(CountPixels(draw({.itemData = -1}), kGreen), all);
  // With kNoItem the line is wiped to white, although the item data still points to Bob.
  EXPECT_EQ(CountPixels(draw({.itemID = kNoItem, .itemData = bob}), kWhite), all);
  // Inverting pure green gives magenta, so these bounds show the focus frame reaching all four
  // edges.
  EXPECT_EQ(BoundsOf(draw({.itemAction = ODA_FOCUS, .itemData = bob}), kMagenta), kLine);

  const Surface selected = draw({.itemState = ODS_SELECTED, .itemData = bob});
  EXPECT_EQ(BoundsOf(selected, GetSysColor(COLOR_HIGHLIGHT)), kLine);
  // The picture and its gap end at 19, so highlighted pixels beyond 30 come from the name.
  EXPECT_GT(BoundsOf(selected, GetSysColor(COLOR_HIGHLIGHTTEXT)).right, 30);

  MEASUREITEMSTRUCT size{};
  SCHEDONMEASURESTATUSITEM(window_, &size);
  // The popup has no border, so its client area is the full 500 wide.
  EXPECT_EQ(size.itemWidth, 500);
  EXPECT_EQ(size.itemHeight, 16);
}

TEST_F(Planner, ALineIsHighEnoughForTheWindowsFont) {
  const LOGFONT tall{.lfHeight = 26};
  const UniqueFont font(CreateFontIndirect(&tall));
  SendMessage(people_, WM_SETFONT, font.get().value);
  const MemoryDC dc = Blank({1, 1});
  // The expected height is read from the font as Windows realised it, not assumed to be the 26
  // asked for.
  SelectObject(dc.get(), font.get());
  TEXTMETRIC metrics;
  ASSERT_TRUE(GetTextMetrics(dc.get(), &metrics));
  RECT client;
  // The list box has a border, so its client width is less than 160 and can't be mistaken for the
  // window's width.
  GetClientRect(people_, &client);

  MEASUREITEMSTRUCT size{};
  SCHEDONMEASUREATTENDEEITEM(people_, &size);
  EXPECT_EQ(size.itemHeight, metrics.tmHeight + metrics.tmExternalLeading);
  EXPECT_EQ(size.itemWidth, client.Width());

  // The handle is already deleted when the control gets it, so measuring must fail, report the
  // error and leave the structure alone.
  const HFONT gone = CreateFontIndirect(&tall);
  DeleteObject(gone);
  SendMessage(people_, WM_SETFONT, gone.value);
  const ExpectedError unusable(RV_GDIError);
  MEASUREITEMSTRUCT untouched{};
  SCHEDONMEASURESTATUSITEM(people_, &untouched);
  EXPECT_TRUE(unusable.Take());
  EXPECT_EQ(untouched.itemHeight, 0);
}

TEST_F(Planner, OnlyTheChosenRoomHasAPicture) {
  ASSERT_TRUE(SCHEDONINITSTATUSCOMBO(statuses_));
  const auto list = Plan(nullptr, {"Bob & Co", "Cy", "Dee", "Attic"});
  Person(list, "Cy").address.status = kStatusAccepted;
  Person(list, "Dee").address.status = kStatusDeclined;
  Person(list, "Attic").address.state = kStateRoom;
  for (const char* name : {"Ann", "Bob & Co", "Cy", "Dee"}) {
    // The list box holds no strings, so the attendee's address passed here becomes the item data.
    SendMessage(people_, LB_ADDSTRING, 0, ToParam(&Person(list, name)));
  }
  const LPARAM attic = ToParam(&Person(list, "Attic"));
  for (const char* text : {"(none)", "Attic"}) SendMessage(rooms_, CB_ADDSTRING, 0, ToParam(text));
  // The box isn't sorted, so "Attic" is at index 1. "(none)" keeps item data 0.
  SendMessage(rooms_, CB_SETITEMDATA, 1, attic);
  SendMessage(rooms_, CB_SETCURSEL, 1);
  SendMessage(people_, LB_SETCURSEL, 2);
  user::Settle();
  SaveScreenshot(Snapshot(WindowDC(window_).get()), "attendee_lists");

  // A left edge of 3 is what tells the closed field from a line of the dropped list, which starts
  // at 0.
  const DRAWITEMSTRUCT in_field{.itemID = 1, .rcItem = {3}, .itemData = attic};
  EXPECT_EQ(ToRows(Line(SCHEDONDRAWROOMITEM, in_field)),
            ToRows(Line(SCHEDONDRAWATTENDEEITEM, in_field)));
  const RECT in_list =
      BoundsOf(Line(SCHEDONDRAWROOMITEM, {.itemID = 1, .itemData = attic}), kBlack);
  const RECT with_picture = BoundsOf(Line(SCHEDONDRAWROOMITEM, in_field), kBlack);
  // The right edge belongs to the text alone. It moves by the field's 3, the picture's 14 and the
  // gap of 3, so 20 in all.
  EXPECT_EQ(with_picture.right - in_list.right, 3 + 14 + 3);
  // Without an attendee the room line still shows its text, "(none)", where an attendee line would
  // stay empty.
  EXPECT_GT(CountPixels(Line(SCHEDONDRAWROOMITEM, {.itemID = 0}), kBlack), 0);
}

}  // namespace
}  // namespace brevon::testing
