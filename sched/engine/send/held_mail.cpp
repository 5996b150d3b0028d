#include "sched/engine/send/held_mail.h"

#include <algorithm>
#include <utility>

#include "sched/engine/session/session.h"
#include "sched/mail_hold.h"

namespace brevon::sched {

bool HeldMail::Send(HXPORT transport) const {
  return XPORTSENDMESSAGE(transport, from.c_str(), to.get(), subject.c_str(), text.c_str(),
                          data.data(), static_cast<uint32_t>(data.size()),
                          data_name ? data_name->c_str() : nullptr, files.get(), aliases.get());
}

bool Post(Session& session, HeldMail mail) {
  if (session.held.holds == 0) return mail.Send(session.transport);
  session.held.mails.push_back(std::move(mail));
  return true;
}

}  // namespace brevon::sched

namespace brevon {

MailHold::MailHold(SCHEDSESSION session) : session_(session) { ++session_->held.holds; }

MailHold::~MailHold() { End(); }

void MailHold::End() {
  if (!std::exchange(lasts_, false)) return;
  sched::HeldMails& held = session_->held;
  if (--held.holds == 0) held.mails.clear();
}

bool MailHold::Send() {
  sched::HeldMails& held = session_->held;
  if (!lasts_ || held.holds > 1) {
    End();
    return true;
  }
  const std::vector<sched::HeldMail> mails = std::exchange(held.mails, {});
  End();
  const auto failed = std::ranges::find_if_not(
      mails, [&](const sched::HeldMail& mail) { return mail.Send(session_->transport); });
  for (auto mail = failed; mail != mails.end(); ++mail) {
    for (const std::string& person : mail->people) {
      if (std::ranges::find(unsent_, person) == unsent_.end()) unsent_.push_back(person);
    }
  }
  return failed == mails.end();
}

}  // namespace brevon
