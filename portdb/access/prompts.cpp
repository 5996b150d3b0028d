// Without dialogs, every question is answered as if the user had cancelled it.

#include "portdb/access/prompts.h"

#include "platform/message_box.h"

namespace brevon::portdb {

TypedPassword AskPassword(HWND, PasswordPrompt, std::string_view) { return {IDCANCEL}; }

int16_t WarnOfNoPassword(HWND, File&) { return IDCANCEL; }

}  // namespace brevon::portdb
