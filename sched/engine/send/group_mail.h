// The up to three mails that carry one type of message.
#pragma once

#include "sched/engine/send/mailing.h"
#include "sched/message_box.h"

namespace brevon::sched {

/// Mails the group's readers, its importers and its agents, in that order: into `outbox` if there
/// is one, else through the transport, or into the session's held mail while it has a hold.
bool SendGroup(Session& session, const MessageGroup& group, BRSDECOMPOSEDITEM item,
               const BRSADDRESS& sender, AttachmentSource attachments, BoxWriter* outbox);

}  // namespace brevon::sched
