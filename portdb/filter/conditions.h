// The conditions of a filter, and the test of one record against them.
#pragma once

#include <string>
#include <vector>

#include "portdb/filter.h"
#include "portdb/table/table.h"

namespace brevon::portdb {

class Conditions {
 public:
  /// The caller's filter; nothing when a name cannot be stored.
  static std::optional<Conditions> From(const DBFILTER& filter);

  /// Whether the filter names the table.
  bool Selects(const std::u16string& table) const;
  /// Whether every condition on the table names one of its fields; `RV_Warning` if not.
  bool CheckFields(const std::u16string& name, const Table& table) const;
  /// Whether the record, of the table of that name, passes.
  bool Keeps(const std::u16string& name, const Table& table, const Object& record) const;

 private:
  struct Rule {
    std::u16string table;  ///< Empty for every table.
    /// Its value is the caller's, and read only while the filter is being applied.
    DBFILTERCONDITION condition;
  };

  bool Applies(const Rule& rule, const std::u16string& table) const;

  std::vector<Rule> rules_;
  bool all_tables_ = false;
};

}  // namespace brevon::portdb
