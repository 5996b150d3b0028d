// The dialog in which the user picks a file.

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/owner.h"
#include "platform/path.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/window/dialog/system_dialog.h"

namespace brevon::window {
namespace {

// Starts at 100 to stay clear of IDOK and IDCANCEL, which arrive through the same WM_COMMAND.
enum ControlId : uint16_t { kName = 100, kFiles, kPlace, kDirectories, kTypes };

struct LastError {
  uint32_t code = 0;
};

// The order of the items matters: a mnemonic on a label moves the focus to the next control that
// is not a label. That is why each caption stands before its field, and why the label for the
// current directory may stand between "&Directories:" and its list.
Bytes Template(const char* title) {
  return DialogTemplate{
      .caption = title ? title : "Open",
      .box = {0, 0, 290, 140},
      .items = {Label("File &name:", {6, 6, 100, 8}), EditField(kName, {6, 16, 106, 12}),
                ListField(kFiles, {6, 32, 106, 74}, LBS_SORT),
                Label("&Directories:", {118, 6, 100, 8}),
                Label("", {118, 18, 110, 8}, kPlace, SS_LEFTNOWORDWRAP | SS_NOPREFIX),
                ListField(kDirectories, {118, 32, 110, 74}, LBS_SORT),
                Label("Files of &type:", {6, 110, 100, 8}), ComboField(kTypes, {6, 120, 222, 60}),
                DefaultButton("OK", IDOK, {234, 16, 50, 14}),
                PushButton("Cancel", IDCANCEL, {234, 34, 50, 14})}}
      .Encode();
}

/// 0 when there is no such thing.
mode_t FileType(const std::string& host_path) {
  struct stat status;
  // `stat` follows symbolic links, so a link to a directory counts as a directory and can be
  // entered.
  return stat(host_path.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// Tries the patterns between semicolons in turn. For "*.txt;*.doc" the first pass takes 5
// characters and drops 6 with the semicolon; the second takes all that is left, which marks it as
// the last.
bool Matches(const std::string& name, std::string_view patterns) {
  for (;;) {
    const std::string pattern(patterns.substr(0, patterns.find(';')));
    // "*.*" means every file here, while fnmatch would demand a dot in the name.
    if (pattern == "*.*" || fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    if (pattern.size() == patterns.size()) return false;
    patterns.remove_prefix(pattern.size() + 1);
  }
}

// The state of one run of the dialog, which lives on the stack of GetOpenFileName while the modal
// loop runs. Paths are kept as UTF-8 host paths and converted to ANSI for the controls.
class FileChooser {
 public:
  explicit FileChooser(const OPENFILENAME& request)
      : request_(request),
        directory_(HostPath(TextOrEmpty(request.lpstrInitialDir)).value_or(SiteDirectory())) {}

  const std::string& chosen() const { return chosen_; }

  static LRESULT Procedure(HWND dialog, uint16_t message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
      SetWindowLong(dialog, DWL_USER, lparam);
      FromParam<FileChooser>(lparam)->Start(dialog);
      return true;
    }
    // Null until WM_INITDIALOG has stored the pointer, so a command that comes earlier is passed
    // over.
    auto* chooser = FromParam<FileChooser>(GetWindowLong(dialog, DWL_USER));
    if (message == WM_COMMAND && chooser) chooser->OnCommand(wparam, HIWORD(lparam));
    return GrayColors(message, wparam, lparam);
  }

 private:
  void Start(HWND dialog) {
    dialog_ = dialog;
    // The filter is a run of zero-terminated pairs, a description and its patterns, closed by an
    // empty string. Descriptions go to the combo box and patterns to `patterns_` in step, so that
    // one index serves both.
    for (const char* text = request_.lpstrFilter; text && *text;) {
      SendDlgItemMessage(dialog, kTypes, CB_ADDSTRING, 0, ToParam(text));
      text += std::strlen(text) + 1;
      patterns_.emplace_back(text);
      // If the patterns of the last pair are missing, `text` stays on the closing zero and the
      // loop ends there.
      text += *text ? std::strlen(text) + 1 : 0;
    }
    // nFilterIndex counts from 1, and 0 is taken as 1: 0 and 1 both select entry 0, 3 selects
    // entry 2.
    SendDlgItemMessage(dialog, kTypes, CB_SETCURSEL, std::max(request_.nFilterIndex, 1u) - 1);
    CenterOnScreen(dialog);
    Fill();
  }

  void Fill() const {
    const size_t type = SendDlgItemMessage(dialog_, kTypes, CB_GETCURSEL);
    SetDlgItemText(dialog_, kPlace, Utf8ToAnsi(directory_).c_str());
    for (const ControlId list : {kFiles, kDirectories})
      SendDlgItemMessage(dialog_, list, LB_RESETCONTENT);
    const Unique<DIR*, closedir> listing(opendir(directory_.c_str()));
    // A directory that cannot be opened leaves both lists empty.
    while (const dirent* entry = listing ? readdir(listing.get()) : nullptr) {
      const std::string name = entry->d_name;
      const bool is_directory = FileType(directory_ + '/' + name) == S_IFDIR;
      // Hidden entries are left out, but ".." stays as the way up.
      if (name.starts_with('.') && name != "..") continue;
      // Patterns apply to files alone, so directories remain reachable under any type. Without a
      // filter `patterns_` is empty, and every index lies past its end.
      if (is_directory || type >= patterns_.size() || Matches(name, patterns_[type])) {
        SendDlgItemMessage(dialog_, is_directory ? kDirectories : kFiles, LB_ADDSTRING, 0,
                           ToParam(Utf8ToAnsi(name).c_str()));
      }
    }
  }

  void OnCommand(uint16_t id, uint16_t code) {
    if (id == kFiles || id == kDirectories) {
      if (code != LBN_SELCHANGE && code != LBN_DBLCLK) return;
      const HWND list = GetDlgItem(dialog_, id);
      // Either list writes its choice into the name field, and Accept reads only that field.
      // Typing a name and double-clicking one therefore take the same path.
      SetDlgItemText(dialog_, kName, ListItemText(list, SendMessage(list, LB_GETCURSEL)).c_str());
      if (code == LBN_DBLCLK) Accept();
    }
    if (id == kTypes && code == CBN_SELCHANGE) Fill();
    if (id == IDOK) Accept();
    if (id == IDCANCEL) EndDialog(dialog_, false);
  }

  /// Enters the directory that the name field names, or ends with its file.
  void Accept() {
    const std::string name = AnsiToUtf8(WindowText(GetDlgItem(dialog_, kName)));
    // A colon at index 1 is a drive letter, as in "C:\DATA". Other names are taken from the
    // directory on show.
    const bool absolute = name.starts_with('/') || name.find(':') == 1;
    const std::string path = HostPath(absolute ? name : directory_ + '/' + name).value_or("");
    const mode_t type = FileType(path);
    if (type == S_IFDIR) {
      directory_ = path;
      SetDlgItemText(dialog_, kName, "");
      return Fill();
    }
    // OFN_FILEMUSTEXIST rules out a new file. OFN_PATHMUSTEXIST alone allows one if its directory
    // exists, and with neither flag any name that has a host path will do.
    const bool may_be_new = !(request_.Flags & OFN_FILEMUSTEXIST) &&
                            (!(request_.Flags & OFN_PATHMUSTEXIST) ||
                             FileType(std::string(DirectoryName(path))) == S_IFDIR);
    if (path.empty() || (type == 0 && !may_be_new)) {
      MessageBox(dialog_, (Utf8ToAnsi(name) + " was not found.").c_str(),
                 WindowText(dialog_).c_str(), MB_ICONEXCLAMATION);
      return;
    }
    chosen_ = *CanonicalPath(path);
    // A chosen path that is not empty is what GetOpenFileName takes as success; Cancel leaves it
    // empty.
    EndDialog(dialog_, true);
  }

  const OPENFILENAME& request_;
  HWND dialog_;
  std::string directory_;
  std::vector<std::string> patterns_;
  std::string chosen_;
};

}  // namespace
}  // namespace brevon::window

using namespace brevon;
using namespace brevon::window;

BOOL GetOpenFileName(OPENFILENAME* request) {
  FileChooser chooser(*request);
  const int16_t result =
      DialogBoxIndirectParam(nullptr, Template(request->lpstrTitle), request->hwndOwner,
                             FileChooser::Procedure, ToParam(&chooser));
  // `error` refers to the stored code, which each call thus resets. After Cancel the function
  // returns false with code 0, which tells it from a failure.
  uint32_t& error = LibraryData<LastError>().code = result == -1 ? CDERR_DIALOGFAILURE : 0;
  if (chooser.chosen().empty()) return false;
  if (!CopyWholeText({request->lpstrFile, request->nMaxFile}, chooser.chosen()))
    error = FNERR_BUFFERTOOSMALL;
  return error == 0;
}

uint32_t CommDlgExtendedError() { return LibraryData<LastError>().code; }
