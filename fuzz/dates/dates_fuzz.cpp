// The date parsers, the formatter and the Tumbler's texts. The first byte chooses the settings.
#include "foundation/datetime_text.h"
#include "foundation/error.h"
#include "foundation/intl.h"
#include "foundation/tumbler_time.h"
#include "fuzz/support/target.h"
#include "platform/text.h"
#include "tests/support/site.h"

using namespace brevon;
using testing::Require;

namespace {

// Picks one of four settings by the remainder, so 5 gives the second. They include missing, empty
// and contradictory entries.
void ChooseSettings(const testing::Site& site, uint8_t choice) {
  constexpr const char* kSettings[] = {
      "",
      "iDate=1\niTime=1\nsDate=.\nsTime=.\nsShortDate=dd.yy",
      "iDate=2\nsDate=-\nsTime=h:m\nsShortDate=y\ns1159=1\ns2359=morning",
      "iDate=9\niTime=2\nsDate=\nsTime=\nsShortDate=",
  };
  site.Write("WIN.INI", std::string("[intl]\n") + kSettings[choice % std::size(kSettings)]);
  // Must follow the write, so that the settings in force are those just written.
  OSDATETIMEGETWININISETTINGS();
}

}  // namespace

BREVON_FUZZ_TARGET(input) {
  static const testing::Site site;
  // The first byte is read without a further check, so an empty input has to stop here.
  if (input.empty()) return;
  ChooseSettings(site, input[0]);
  const std::string text(AsText(input.subspan(1)));

  OSDATETIME value;
  // The import parser must accept any text, while the three below may refuse it.
  Require(OSSTRINGTODATETIMEFORIMPORT(&value, text.c_str()));
  for (const auto parse :
       {OSSTRINGTODATETIME, OSSTRINGTODATETIMETIMEBIAS, OSSTRINGTODATETIMECOMPLETE}) {
    if (!parse(&value, text.c_str())) continue;
    // The first byte is also the size limit, from 0 to 255. The buffer has just one more for the
    // terminator, so writing past the limit leaves the block.
    std::vector<char> buffer(input[0] + 1);
    // The input text serves as the format as well.
    Require(OSDATETIMETOSTRING(&value, buffer.data(), text.c_str(), 0, input[0]) == buffer.data());
  }

  char minutes[kTumblerTextSize];
  char shown[kTumblerRealTextSize];
  char again[kTumblerTextSize];
  OSCONVERTHOURMINUTESTRINGTOTUMBLERTIMESTRING(text.c_str(), minutes);
  OSCONVERTTUMBLERTIMESTRINGTOREALSTRING(minutes, shown);
  OSCONVERTREALSTRINGTOTUMBLERTIMESTRING(text.c_str(), again);
  // Whatever the text, both conversions must give a minute within one day.
  Require(std::atoi(minutes) < kMinutesPerDay && std::atoi(again) < kMinutesPerDay);
  Require(OSERRORGETERRORVALUE() == RV_Success);
}
