// Reading and checking what was typed into a dialog's fields.

#include <optional>

#include "common/dialogs.h"
#include "foundation/datetime_text.h"
#include "foundation/error_display.h"
#include "platform/dialog.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "services/ids/common.h"
#include "services/ids/general.h"
#include "services/resources.h"

namespace brevon::common {
namespace {

// One more than 32 bits can hold, so it exceeds every `maximum` that a range check can be given.
constexpr uint64_t kTooLarge = uint64_t{UINT32_MAX} + 1;
constexpr size_t kLongestLength = 20;
constexpr uint32_t kTenthMillimetresPerInch = 254;
constexpr uint32_t kThousandthInchesPerDecimetre = 3937;

std::string DecimalPoint() {
  char point[8];
  GetProfileString("intl", "sDecimal", ".", point, sizeof point);
  // An empty setting would make every text seem to start with a decimal point, so it falls back to
  // a full stop.
  return *point ? point : ".";
}

std::string_view LeadingDigits(std::string_view text) {
  return text.substr(0, text.find_first_not_of("0123456789"));
}

/// The value of the leading digits; `kTooLarge` for any that 32 bits cannot hold.
uint64_t ValueOf(std::string_view text) {
  // Clamping at each digit keeps the product far inside 64 bits, however long the text is.
  uint64_t value = 0;
  for (const char digit : LeadingDigits(text))
    value = std::min(value * 10 + (digit - '0'), kTooLarge);
  return value;
}

// Empty text consists of digits only and counts as 0, so it passes just when `minimum` is 0.
bool IsInRange(std::string_view text, uint32_t minimum, uint32_t maximum) {
  return LeadingDigits(text) == text && ValueOf(text) >= minimum && ValueOf(text) <= maximum;
}

/// The number that `text` begins with, in units of its last of `decimals` places.
uint64_t FixedPoint(std::string_view text, size_t decimals) {
  // Pads or cuts the fraction to `decimals` digits and reads the whole as one integer. With two
  // places "2.5" gives 250, "2.549" gives 254 and "12" gives 1200. Text without leading digits
  // gives 0.
  const std::string point = DecimalPoint();
  const std::string_view whole = LeadingDigits(text);
  const std::string_view rest = text.substr(whole.size());
  std::string fraction(rest.starts_with(point) ? LeadingDigits(rest.substr(point.size())) : "");
  fraction.resize(decimals, '0');
  return ValueOf(std::string(whole) + fraction);
}

bool Refuse(HWND owner, uint16_t string_id, Arg minimum, Arg maximum) {
  _OSMESSAGE(owner, RESOURCEGETHANDLE(), SystemString(ids::kCaption).c_str(), string_id, MB_OK,
             minimum, maximum);
  return false;
}

}  // namespace
}  // namespace brevon::common

using namespace brevon;
using namespace brevon::common;

uint16_t UIGETCURRENTRADIOBUTTON(HWND dialog, uint16_t first, uint16_t last) {
  // `id` is wider than `last`, so the loop also ends when `last` is 65535.
  for (int id = first; id <= last; ++id) {
    if (IsDlgButtonChecked(dialog, id)) return id;
  }
  return first;
}

void SETDLGITEMREAL(HWND dialog, uint16_t id, uint16_t length, BOOL metric) {
  // Lengths are in tenths of a millimetre: 254 is shown as 2.54 in metric and as 1.000 in inches.
  const uint32_t thousandths = uint32_t{length} * 1000 / kTenthMillimetresPerInch;
  const std::string text =
      metric ? Format("%d%s%.2d", length / 100, DecimalPoint(), length % 100)
             : Format("%d%s%.3d", thousandths / 1000, DecimalPoint(), thousandths % 1000);
  SetDlgItemText(dialog, id, text.c_str());
}

// The reverse of `SETDLGITEMREAL`. A length of 100 is shown as 0.393; reading back 393 alone would
// give 99, but 394 * 1000 / 3937 gives 100. An empty field still gives 0, and anything too large
// gives 65535.
uint16_t GETDLGITEMREAL(HWND dialog, uint16_t id, BOOL metric) {
  const std::string text(Trim(WindowText(GetDlgItem(dialog, id)).substr(0, kLongestLength)));
  // One thousandth more makes up for the two conversions both rounding down.
  const uint64_t length = metric ? FixedPoint(text, 2)
                                 : (FixedPoint(text, 3) + 1) * 1000 / kThousandthInchesPerDecimetre;
  return std::min<uint64_t>(length, UINT16_MAX);
}

BOOL RANGEISUINTVALID(HWND owner, const char* text, uint32_t minimum, uint32_t maximum) {
  return IsInRange(TextOrEmpty(text), minimum, maximum) ||
         Refuse(owner, ids::kWholeNumberRange, minimum, maximum);
}

BOOL RANGEISREALVALID(HWND owner, const char* text, uint32_t minimum, uint32_t maximum) {
  const std::string_view number = TextOrEmpty(text);
  const std::string_view whole = number.substr(0, number.find('.'));
  // Without a point the start would lie one past the end, where `substr` throws, so it is held to
  // the size and the fraction is empty.
  const std::string_view fraction = number.substr(std::min(whole.size() + 1, number.size()));
  // At the maximum itself only a zero fraction fits: with a maximum of 10, "10.0" passes and
  // "10.5" does not. Empty text is accepted whatever the range.
  const bool fraction_fits =
      LeadingDigits(fraction) == fraction && (ValueOf(whole) < maximum || ValueOf(fraction) == 0);
  return number.empty() || (IsInRange(whole, minimum, maximum) && fraction_fits) ||
         Refuse(owner, ids::kNumberRange, minimum, maximum);
}

BOOL RANGEISDATEVALID(HWND owner, const char* text) {
  // Only whether the text converts matters here; the value is dropped.
  OSDATETIME value;
  return OSSTRINGTODATETIME(&value, text) ||
         Refuse(owner, ids::kDateRange, "01/01/1880", "12/12/2100");
}

BOOL RANGEISTIMEVALID(HWND owner, const char* text) {
  OSDATETIME value;
  return OSSTRINGTODATETIMETIMEBIAS(&value, text) ||
         Refuse(owner, ids::kTimeRange, "00:00:00", "23:59:59");
}
