#include "portdb/filter/conditions.h"

#include <cstring>

#include "foundation/datetime.h"
#include "platform/text.h"
#include "portdb/record/image.h"
#include "portdb/table/catalog.h"

namespace brevon::portdb {
namespace {

enum class Outcome { kExclude, kKeep };

Outcome KeepIf(bool kept) { return kept ? Outcome::kKeep : Outcome::kExclude; }

/// Whether a three-way order satisfies an ordering test; nothing for a code that is none.
std::optional<bool> Satisfies(int order, uint16_t test) {
  switch (test) {
    case DBFILTER_EQUAL:
      return order == 0;
    case DBFILTER_GREATER:
      return order > 0;
    case DBFILTER_LESS:
      return order < 0;
    case DBFILTER_NOT_GREATER:
      return order <= 0;
    case DBFILTER_NOT_LESS:
      return order >= 0;
    case DBFILTER_NOT_EQUAL:
      return order != 0;
    default:
      return std::nullopt;
  }
}

template <typename T>
T Read(const void* value) {
  T number{};
  if (value) std::memcpy(&number, value, sizeof number);
  return number;
}

template <typename T>
T Read(ByteView element) {
  return element.size() >= sizeof(T) ? Read<T>(element.data()) : T{};
}

/// A value's missing parts of the date are the element's.
OSDATETIME Completed(OSDATETIME value, const OSDATETIME& element) {
  constexpr uint16_t kFirstYear = 1800;
  constexpr uint16_t kLastYear = 2200;
  constexpr uint8_t kMonths = 12;
  if (value.year < kFirstYear || value.year > kLastYear) value.year = element.year;
  if (value.month == 0 || value.month > kMonths) value.month = element.month;
  if (value.day == 0) value.day = element.day;
  return value;
}

/// Numbers, flags and date-times: kept as soon as one element keeps.
Outcome TestElements(const Field& field, const std::vector<ByteView>& elements,
                     const DBFILTERCONDITION& condition) {
  const uint16_t type = field.type().number;
  const uint16_t test = condition.test;
  const bool known = type == kTypeFlags ? test == DBFILTER_EQUAL || test == DBFILTER_NOT_EQUAL
                                        : Satisfies(0, test).has_value();
  if (!known) {
    Fail(RV_Warning, "");
    return KeepIf(type == kTypeWord || type == kTypeDateTime);
  }
  for (size_t i = 0; i < elements.size(); ++i) {
    const ByteView element = elements[i];
    int order = 0;
    switch (type) {
      case kTypeWord:
        order = (Read<int16_t>(element) > Read<int16_t>(condition.value)) -
                (Read<int16_t>(element) < Read<int16_t>(condition.value));
        break;
      case kTypeLong:
        order = (Read<int32_t>(element) > Read<int32_t>(condition.value)) -
                (Read<int32_t>(element) < Read<int32_t>(condition.value));
        break;
      case kTypeFlags:
        order = Read<uint16_t>(element) != Read<uint16_t>(condition.value);
        break;
      default: {
        const auto date = Read<OSDATETIME>(element);
        const OSDATETIME value = Completed(Read<OSDATETIME>(condition.value), date);
        if (!OSISVALIDDATETIME(&value)) return KeepIf(i == 0);
        order = condition.flags & DBFILTER_DATE_ONLY ? OSDATECOMPARE(&date, &value)
                                                     : OSDATETIMECOMPARE(&date, &value);
      }
    }
    if (*Satisfies(order, test)) return Outcome::kKeep;
  }
  return Outcome::kExclude;
}

bool BeginsWith(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && EqualIgnoringCase(text.substr(0, start.size()), start);
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && EqualIgnoringCase(text.substr(text.size() - end.size()), end);
}

bool Contains(std::string text, std::string part) {
  AnsiUpper(text.data());
  AnsiUpper(part.data());
  return text.find(part) != std::string::npos;
}

/// One string of a text value; nothing for a code that is none.
std::optional<bool> TestString(const std::string& text, const char* value, uint16_t test) {
  switch (test) {
    case DBFILTER_EQUAL:
    case DBFILTER_GREATER:
    case DBFILTER_LESS:
    case DBFILTER_NOT_EQUAL: {
      const int order = lstrcmpi(text.c_str(), value);
      // Against texts, "greater" and "less" let equal ones pass.
      return test == DBFILTER_GREATER ? order >= 0
             : test == DBFILTER_LESS  ? order <= 0
                                      : Satisfies(order, test);
    }
    case DBFILTER_CONTAINS:
      return Contains(text, value);
    case DBFILTER_BEGINS:
      return BeginsWith(text, value);
    case DBFILTER_ENDS:
      return EndsWith(text, value);
    case DBFILTER_LACKS:
      return !Contains(text, value);
    case DBFILTER_NOT_BEGINS:
      return !BeginsWith(text, value);
    case DBFILTER_NOT_ENDS:
      return !EndsWith(text, value);
    case DBFILTER_NEVER:
      return false;
    default:
      return std::nullopt;
  }
}

/// Texts: excluded as soon as one string excludes. A value without strings is tested as "".
Outcome TestTexts(ByteView texts, const char* value, uint16_t test) {
  const auto* at = reinterpret_cast<const char*>(texts.data());
  const char* const end = at + texts.size();
  do {
    const char* stop = std::find(at, end, '\0');
    const auto kept = TestString(std::string(at, stop), value, test);
    if (!kept) {
      Fail(RV_Warning, "");
      return Outcome::kExclude;
    }
    if (!*kept) return Outcome::kExclude;
    at = stop == end ? end : stop + 1;
  } while (at < end && *at != '\0');
  return Outcome::kKeep;
}

/// The test of one field. A value that cannot be read passes.
Outcome TestField(const Field& field, const Object& record, const DBFILTERCONDITION& condition) {
  const auto value = FindValue(record, field);
  const auto caller_form = value ? field.FromStored(value->bytes) : std::nullopt;
  if (!caller_form) return Outcome::kKeep;
  switch (field.type().number) {
    case kTypeText:
      // Only a condition on text has a terminated value; one on a number has just the number.
      return TestTexts(*caller_form,
                       condition.value ? static_cast<const char*>(condition.value) : "",
                       condition.test);
    case kTypeWord:
    case kTypeLong:
    case kTypeFlags:
    case kTypeDateTime: {
      // Of a list, only the first element counts.
      std::vector<ByteView> elements = field.Elements(*caller_form);
      if (field.is(kFieldList)) elements.resize(1);
      return TestElements(field, elements, condition);
    }
    default:
      Fail(RV_Warning, "");
      return Outcome::kKeep;
  }
}

}  // namespace

std::optional<Conditions> Conditions::From(const DBFILTER& filter) {
  Conditions conditions;
  const DBFILTERCONDITION* condition = filter.conditions;
  const auto add = [&](std::u16string table) {
    if (!condition) return Fail(RV_Warning, "");
    conditions.rules_.push_back({std::move(table), *condition++});
    return true;
  };
  if (filter.tables == DBFILTER_ALL_TABLES) {
    conditions.all_tables_ = true;
    return add({}) ? std::optional(std::move(conditions)) : std::nullopt;
  }
  for (const char* name = filter.tables; name && *name; name += std::strlen(name) + 1) {
    const auto stored = StoredTableName(name);
    if (!stored || !add(*stored)) return std::nullopt;
  }
  return conditions;
}

bool Conditions::Applies(const Rule& rule, const std::u16string& table) const {
  return all_tables_ || SameName(rule.table, table);
}

bool Conditions::Selects(const std::u16string& table) const {
  return std::ranges::any_of(rules_, [&](const Rule& rule) { return Applies(rule, table); });
}

bool Conditions::CheckFields(const std::u16string& name, const Table& table) const {
  return std::ranges::all_of(rules_, [&](const Rule& rule) {
    const int16_t field = rule.condition.field;
    return !Applies(rule, name) || field == DBFILTER_ANY_TEXT ||
           (field >= 0 && static_cast<size_t>(field) < table.fields.size()) || Fail(RV_Warning, "");
  });
}

bool Conditions::Keeps(const std::u16string& name, const Table& table, const Object& record) const {
  Outcome result = Outcome::kExclude;
  for (const Rule& rule : rules_) {
    if (!Applies(rule, name)) continue;
    const DBFILTERCONDITION& condition = rule.condition;
    Outcome outcome = Outcome::kKeep;
    const auto number = static_cast<size_t>(condition.field);
    if (!IsPublic(record)) {
      if (condition.field != DBFILTER_ANY_TEXT) {
        // `CheckFields` refused fields that the table lacks.
        if (number < table.fields.size()) {
          outcome = TestField(table.fields[number], record, condition);
        }
      } else {
        const auto keeps = [&](const Field& field) {
          return field.text() && TestField(field, record, condition) == Outcome::kKeep;
        };
        outcome = KeepIf(std::ranges::any_of(table.fields, keeps));
      }
    }
    if (condition.combination == DBFILTER_EXCLUDE_STOPS && outcome == Outcome::kExclude) {
      return false;
    }
    if (condition.combination == DBFILTER_KEEP_STOPS && outcome == Outcome::kKeep) return true;
    result = outcome;
  }
  return result == Outcome::kKeep;
}

}  // namespace brevon::portdb
