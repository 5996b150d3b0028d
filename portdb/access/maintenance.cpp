// The dialog in which an owner edits a file's access list. Every change is written at once, under
// a write lock of its own; a timer brings in the changes of other users while it is open.

#include "common/dialogs.h"
#include "foundation/timer.h"
#include "foundation/wait.h"
#include "platform/dialog_template.h"
#include "platform/text.h"
#include "portdb/access.h"
#include "portdb/access/access_list.h"
#include "portdb/access/dialog.h"
#include "portdb/storage/text.h"
#include "services/directory.h"
#include "services/support.h"

namespace brevon::portdb {
namespace {

namespace acl = ids::access_list;

constexpr uint16_t kRefreshTimer = 1;
constexpr uint16_t kRefreshInterval = 1000;
/// Posted by the change callback, which may not write, so that the refill happens outside it.
constexpr uint16_t kRefill = WM_USER + 0x100;
/// What is read of the edit for a look-up in the directory.
constexpr size_t kMaxTypedName = 255;
/// What is read of it for a name to store, which is cut to what an entry holds.
constexpr size_t kMaxEntryText = 79;

constexpr uint16_t ButtonOf(DBACCESSLEVEL level) {
  return acl::kNoLevel - std::min<DBACCESSLEVEL>(level, DBACCESS_OWNER);
}

/// The level whose radio button is checked, through the dialog library, which is bound late.
std::optional<DBACCESSLEVEL> CheckedLevel(HWND dialog) {
  const auto current = services::BindLate<decltype(&UIGETCURRENTRADIOBUTTON)>(
      "QWDLL2.DLL", "UIGETCURRENTRADIOBUTTON");
  if (!current) return std::nullopt;
  const uint16_t id = current(dialog, acl::kOwnerLevel, acl::kNoLevel);
  if (id < acl::kOwnerLevel || id > acl::kNoLevel) {
    Fail(RV_UserError);
    return std::nullopt;
  }
  return acl::kNoLevel - id;
}

class AccessListDialog final : public DatabaseDialog {
 public:
  AccessListDialog(File& file, HDIRCONTEXT context)
      : DatabaseDialog(ids::kAccessListHelp), file_(file), context_(context) {}
  /// Gives back what a dialog holds that was ended without OK or Cancel, as when nobody is left
  /// to answer it.
  ~AccessListDialog() override {
    const bool clear = OSERRORGETERRORVALUE() == RV_Success;
    Detach();
    if (clear) OSERRORCLEARERROR();
  }

  using DialogFrame::window;

  /// Reads the list again into the list box.
  bool Fill();
  void NoteRefillDue() { refill_due_ = true; }

  /// What the name picker hands over, as `DIRNAMESPROC` says.
  bool TakeName(bool redraw, bool closing, const char* name, uint16_t value);

 private:
  HWND List() const { return Item(acl::kList); }
  bool owner() const { return file_.level == DBACCESS_OWNER; }

  bool OnInit() override;
  void OnCommand(uint16_t id, uint16_t code) override;
  std::optional<LRESULT> OnOther(uint16_t message, WPARAM, LPARAM) override;

  void NotifySelection() const {
    SendMessage(window(), WM_COMMAND, acl::kList, MAKELONG(List(), LBN_SELCHANGE));
  }
  void NoteChange() {
    changed_ = true;
    SetDlgItemText(window(), IDCANCEL, SystemString(ids::kCloseButton).c_str());
  }
  void SetNameText(const std::string& text) {
    guard_ = true;
    SetDlgItemText(window(), acl::kName, text.c_str());
    guard_ = false;
  }
  intptr_t RowData(int16_t row) const { return SendMessage(List(), LB_GETITEMDATA, row); }
  std::optional<int16_t> Selection() const {
    const int16_t row = SendMessage(List(), LB_GETCURSEL);
    if (row < 0) {
      Fail(RV_UserError);
      return std::nullopt;
    }
    return row;
  }

  bool Attach();
  void Detach();
  /// Under the write lock: the row that shows the same entry as `row` once the list is as the file
  /// has it, selected. Rows name entries by their place, and another owner may have given an
  /// entry's place to a new one. Nothing, with `RV_Warning`, when the entry is gone.
  std::optional<int16_t> CurrentRow(int16_t row);
  /// What was typed or clicked since the last Add or Change, stored.
  bool ApplyPendingEdits();
  void EnableButtons();
  bool ShowSelection();
  /// `select` makes the new row the selected one; else the selection stays.
  bool AddName(bool default_level, bool select = true);
  bool UpdateEntry();
  bool DeleteEntry();
  bool HasOwner();
  void Close(uint16_t id);
  void PickNames();

  File& file_;
  HDIRCONTEXT context_;
  bool guard_ = false;  ///< The dialog writes the edit's text itself.
  Callback<DBCHANGEPROC> previous_;
  bool attached_ = false;
  bool timing_ = false;
  bool refill_due_ = false;    ///< Another user changed the file since the list was read.
  uint16_t picked_value_ = 0;  ///< The directory's word for the last picked name.
  HDIRPICKER picker_;
  bool changed_ = false;
  bool edits_pending_ = false;  ///< Typed or clicked since the last Add or Change.
  int16_t saved_row_ = 0;       ///< The row that the pending edits are for.
};

using Dialogs = OpenDialogs<AccessListDialog>;

void FillOnChange(uint16_t list, void*) {
  const HWND window = GetParent(HWND(list));
  if (AccessListDialog* dialog = Dialogs::Find(window)) dialog->NoteRefillDue();
  PostMessage(window, kRefill, 0, 0);
}

bool AccessListDialog::Attach() {
  const DBCHANGEPROC previous =
      DBFILESETCHANGECALLBACK(&file_, FillOnChange, List().value, &previous_.data);
  if (previous == DBCHANGEPROC_ERROR) return false;
  previous_.procedure = previous;
  attached_ = true;
  return true;
}

void AccessListDialog::Detach() {
  if (std::exchange(timing_, false)) OSKILLTIMER(window(), kRefreshTimer);
  if (std::exchange(attached_, false))
    DBFILESETCHANGECALLBACK(&file_, previous_.procedure, previous_.data, nullptr);
  picker_ = DIRDESTROYNAMEPICKER(picker_);
}

bool AccessListDialog::OnInit() {
  if (!Attach()) {
    End(-1);
    return false;
  }
  if (!Fill()) {
    Detach();
    End(-1);
    return false;
  }
  if (owner()) {
    Enable(acl::kNamesButton, DIRQUERYFEATURE(kDirNamePicker));
  } else {
    for (const uint16_t id :
         {acl::kName, uint16_t{IDOK}, acl::kNamesButton, acl::kDelete, acl::kPassword})
      Enable(id, false);
    for (uint16_t id = acl::kOwnerLevel; id <= acl::kNoLevel; ++id) Enable(id, false);
  }
  for (const uint16_t id : {acl::kAdd, acl::kChange, acl::kDelete}) Enable(id, false);

  if (!DIRATTACHNAMECOMPLETION(Item(acl::kName), context_, 1)) {
    Detach();
    End(-1);
    return false;
  }
  timing_ = OSSETTIMER(window(), kRefreshTimer, kRefreshInterval, nullptr);
  if (!timing_) {
    Fail(RV_Warning, "");
    Detach();
    End(-1);
    return false;
  }
  return true;
}

bool AccessListDialog::Fill() {
  const WaitCursor wait;
  const HWND list = List();
  refill_due_ = false;
  const bool filled = ReadOptimistically(file_, false, [&] {
    SendMessage(list, WM_SETREDRAW, false);
    SendMessage(list, LB_RESETCONTENT);
    ChainGuard guard(file_);
    for (uint32_t offset = file_.header.Get(header::kFirstAccessEntry); offset != 0;) {
      const std::optional<Object> entry =
          ReadObject(file_, offset, kAccessTag, access_entry::kSize);
      if (!entry || !guard.Visit(offset)) return false;
      const std::optional<std::string> name =
          FromStoredText(LoadText(entry->bytes(access_entry::kName)));
      if (!name) return false;
      const LRESULT row = SendMessage(list, LB_ADDSTRING, 0, ToParam(name->c_str()));
      SendMessage(list, LB_SETITEMDATA, row, offset);
      offset = entry->Get(access_entry::kNext);
    }
    return true;
  });
  const std::string everyone = SystemString(ids::kEveryoneElse);
  SendMessage(list, LB_INSERTSTRING, 0, ToParam(everyone.c_str()));
  SendMessage(list, LB_SETITEMDATA, 0, 0);
  SendMessage(list, LB_SETCURSEL, 0);
  SendMessage(list, WM_SETREDRAW, true);
  InvalidateRect(list, nullptr, true);
  // The rows are new, so nothing typed refers to one of them any more.
  edits_pending_ = false;
  NotifySelection();
  return filled;
}

std::optional<LRESULT> AccessListDialog::OnOther(uint16_t message, WPARAM, LPARAM) {
  if (message == WM_TIMER) {
    DBFILEPERFORMCHANGECHECK(&file_);
  } else if (message == kRefill) {
    // What was typed for the old rows is stored before they go, unless storing it read them anew.
    if (refill_due_ && ApplyPendingEdits() && refill_due_) Fill();
  } else {
    return std::nullopt;
  }
  return 0;
}

void AccessListDialog::OnCommand(uint16_t id, uint16_t code) {
  switch (id) {
    case acl::kPassword:
      DBACLSETPASSWORD(window(), &file_);
      return;
    case IDOK:
      if (!ApplyPendingEdits()) return;
      [[fallthrough]];
    case IDCANCEL:
      return Close(id);
    case acl::kNamesButton:
      return PickNames();
    case acl::kAdd:
      AddName(false);
      return;
    case acl::kChange:
      UpdateEntry();
      return;
    case acl::kDelete:
      DeleteEntry();
      return;
    case acl::kList:
      if (code == LBN_SELCHANGE) ShowSelection();
      return;
    case acl::kName:
      if (code == EN_CHANGE && !guard_) EnableButtons();
      return;
    default:
      if (id >= acl::kOwnerLevel && id <= acl::kNoLevel && code == BN_CLICKED && !guard_)
        EnableButtons();
  }
}

bool AccessListDialog::ApplyPendingEdits() {
  if (!edits_pending_) return true;
  if (IsWindowEnabled(Item(acl::kAdd))) return AddName(false, false);
  if (IsWindowEnabled(Item(acl::kChange))) return UpdateEntry();
  return true;
}

void AccessListDialog::EnableButtons() {
  const std::string text = ItemText(acl::kName, kMaxEntryText + 1);
  const LRESULT row = SendMessage(List(), LB_FINDSTRINGEXACT, -1, ToParam(text.c_str()));
  if (row >= 0) {
    SendMessage(List(), LB_SETCURSEL, row);
    saved_row_ = row;
  }
  if (owner()) {
    Enable(acl::kAdd, row < 0 && !text.empty());
    Enable(acl::kChange, row >= 0);
  }
  edits_pending_ = true;
}

bool AccessListDialog::ShowSelection() {
  if (!ApplyPendingEdits()) return false;
  const bool shown = ReadOptimistically(file_, false, [&] {
    const std::optional<int16_t> row = Selection();
    if (!row) return false;
    saved_row_ = *row;
    SetNameText(ListItemText(List(), *row));
    const std::optional<DBACCESSLEVEL> level = AclLevel(file_, RowData(*row));
    if (!level) return false;
    guard_ = true;
    CheckRadioButton(window(), acl::kOwnerLevel, acl::kNoLevel, ButtonOf(*level));
    guard_ = false;
    Enable(acl::kDelete, owner() && RowData(*row) != 0);
    return true;
  });
  SetFocus(List());
  Enable(acl::kAdd, false);
  Enable(acl::kChange, false);
  edits_pending_ = false;
  return shown;
}

bool AccessListDialog::AddName(bool default_level, bool select) {
  edits_pending_ = false;
  char name[kMaxTypedName + 1];
  CopyText(TextBuffer(name, sizeof name), ItemText(acl::kName, kMaxTypedName));
  const auto listed = [&] {
    return SendMessage(List(), LB_FINDSTRINGEXACT, -1, ToParam(name)) >= 0;
  };
  if (listed()) return true;

  switch (DIRRESOLVENAME(context_, name, 1, name, sizeof name, nullptr, nullptr)) {
    case kDirFailed:
      return false;
    case kDirBufferTooSmall:
      return Fail(RV_Warning, "");
    default:  // Not found keeps the typed name; any other answer, the directory's form.
      break;
  }
  // An alias resolves to the name of a row: the user is listed already, and one entry decides.
  if (listed()) return true;
  if (!RequireLevel(file_.level, DBACCESS_OWNER)) return false;
  const std::optional<DBACCESSLEVEL> checked =
      default_level ? std::nullopt : CheckedLevel(window());
  if (!default_level && !checked) return false;

  WriteLock lock(file_);
  if (!lock) return false;
  const DBACCESSLEVEL level = checked.value_or(file_.header.Get(header::kDefaultLevel));
  std::optional<Object> entry = NewAclEntry(file_, name, level);
  if (!entry) return false;
  entry->Set(access_entry::kDirectoryValue, picked_value_);
  if (!lock.Finish(LinkAclEntry(file_, *entry))) return false;

  const LRESULT row = SendMessage(List(), LB_ADDSTRING, 0, ToParam(name));
  SendMessage(List(), LB_SETITEMDATA, row, entry->Get(object::kOffset));
  if (select) SendMessage(List(), LB_SETCURSEL, row);
  NotifySelection();
  NoteChange();
  return true;
}

bool AccessListDialog::UpdateEntry() {
  if (!RequireLevel(file_.level, DBACCESS_OWNER)) return false;
  const std::optional<DBACCESSLEVEL> level = CheckedLevel(window());
  if (!level) return false;
  const std::optional<int16_t> shown =
      std::exchange(edits_pending_, false) ? std::optional(saved_row_) : Selection();
  if (!shown) return false;
  const std::string name = ItemText(acl::kName, kMaxEntryText);

  WriteLock lock(file_);
  const bool refilled = refill_due_;
  const std::optional<int16_t> row = lock ? CurrentRow(*shown) : std::nullopt;
  if (!row) return false;
  const intptr_t offset = RowData(*row);
  bool written;
  if (offset != 0) {
    std::optional<Object> entry = ReadObject(file_, offset, kAccessTag, access_entry::kSize);
    const std::optional<std::u16string> stored =
        entry ? ToStoredText(name, access_entry::kMaxName) : std::nullopt;
    if (!stored) return false;
    entry->Set(access_entry::kLevel, *level);
    entry->Set(access_entry::kDirectoryValue, picked_value_);
    StoreText(entry->bytes(access_entry::kName), *stored);
    written = WriteObject(file_, *entry);
  } else {
    file_.header.Set(header::kDefaultLevel, *level);
    written = WriteHeader(file_);
  }
  if (!lock.Finish(written)) return false;

  if (offset != 0 && ListItemText(List(), *row) != name) {
    // The row shows the name as it is stored now, and the selection stays.
    const LRESULT selected = SendMessage(List(), LB_GETCURSEL);
    SendMessage(List(), LB_DELETESTRING, *row);
    SendMessage(List(), LB_INSERTSTRING, *row, ToParam(name.c_str()));
    SendMessage(List(), LB_SETITEMDATA, *row, offset);
    SendMessage(List(), LB_SETCURSEL, selected);
  }
  // The list that was read anew shows the entry as it was, and the edit and the levels with it.
  if (refilled) NotifySelection();
  SetFocus(List());
  if (owner()) {
    Enable(acl::kAdd, true);
    Enable(acl::kChange, true);
  }
  NoteChange();
  return true;
}

bool AccessListDialog::DeleteEntry() {
  if (!RequireLevel(file_.level, DBACCESS_OWNER)) return false;
  WriteLock lock(file_);
  const std::optional<int16_t> shown = lock ? Selection() : std::nullopt;
  const std::optional<int16_t> row = shown ? CurrentRow(*shown) : std::nullopt;
  if (!row) return false;
  const uint32_t offset = RowData(*row);
  if (offset == 0) return Fail(RV_Warning, "");
  if (!lock.Finish(UnlinkAclEntry(file_, offset))) return false;

  SendMessage(List(), LB_DELETESTRING, *row);
  const int16_t rows = SendMessage(List(), LB_GETCOUNT);
  SendMessage(List(), LB_SETCURSEL, std::max<int16_t>(std::min<int16_t>(*row, rows - 1), 0));
  NotifySelection();
  NoteChange();
  return true;
}

std::optional<int16_t> AccessListDialog::CurrentRow(int16_t row) {
  if (!refill_due_) return row;
  const bool everyone = RowData(row) == 0;
  const std::string shown = ListItemText(List(), row);
  if (!Fill()) return std::nullopt;
  if (everyone) return 0;
  const LRESULT found = SendMessage(List(), LB_FINDSTRINGEXACT, -1, ToParam(shown.c_str()));
  if (found < 0 || RowData(found) == 0) {
    Fail(RV_Warning, "");
    return std::nullopt;
  }
  SendMessage(List(), LB_SETCURSEL, found);
  NotifySelection();
  return found;
}

bool AccessListDialog::HasOwner() {
  const ReadLock lock(file_);
  if (!lock) return false;
  const int16_t rows = SendMessage(List(), LB_GETCOUNT);
  for (int16_t row = 0; row < rows; ++row) {
    const std::optional<DBACCESSLEVEL> level = AclLevel(file_, RowData(row));
    if (!level) return false;
    if (*level == DBACCESS_OWNER) return true;
  }
  return false;
}

void AccessListDialog::Close(uint16_t id) {
  // Only an owner can give the list an owner, so only an owner is held back without one.
  // A list that cannot be read does not hold the dialog: its error is shown instead.
  if (owner() && !HasOwner() && OSERRORGETERRORVALUE() == RV_Success) {
    ShowMessage(window(), ids::kAccessListNeedsOwner, MB_ICONINFORMATION);
    return;
  }
  if (changed_) ShowMessage(window(), ids::kAccessListChanged, MB_ICONINFORMATION);
  Detach();
  End(id == IDOK ? 1 : 0);
}

void AccessListDialog::PickNames() {
  const RECT place = WindowRect(Item(acl::kPickerArea)).Union(WindowRect(Item(kNoId)));
  picker_ = DIRCREATENAMEPICKER(context_, window(), ACLMAINTAIN_ONNAMESCALLBACK,
                                !DIRQUERYFEATURE(kDirPickerMode), &place);
  if (!picker_) return;
  Enable(acl::kNamesButton, false);
  MSG message;
  while (picker_ && GetModalMessage(&message, GetParent(window()), window())) {
    HWND top = message.hwnd;
    while (top && (WindowStyle(top) & WS_CHILD)) top = GetParent(top);
    if (top && IsDialogMessage(top, &message)) continue;
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  // Nobody is left to close it.
  if (picker_) TakeName(false, true, nullptr, 0);
}

bool AccessListDialog::TakeName(bool redraw, bool closing, const char* name, uint16_t value) {
  SendMessage(List(), WM_SETREDRAW, redraw);
  if (closing) {
    picker_ = DIRDESTROYNAMEPICKER(picker_);
    if (owner()) Enable(acl::kNamesButton, true);
    SendMessage(List(), WM_SETREDRAW, true);
    InvalidateRect(List(), nullptr, true);
    return true;
  }
  if (redraw) {
    InvalidateRect(List(), nullptr, true);
    return true;
  }
  picked_value_ = value;
  SetNameText(std::string(TextOrEmpty(name)));
  if (AddName(true)) return true;
  UIHANDLEERROREX(window(), true);
  return false;
}

}  // namespace
}  // namespace brevon::portdb

using namespace brevon;
using namespace brevon::portdb;

BOOL DBACLMAINTAIN(HWND owner, DBFILE file) {
  if (!CheckHandle(file)) return false;
  if (!file->owner) return Fail(RV_UserError);
  const DirectoryContext context(DIROPENCONTEXT(file->transport));
  if (!context) return false;
  AccessListDialog dialog(*file, context.get());
  const Dialogs::Entry open(dialog);
  return dialog.Run(ids::kAccessListDialog, owner, ACLMAINTAINDLGPROC) != -1;
}

LRESULT ACLMAINTAINDLGPROC(HWND dialog, uint16_t message, WPARAM wparam, LPARAM lparam) {
  return DialogFrame::Procedure(dialog, message, wparam, lparam);
}

BOOL ACLMAINTAIN_ONNAMESCALLBACK(BOOL redraw, BOOL closing, uint16_t, HWND window, const char* name,
                                 uint16_t value) {
  AccessListDialog* dialog = Dialogs::Find(window);
  return dialog && dialog->TakeName(redraw, closing, name, value);
}
