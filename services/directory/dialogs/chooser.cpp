// The chooser: a modal list of the entries that one ambiguous name matches, of which the user takes
// one.
#include <string>
#include <vector>

#include "foundation/dialog_frame.h"
#include "platform/controls.h"
#include "platform/text.h"
#include "services/address_book.h"
#include "services/directory.h"
#include "services/ids/directory.h"

namespace brevon::directory {
namespace {

class NameChooser final : public DialogFrame {
 public:
  explicit NameChooser(std::vector<Entry> entries) : entries_(std::move(entries)) {}

  /// `IDOK` with the row chosen, `IDCANCEL`, or -1 when the dialog could not be shown.
  int16_t Ask(HWND owner) { return Run(ids::kNameChooserDialog, owner); }

  size_t chosen() const { return chosen_; }

 private:
  HWND List() const { return Item(ids::kChooserNames); }

  bool OnInit() override {
    for (const Entry& entry : entries_) {
      const std::string row =
          entry.full_name == entry.name ? entry.name : entry.name + "\t" + entry.full_name;
      SendMessage(List(), LB_ADDSTRING, 0, ToParam(row.c_str()));
    }
    SendMessage(List(), LB_SETCURSEL, 0);
    return true;
  }

  void OnCommand(uint16_t id, uint16_t code) override {
    if (id == IDOK || (id == ids::kChooserNames && code == LBN_DBLCLK)) {
      const LRESULT row = SendMessage(List(), LB_GETCURSEL);
      if (row < 0 || static_cast<size_t>(row) >= entries_.size()) return;
      chosen_ = static_cast<size_t>(row);
      End(IDOK);
    }
    if (id == IDCANCEL) End(IDCANCEL);
  }

  std::vector<Entry> entries_;
  size_t chosen_ = 0;
};

}  // namespace
}  // namespace brevon::directory

using namespace brevon;
using namespace brevon::directory;

DIRRESULT DIRCHOOSENAME(HWND owner, HDIRCONTEXT context, uint16_t flags, const char* name,
                        void* part_a, void* part_b, char* canonical, uint16_t* size, uint32_t) {
  if (!canonical || !size) {
    Fail(RV_BadParms, "DIRCHOOSENAME");
    return kDirFailed;
  }
  std::optional<std::vector<Entry>> entries = FindEntries(TextOrEmpty(name));
  if (!entries) return kDirFailed;
  if (entries->empty()) return kDirNotFound;

  NameChooser chooser(*entries);
  const int16_t button = chooser.Ask(owner);
  if (button != IDOK) return button == IDCANCEL ? kDirCancelled : kDirFailed;
  // An entry's own name is unique in the directory, so it finds that entry alone.
  const DIRRESULT found =
      DIRLOOKUPNAME(context, flags | kDirLookEverywhere, (*entries)[chooser.chosen()].name.c_str(),
                    part_a, part_b, canonical, size);
  return found == kDirOk ? kDirChosen : found;
}
