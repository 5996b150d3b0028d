// What a scan of a mailbox costs for each message in it, as the agent makes one: list the place,
// open each message and find its scheduling data. A long queue must cost no more a message than a
// short one.
#include "bench/support/measure.h"
#include "platform/text.h"
#include "services/vim.h"
#include "tests/support/post_office.h"
#include "tests/support/site.h"

namespace brevon::bench {
namespace {

using namespace testing;

constexpr size_t kRequestSize = 600;
/// Deliveries are named by their time: a thousand in each second from this one on.
constexpr int kFirstSecond = 1'800'000'000;
constexpr int kPerSecond = 1000;

/// A site whose agent has `length` mails waiting, as a mail server leaves them.
class Queue {
 public:
  explicit Queue(int length) : length_(length) {
    AddAgent("Agent");
    const std::string request(kRequestSize, 'r');
    const Bytes message = mail::FormatMail(
        {.sender = "Ann", .subject = "Request", .items = {MailItem("ATTACH", request)}}, {}, "q");
    for (int i = 0; i < length; ++i) {
      site_.Write(Format("mail/agent/new/%d.M%06dP1R0.queue", kFirstSecond + i / kPerSecond,
                         i % kPerSecond),
                  AsText(message));
    }
    VIMINITIALIZE();
    VIMOPENSESSION("", "Agent", "", kVimVersion, kVimCharset1252, &session_);
  }
  ~Queue() { VIMTERMINATE(); }

  /// The number of messages that a scan found with their data.
  int Scan() const {
    VIMCONTAINER container{};
    if (VIMOPENCONTAINER(session_, nullptr, &container) != kVimOk) return -1;
    int found = 0;
    VIMREF reference{};
    char sender[1024];
    char mail_class[256];
    const VIMATTRIBUTE attributes[] = {{kVimHeaderReference, sizeof reference, &reference},
                                       {kVimHeaderClass, sizeof mail_class, mail_class},
                                       {kVimHeaderSender, sizeof sender, sender}};
    VIMPOSITION position{};
    for (BOOL more = true; more;) {
      uint16_t count = 1;
      if (VIMLISTMESSAGES(container, &position, kVimForward, std::size(attributes), attributes,
                          &count, kVimFilterNewMail, nullptr, 0, &more) != kVimOk ||
          count == 0) {
        break;
      }
      VIMMESSAGE message{};
      VIMPOSITION items{};
      VIMITEM item{};
      const VIMITEMCLASS files = kVimItemFile;
      BOOL more_items = false;
      VIMOPENMESSAGE(container, reference, 0, &message);
      VIMLISTITEMS(message, &items, kVimForward, &count, &item, kVimFilterItemClass, &files,
                   &more_items);
      found += count == 1 && item.size == kRequestSize;
      VIMENDMESSAGE(message);
    }
    VIMCLOSECONTAINER(container);
    return found;
  }

  void Check(benchmark::State& state, int found) const {
    Items(state, length_);
    if (found != length_) state.SkipWithError("a message was not found");
  }

 private:
  const Site site_;
  int length_;
  VIMSESSION session_{};
};

Side ScanOf(int length) {
  return [length](benchmark::State& state) {
    const Queue queue(length);
    int found = 0;
    for (auto _ : state) found = queue.Scan();
    queue.Check(state, found);
  };
}

const Measure kScan({.name = "vim-scan",
                     .limit = 1.3,
                     .ours = ScanOf(10'000),
                     .reference = ScanOf(1'000),
                     .iterations = 3});

}  // namespace
}  // namespace brevon::bench
