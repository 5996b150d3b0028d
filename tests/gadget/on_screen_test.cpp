// Controls in a window of a real X server, dragged with its mouse.
#include "controls/page_layout.h"
#include "tests/gadget/time_test.h"
#include "tests/support/x_server.h"

namespace brevon::testing {
namespace {

class OnScreen : public ClientTest {
 protected:
  void SetUp() override {
    if (!XServer::Usable()) GTEST_SKIP() << "Xvfb and xdotool are needed";
    server_.emplace(site_);
  }

  /// Runs `body` with a window on the screen, in a process of its own, whose connection to the
  /// server ends with it; gives what `body` answered.
  std::string Shown(const std::function<std::string(const Host&)>& body) const {
    Child child([&] {
      if (!REGISTERGADGETS(0)) return 1;
      const Host host;
      if (!Eventually([] { return user::Settle(), XServer::Find("^Test$").has_value(); })) return 2;
      site_.Write("answer", body(host));
      UNREGISTERGADGETS();
      return 0;
    });
    EXPECT_EQ(child.Wait(), 0);
    return site_.Read("answer");
  }

  /// Drags the mouse through points of the screen, a step at a time, while the window takes what
  /// the screen reports.
  void Drag(const std::vector<POINT>& path) const {
    Child mouse = XServer::StartDrag(path, site_.Path("mouse.out"));
    Eventually([&] { return user::Settle(), site_.Read("mouse.out").ends_with("dragged\n"); });
    mouse.Wait();
    user::Settle();
  }
  void Drag(HWND control, std::vector<POINT> path) const {
    for (POINT& point : path) ClientToScreen(control, &point);
    Drag(path);
  }

  std::optional<XServer> server_;
};

TEST_F(OnScreen, ATimeTrackerRangeFollowsEveryStepOfTheMouse) {
  const std::string start = Shown([this](const Host& host) {
    const HWND tracker = host.Add(kTimeTrackerClass, 1, {20, 20, 100, 340}, TTS_NOFOCUS);
    const auto time = [](int minutes) { return Today(10 + minutes / 60, minutes % 60); };
    Put(tracker, TT_SETVIEWTOP, Today(8));
    SendMessage(tracker, TT_SETHOURS, 5);
    // A ruler of 300 pixels, one a minute.
    const int top = Put(tracker, TT_GETPOSITION, Today(8));
    MoveWindow(tracker, RECT::At({20, 20}, {80, 300 + 2 * top}));
    Put(tracker, TT_MOVERANGE, Today(10));
    SendMessage(tracker, TT_SETDURATION, 0, 60);

    const int middle = ClientRect(tracker).right / 2 + 3;
    std::vector<POINT> path;
    for (int minutes = 30; minutes <= 150; minutes += 20)
      path.push_back({middle, int(Put(tracker, TT_GETPOSITION, time(minutes)))});
    Drag(tracker, path);
    const OSDATETIME moved = Get(tracker, TT_GETSTART);
    return Format("%d:%02d", moved.hour, moved.minute);
  });
  EXPECT_EQ(start, "12:00");
}

TEST_F(OnScreen, APageMarginFollowsEveryStepOfTheMouse) {
  const std::string margin = Shown([this](const Host& host) {
    const HWND page = host.Add(kPageClass, 1, {20, 20, 220, 220});
    PAGELAYOUT layout{.columns = 1,
                      .rows = 1,
                      .margins = {30, 40, 30, 40},
                      .pageWidth = 400,
                      .pageHeight = 400,
                      .panelWidth = 100,
                      .panelHeight = 100};
    SendMessage(page, PGM_SETLAYOUT, 0, ToParam(&layout));
    // Two units a pixel: the right margin's edge is at 185.
    Drag(page, {{185, 190}, {180, 190}, {175, 190}, {170, 190}, {165, 190}});
    SendMessage(page, PGM_GETLAYOUT, 0, ToParam(&layout));
    return std::to_string(layout.margins.right);
  });
  EXPECT_EQ(margin, "70");
}

TEST_F(OnScreen, AWindowFollowsEveryStepOfItsCaption) {
  const std::string moved = Shown([this](const Host& host) {
    const POINT before = WindowRect(host.window()).Origin();
    std::vector<POINT> path;
    for (int step = 0; step <= 20; ++step)
      path.push_back(before + POINT{100 + 5 * step, 8 + 2 * step});
    Drag(path);
    const POINT by = WindowRect(host.window()).Origin() - before;
    return Format("%d,%d", by.x, by.y);
  });
  EXPECT_EQ(moved, "100,40");
}

}  // namespace
}  // namespace brevon::testing
