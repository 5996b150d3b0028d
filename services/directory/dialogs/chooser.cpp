// The chooser: when a name matches several entries, the user says which one is meant.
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

  /// The index of the chosen entry, or nothing when the user cancelled or the dialog failed.
  std::optional<size_t> Run(HWND owner) {
    if (DialogFrame::Run(ids::kNameChooserDialog, owner) != IDOK) return std::nullopt;
    return chosen_;
  }

 private:
  HWND List() const { return Item(ids::kChooserNames); }

  bool OnInit() override {
    for (const Entry& entry : entries_) {
      const std::string row = EqualIgnoringCase(entry.full_name, entry.name)
                                  ? entry.name
                                  : entry.full_name + " (" + entry.name + ")";
      SendMessage(List(), LB_ADDSTRING, 0, ToParam(row.c_str()));
    }
    SendMessage(List(), LB_SETCURSEL, 0);
    return true;
  }

  void OnCommand(uint16_t id, uint16_t code) override {
    if (id == IDOK || (id == ids::kChooserNames && code == LBN_DBLCLK)) {
      const LRESULT row = SendMessage(List(), LB_GETCURSEL);
      if (row < 0 || static_cast<size_t>(row) >= entries_.size()) return;
      chosen_ = row;
      End(IDOK);
    }
    if (id == IDCANCEL) End(IDCANCEL);
  }

  // The list keeps the order of the file, so its rows are the entries' indexes.
  std::vector<Entry> entries_;
  size_t chosen_ = 0;
};

}  // namespace
}  // namespace brevon::directory

using namespace brevon;
using namespace brevon::directory;

DIRRESULT DIRCHOOSENAME(HWND owner, HDIRCONTEXT context, uint16_t flags, const char* name,
                        void* part_a, void* part_b, char* canonical, uint16_t* size,
                        uint32_t reserved) {
  const std::optional<std::vector<Entry>> entries = FindEntries(TextOrEmpty(name));
  if (!entries) return kDirFailed;
  if (entries->size() < 2) {
    return DIRLOOKUPNAME(context, flags | kDirLookEverywhere, name, part_a, part_b, canonical, size,
                         reserved);
  }
  const std::optional<size_t> chosen = NameChooser(*entries).Run(owner);
  if (!chosen) return OSERRORGETERRORVALUE() == RV_Success ? kDirCancelled : kDirFailed;
  // An entry's own name matches it alone.
  const std::string unique = entries->at(*chosen).name;
  const DIRRESULT found = DIRLOOKUPNAME(context, flags | kDirLookEverywhere, unique.c_str(), part_a,
                                        part_b, canonical, size, reserved);
  return found == kDirOk ? kDirChosen : found;
}
