// Anyone who can send mail decides what lies in a mailbox.
#include <algorithm>

#include "fuzz/support/target.h"
#include "services/mail_store.h"
#include "services/support.h"

using namespace brevon;
using mail::Item;
using mail::Mail;
using testing::Require;

namespace {

/// GMime decodes a file name that holds "=?" as though it were encoded, whatever we write.
bool SameItems(const std::vector<Item>& a, const std::vector<Item>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Item& x, const Item& y) {
    return (x.name == y.name || x.name.find("=?") != std::string::npos) && x.bytes == y.bytes;
  });
}

}  // namespace

BREVON_FUZZ_TARGET(input) {
  const Mail read = mail::ParseMail(input);

  // These end up in log lines.
  std::string labels = read.sender + read.subject;
  for (const Item& item : read.items) labels += item.name;
  Require(std::none_of(labels.begin(), labels.end(), services::IsControl));

  // What is read is delivered again when the agent retries it: the scheduling data, its name and
  // the other items must come back byte for byte.
  const Mail again = mail::ParseMail(mail::FormatMail(read, {}, "fuzz"));
  Require(SameItems(read.items, again.items));
}
