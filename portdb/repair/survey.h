// What a damaged file says that it holds, which its objects may no longer bear out.
//
// A file that was cut where one object ends and the next begins walks to its end like a whole one.
// What it lost still shows: its objects refer to places past the end, and the index on each table's
// ids counts the records that the table had. Within the file, a chain that leads to an object that
// is no longer of its kind tells of an object whose tag was damaged, which the walk passes by.
#pragma once

#include <vector>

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
  /// when that index cannot be read, which a table that has one then tells.
  std::optional<uint32_t> CountRecords(const Object& descriptor);

  /// The objects that the chains of links lead to in the file, and that are link ends no more.
  std::vector<Object> LostEnds() const;

  /// The length that the file had, as far as it tells: its own, or for a file that lost its end,
  /// as far as its objects refer.
  uint64_t LengthHeld() const;

  /// Adds what the references tell: whether the file was cut short or refers past its end, what lay
  /// past its end that no index counts, and the entries of the access list that are lost.
  void Tell(RepairLosses& losses) const;

 private:
  /// Whether the file lost its end, as its references tell.
  bool Cut() const;
  /// Whether the reference leads past the end.
  bool Check(uint32_t offset, Loss loss);
  bool CheckNode(const Object& node);
  bool CheckFreeList(const Object& list);
  /// The places in `targets` that are not in `found`, where an object of `size` starts.
  std::vector<uint32_t> Strays(std::vector<uint32_t> targets, const std::vector<uint32_t>& found,
                               uint32_t size) const;

  const RepairJob& job_;
  uint32_t referring_past_end_ = 0;  ///< The objects, the header among them, that do.
  uint64_t furthest_end_ = 0;      ///< Of an object header that a reference past the end leads to.
  RepairLosses past_end_;          ///< Only its flags: what lay past the end of a cut file.
  bool uncounted_tables_ = false;  ///< An index that counts a table's records cannot be read.
  // Where the chains of links and of access-list entries lead within the file, and where the walk
  // found link ends and entries, in the order of the file.
  std::vector<uint32_t> link_targets_;
  std::vector<uint32_t> link_ends_;
  std::vector<uint32_t> user_targets_;
  std::vector<uint32_t> user_entries_;
};

}  // namespace brevon::portdb
