// The table of colours, and the grid of cells in which the drop-down shows it.
#pragma once

#include <optional>

#include "platform/draw.h"

namespace brevon::palette {

inline constexpr int kEntryCount = 256;
inline constexpr int kWhiteEntry = 15;
inline constexpr int kColumns = 16;

/// A row of standard colours comes first, and then a cell for each entry.
inline constexpr int kCellCount = kColumns + kEntryCount;

/// As by `PALETTERGB`; nothing for a number that is no entry.
std::optional<COLORREF> EntryColor(intptr_t entry);
int NearestEntry(COLORREF color);
int EntryOfCell(int cell);

/// The picture of all cells, which every control shares.
class ColorGrid {
 public:
  ColorGrid();

  /// With the status line and the border.
  SIZE DropDownSize() const;

  // In the client coordinates of the drop-down.
  RECT CellRect(int cell) const;
  /// May lie beyond the last cell.
  int CellAt(POINT point) const;
  void Draw(HDC dc) const;

 private:
  SIZE Pitch() const;

  int gap_;
  SIZE cell_{};
  SIZE size_{};
  MemoryDC picture_;
};

}  // namespace brevon::palette
