#include "common/sort.h"

#include <algorithm>

#include "foundation/wait.h"

namespace {

/// Quicksort on the first element of each range. Callers see where it leaves equal elements, so
/// the way it partitions must not change.
class Sorter {
 public:
  Sorter(void* base, size_t size, QSORTCOMPAREPROC compare)
      : base_(static_cast<std::byte*>(base)), size_(size), compare_(compare) {}

  bool IsSorted(size_t count) const {
    for (size_t index = 1; index < count; ++index) {
      if (Compare(index - 1, index) > 0) return false;
    }
    return true;
  }

  /// Only the smaller part is sorted by recursion, which keeps the depth logarithmic.
  void Sort(size_t begin, size_t end) {
    while (end - begin > 1) {
      OSREWAIT(false);
      const size_t pivot = Partition(begin, end);
      if (pivot - begin < end - pivot) {
        Sort(begin, pivot);
        begin = pivot + 1;
      } else {
        Sort(pivot + 1, end);
        end = pivot;
      }
    }
  }

 private:
  std::byte* At(size_t index) const { return base_ + index * size_; }
  int Compare(size_t a, size_t b) const { return compare_(At(a), At(b)); }
  void Swap(size_t a, size_t b) { std::swap_ranges(At(a), At(a + 1), At(b)); }

  /// Returns where the range's first element ends up.
  size_t Partition(size_t begin, size_t end) {
    size_t left = begin;
    size_t right = end;
    for (;;) {
      for (++left; left < end - 1 && Compare(left, begin) <= 0;) ++left;
      for (--right; right > begin && Compare(right, begin) >= 0;) --right;
      if (left >= right) break;
      Swap(left, right);
    }
    if (right != begin) Swap(begin, right);
    return right;
  }

  std::byte* base_;
  size_t size_;
  QSORTCOMPAREPROC compare_;
};

}  // namespace

void QSORT(void* base, uint16_t count, uint16_t size, QSORTCOMPAREPROC compare) {
  QSORTLONG(base, count, size, compare);
}

void QSORTLONG(void* base, uint32_t count, uint16_t size, QSORTCOMPAREPROC compare) {
  const brevon::WaitCursor wait;
  Sorter sorter(base, size, compare);
  if (!sorter.IsSorted(count)) sorter.Sort(0, count);
}
