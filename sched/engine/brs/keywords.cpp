/*
 * Builds a table at compile time, indexed by keyword number, that pairs a keyword's flags with the
 * handler for its value. `DescribeKeyword` is the way in, and a number beyond the table gets no
 * flags and a null type. The parser asks it whether a keyword may stand in an item, whether its
 * value may continue, and how to read that value.
 */
#include "sched/engine/brs/keywords.h"

#include <array>

#include "sched/brs_fields.h"

namespace brevon::sched {
namespace {

using KeywordTable = std::array<Keyword, kLastKeyword + 1>;

template <BRSKEYWORD... k>
constexpr void Define(KeywordTable& table, uint8_t flags) {
  ((table[k] = {flags, &TypeOfValue<std::remove_const_t<BrsValue<k>>>::kType}), ...);
}

constexpr KeywordTable kKeywords = [] {
  constexpr uint8_t kAnyLength = kWithLength | kContinues;
  KeywordTable table;
  Define<BRS_MSGNONDELIVERYCODE, BRS_MSGORIGINALTYPE>(table, 0);
  Define<BRS_SENDER, BRS_MSGORIGINALSENDER, BRS_ATTACHMENT, BRS_RESPONSE, BRS_RESPONSE2,
         BRS_MSGNONDELIVERYSTRING, BRS_MSGNONDELIVERYRECIPIENT>(table, kAnyLength);
  Define<BRS_AGENTNAME, BRS_MSGCREATORAPP>(table, kRouting);
  Define<BRS_RECIPIENT, BRS_RECIPIENTCALENDAR, BRS_AGENTRECIPIENT>(table, kRouting | kAnyLength);
  Define<BRS_EVENTDATETIME, BRS_EVENTDURATION, BRS_REPEATACTION, BRS_REPEATENTITY, BRS_MSGSTAGE>(
      table, kInItems);
  Define<BRS_EVENTUNIQUEID, BRS_SUBJECT, BRS_BODY, BRS_EVENTATTENDEE, BRS_REPEATALGORITHM,
         BRS_REPEATCUSTOM>(table, kInItems | kAnyLength);
  // Only the flags change here, so the type stays `kNoValue`, whose `read` refuses any text.
  table[BRS_AUTOMATIC].flags = kRouting;
  table[BRS_EVENTFLAGS].flags = kInItems;
  table[BRS_EVENTREPEATDATES] = {kInItems | kContinues, nullptr};
  table[BRS_CONTINUATION] = {kAnyLength, &TypeOfValue<char>::kType};
  // `Parser::Interpret` has a case for each of these, so it never follows their null type.
  for (const auto k : {BRS_BODYBEGIN, BRS_TYPE, BRS_ITEMTYPE, BRS_CODEPAGE})
    table[k].type = nullptr;
  return table;
}();

}  // namespace

Keyword DescribeKeyword(uint16_t number) {
  return number <= kLastKeyword ? kKeywords[number] : Keyword{0, nullptr};
}

}  // namespace brevon::sched
