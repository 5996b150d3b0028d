// The parser of scheduling messages, and what the agent does with a message that it accepts.
#include "foundation/error.h"
#include "fuzz/support/target.h"
#include "sched/brs_fields.h"
#include "tests/support/site.h"

using namespace brevon;
using testing::Require;

BREVON_FUZZ_TARGET(input) {
  static const testing::Site site;
  OSERRORCLEARERROR();
  const UniqueMessage message = DecomposeBrs(AsText(input));
  Require(static_cast<bool>(message) == (OSERRORGETERRORVALUE() == RV_Success));
  if (!message) return;

  for (auto item = BRSGETFIRSTITEM(message.get(), kAnyItem); item;
       item = BRSGETNEXTITEM(message.get())) {
    Require(static_cast<bool>(CopyItem(item)));
    const OSDATETIME* start = FindField<BRS_EVENTDATETIME>(item);
    Require(!start || OSISVALIDDATETIME(start));
  }

  // The first pass drops empty strings, and an item that had no type is refused.
  const BRSCREATORAPP creator{"Fuzzer", 1};
  const UniqueMessage copy(BRSNEWDECOMPOSEDCOPY(message.get(), &creator, true));
  const UniqueMessage second = DecomposeBrs(ComposeBrs(copy.get()));
  if (!second) return;
  const std::string text = ComposeBrs(second.get());
  Require(ComposeBrs(DecomposeBrs(text).get()) == text);
}
