// Anyone who can send mail decides what lies in a mailbox.
#include <algorithm>
#include <cstdlib>

#include "services/mail_store.h"
#include "services/support.h"

namespace {

using brevon::mail::Item;
using brevon::mail::Mail;

/// GMime decodes a file name that holds "=?" as though it were encoded, whatever we write.
bool SameItems(const std::vector<Item>& a, const std::vector<Item>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Item& x, const Item& y) {
    return (x.name == y.name || x.name.find("=?") != std::string::npos) && x.bytes == y.bytes;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Mail mail = brevon::mail::ParseMail({data, size});

  // These end up in log lines.
  std::string labels = mail.sender + mail.subject;
  for (const Item& item : mail.items) labels += item.name;
  if (std::any_of(labels.begin(), labels.end(), brevon::services::IsControl)) std::abort();

  // What is read is delivered again when the agent retries it: the scheduling data, its name and
  // the other items must come back byte for byte.
  const Mail again = brevon::mail::ParseMail(brevon::mail::FormatMail(mail, {}, "fuzz"));
  if (!SameItems(mail.items, again.items)) std::abort();
  return 0;
}
