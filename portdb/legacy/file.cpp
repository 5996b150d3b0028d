// Opening a 1.x file, and the three passwords that decide what it was opened for.
#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/message_box.h"
#include "portdb/access/prompts.h"
#include "portdb/legacy/reader.h"

namespace brevon::portdb {
namespace {

using namespace legacy;

constexpr uint16_t kReadShared = OF_READ | OF_SHARE_DENY_NONE;
constexpr size_t kDisplayNameSize = 128;
constexpr uint16_t kLevelOfField[] = {BRV10_LEVEL_FULL, BRV10_LEVEL_MIDDLE, BRV10_LEVEL_LOW};

/// A password in its stored form; the field need not hold the end of its text.
std::string_view StoredPassword(const Bytes& header, size_t field) {
  const std::string_view text = AsText(ByteView(header).subspan(field, kPasswordSize));
  return text.substr(0, text.find('\0'));
}

bool HasPassword(const Bytes& header) {
  return std::ranges::any_of(kPasswordFields,
                             [&](size_t field) { return !StoredPassword(header, field).empty(); });
}

/// The caller's password, or the one the user types; nothing when the user cancels.
std::optional<std::string> EnteredPassword(const OSVIRTUALFILENAME& name, intptr_t password) {
  if (password != BRV10_PASSWORD_ASK) {
    const auto* text = reinterpret_cast<const char*>(password);
    return std::string(text, strnlen(text, BRV10_MAX_PASSWORD));
  }
  char caption[kDisplayNameSize];
  if (!NETGETDISPLAYNAME(name.name, caption, sizeof caption, nullptr)) return std::nullopt;
  TypedPassword typed = AskPassword(name.owner, PasswordPrompt::kLegacy, caption);
  if (typed.button != IDOK) {
    Fail(typed.button == IDCANCEL ? RV_UserTerminatedProcess : RV_UserError);
    return std::nullopt;
  }
  typed.text.resize(std::min(typed.text.size(), BRV10_MAX_PASSWORD));
  return std::move(typed.text);
}

/// The level whose password is `entered`, tried from the highest; 0 with `RV_BadPassword`. An
/// empty entry matches an empty field.
uint16_t LevelOf(const Bytes& header, std::string entered) {
  std::ranges::transform(entered, entered.begin(),
                         [](char c) { return static_cast<char>(Stored(c)); });
  for (size_t i = 0; i < std::size(kPasswordFields); ++i) {
    if (StoredPassword(header, kPasswordFields[i]) == entered) return kLevelOfField[i];
  }
  Fail(RV_BadPassword);
  return 0;
}

std::unique_ptr<LegacyFile> OpenFile(const OSVIRTUALFILENAME& name, intptr_t password,
                                     uint32_t signature) {
  VirtualFile file = OpenVirtualFile(name, kReadShared);
  if (!file) return nullptr;
  Bytes header(kHeaderSize);
  if (!ReadAt(file.get(), 0, header)) {
    Fail(RV_BadID, signature, 0);
    return nullptr;
  }
  const uint32_t found = Load<uint32_t>(header, kSignature);
  if (signature != 0 && found != signature) {
    Fail(RV_BadID, signature, found);
    return nullptr;
  }

  uint16_t level = BRV10_LEVEL_FULL;
  if (HasPassword(header)) {
    level = BRV10_LEVEL_LOW;
    if (password != BRV10_PASSWORD_NONE) {
      std::optional<std::string> entered = EnteredPassword(name, password);
      if (!entered) return nullptr;
      level = LevelOf(header, std::move(*entered));
      if (level == 0) return nullptr;
      // The lowest level reads through a handle of its own, opened after the password.
      // NOLINTNEXTLINE(bugprone-assignment-in-if-condition)
      if (level == BRV10_LEVEL_LOW && !(file = OpenVirtualFile(name, kReadShared))) return nullptr;
    }
  }

  char path[kMaxPath];
  if (!NETGETLOCALPATH(name.context, name.name, path)) return nullptr;
  const int32_t size = _llseek(file.get(), 0, kSeekEnd);
  if (size < 0) {
    Fail(RV_Brv10FileCorrupt, path);
    return nullptr;
  }
  auto reader =
      std::make_shared<LegacyReader>(std::move(file), path, static_cast<uint32_t>(size), header);
  return std::make_unique<LegacyFile>(LegacyFile{std::move(reader), level});
}

}  // namespace
}  // namespace brevon::portdb

using namespace brevon;
using namespace brevon::portdb;

BOOL BRV10_DBFILEOPEN(HWND owner, uint16_t, HDIRCONTEXT context, const char* name,
                      intptr_t password, uint16_t* level, BRV10FILE* file, uint32_t signature) {
  if (file == nullptr) return Fail(RV_Warning, "");
  *file = nullptr;
  std::unique_ptr<LegacyFile> opened = OpenFile({owner, context, name}, password, signature);
  if (!opened) return false;
  if (level != nullptr) *level = opened->level;
  *file = opened.release();
  return true;
}

BOOL BRV10_DBFILECLOSE(BRV10FILE file) {
  if (!IsObject(file)) return Fail(RV_Warning, "");
  file->reader->Close();
  delete file;
  return true;
}

BOOL BRV10_ISBREVONFILE(HWND owner, uint16_t, HDIRCONTEXT context, const char* name) {
  const ExpectedError not_ours(RV_BadID);
  const bool opened =
      OpenFile({owner, context, name}, BRV10_PASSWORD_NONE, BRV10_SIGNATURE) != nullptr;
  not_ours.Take();
  return opened;
}

BOOL BRV10_DBFILEPASSWORD(BRV10FILE file, char* buffer, uint16_t* size) {
  if (!CheckLegacyHandle(file)) return false;
  if (file->level != BRV10_LEVEL_FULL || size == nullptr || (buffer == nullptr && *size != 0)) {
    return Fail(RV_Warning, "");
  }
  const std::string_view stored = StoredPassword(file->reader->header(), kPasswordFields[0]);
  const size_t count = std::min<size_t>(*size, stored.size());
  std::ranges::transform(stored.substr(0, count), buffer,
                         [](char c) { return static_cast<char>(Plain(c)); });
  *size = static_cast<uint16_t>(count);
  return true;
}
