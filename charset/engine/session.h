// What a session handle points at: a character set and its tables.
#pragma once

#include <array>

#include "charset/engine/collation.h"
#include "charset/engine/library.h"
#include "charset/engine/selection.h"
#include "charset/engine/text.h"
#include "charset/engine/vmbcs.h"

namespace brevon::charset {

class Session {
 public:
  explicit Session(kqtSTRCharSet charset) : charset_(charset) {}

  /// Loads the table of each class that suits the locale best; a class may have none.
  kqtSTATUS LoadTables(Locale locale);

  /// Makes sure that the translation table is one that reads `source`.
  kqtSTATUS PrepareTranslation(kqtSTRCharSet source);

  /// Takes a table of the index for translation or, if it is of any other class, for collation.
  kqtSTATUS SetTable(Header entry);

  kqtSTRCharSet charset() const { return charset_; }
  bool is_unicode() const { return charset_ == KQSTR_CS_UNICODE; }
  size_t width() const { return is_unicode() ? sizeof(char16_t) : 1; }
  uint8_t optimisation_group() const { return charset_ == KQSTR_CS_VMBCS ? kCp850Group : kNoGroup; }

  Text At(const void* address) const { return {address, width()}; }
  MutableText MutableAt(void* address) const { return {address, width()}; }

  /// Null when the session has none of that class.
  const Table* table(TableClass table_class) const { return tables_[SlotOf(table_class)].get(); }

  /// The character's target in the table of that class; without the table it has none.
  Target Find(TableClass table_class, const Character& character, size_t room) const {
    const Table* found = table(table_class);
    return found ? found->chain().Find(character, room, optimisation_group())
                 : Target(Outcome::kNoTarget);
  }

  /// Only a Unicode session has one.
  const Collation& collation() const { return *collation_; }

 private:
  static size_t SlotOf(TableClass table_class) { return static_cast<size_t>(table_class) - 1; }
  void ResetCollation();

  kqtSTRCharSet charset_;
  std::array<SharedTable, kTableClasses> tables_;
  std::unique_ptr<Collation> collation_;
};

/// Whether an export was given all of these.
constexpr bool AllGiven(const auto*... pointers) { return (... && (pointers != nullptr)); }

}  // namespace brevon::charset
