/*
 * Keeps the user's date and time settings and the words for days, months and the like, each as one
 * copy in the library's data that Settings and Words hand out for reading. Settings come from the
 * "Intl" section of WIN.INI, and for many of them a prefixed key in a private profile takes
 * precedence. Changes go to the private profile, never to WIN.INI. The words come from string
 * resources. Settings and Words load nothing themselves, so OSDATETIMEGETWININISETTINGS and
 * LoadDateWords must have run before their contents are of use.
 */
#include "foundation/isolat/datetime/language.h"

#include <utility>

#include "foundation/isolat/library.h"
#include "foundation/profile.h"
#include "platform/module.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "services/ids/dates.h"

namespace brevon::isolat {
namespace {

constexpr char kSection[] = "Intl";

// The ids must be consecutive and in the order of the list. The first missing text ends the load,
// and those already read stay.
bool LoadSeries(uint16_t first_id, std::span<std::string> texts) {
  for (std::string& text : texts) {
    if (!LoadText(first_id++, text)) return false;
  }
  return true;
}

const char* PrivateProfile() { return TheLibrary().private_profile.c_str(); }

/// The private profile overrides a key of WIN.INI under this name.
std::string PrivateKey(const char* key) { return std::string("Brv") + key; }

uint16_t ReadPrivate(const char* key, uint16_t fallback) {
  return GetPrivateProfileInt(kSection, PrivateKey(key).c_str(), static_cast<int16_t>(fallback),
                              PrivateProfile());
}

void ReadPrivate(const char* key, const char* fallback, std::span<char> text) {
  GetPrivateProfileString(kSection, PrivateKey(key).c_str(), fallback, text.data(),
                          static_cast<int16_t>(text.size()), PrivateProfile());
}

// The system-wide value is the fallback for the private one. With iTime=1 in WIN.INI the result is
// 1, unless BrviTime in the private profile says otherwise.
uint16_t ReadBoth(const char* key) { return ReadPrivate(key, GetProfileInt(kSection, key, 0)); }

void ReadBoth(const char* key, const char* fallback, std::span<char> text) {
  // Bounds the system-wide value to 127 characters, whatever the size of `text`.
  char system_wide[128];
  GetProfileString(kSection, key, fallback, system_wide, sizeof system_wide);
  ReadPrivate(key, system_wide, text);
}

void ReadNeverEmpty(const char* key, const char* fallback, std::span<char> text) {
  ReadBoth(key, fallback, text);
  // The fallback passed above covers only a missing key; a key that is present but empty still
  // gives empty text, so it is replaced here.
  if (text[0] == '\0') CopyText(text, fallback);
}

/// Writes a setting to the private profile if it has changed, or could not be written last time.
bool Save(const char* key, bool changed, const std::string& value) {
  auto& unsaved = LibraryData<DateSettings>().unsaved_keys;
  // The erase must come first, so that it also runs for a changed key. It takes the key off the
  // list and tells whether a write is overdue, in which case an unchanged value is written as
  // well.
  if (!std::erase(unsaved, key) && !changed) return true;
  const bool saved = OSWRITEPROFILESTRING(kSection, PrivateKey(key).c_str(), value.c_str(),
                                          PrivateProfile(), kProfilePrivate);
  // Remembered for the next call. The erase above keeps a key from being listed twice.
  if (!saved) unsaved.emplace_back(key);
  return saved;
}

bool Change(const char* key, uint16_t& current, uint16_t wanted) {
  // The new value takes effect in memory at once, even if writing it fails.
  return Save(key, std::exchange(current, wanted) != wanted, Format("%d", wanted));
}

bool Change(const char* key, std::span<char> current, std::span<const char> wanted) {
  // Compared before the copy, which would make the two equal.
  const bool changed = TextIn(current) != TextIn(wanted);
  CopyText(current, TextIn(wanted));
  return Save(key, changed, current.data());
}

}  // namespace

const DateSettings& Settings() { return LibraryData<DateSettings>(); }
const DateWords& Words() { return LibraryData<DateWords>(); }

bool LoadDateWords() {
  // Stops at the first text that can't be loaded; the words after it keep what they had.
  DateWords& words = LibraryData<DateWords>();
  return LoadText(ids::kNow, words.now) && LoadText(ids::kNoon, words.noon) &&
         LoadText(ids::kToday, words.today) && LoadText(ids::kTomorrow, words.tomorrow) &&
         LoadText(ids::kYesterday, words.yesterday) &&
         LoadSeries(ids::kFullDayNames, words.full_days) &&
         LoadSeries(ids::kShortDayNames, words.short_days) &&
         LoadSeries(ids::kTwoLetterDayNames, words.two_letter_days) &&
         LoadSeries(ids::kDayInitials, words.day_initials) &&
         LoadSeries(ids::kFullMonthNames, words.full_months) &&
         LoadSeries(ids::kShortMonthNames, words.short_months) &&
         LoadSeries(ids::kOtherMonthNames, words.other_months) &&
         LoadSeries(ids::kDaySuffixes, words.suffixes);
}

}  // namespace brevon::isolat

using namespace brevon;
using namespace brevon::isolat;

BOOL OSDATETIMEGETWININISETTINGS() {
  // Resets everything first, including the list of unsaved keys, so writes still overdue are
  // forgotten.
  DateSettings& settings = LibraryData<DateSettings>() = {};
  settings.iTime = ReadBoth("iTime");
  ReadBoth("sTime", ":", settings.sTime);
  ReadNeverEmpty("s1159", "AM", settings.s1159);
  ReadNeverEmpty("s2359", "PM", settings.s2359);
  // This and the two date pictures are read from WIN.INI alone, and OSDATETIMESETINTLSETTINGS
  // doesn't change them.
  settings.leading_zero = GetProfileInt(kSection, "iTLZero", 0);
  settings.iDate = ReadBoth("iDate");
  GetProfileString(kSection, "sShortDate", "d/M/yy", settings.short_date,
                   sizeof settings.short_date);
  GetProfileString(kSection, "sLongDate", "dd MMMM yyyy", settings.long_date,
                   sizeof settings.long_date);
  ReadBoth("sDate", "/", settings.sDate);
  // Read from the private profile alone; without the key the week starts on Sunday.
  settings.iWeekStartsOn = ReadPrivate("iWeekStartsOn", kSunday);
  ReadPrivate("sCodePageTranslation", "0", settings.sCodePageTranslation);
  return true;
}

BOOL OSDATETIMEGETINTLSETTINGS(OSINTLSETTINGS* settings) {
  *settings = Settings();
  return true;
}

BOOL OSDATETIMESETINTLSETTINGS(const OSINTLSETTINGS* settings) {
  DateSettings& current = LibraryData<DateSettings>();
  // The results are joined with &= rather than &&, so a failed write doesn't keep the later
  // settings from being applied. False means at least one write failed; calling again retries it.
  bool written = Change("iTime", current.iTime, settings->iTime);
  written &= Change("sTime", current.sTime, settings->sTime);
  written &= Change("s1159", current.s1159, settings->s1159);
  written &= Change("s2359", current.s2359, settings->s2359);
  written &= Change("iDate", current.iDate, settings->iDate);
  written &= Change("sDate", current.sDate, settings->sDate);
  written &= Change("iWeekStartsOn", current.iWeekStartsOn, settings->iWeekStartsOn);
  written &=
      Change("sCodePageTranslation", current.sCodePageTranslation, settings->sCodePageTranslation);
  return written;
}

uint16_t OSDATETIMESETWEEKSTART(uint16_t weekday) {
  // Changes the value in memory only; nothing is written to the profile.
  return LibraryData<DateSettings>().iWeekStartsOn = weekday;
}

uint16_t OSDATETIMEGETWEEKSTART() { return Settings().iWeekStartsOn; }
uint16_t OSDATETIMEGETLEADZERO() { return Settings().leading_zero; }

BOOL OSISDATETIMEPM(const OSDATETIME* value) {
  // On a 24-hour clock this is false even for 13:00.
  return Settings().iTime != kClock24Hour && value->hour >= kNoon;
}
