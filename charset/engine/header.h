// What a table is for: a view of its header, or of the copy of it in the index.
#pragma once

#include "charset/engine/layout.h"
#include "charset/session.h"
#include "platform/bytes.h"
#include "platform/text.h"

namespace brevon::charset {

/// Whether a character set is translated in 16-bit units: Unicode and its other forms.
constexpr bool IsUnicodeForm(kqtSTRCharSet charset) {
  constexpr kqtSTRCharSet kLastForm = 207;
  return charset >= KQSTR_CS_UNICODE && charset <= kLastForm;
}

/// Whatever lies beyond its bytes reads as 0 or "".
class Header {
 public:
  explicit Header(ByteView bytes) : bytes_(bytes) {}

  ByteView bytes() const { return bytes_; }
  bool is_signed() const { return IsSignature(Load<uint16_t>(bytes_, 0)); }
  TableClass table_class() const { return Load<TableClass>(bytes_, header::kClass); }
  bool translates() const { return table_class() == TableClass::kTranslation; }
  uint16_t revision() const { return Load<uint16_t>(bytes_, header::kRevision); }

  kqtSTRCharSet charset() const { return Load<uint16_t>(bytes_, header::kCharset); }
  std::string_view name() const { return TextAt(header::kName, header::kNameSize); }

  /// The other side of a translation table, and the name of the way back from it.
  kqtSTRCharSet second_charset() const { return Load<uint16_t>(bytes_, header::kSecondCharset); }
  std::string_view second_name() const { return TextAt(header::kSecondName, header::kNameSize); }

  bool Reads(kqtSTRCharSet set) const {
    return charset() == set || (translates() && second_charset() == set);
  }

  /// ISO codes, or "**" for any; the lists end at the first empty cell.
  std::string_view country(size_t cell) const { return Cell(header::kCountries, cell); }
  std::string_view language(size_t cell) const { return Cell(header::kLanguages, cell); }

 private:
  std::string_view TextAt(size_t offset, size_t size) const {
    return Fits(offset, size, bytes_.size()) ? TextIn(AsText(bytes_.subspan(offset, size))) : "";
  }
  std::string_view Cell(size_t list, size_t cell) const {
    return TextAt(list + cell * header::kCellSize, header::kCellSize - 1);
  }

  ByteView bytes_;
};

}  // namespace brevon::charset
