// The directory's chooser, driven as a person would.
#include "platform/controls.h"
#include "platform/dialog.h"
#include "services/ids/directory.h"
#include "tests/post_office/fixture.h"
#include "tests/support/window_test.h"

namespace brevon::testing {
namespace {

using namespace user;

// The base class has already written directory.ini when this constructor runs, so these two join
// Agent, Ann, Bob and Cy. Their full names differ only in case, which lets one typed name match
// both.
class Chooser : public PostOfficeTest {
 protected:
  Chooser() {
    AddToDirectory({.name = "jl1", .full_name = "Jo Lee"});
    AddToDirectory({.name = "jl2", .full_name = "jo lee"});
  }

  /// The result, and the name written, after `answer` was played in the dialog.
  std::pair<DIRRESULT, std::string> Choose(const char* name, std::function<void()> answer) {
    // The answer is handed over before the call, because the result comes back only once the
    // dialog has ended.
    Then(std::move(answer));
    char canonical[256] = "";
    uint16_t size = sizeof canonical;
    const DIRRESULT result =
        DIRCHOOSENAME(host_.window(), context_.get(), kDirLookUp, name, &a_, &b_, canonical, &size);
    return {result, canonical};
  }

  // Asks for the active window on each call, so it finds the list only while the dialog is up.
  static HWND Names() { return GetDlgItem(GetActiveWindow(), ids::kChooserNames); }

  Host host_;
  DirectoryContext context_{DIROPENCONTEXT(nullptr)};
  DIRREF a_{};
  DIRREF b_{};
};

TEST_F(Chooser, GivesTheEntryThatTheUserTakes) {
  const auto [result, name] = Choose("Jo Lee", [] {
    EXPECT_EQ(SendMessage(Names(), LB_GETCOUNT), 2);
    EXPECT_EQ(ListItemText(Names(), 1), "jl2\tjo lee");
    UpdateWindow(GetActiveWindow());
    SaveScreenshot(CaptureWindow(GetActiveWindow()), "name_chooser");
    // One step down from the first row reaches row 1, jl2; without the step, Return would give
    // jl1.
    Press(VK_DOWN);
    Press(VK_RETURN);
  });
  EXPECT_EQ(result, kDirChosen);
  EXPECT_EQ(name, "jl2");
  EXPECT_STREQ(DIRGETFULLNAME(context_.get(), &a_), "jo lee");
  EXPECT_EQ(OSERRORGETERRORVALUE(), RV_Success);
}

TEST_F(Chooser, ADoubleClickChoosesAndEscapeCancels) {
  EXPECT_EQ(Choose("jo lee",
                   [] {
                     RECT row{};
                     SendMessage(Names(), LB_GETITEMRECT, 0, ToParam(&row));
                     // Four pixels in and half way down, so that the clicks land on row 0, jl1.
                     DoubleClick(Names(), {row.left + 4, (row.top + row.bottom) / 2});
                   }),
            std::pair(kDirChosen, std::string("jl1")));
  EXPECT_EQ(Choose("Jo Lee", [] { Press(VK_ESCAPE); }).first, kDirCancelled);
  // No entry matches, so the answer has nothing to play.
  EXPECT_EQ(Choose("Nobody", [] {}).first, kDirNotFound);
}

}  // namespace
}  // namespace brevon::testing
