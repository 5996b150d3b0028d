// Anyone who can send mail decides what lies in a mailbox.
#include <algorithm>
#include <cstdlib>

#include "services/mail_store.h"
#include "services/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const brevon::mail::Mail mail = brevon::mail::ParseMail({data, size});

  // These end up in log lines.
  std::string labels = mail.sender + mail.subject;
  for (const brevon::mail::Item& item : mail.items) labels += item.name;
  if (std::any_of(labels.begin(), labels.end(), brevon::services::IsControl)) std::abort();
  return 0;
}
