#include "agent/engine/mail_list.h"

#include "agent/engine/context.h"
#include "agent/engine/errors.h"
#include "platform/text.h"

namespace brevon::agent {
namespace {

/// Room for a mail's class, which names what the mail system made it for.
constexpr size_t kMailClassSize = 256;

}  // namespace

std::optional<Envelope> MailList::Next() {
  if (!more_) return std::nullopt;
  VIMREF reference{};
  char mail_class[kMailClassSize] = {};
  char sender[kTextSize] = {};
  const VIMATTRIBUTE attributes[] = {{kVimHeaderReference, sizeof reference, &reference},
                                     {kVimHeaderClass, sizeof mail_class, mail_class},
                                     {kVimHeaderSender, sizeof sender, sender}};
  uint16_t count = 1;
  const AGENTCONTEXT& agent = TheAgent();
  const VIMSTATUS status = agent.vim.list_messages(
      agent.container, &position_, kVimForward, std::size(attributes), attributes, &count, filter_,
      folder_.empty() ? nullptr : folder_.c_str(), 0, &more_);
  if (VimStatusCode(status) == kVimNoMoreMessages) return std::nullopt;
  failed_ = !Check(status);
  if (failed_ || count == 0) return std::nullopt;
  return Envelope{reference, std::string(TextIn(sender)), std::string(TextIn(mail_class))};
}

}  // namespace brevon::agent
