// QWSHDENG: what a mail about an item says to a person. Nothing means failure.
#pragma once

#include <optional>
#include <string>

#include "foundation/far_text.h"
#include "sched/items.h"

namespace brevon::sched {

/// Runs `make` on a heap of its own, and takes the text that it allocates there.
std::optional<std::string> TakeHeapText(auto make) {
  const Unique<OSFARHEAP, OSFARLOCALDESTROY> heap(OSFARLOCALCREATE());
  const FarText text(heap ? make(heap.get()) : nullptr);
  if (!text) return std::nullopt;
  return text.get();
}

inline std::optional<std::string> MailSubject(BRSDECOMPOSEDITEM item, uint16_t message_type,
                                              const char* sender) {
  return TakeHeapText([&](OSFARHEAP heap) {
    return SCHEDMAKEITEMSUBJECT(heap, BRSITEMTYPE(item), message_type, sender);
  });
}

inline std::optional<std::string> MailText(BRSDECOMPOSEDITEM item, uint16_t message_type,
                                           const char* sender, const char* original_sender,
                                           const char* response, const char* second_response) {
  return TakeHeapText([&](OSFARHEAP heap) {
    return SCHEDMAKEITEMTEXT(heap, BRSITEMTYPE(item), message_type, item, sender, original_sender,
                             response, second_response);
  });
}

}  // namespace brevon::sched
