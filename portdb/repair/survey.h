// What a damaged file says that it holds, which its objects may no longer bear out.
//
// A file that was cut where one object ends and the next begins walks to its end like a whole one.
// What it lost still shows: its objects refer to places past the end, and the index on each table's
// ids counts the records that the table had.
#pragma once

#include "portdb/repair/scan.h"

namespace brevon::portdb {

class Survey {
 public:
  /// What a reference leads to, if it is lost. Free space, index trees and tombstones lose nothing:
  /// a rebuild makes them anew, and the counts tell which records went with the trees.
  enum class Loss { kNothing, kTable, kLinks, kUsers };

  /// Notes what the header refers to.
  explicit Survey(const RepairJob& job);

  /// Notes what the object refers to. False when it cannot be read.
  bool Note(const ScannedObject& object);

  /// The records of the table with this descriptor, as the index on their ids counts them. Nothing
  /// when that index cannot be read.
  std::optional<uint32_t> CountRecords(const Object& descriptor);

  /// Adds what the references tell: whether the file was cut short, and what lay past its end that
  /// no index counts.
  void Tell(RepairLosses& losses) const;

 private:
  void Check(uint32_t offset, Loss loss);
  void CheckNode(const Object& node);
  void CheckFreeList(const Object& list);

  const RepairJob& job_;
  bool cut_short_ = false;
  RepairLosses uncounted_;  ///< Only its flags.
};

}  // namespace brevon::portdb
