/*
 * Supplies the copy, write and read handlers behind `ValueType`, one set per type of value. The
 * generic set relies on overloads of `Adopt`, `Write` and `Read`, so a new record needs a `Write`
 * and a `Read`, and an `Adopt` if it holds pointers. Reading fills a temporary record that points
 * into the reader and `Arrays`, and `FieldList::Append` then makes the deep copy. `Write` and
 * `Read` of a record must agree on the order of sub-fields.
 */
#include "sched/engine/brs/values.h"

#include "foundation/error.h"
#include "platform/memory.h"
#include "platform/text.h"

namespace brevon::sched {
namespace {

// Copying. `Adopt` makes a record's pointers lead into `store`.

bool AdoptName(const char*& name, ValueStore& store) {
  // `KeepText` gives null only for null, so an empty name passes and a missing one is refused.
  name = store.KeepText(name);
  return name || Fail(RV_Warning, "");
}

template <typename T>
bool AdoptArray(const T*& elements, size_t count, ValueStore& store) {
  // Dividing the limit avoids the overflow that multiplying `count` could cause.
  if (count > kMaxGlobalBlock / sizeof(T)) {
    // The error display tells the size, which may exceed what the record holds.
    const uint64_t bytes = uint64_t{count} * sizeof(T);
    return Fail(RV_OutOfGlobalMemory, static_cast<uint32_t>(std::min<uint64_t>(bytes, UINT32_MAX)));
  }
  if (count > 0 && !elements) return Fail(RV_Warning, "");
  // For a count of 0 `Keep` returns null, so a stale pointer from the caller does not survive in
  // the copy.
  elements = store.Keep<T>({elements, count});
  return true;
}

// Taken by types without an overload of their own. A record with pointers that ended up here would
// keep pointing at the caller's memory.
bool Adopt(auto&, ValueStore&) { return true; }
bool Adopt(BRSUNIQUEID& id, ValueStore& store) { return AdoptName(id.name, store); }
bool Adopt(BRSCREATORAPP& creator, ValueStore& store) { return AdoptName(creator.name, store); }

// Only the name is required; the other texts may be null and stay so.
bool Adopt(BRSADDRESS& a, ValueStore& store) {
  for (const char** text : {&a.location, &a.file, &a.agent, &a.address, &a.fullName}) {
    *text = store.KeepText(*text);
  }
  return AdoptName(a.name, store);
}

bool Adopt(BRSREPEATALGORITHM& rule, ValueStore& store) {
  return AdoptArray(rule.days, rule.dayCount, store);
}

bool Adopt(BRSCUSTOMDATES& dates, ValueStore& store) {
  return AdoptArray(dates.starts, dates.count, store) && AdoptArray(dates.ends, dates.count, store);
}

// Writing.

/// A stray escape is left out: no reader would keep it, and it could hide a separator.
std::string Escaped(const char* text) {
  std::string escaped;
  for (const char c : TextOrEmpty(text)) {
    // "a|b" becomes "a", escape, "|", "b", which `ValueReader::Next` keeps in one sub-field.
    if (c == kSeparator) escaped += kEscape;
    if (c != kEscape) escaped += c;
  }
  return escaped;
}

std::string DateText(const OSDATETIME& value) {
  // The 99 fills the two bytes between year and hour that `ValueReader` skips.
  return Format("%02u%02u%04u99", value.day, value.month, value.year);
}

std::string Write(uint32_t number) { return std::to_string(number); }

std::string Write(const OSDATETIME& value) {
  return DateText(value) + Format("%02u%02u", value.hour, value.minute);
}

// The creation time is split over two sub-fields, "DDMMYYYY99" and "hhmmss0000". `Read` joins them
// again and uses the first 16 bytes, so the four closing zeros are ignored.
std::string Write(const BRSUNIQUEID& id) {
  const OSDATETIME& created = id.created;
  return Escaped(id.name) + kSeparator + DateText(created) +
         Format("|%02u%02u%02u0000|", created.hour, created.minute, created.second) +
         Write(id.original);
}

std::string Write(const BRSADDRESS& a) {
  std::string text = Escaped(a.name) + Format("|%u|%u|%u|", a.status, a.state, a.kind);
  for (const char* detail : {a.location, a.file, a.agent, a.address, a.fullName}) {
    // A null detail is written as an empty sub-field, which reads back as null. The text ends in a
    // separator, and `Read` leaves the empty sub-field behind it alone.
    text += Escaped(detail) + kSeparator;
  }
  return text;
}

std::string Write(const BRSREPEATALGORITHM& rule) {
  std::string text = Write(rule.start) + kSeparator + Write(rule.end) +
                     Format("|%u|%u|%u|%u|%u|%u", rule.forOrUntil, rule.quantity, rule.unit,
                            rule.atWeekends, rule.kind, rule.interval);
  // Days follow without a count; `Read` takes sub-fields until none is left.
  for (const uint16_t day : std::span(rule.days, rule.dayCount)) text += kSeparator + Write(day);
  return text;
}

std::string Write(const BRSCUSTOMDATES& dates) {
  std::string text;
  for (uint32_t i = 0; i < dates.count; ++i) {
    if (i > 0) text += kSeparator;
    text += Write(dates.starts[i]) + kSeparator + Write(dates.ends[i]);
  }
  return text;
}

std::string Write(const BRSREPEATACTION& action) {
  return Write(action.action) + kSeparator + Write(action.date);
}

std::string Write(const BRSCREATORAPP& creator) {
  return Escaped(creator.name) + kSeparator + Write(creator.number);
}

// Reading. A record points into its reader and into `Arrays` until it is copied.

struct Arrays {
  std::vector<uint16_t> days;
  std::vector<OSDATETIME> starts;
  std::vector<OSDATETIME> ends;
};

template <std::unsigned_integral T>
void Read(ValueReader& in, Arrays&, T& number) {
  // Takes the whole value, separators included, and narrows the number to `T`: for `uint16_t`,
  // 65537 becomes 1.
  number = static_cast<T>(LeadingNumber(in.Rest()));
}

void Read(ValueReader& in, Arrays&, OSDATETIME& value) { value = in.DateTime(in.Rest()); }

void Read(ValueReader& in, Arrays&, BRSUNIQUEID& id) {
  id.name = in.NextString();
  std::string created(in.Next());
  created += in.Next();
  id.created = in.DateTime(created, ValueReader::kSeconds);
  id.original = in.DateTime(in.Next());
}

void Read(ValueReader& in, Arrays&, BRSADDRESS& a) {
  a.name = in.NextString();
  for (uint16_t* number : {&a.status, &a.state, &a.kind}) *number = in.NextWord();
  for (const char** required : {&a.location, &a.file}) *required = in.NextStringOrNull();
  for (const char** optional : {&a.agent, &a.address, &a.fullName}) {
    // A text may end after the file. The remaining pointers then stay null from the caller's `T
    // value{}`, whereas a missing location or file fails the reader.
    if (in.more()) *optional = in.NextStringOrNull();
  }
}

void Read(ValueReader& in, Arrays& arrays, BRSREPEATALGORITHM& rule) {
  rule.start = in.DateTime(in.Next());
  rule.end = in.DateTime(in.Next());
  for (uint16_t* number : {&rule.forOrUntil, &rule.quantity, &rule.unit, &rule.atWeekends,
                           &rule.kind, &rule.interval}) {
    *number = in.NextWord();
  }
  while (in.more()) arrays.days.push_back(in.NextWord());
  // `dayCount` has 16 bits: 65536 days would become 0 in the cast below, so the reader fails
  // first.
  in.Require(arrays.days.size() <= UINT16_MAX);
  rule.dayCount = static_cast<uint16_t>(arrays.days.size());
  // Taken only after the last `push_back`, which could have moved the elements.
  rule.days = arrays.days.data();
}

void Read(ValueReader& in, Arrays& arrays, BRSCUSTOMDATES& dates) {
  // At least one pair is needed, since a new reader has `more()` true even for an empty text. A
  // start without an end makes `Next` fail, so an odd number of dates is refused.
  while (in.ok() && in.more()) {
    arrays.starts.push_back(in.DateTime(in.Next()));
    arrays.ends.push_back(in.DateTime(in.Next()));
  }
  dates = {static_cast<uint32_t>(arrays.starts.size()), arrays.starts.data(), arrays.ends.data()};
}

void Read(ValueReader& in, Arrays&, BRSREPEATACTION& action) {
  action.action = in.NextWord();
  // Unlike the other dates, this one needs only the right length; its digits and ranges are not
  // checked.
  action.date = in.UncheckedDateTime(in.Next());
}

void Read(ValueReader& in, Arrays&, BRSCREATORAPP& creator) {
  constexpr uint16_t kAssumedNumber = 2;
  creator.name = in.NextString();
  // The number may be left out: "name" alone gives 2, while "name|" has an empty sub-field and
  // gives 0.
  creator.number = in.more() ? in.NextWord() : kAssumedNumber;
}

}  // namespace

// The copy leaves the field's value null, and reading accepts only an empty text.
constinit const ValueType kNoValue{
    .copy = [](const void*, BrsField&) { return true; },
    .write = [](const void*) { return std::string(); },
    .read = [](ValueReader& in, uint16_t keyword,
               FieldList& fields) { return in.Rest().empty() && fields.Append(keyword, nullptr); }};

template <>
constinit const ValueType TypeOfValue<char>::kType{
    .copy =
        [](const void* text, BrsField& field) {
          // Null is not an error for a text, unlike for the records below; the field then simply
          // holds null.
          field.value = field.store.KeepText(static_cast<const char*>(text));
          return true;
        },
    .write =
        [](const void* text) { return std::string(TextOrEmpty(static_cast<const char*>(text))); },
    .read =
        [](ValueReader& in, uint16_t keyword, FieldList& fields) {
          // The whole rest is one string, so separators in a text need no escape and `write` adds
          // none.
          const char* text = in.String(in.Rest());
          return in.ok() && fields.Append(keyword, text);
        }};

// Serves numbers, dates and records alike. `plain_size` is set only for integers and `OSDATETIME`,
// which own nothing in the store; overwriting a record in place would leave its pointers leading
// outside it.
template <typename T>
constinit const ValueType TypeOfValue<T>::kType{
    .copy =
        [](const void* value, BrsField& field) {
          if (!value) return Fail(RV_Warning, "");
          // This copies the bytes of the record only, so its pointers still lead to the source
          // until `Adopt` replaces them.
          T* copy = field.store.Keep<T>({static_cast<const T*>(value), 1});
          field.value = copy;
          return Adopt(*copy, field.store);
        },
    .write = [](const void* value) { return Write(*static_cast<const T*>(value)); },
    .read =
        [](ValueReader& in, uint16_t keyword, FieldList& fields) {
          Arrays arrays;
          T value{};
          Read(in, arrays, value);
          // `value` points into `in` and `arrays`, which end with this call or soon after, so the
          // field must get its deep copy here.
          return in.ok() && fields.Append(keyword, &value);
        },
    .plain_size = std::is_integral_v<T> || std::is_same_v<T, OSDATETIME> ? sizeof(T) : 0};

// The definition of `kType` is visible only here, so a new type needs a line in this list as well
// as its `extern` in the header.
template struct TypeOfValue<uint16_t>;
template struct TypeOfValue<uint32_t>;
template struct TypeOfValue<OSDATETIME>;
template struct TypeOfValue<BRSUNIQUEID>;
template struct TypeOfValue<BRSADDRESS>;
template struct TypeOfValue<BRSREPEATALGORITHM>;
template struct TypeOfValue<BRSCUSTOMDATES>;
template struct TypeOfValue<BRSREPEATACTION>;
template struct TypeOfValue<BRSCREATORAPP>;

}  // namespace brevon::sched
