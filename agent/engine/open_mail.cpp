#include "agent/engine/open_mail.h"

#include "agent/engine/errors.h"

namespace brevon::agent {

bool OpenMail::Open(VIMREF reference) {
  VIMMESSAGE message{};
  if (!Check(vim_.open_message(TheAgent().container, reference, 0, &message))) return false;
  message_.reset(message);
  return true;
}

bool OpenMail::NextFile(std::optional<VIMITEM>& item) {
  item.reset();
  constexpr VIMITEMCLASS kWanted = kVimItemFile;
  VIMPOSITION next = position_;
  VIMITEM found{};
  uint16_t count = 1;
  BOOL more = false;
  if (!Check(vim_.list_items(message_.get(), &next, kVimForward, &count, &found,
                             kVimFilterItemClass, &kWanted, &more))) {
    return false;
  }
  if (count > 0) {
    item = found;
    position_ = next;
  }
  return true;
}

bool OpenMail::Save(const VIMITEM& item, const TempFile& file) const {
  const VIMFILE target{.path = file.path()};
  const VIMSTATUS status = vim_.save_item(message_.get(), item.reference, 0, kVimNative, &target);
  if (Check(status)) return true;
  return VimStatusCode(status) == kVimItemNotSaved && Fail(RV_WriteFailure, file.path());
}

std::optional<OSDATETIME> OpenMail::Date() const {
  VIMDATETIME sent{};
  const VIMATTRIBUTE header{kVimHeaderDate, sizeof sent, &sent};
  if (!Check(vim_.read_headers(message_.get(), 1, &header))) return std::nullopt;
  if (!sent.HasTime()) sent.hour = sent.minute = sent.second = 0;
  const OSDATETIME date{sent.year, sent.month, sent.day, sent.hour, sent.minute, sent.second, 0};
  return sent.HasDate() && OSISVALIDDATETIME(&date) ? date : Now();
}

}  // namespace brevon::agent
