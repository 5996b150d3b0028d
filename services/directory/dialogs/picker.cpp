// The name picker: a modeless list of the directory's names, which hands the chosen ones to its
// caller's dialog.
#include <memory>

#include "foundation/dialog_frame.h"
#include "platform/dialog_template.h"
#include "platform/module.h"
#include "platform/window_state.h"
#include "services/address_book.h"
#include "services/directory.h"
#include "services/ids/directory.h"

namespace brevon::directory {
namespace {

const ModuleDeclaration kModule({.name = "QWDIRUI"});

// The picker's layout in dialog units, where a character is 4 wide and 8 high. The margin is
// measured across, and kept as wide on every side.
constexpr int kCharacterWidth = 4;
constexpr int kCharacterHeight = 8;
constexpr int kMargin = 6;
constexpr SIZE kButton{50, 14};
constexpr int kListBelowLabel = 10;

class NamePicker final : public DialogFrame, public std::enable_shared_from_this<NamePicker> {
 public:
  NamePicker(HWND dialog, DIRNAMESPROC callback, bool several)
      : dialog_(dialog), callback_(callback), several_(several) {}

  /// The window that is made owns this object from then on.
  HWND Open(const RECT& place) {
    const HWND window = CreateDialogParam(RESOURCEGETHANDLE(), ids::kNamePickerDialog, dialog_,
                                          Procedure, ToParam<DialogFrame>(this));
    if (!window) Fail(RV_UserError);
    if (window) {
      MoveWindow(window, place);
      ShowWindow(window, SW_SHOW);
    }
    return window;
  }

 private:
  HWND List() const { return Item(ids::kPickerNames); }

  bool OnInit() override {
    AttachState<std::shared_ptr<NamePicker>>(window(), shared_from_this());
    const std::optional<std::vector<Entry>> entries = ListEntries();
    for (const Entry& entry : entries.value_or(std::vector<Entry>())) {
      const LRESULT row = SendMessage(List(), LB_ADDSTRING, 0, ToParam(entry.name.c_str()));
      SendMessage(List(), LB_SETITEMDATA, row, entry.kind);
    }
    SendMessage(List(), LB_SETSEL, true, 0);
    return true;
  }

  void OnCommand(uint16_t id, uint16_t code) override {
    // The callback may destroy the window, and this with it.
    const std::shared_ptr<NamePicker> self = shared_from_this();
    if (id == IDOK || (id == ids::kPickerNames && code == LBN_DBLCLK)) HandOver();
    if (id == IDCANCEL) callback_(false, true, 0, dialog_, nullptr, 0);
  }

  std::optional<LRESULT> OnMessage(uint16_t message, WPARAM, LPARAM) override {
    if (message != WM_SIZE) return std::nullopt;
    Layout();
    return 0;
  }

  void HandOver() const {
    std::vector<int> rows(std::max<LRESULT>(SendMessage(List(), LB_GETSELCOUNT), 0));
    SendMessage(List(), LB_GETSELITEMS, rows.size(), ToParam(rows.data()));
    if (!several_ && rows.size() > 1) rows.resize(1);
    for (const int row : rows) {
      const std::string name = ListItemText(List(), row);
      const auto kind = static_cast<uint16_t>(SendMessage(List(), LB_GETITEMDATA, row));
      if (!callback_(false, false, 0, dialog_, name.c_str(), kind)) break;
    }
    callback_(true, false, 0, dialog_, nullptr, 0);
  }

  /// Fits the controls to the place that the caller chose: the list takes what the label and the
  /// buttons leave.
  void Layout() const {
    RECT character{0, 0, kCharacterWidth, kCharacterHeight};
    MapDialogRect(window(), &character);
    const auto across = [&](int units) { return character.right * units / kCharacterWidth; };
    const auto down = [&](int units) { return character.bottom * units / kCharacterHeight; };

    const int margin = across(kMargin);
    const SIZE button{across(kButton.cx), down(kButton.cy)};
    const RECT client = ClientRect(window());
    const int buttons_top = client.bottom - margin - button.cy;
    MoveWindow(Item(kNoId), {margin, margin, client.right - margin, margin + character.bottom});
    MoveWindow(List(), {margin, margin + down(kListBelowLabel), client.right - margin,
                        buttons_top - margin});
    const int close_left = client.right - margin - button.cx;
    MoveWindow(Item(IDCANCEL), RECT::At({close_left, buttons_top}, button));
    MoveWindow(Item(IDOK), RECT::At({close_left - margin / 2 - button.cx, buttons_top}, button));
  }

  HWND dialog_;
  DIRNAMESPROC callback_;
  bool several_;
};

using Held = std::shared_ptr<NamePicker>;

}  // namespace
}  // namespace brevon::directory

using namespace brevon;
using namespace brevon::directory;

HDIRPICKER DIRCREATENAMEPICKER(HDIRCONTEXT, HWND dialog, DIRNAMESPROC callback, BOOL several,
                               const RECT* place) {
  if (!IsWindow(dialog) || !callback || !place) {
    Fail(RV_Failure);
    return nullptr;
  }
  const HWND window = std::make_shared<NamePicker>(dialog, callback, several)->Open(*place);
  return window ? HDIRPICKER(window.value) : nullptr;
}

HDIRPICKER DIRDESTROYNAMEPICKER(HDIRPICKER picker) {
  const HWND window(picker.value);
  if (StateOf<Held>(window)) DestroyWindow(window);
  return nullptr;
}
