// A scheduling message as the agent serves it: to a recipient whose calendar takes every request,
// and to one who has requests filed in the inbound box. Afterwards both can still use their files.
//
// The corpus holds what the organiser's calendar sends about one meeting, and about a series with
// an attachment.

#include "fuzz/support/target.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "tests/sched/office.h"

namespace brevon::testing {
namespace {

constexpr char kOrganiser[] = "Ann";
constexpr char kFiler[] = "Bob";
constexpr char kAccepter[] = "Cat";
constexpr char kUsers[] = "C:\\users\\";

/// Files saved from the mail, for the message's attachment fields.
constexpr size_t kPapers = 3;
std::string PaperPath(size_t number) { return Format("C:\\tmp\\paper%u", number); }

class Reception : public Office {
 public:
  Reception() {
    FreezeClock({2027, 2, 1, 8, 0, 0, 0});
    Hire(kOrganiser, kAutoAcceptances | kAutoDeclines);
    Hire(kFiler, kDefaultAttendeeOptions);
    Hire(kAccepter, kAutoEverything);
    for (size_t i = 0; i < kPapers; ++i) site_.Write(PaperPath(i), Format("paper %u", i));
    // A meeting that all three know already, which the corpus moves, cancels and answers.
    Require(Desk(kOrganiser)
                ->Invite({.attendees = {kFiler, kAccepter},
                          .start = {2027, 3, 8, 9, 0, 0, 0},
                          .minutes = 60,
                          .text = "Budget"}) &&
            Settle());
    for (const std::string& name : site_.List(kUsers)) {
      sound_files_.emplace_back(name, site_.Read(kUsers + name));
    }
  }

  void Serve(std::string_view text) {
    Letter letter{DecomposeBrs(text)};
    const bool servable = letter.get() && FindField<BRS_SENDER>(letter.get()) && letter.item();
    OSERRORCLEARERROR();
    if (!servable) return;
    const size_t aliases = FindFields<BRS_ATTACHMENT>(letter.get()).size();
    for (size_t i = 0; i < std::min(aliases, kPapers); ++i) letter.files.Add(PaperPath(i));

    for (const char* recipient : {kAccepter, kFiler}) {
      // A failure may give no reason: an item that lacks its length makes no entry, and says
      // nothing, so the agent reports that none was given.
      const AGENTCLIENTRESULT result = Office::Serve(letter, recipient);
      Require(result == kClientServed || result == kClientFailed);
      OSERRORCLEARERROR();
      Require(OpenFileCount() == 0);
      Desk desk(recipient);
      Require(desk->Entries() && desk->Inbox());
    }
    Restore();
  }

 private:
  /// Puts the users' files back as they were, and drops the mail that serving sent.
  void Restore() const {
    for (const std::string& name : site_.List(kUsers)) site_.Remove(kUsers + name);
    for (const auto& [name, content] : sound_files_) site_.Write(kUsers + name, content);
    for (const char* name : {kOrganiser, kFiler, kAccepter, kAgent}) TakeMail(name);
    TakeLog();
    OSERRORCLEARERROR();
  }

  std::vector<std::pair<std::string, std::string>> sound_files_;
};

}  // namespace
}  // namespace brevon::testing

BREVON_FUZZ_TARGET(input) {
  static brevon::testing::Reception reception;
  reception.Serve(brevon::AsText(input));
}
