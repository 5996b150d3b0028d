// Choosing, as a person would, among the entries that a name matches.
#include "platform/controls.h"
#include "platform/dialog.h"
#include "services/ids/directory.h"
#include "tests/post_office/fixture.h"
#include "tests/support/window_test.h"

namespace brevon::testing {
namespace {

using namespace user;

HWND Names() { return GetDlgItem(GetActiveWindow(), ids::kChooserNames); }

void ClickRow(int16_t row) {
  RECT rect{};
  SendMessage(Names(), LB_GETITEMRECT, row, ToParam(&rect));
  Click(Names(), {rect.left + 4, (rect.top + rect.bottom) / 2});
}

class Chooser : public PostOfficeTest {
 protected:
  Chooser() {
    AddToDirectory({.name = "jl1", .full_name = "Jo Lee"});
    AddToDirectory({.name = "jl2", .full_name = "jo lee", .address = "jo@example.org"});
  }

  /// The result and the name written, after the user gave the input that `answer` queues.
  std::string Choose(const char* name, std::function<void()> answer = {}) {
    if (answer) Then(std::move(answer));
    char canonical[256] = "";
    uint16_t size = sizeof canonical;
    const DIRRESULT result =
        DIRCHOOSENAME(host_.window(), context_.get(), kDirLookUp, name, &a_, &b_, canonical, &size);
    return Format("%u %s", result, canonical);
  }

  std::string AddressOfChosen() const {
    char value[64] = "";
    DIRGETATTRIBUTE(context_.get(), &a_, &b_, kDirAttrAddress, value, sizeof value, nullptr);
    return value;
  }

  Host host_;
  DirectoryContext context_{DIROPENCONTEXT(nullptr)};
  DIRREF a_{};
  DIRREF b_{};
};

TEST_F(Chooser, TheUserSaysWhichEntryIsMeant) {
  std::vector<std::string> rows;
  EXPECT_EQ(Choose("JO LEE",
                   [&] {
                     for (int16_t row = 0; row < SendMessage(Names(), LB_GETCOUNT); ++row) {
                       rows.push_back(ListItemText(Names(), row));
                     }
                     SaveScreenshot(CaptureWindow(GetActiveWindow()), "name-chooser");
                     ClickRow(1);
                     Press(VK_RETURN);
                   }),
            "15 jl2");
  EXPECT_THAT(rows, ElementsAre("Jo Lee (jl1)", "jo lee (jl2)"));
  EXPECT_EQ(AddressOfChosen(), "jo@example.org");

  EXPECT_EQ(Choose("Jo Lee", [] { DoubleClick(Names(), {4, 4}); }), "15 jl1");
  EXPECT_EQ(AddressOfChosen(), "");
  EXPECT_EQ(Choose("Jo Lee", [] { Press(VK_ESCAPE); }), "14 ");
  EXPECT_EQ(OSERRORGETERRORVALUE(), RV_Success);
}

TEST_F(Chooser, AsksNothingUnlessSeveralMatch) {
  EXPECT_EQ(Choose("jo@example.org"), "1 jl2");
  EXPECT_EQ(Choose("Nobody"), "8 ");
  site_.Write("directory.ini", "[jl1]\nFullName=Jo Lee\nx\n");
  EXPECT_EQ(Choose("Jo Lee"), "0 ");
  EXPECT_EQ(TakeError(RV_NetworkDirectoryError), kDirErrorBadLine);
}

}  // namespace
}  // namespace brevon::testing
