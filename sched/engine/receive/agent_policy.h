// What an agent may do to a calendar without asking its user.
#pragma once

#include "sched/request.h"

namespace brevon::sched {

/// The attendee option that lets this type of message be applied.
uint16_t OptionFor(uint16_t message_type);

/// Whether the message brings something that a person should see: a comment, an attachment, or a
/// whole new series.
bool NeedsAttention(BRSDECOMPOSED message, BRSDECOMPOSEDITEM item);

}  // namespace brevon::sched
