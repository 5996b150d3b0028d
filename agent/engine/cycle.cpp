// A cycle: each message of one place is processed, and then removed or moved on.
#include "agent/engine/agent.h"
#include "agent/engine/process.h"
#include "services/resources.h"

namespace brevon::agent {
namespace {

// Where a message goes, and the line that announces it; both are string identifiers.
struct Move {
  uint16_t folder;
  uint16_t line;
};
constexpr Move kGiveUp = {ids::kFailedFolder, ids::kMovedAsFailed};
constexpr Move kSetAside = {ids::kOtherMailFolder, ids::kMovedAsOtherMail};

struct Place {
  uint16_t title;
  uint16_t folder;  ///< 0 for the top level.
  Move on_failure;
};
/// By `AGENTCYCLEKIND`.
constexpr Place kPlaces[] = {
    {ids::kCheckingNewMail, 0, {ids::kRetryFolder1, ids::kMovedForRetry}},
    {ids::kCheckingRetries, ids::kRetryFolder1, {ids::kRetryFolder2, ids::kMovedForFinalRetry}},
    {ids::kCheckingFinalRetries, ids::kRetryFolder2, kGiveUp},
};

// One pass over one place. It relies on the container that `AGENTRUNCYCLE` has opened, and on
// `agent_.state`, which other code may change to end the loop between messages.
class Scan {
 public:
  explicit Scan(AGENTCYCLEKIND kind) : kind_(kind), place_(kPlaces[kind]) {}

  // Returns false when the scan itself fails: the list, the directory, or moving a message. A
  // message that could not be served does not fail it, as its disposition decides where it goes.
  bool Run() {
    if (place_.folder && !LoadSystemString(place_.folder, folder_)) return false;
    MailList list(place_.folder ? kVimFilterFolder : kVimFilterNewMail, folder_);
    DirectoryContext& directory = agent_.session.directory;
    bool saw_mail = false;
    // A scan that met no mail leaves the directory context as it found it.
    const ScopeExit close_directory([&] {
      if (saw_mail) directory.reset();
    });

    while (agent_.state == AGENT_SCANNING) {
      const std::optional<Envelope> mail = list.Next();
      if (!mail) break;
      saw_mail = true;
      // Opened at the first message and then shared by those that follow.
      if (!directory) directory.reset(DIROPENCONTEXT(agent_.session.transport.get()));
      if (!directory) return false;

      Put(kLevelProgress, kLineOrdinary | kLineForced, ids::kMessageFrom, mail->sender);
      const ScopedValue indentation(agent_.indentation, 1);
      Say(kLevelDiagnostic, ids::kMessageClass, mail->mail_class);
      MessageDisposition disposition = 0;
      const bool served = AGENTPROCESSMESSAGE(kind_, *mail, disposition);
      ExplainError();
      // An interrupted message is neither counted nor moved here.
      if (disposition & DISP_INTERRUPTED) break;

      Count(disposition);
      if (served) Say(kLevelProgress, ids::kMessageServed, mail->sender);
      if (!Dispose(*mail, disposition)) return false;
      // Ends the scan once this message has been dealt with; the rest waits for a later cycle.
      if (disposition & DISP_OTHER_MAIL) break;
    }
    return !list.failed();
  }

 private:
  void Count(MessageDisposition disposition) const {
    Statistics& counts = agent_.statistics;
    if (kind_ != kCycleNewMail) {
      ++counts.retried_messages;
      return;
    }
    ++counts.new_messages;
    if (disposition & DISP_NOT_REQUEST) ++counts.non_requests;
    if (disposition & DISP_MALFORMED) ++counts.malformed;
  }

  /// Without folders every message is `DISP_DONE`, so none is filed then.
  bool Dispose(const Envelope& mail, MessageDisposition disposition) const {
    // The order of the tests sets the priority: done comes before other mail, and other mail
    // before giving up.
    if (disposition & DISP_DONE) {
      Say(kLevelProgress, ids::kRemovingMessage, mail.sender);
      return Remove(mail.reference);
    }
    if (disposition & DISP_OTHER_MAIL) return File(mail.reference, kSetAside);
    // A message that keeps failing goes from new mail to `kRetryFolder1`, then to `kRetryFolder2`,
    // then to the failed folder, which makes three tries. `DISP_GIVE_UP` sends it to the failed
    // folder at once.
    return File(mail.reference, disposition & DISP_GIVE_UP ? kGiveUp : place_.on_failure);
  }

  bool File(VIMREF mail, const Move& move) const {
    std::string target;
    if (!LoadSystemString(move.folder, target)) return false;
    Say(kLevelProgress, move.line, target);
    // The removal waits for the filing to succeed, so a failed filing does not take the message
    // out of its folder. At the top level `folder_` is empty and the filing call alone is the
    // move.
    return Check(agent_.vim.file_message(agent_.container, mail, target.c_str())) &&
           (folder_.empty() || Remove(mail));
  }

  bool Remove(VIMREF mail) const {
    // `remove_from_folder` is optional in the library, but a scan with a folder starts only when
    // `folders_usable` has shown it present.
    return Check(folder_.empty()
                     ? agent_.vim.remove_message(agent_.container, mail)
                     : agent_.vim.remove_from_folder(agent_.container, mail, folder_.c_str()));
  }

  AGENTCONTEXT& agent_ = TheAgent();
  AGENTCYCLEKIND kind_;
  const Place& place_;
  std::string folder_;
};

/// A mail system without folders has nothing to retry, and could not remove what it found.
bool AGENTSCANCONTAINER(AGENTCYCLEKIND kind) {
  // A skipped retry place returns true, so the cycle counts as a success.
  return (kind != kCycleNewMail && !TheAgent().mail.folders_usable) || Scan(kind).Run();
}

}  // namespace

bool AGENTRUNCYCLE(AGENTCYCLEKIND kind) {
  AGENTCONTEXT& agent = TheAgent();
  if (agent.state != AGENT_SCANNING || agent.cycle_running) return true;
  // Keeps the index inside `kPlaces`: with three places, a kind of 3 is refused.
  if (kind >= std::size(kPlaces)) return false;
  // Cleared again on every return. While it is set, a nested call returns at once and cannot
  // replace the open container.
  const ScopedValue guard(agent.cycle_running, true);
  agent.indentation = 0;

  const std::string& mail_file = agent.settings.mail_file;
  if (!mail_file.empty()) Say(kLevelDiagnostic, ids::kOpeningMailFile, mail_file);
  if (!Check(agent.vim.open_container(
          agent.session.vim, mail_file.empty() ? nullptr : mail_file.c_str(), &agent.container))) {
    return false;
  }
  Say(kLevelProgress, kPlaces[kind].title);
  const bool scanned = AGENTSCANCONTAINER(kind);

  // Emptied before any return below, so the context never keeps a container that is closed or
  // gone.
  const VIMCONTAINER container = std::exchange(agent.container, {});
  if (!agent.session.transport) return scanned;  // The container has gone with its session.
  const VIMSTATUS closed = agent.vim.close_container(container);
  // The container is closed even after a failed scan, but its status is checked only after a good
  // one, so the scan's own error is not followed by a second.
  return scanned && Check(closed);
}

void FinishScanning() {
  AGENTCONTEXT& agent = TheAgent();
  // Leaves a state such as `AGENT_QUIT` or `AGENT_SUSPENDED`, set during the cycles, as it is.
  if (agent.state != AGENT_SCANNING) return;
  agent.state = AGENT_IDLE;
  Put(kLevelAlways, kLineForced, ids::kAgentIdle);
}

}  // namespace brevon::agent
