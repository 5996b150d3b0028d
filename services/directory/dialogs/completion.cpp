// Completing names in an edit control as they are typed.
#include "platform/controls.h"
#include "platform/text.h"
#include "platform/window_state.h"
#include "services/address_book.h"
#include "services/directory.h"

namespace brevon::directory {
namespace {

struct Completion {
  WNDPROC previous;
};

/// The first name of the directory that begins with `typed` and is longer, in any case.
std::optional<std::string> CompletionOf(std::string_view typed) {
  const std::optional<std::vector<Entry>> entries = ListEntries();
  if (!entries) {
    OSERRORCLEARERROR();  // A faulty directory only means that nothing is offered.
    return std::nullopt;
  }
  for (const Entry& entry : *entries) {
    if (entry.name.size() > typed.size() &&
        EqualIgnoringCase(std::string_view(entry.name).substr(0, typed.size()), typed))
      return entry.name;
  }
  return std::nullopt;
}

/// Offers the rest of a name, selected, so that typing on replaces it.
void Complete(HWND edit) {
  const std::string typed = WindowText(edit);
  const auto selection = static_cast<uint32_t>(SendMessage(edit, EM_GETSEL));
  if (typed.empty() || LOWORD(selection) != typed.size() || HIWORD(selection) != typed.size())
    return;
  const std::optional<std::string> name = CompletionOf(typed);
  if (!name) return;
  SetWindowText(edit, name->c_str());
  SendMessage(edit, EM_SETSEL, 0, MAKELONG(typed.size(), name->size()));
}

LRESULT CompletingEdit(HWND edit, uint16_t message, WPARAM wparam, LPARAM lparam) {
  const std::shared_ptr<Completion> completion = StateOf<Completion>(edit);
  if (!completion) return DefWindowProc(edit, message, wparam, lparam);
  const LRESULT result = CallWindowProc(completion->previous, edit, message, wparam, lparam);
  constexpr WPARAM kDelete = 127;
  if (message == WM_CHAR && wparam >= ' ' && wparam != kDelete && IsWindow(edit)) Complete(edit);
  return result;
}

}  // namespace
}  // namespace brevon::directory

using namespace brevon;
using namespace brevon::directory;

BOOL DIRATTACHNAMECOMPLETION(HWND edit, HDIRCONTEXT, uint16_t) {
  if (!IsWindow(edit) || !HasClass(edit, "Edit")) return Fail(RV_Failure);
  if (StateOf<Completion>(edit)) return true;
  AttachState<Completion>(edit)->previous = SubclassWindow(edit, CompletingEdit);
  return true;
}
