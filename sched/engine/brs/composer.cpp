// From a message to its text.
#include <ranges>

#include "foundation/locale.h"
#include "foundation/memory.h"
#include "platform/text.h"
#include "sched/brs_fields.h"
#include "sched/engine/brs/keywords.h"

namespace brevon::sched {
namespace {

// What precedes the text in its global block: the block's handle, and the size with the NUL.
constexpr size_t kHandleOffset = 0;
constexpr size_t kSizeOffset = 2;
constexpr size_t kTextOffset = 6;

/// A line must not end in the middle of a character, or of a CR LF.
size_t PieceLength(std::string_view text) {
  const size_t length = std::min(text.size(), kMaxPiece);
  const char last = text[length - 1];
  return length > 1 && (last == '\r' || IsDBCSLeadByte(last)) ? length - 1 : length;
}

class Composer {
 public:
  std::string Compose(BrsMessage& message) {
    Line(BRS_BODYBEGIN, kSignature);
    // Whatever a parsed message declared, its strings are local by now.
    Line(BRS_CODEPAGE, std::to_string(OSGETCODEPAGE()));
    if (!Fields(message.header)) return {};
    Line(BRS_TYPE, std::to_string(message.type));
    for (const auto& item : std::views::reverse(message.items)) {
      Line(BRS_ITEMBEGIN);
      Line(BRS_ITEMTYPE, std::to_string(item.get()->type));
      if (!Fields(item.get()->fields)) return {};
      Line(BRS_ITEMEND);
    }
    Line(BRS_BODYEND);
    return std::move(text_);
  }

 private:
  bool Fields(FieldList& fields) {
    return std::ranges::all_of(fields, [this](const BrsField& field) { return Field(field); });
  }

  bool Field(const BrsField& field) {
    const Keyword keyword = DescribeKeyword(field.keyword);
    if (!keyword.type) return Fail(RV_Warning, "");
    const std::string value = keyword.type->write(field.value);
    if (field.value && keyword.is(kContinues)) {
      Pieces(field.keyword, value);
      return true;
    }
    // With no length to shield it, what follows a line break would pass for lines of the message.
    if (value.find_first_of("\r\n") != std::string::npos) return Fail(RV_Warning, "");
    Line(field.keyword, value);
    return true;
  }

  void Pieces(uint16_t keyword, std::string_view value) {
    for (; !value.empty(); keyword = BRS_CONTINUATION) {
      const size_t length = PieceLength(value);
      Line(keyword, value.substr(0, length));
      value.remove_prefix(length);
    }
  }

  void Line(uint16_t keyword, std::string_view value = {}) {
    text_ += std::to_string(keyword) + ':';
    if (DescribeKeyword(keyword).is(kWithLength)) text_ += std::to_string(value.size());
    text_.append(":").append(value).append("\r\n");
  }

  std::string text_;
};

}  // namespace
}  // namespace brevon::sched

using namespace brevon;
using namespace brevon::sched;

std::string brevon::ComposeBrs(BRSDECOMPOSED message) {
  return CheckHandle(message) ? Composer().Compose(*message) : std::string();
}

char* BRSCOMPOSEBRS(BRSDECOMPOSED message, uint32_t* length) {
  const std::string text = ComposeBrs(message);
  if (text.empty()) return nullptr;
  const auto size = static_cast<uint32_t>(std::min<size_t>(text.size(), kMaxGlobalBlock) + 1);
  const HGLOBAL block = OSGLOBALALLOC(GHND, kTextOffset + size);
  if (!block) return nullptr;
  Store<uint16_t>(GlobalBytes(block), kHandleOffset, block.value);
  Store<uint32_t>(GlobalBytes(block), kSizeOffset, size);
  char* result = static_cast<char*>(GlobalLock(block)) + kTextOffset;
  text.copy(result, text.size());
  if (length) *length = size - 1;
  return result;
}

BOOL BRSCOMPOSEDFREE(char* text) {
  if (!text) return true;
  const HGLOBAL block(Load<uint16_t>(AsBytes({text - kTextOffset, kTextOffset}), kHandleOffset));
  GlobalUnlock(block);
  OSGLOBALFREE(block);
  return true;
}
