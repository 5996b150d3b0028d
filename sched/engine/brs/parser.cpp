// From a text, which comes from a stranger, to a message.
#include <optional>

#include "sched/engine/brs/keywords.h"

namespace brevon::sched {
namespace {

using namespace std::string_view_literals;

struct Line {
  uint16_t keyword;
  std::string_view value;
  bool complete = true;  ///< False when the text ends before the declared length does.
};

/// Gives the lines that have the right form, and skips the others. A NUL between values ends all.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : rest_(text) {}

  // Each round makes progress even on a malformed line, because whatever `ReadLine` left of it is
  // dropped together with the line breaks behind it. This also discards text beyond a declared
  // length: with length 3, "abcdef" yields "abc".
  std::optional<Line> Next() {
    while (!rest_.empty() && rest_.front() != '\0') {
      const std::optional<Line> line = ReadLine();
      Take(LineLength());
      Take(rest_.find_first_not_of("\r\n"));
      if (line) return line;
    }
    return std::nullopt;
  }

 private:
  // A line is a keyword, a length and a value, the first two each closed by a colon. With an empty
  // length the value runs to the end of the line. With a declared one, exactly that many bytes are
  // taken, even line breaks and NULs.
  std::optional<Line> ReadLine() {
    const auto keyword = Prefix();
    const auto length = keyword ? Prefix() : std::nullopt;
    if (!length || LeadingNumber(*keyword) > kLastKeyword) return std::nullopt;
    const auto number = static_cast<uint16_t>(LeadingNumber(*keyword));
    if (length->empty()) return Line{number, Take(LineLength())};
    const size_t size = LeadingNumber(*length);
    // Two digits can declare up to 99, so lengths from 75 to 99 are skipped here.
    if (size > kMaxPiece) return std::nullopt;
    const std::string_view value = Take(size);
    // `Take` gives less than asked only at the end of the text: length 5 with "abc" left gives 3
    // bytes, so the line is incomplete.
    return Line{number, value, value.size() == size};
  }

  /// Up to two characters and their colon.
  std::optional<std::string_view> Prefix() {
    constexpr size_t kMaxDigits = 2;
    // Three characters are searched, so "12:" matches at 2 and "123:" does not match. Stopping at
    // line breaks keeps a prefix from reaching into the next line, and the `sv` suffix keeps the
    // NUL in the set.
    const size_t end = rest_.substr(0, kMaxDigits + 1).find_first_of(":\r\n\0"sv);
    if (end == std::string_view::npos || rest_[end] != ':') return std::nullopt;
    return Take(end + 1).substr(0, end);
  }

  // May be `npos` on a last line without a break; `Take` clamps it to what is left.
  size_t LineLength() const { return rest_.find_first_of("\r\n\0"sv); }

  std::string_view Take(size_t count) {
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(taken.size());
    return taken;
  }

  std::string_view rest_;
};

// Applies lines in order to one message. The open item, the body flag and whether the header has
// fields decide what may come next. Interpretation changes this state before it has checked the
// value, so after a failure the message must be discarded.
class Parser {
 public:
  explicit Parser(BrsMessage& message) : message_(message) {}

  bool Parse(std::string_view text) {
    LineReader lines(text);
    while (const auto line = lines.Next()) {
      if (!Accept(*line)) return false;
    }
    // The last value may still be pending, as no further line came to flush it.
    return ApplyPending() && (body_seen_ || Fail(RV_BadBrs, kBrsNoBody, 0));
  }

 private:
  bool Accept(const Line& line) {
    if (!line.complete) return Fail(RV_BadBrs, kBrsBadValue, line.keyword);
    if (line.keyword == BRS_CONTINUATION) {
      pending_value_ += line.value;
      return pending_keyword_ || Fail(RV_BadBrs, kBrsStrayContinuation, line.keyword);
    }
    // The held value must be applied before the new keyword changes the state: a subject held when
    // `BRS_ITEMEND` arrives still belongs to the open item.
    if (!ApplyPending()) return false;
    if (!DescribeKeyword(line.keyword).is(kContinues)) return Apply(line.keyword, line.value);
    pending_keyword_ = line.keyword;
    pending_value_ = line.value;
    return true;
  }

  bool ApplyPending() {
    // Clearing the keyword makes a value apply once, and makes a continuation after a keyword that
    // cannot continue count as stray.
    const auto keyword = std::exchange(pending_keyword_, std::nullopt);
    return !keyword || Apply(*keyword, pending_value_);
  }

  /// An error that `Interpret` has recorded wins over the general one.
  bool Apply(uint16_t keyword, std::string_view value) {
    if (!IsInPlace(keyword)) return Fail(RV_BadBrs, kBrsOutOfPlace, keyword);
    return Interpret(keyword, value.substr(0, value.find('\0'))) ||
           Fail(RV_BadBrs, kBrsBadValue, keyword);
  }

  // A header field closes the time for `BRS_BODYBEGIN` and `BRS_CODEPAGE`; the latter must come
  // first because strings are converted as they are read. `BRS_ITEMBEGIN` lacks `kInItems`, so the
  // default case keeps items from nesting.
  bool IsInPlace(uint16_t keyword) const {
    const bool has_header = !message_.header.empty();
    switch (keyword) {
      case BRS_BODYBEGIN:
        return !in_body_ && !has_header;
      case BRS_BODYEND:
        return in_body_ && !item_ && has_header;
      case BRS_CODEPAGE:
        return in_body_ && !has_header;
      case BRS_ITEMTYPE:
      case BRS_ITEMEND:
        return item_;
      default:
        return in_body_ && (!item_ || DescribeKeyword(keyword).is(kInItems));
    }
  }

  bool Interpret(uint16_t keyword, std::string_view value) {
    // Keeps the low 16 bits: 65537 becomes 1, and the range checks below see only that.
    const auto word = [&] { return static_cast<uint16_t>(LeadingNumber(value)); };
    FieldList& fields = item_ ? item_->fields : message_.header;
    switch (keyword) {
      case BRS_BODYBEGIN:
        in_body_ = body_seen_ = true;
        return value == kSignature;
      case BRS_BODYEND:
        in_body_ = false;
        return value.empty();
      case BRS_TYPE:
        message_.type = word();
        return message_.type <= kLastMessageType;
      case BRS_CODEPAGE:
        return converter_.Declare(word());
      case BRS_ITEMBEGIN:
        // Items go in at the front, so the message holds them in the reverse order of the text.
        // The message owns the item; `item_` only points to it.
        item_ = message_.items.emplace_front(BRSNEWDECOMPOSEDITEM(0)).get();
        return value.empty();
      case BRS_ITEMEND:
        item_ = nullptr;
        return value.empty();
      case BRS_ITEMTYPE:
        item_->type = word();
        return item_->type >= kCalendarItem && item_->type <= kLastItemType;
      case BRS_EVENTREPEATDATES:
        fields.AppendWithoutValue(keyword);
        return value == kSignature;
      default:
        ValueReader reader(value, converter_);
        // The type is not null here: the keywords with a null type have cases above, so a new one
        // needs its own case too. `BRS_CONTINUATION` never gets this far, as `Accept` takes it.
        return DescribeKeyword(keyword).type->read(reader, keyword, fields);
    }
  }

  BrsMessage& message_;
  CodePageConverter converter_;
  BrsItem* item_ = nullptr;  ///< The open one.
  bool in_body_ = false;
  bool body_seen_ = false;

  // A value that may continue is applied only when another line follows.
  std::optional<uint16_t> pending_keyword_;
  std::string pending_value_;
};

}  // namespace
}  // namespace brevon::sched

// The caller owns the result. A null text is parsed as an empty one, which fails for want of a
// body.
BRSDECOMPOSED BRSDECOMPOSEBRS(const char* text, uint32_t length) {
  brevon::UniqueMessage message(BRSNEWDECOMPOSED(0));
  const bool parsed = brevon::sched::Parser(*message.get()).Parse({text, text ? length : 0});
  return parsed ? message.release() : nullptr;
}
