#include "common/random.h"

#include "platform/clock.h"
#include "platform/module.h"

namespace {

/// A linear congruential generator that visits all 65,536 states.
struct Generator {
  static constexpr uint32_t kMultiplier = 20077;
  static constexpr uint32_t kIncrement = 12345;

  uint16_t state = 0;
};

}  // namespace

uint16_t SEEDRND() { return brevon::LibraryData<Generator>().state = LOWORD(GetTickCount()); }

uint16_t RND(uint16_t bound) {
  uint16_t& state = brevon::LibraryData<Generator>().state;
  state = LOWORD(state * Generator::kMultiplier + Generator::kIncrement);
  return bound ? state % bound : 0;
}
