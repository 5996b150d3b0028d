// QWSHDENG: typed access to the fields of a message or an item. Nothing here moves a cursor.
//
//     const OSDATETIME* start = FindField<BRS_EVENTDATETIME>(item);
//     for (const BRSADDRESS* attendee : FindFields<BRS_EVENTATTENDEE>(item)) ...
//     return AppendField<BRS_BODY>(item, "Budget") && AppendField<BRS_EVENTDURATION>(item, 60);
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "sched/brs.h"

namespace brevon {
namespace sched {

/// The type of a keyword's value, with `const char` for a text and `void` for none.
template <BRSKEYWORD k>
constexpr auto ValueTypeOf() {
  using std::type_identity;
  constexpr auto is = [](auto... keywords) { return ((k == keywords) || ...); };
  if constexpr (is(BRS_SENDER, BRS_AGENTRECIPIENT, BRS_EVENTATTENDEE, BRS_MSGORIGINALSENDER)) {
    return type_identity<BRSADDRESS>();
  } else if constexpr (is(BRS_RECIPIENT, BRS_RECIPIENTCALENDAR, BRS_AGENTNAME, BRS_ATTACHMENT,
                          BRS_RESPONSE, BRS_RESPONSE2, BRS_SUBJECT, BRS_BODY,
                          BRS_MSGNONDELIVERYSTRING, BRS_MSGNONDELIVERYRECIPIENT)) {
    return type_identity<const char>();
  } else if constexpr (is(BRS_EVENTDURATION, BRS_MSGSTAGE)) {
    return type_identity<uint16_t>();
  } else if constexpr (is(BRS_REPEATENTITY, BRS_MSGNONDELIVERYCODE, BRS_MSGORIGINALTYPE)) {
    return type_identity<uint32_t>();
  } else if constexpr (is(BRS_EVENTDATETIME)) {
    return type_identity<OSDATETIME>();
  } else if constexpr (is(BRS_EVENTUNIQUEID)) {
    return type_identity<BRSUNIQUEID>();
  } else if constexpr (is(BRS_REPEATALGORITHM)) {
    return type_identity<BRSREPEATALGORITHM>();
  } else if constexpr (is(BRS_REPEATCUSTOM)) {
    return type_identity<BRSCUSTOMDATES>();
  } else if constexpr (is(BRS_REPEATACTION)) {
    return type_identity<BRSREPEATACTION>();
  } else if constexpr (is(BRS_MSGCREATORAPP)) {
    return type_identity<BRSCREATORAPP>();
  } else {
    return type_identity<void>();
  }
}

}  // namespace sched

template <BRSKEYWORD k>
using BrsValue = typename decltype(sched::ValueTypeOf<k>())::type;

/// The value of the first field with the keyword, or null.
BRV_VISIBLE void* FirstValue(BRSDECOMPOSED message, uint16_t keyword);
BRV_VISIBLE void* FirstValue(BRSDECOMPOSEDITEM item, uint16_t keyword);

/// The values of all header fields with the keyword; in an item, of the first run of such fields.
BRV_VISIBLE std::vector<void*> AllValues(BRSDECOMPOSED message, uint16_t keyword);
BRV_VISIBLE std::vector<void*> AllValues(BRSDECOMPOSEDITEM item, uint16_t keyword);

/// Removes every field of the item with the keyword.
BRV_VISIBLE void StripItemFields(BRSDECOMPOSEDITEM item, uint16_t keyword);

/// A new item of the same type that shares nothing with `item`.
BRV_VISIBLE UniqueItem CopyItem(BRSDECOMPOSEDITEM item);

/// `BRSCOMPOSEBRS` into a string, which is empty on failure.
BRV_VISIBLE std::string ComposeBrs(BRSDECOMPOSED message);

inline UniqueMessage DecomposeBrs(std::string_view text) {
  return UniqueMessage(BRSDECOMPOSEBRS(text.data(), static_cast<uint32_t>(text.size())));
}

/// `FirstValue` of a message or an item, typed. Numbers and dates may be changed through it.
template <BRSKEYWORD k>
BrsValue<k>* FindField(auto* holder) {
  return static_cast<BrsValue<k>*>(FirstValue(holder, k));
}

/// `AllValues`, typed.
template <BRSKEYWORD k>
std::vector<BrsValue<k>*> FindFields(auto* holder) {
  std::vector<BrsValue<k>*> values;
  for (void* value : AllValues(holder, k)) values.push_back(static_cast<BrsValue<k>*>(value));
  return values;
}

/// Also sees a field that has no value, such as `BRS_AUTOMATIC`.
bool HasField(auto* holder, BRSKEYWORD keyword) { return !AllValues(holder, keyword).empty(); }

inline bool AppendValue(BRSDECOMPOSED message, uint16_t keyword, const void* value) {
  return BRSDECOMPOSEDAPPENDFIELD(message, keyword, value);
}
inline bool AppendValue(BRSDECOMPOSEDITEM item, uint16_t keyword, const void* value) {
  return BRSDECOMPOSEDITEMAPPENDFIELD(item, keyword, value);
}

/// Appends a copy of `value` to a message's header or to an item.
template <BRSKEYWORD k>
requires(!std::is_const_v<BrsValue<k>>) bool AppendField(auto* holder, const BrsValue<k>& value) {
  return AppendValue(holder, k, &value);
}
template <BRSKEYWORD k>
requires std::is_const_v<BrsValue<k>>
bool AppendField(auto* holder, std::string_view text) {
  return AppendValue(holder, k, std::string(text).c_str());
}

}  // namespace brevon
