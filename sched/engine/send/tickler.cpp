// The plain mail that tells a user of a scheduling message.
#include "platform/text_list.h"
#include "sched/brs_fields.h"
#include "sched/engine/session/session.h"
#include "sched/request.h"
#include "sched/wording.h"

using namespace brevon;

BOOL SCHEDSENDMAILTICKLER(SCHEDSESSION session, BRSDECOMPOSEDITEM item, uint16_t message_type,
                          const char* sender, const char* subject, const char* response,
                          const char* second_response, const MSGBOXRECORD* record,
                          BRSDECOMPOSED message) {
  // An update calls for no such mail, which is a success.
  if (message_type == kMsgUpdate) return true;
  const auto text = sched::MailText(item, message_type, sender, "", response, second_response);
  const TextList recipient(session->user_name);
  // The names come from the message's attachment fields, the attachments themselves from `record`,
  // which therefore must not be null.
  const TextList aliases(FindFields<BRS_ATTACHMENT>(message));
  // Without a text nothing is sent and the call fails. Both lists are locals, so their pointers
  // are good only during this call.
  return text &&
         XPORTSENDMESSAGE(session->transport, sender, recipient.get(), subject, text->c_str(),
                          nullptr, 0, nullptr, record->attachments, aliases.get());
}
