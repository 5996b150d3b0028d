// A list of handlers that its own members may change while it runs.
#pragma once

#include <list>

#include "common/pump.h"

namespace brevon::pump {

struct ChainLink {
  enum State { kArmed, kLeaving, kUnlinked };

  State state = kArmed;
  int running = 0;
};

/// A link that is unlinked during a run stays in the list, unseen, until the last run has ended.
template <std::derived_from<ChainLink> Link>
class Chain {
 public:
  bool empty() const { return size_ == 0; }

  Link& Add(uint16_t position, const Link& link) {
    ++size_;
    return *links_.insert(position == PUMP_TAIL ? links_.end() : links_.begin(), link);
  }

  template <typename Predicate>
  Link* FindIf(Predicate matches) {
    for (Link& link : links_) {
      if (link.state != ChainLink::kUnlinked && matches(link)) return &link;
    }
    return nullptr;
  }
  Link* First() {
    return FindIf([](const Link&) { return true; });
  }
  /// Checks a caller's handle without following it.
  Link* Find(const Link* handle) {
    return FindIf([handle](const Link& link) { return &link == handle; });
  }

  /// False when the link is running: it is then left to the `remove` of that run.
  bool Unlink(Link& link) {
    if (link.running > 0) {
      link.state = ChainLink::kLeaving;
      return false;
    }
    link.state = ChainLink::kUnlinked;
    --size_;
    Sweep();
    return true;
  }

  /// Calls the links in order, those appended meanwhile too, until one does not continue.
  template <typename Invoke, typename Remove>
  PUMPRESULT Run(Invoke invoke, Remove remove) {
    PUMPRESULT result = PUMP_CONTINUE;
    ++runs_;
    for (auto link = links_.begin(); link != links_.end() && result == PUMP_CONTINUE; ++link) {
      if (link->state != ChainLink::kArmed) continue;
      ++link->running;
      result = invoke(*link);
      if (--link->running == 0 && link->state == ChainLink::kLeaving) remove(*link);
    }
    --runs_;
    Sweep();
    return result;
  }

 private:
  void Sweep() {
    if (runs_ > 0 || links_.size() == size_) return;
    links_.remove_if([](const Link& link) { return link.state == ChainLink::kUnlinked; });
  }

  std::list<Link> links_;
  size_t size_ = 0;
  int runs_ = 0;
};

struct Handler : ChainLink {
  uint32_t serial;
  PUMPBOLT bolt;
  PUMPEVENTPROC procedure;
  PUMPREMOVEPROC on_remove;
  /// Set on a one-shot handler: the unbolt handler right behind it, which a stop or an error
  /// would keep from running. Both go after the one call, whatever it answers.
  PumpRegistration once_unbolt{};
};

struct ObjectHandler : ChainLink {
  uint16_t message;
  PUMPOBJECTPROC procedure;
};

using ObjectChain = Chain<ObjectHandler>;

constexpr bool EndsDispatch(PUMPRESULT result) {
  return result == PUMP_ERROR || result == PUMP_STOP;
}
constexpr PUMPRESULT ContinueIf(bool succeeded) { return succeeded ? PUMP_CONTINUE : PUMP_ERROR; }

}  // namespace brevon::pump
