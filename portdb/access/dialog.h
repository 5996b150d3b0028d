// What the database's own dialogs share beyond the system's dialog frame.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/dialog_frame.h"
#include "platform/message.h"
#include "services/ids/database.h"

namespace brevon::portdb {

class DatabaseDialog : public DialogFrame {
 protected:
  /// `help_context` 0: the dialog leaves help to its owner.
  explicit DatabaseDialog(uint32_t help_context) : help_context_(help_context) {}

  /// Any message that the frame and the help leave.
  virtual std::optional<LRESULT> OnOther(uint16_t, WPARAM, LPARAM) { return std::nullopt; }

  std::string ItemText(uint16_t id, size_t max_characters) const {
    std::string text = WindowText(Item(id));
    text.resize(std::min(text.size(), max_characters));
    return text;
  }

  void Enable(uint16_t id, bool enabled) const { EnableWindow(Item(id), enabled); }

 private:
  std::optional<LRESULT> OnMessage(uint16_t message, WPARAM wparam, LPARAM lparam) final {
    if (help_context_ && message == RegisterWindowMessage(kHelpMessage)) {
      auto* request = FromParam<OSHELPREQUEST>(lparam);
      *request = {RESOURCEGETHANDLE(), ids::kDatabaseHelpFile, false};
      return help_context_;
    }
    return OnOther(message, wparam, lparam);
  }

  uint32_t help_context_;
};

/// The dialogs of one kind that are open, so that a callback that is given a dialog's window finds
/// its object.
template <typename Dialog>
class OpenDialogs {
 public:
  class Entry {
   public:
    explicit Entry(Dialog& dialog) : dialog_(dialog) { List().push_back(&dialog); }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry() { std::erase(List(), &dialog_); }

   private:
    Dialog& dialog_;
  };

  static Dialog* Find(HWND window) {
    const auto found = std::ranges::find(List(), window, &Dialog::window);
    return found == List().end() ? nullptr : *found;
  }

 private:
  static std::vector<Dialog*>& List() { return LibraryData<std::vector<Dialog*>>(); }
};

}  // namespace brevon::portdb
