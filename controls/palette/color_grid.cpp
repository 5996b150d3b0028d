/*
 * Holds the colour table and turns entries, cells and points into one another for the drop-down. A
 * cell is a place in the grid: the first row shows a fixed selection of entries, and the rows
 * below show the table in order. The constructor works out the cell size from the dialog base
 * units and paints the grid once into a memory picture, which Draw then copies to the list.
 * CellRect gives places in the list's client area, one gap in from the corner of that picture, so
 * the two offsets have to change together.
 */
#include "controls/palette/color_grid.h"

#include "platform/dialog.h"
#include "platform/draw/surface.h"

namespace brevon::palette {
namespace {

/// Sixteen rows from light to dark; each runs once round the colour wheel and ends in a grey.
// clang-format off
constexpr Pixel kTable[kEntryCount] = {
    0xFFFFFF, 0xFFEFCE, 0xFFFFC2, 0xFFFFD0, 0xE0FFBF, 0xE0FFDF, 0xE0FFFF, 0xC2EFFF,
    0xE0F1FF, 0xE0E0FF, 0xE8E0FF, 0xF1E0FF, 0xFFE0FF, 0xFFE0F5, 0xFFE0E6, 0xFFFFFF,
    0xFFE1DC, 0xFFE1B0, 0xFFFF80, 0xF1F1B4, 0xC2FF91, 0xC1FFD5, 0xC1FFFF, 0xA1E2FF,
    0xC0E1FF, 0xBFBFFF, 0xD2BFFF, 0xE1BFFF, 0xFFC1FD, 0xFFC0E4, 0xFFC0CE, 0xF7F7F7,
    0xFFC0B6, 0xFFC281, 0xFFFF35, 0xF1F180, 0x80FF80, 0x82FFCA, 0x80FFFF, 0x82E0FF,
    0x82C0FF, 0x9F9FFF, 0xC29FFF, 0xE29FFF, 0xFF9FFF, 0xFF9FCF, 0xFF9FA9, 0xEFEFEF,
    0xFF9F9F, 0xFF9F71, 0xFFFF00, 0xE0E074, 0x41FF32, 0x42FFC7, 0x42FFFF, 0x3FC0FF,
    0x819FE2, 0x8080FF, 0xC082FF, 0xE081FF, 0xFF7FFF, 0xFF82C2, 0xFF82A0, 0xE1E1E1,
    0xFF8080, 0xFF8141, 0xFFE118, 0xE1E140, 0x00FF00, 0x00FFB2, 0x00FFFF, 0x00BFFF,
    0x5291EF, 0x6181FF, 0xA160FF, 0xC062FF, 0xFF5FFF, 0xFF60AF, 0xFF6088, 0xD2D2D2,
    0xFF4040, 0xFF421E, 0xFFBF18, 0xE1E100, 0x00E100, 0x00E1AD, 0x00E0E0, 0x00A1E0,
    0x2181FF, 0x4181FF, 0x8242FF, 0xC140FF, 0xFF42F9, 0xFF40A0, 0xFF4070, 0xC0C0C0,
    0xFF1F35, 0xFF1F10, 0xFF8100, 0xBFBF00, 0x00C200, 0x00C196, 0x00C1C2, 0x0082BF,
    0x0080FF, 0x4141FF, 0x8122FF, 0xC222FF, 0xFF22FF, 0xF52B97, 0xFF2259, 0xB2B2B2,
    0xE01F25, 0xE12000, 0xE26200, 0xA1A100, 0x00A000, 0x009F82, 0x008080, 0x4181C0,
    0x0062E1, 0x4100FF, 0x6200E1, 0xC200FF, 0xFF00FF, 0xFF0080, 0xFF0041, 0xA2A2A2,
    0xC20000, 0xFF0000, 0xBF4100, 0x808000, 0x008000, 0x008250, 0x006062, 0x0060A0,
    0x0041C2, 0x4022C2, 0x4100C2, 0x8100FF, 0xE000E0, 0xDF007F, 0xC20041, 0x8F8F8F,
    0xA00000, 0xE10000, 0xA13F00, 0x626200, 0x006000, 0x00603C, 0x004041, 0x004080,
    0x001FE2, 0x4040C2, 0x4000A2, 0x6000A1, 0xA1009F, 0xC0007F, 0x9F000F, 0x808080,
    0x600000, 0xC21212, 0x824200, 0x424200, 0x004200, 0x004023, 0x00323F, 0x002F80,
    0x0000FF, 0x2020A0, 0x2200A1, 0x400080, 0x800080, 0x820040, 0x800000, 0x727272,
    0x400000, 0xA11F12, 0x604200, 0x313100, 0x003100, 0x002F22, 0x002041, 0x002060,
    0x0020C2, 0x2222C0, 0x000080, 0x1F007F, 0x40005F, 0x620042, 0x620012, 0x5F5F5F,
    0x200000, 0x622100, 0x412000, 0x212100, 0x002100, 0x00201F, 0x001F2F, 0x00204F,
    0x0000E0, 0x0000A1, 0x000061, 0x1F0062, 0x200042, 0x400040, 0x410012, 0x4F4F4F,
    0x100000, 0x522210, 0x2F1100, 0x101000, 0x001000, 0x00120C, 0x00121F, 0x001040,
    0x0000C2, 0x0000AF, 0x00004F, 0x000040, 0x110031, 0x1F002F, 0x22000F, 0x404040,
    0xD0B1A1, 0xE0A175, 0xD2B06A, 0xC0C27C, 0x82C168, 0x81C097, 0x7FC2BC, 0x71B2CF,
    0xB1B1D2, 0x9F9FE0, 0xC0A1E0, 0xE29FDE, 0xEF91EB, 0xE29FC8, 0xF18FBC, 0x2F2F2F,
    0x7F604F, 0xA16252, 0x806210, 0x82823F, 0x3F621F, 0x3C613E, 0x37605E, 0x104160,
    0x424282, 0x6260A1, 0x624181, 0x603181, 0x602162, 0x622152, 0x813F62, 0x000000,
};
// clang-format on

constexpr uint8_t kStandardEntries[kColumns] = {255, 15,  129, 68,  168, 50,  124, 70,
                                                174, 132, 186, 131, 172, 118, 95,  159};

/// One more than there are rows of cells, to make room for the lines between them.
constexpr int kRows = kCellCount / kColumns + 1;
// The room for the grid in dialog units, before it is split into cells.
constexpr SIZE kDialogUnits{80, 96};
/// A dialog unit is a quarter of the base unit across, and an eighth of it down.
constexpr SIZE kUnitsPerBase{4, 8};

// The sum of the differences in red, green and blue; the top byte of a COLORREF plays no part.
// From (255, 0, 0) to (250, 10, 0) it is 5 + 10 + 0 = 15.
int Distance(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
         std::abs(GetBValue(a) - GetBValue(b));
}

}  // namespace

std::optional<COLORREF> EntryColor(intptr_t entry) {
  if (entry < 0 || entry >= kEntryCount) return std::nullopt;
  // PALETTERGB contributes only its flag in the top byte, which has GDI match the colour against
  // the logical palette of the device context.
  return PALETTERGB(0, 0, 0) | ToColor(kTable[entry]);
}

int NearestEntry(COLORREF color) {
  // Entry 0 is a second white, and is never chosen.
  const auto distance = [color](Pixel entry) { return Distance(color, ToColor(entry)); };
  // The search starts at the second entry, but subtracting kTable itself keeps the index counted
  // from entry 0. Among equals the first wins, so pure white gives entry 15.
  return std::ranges::min_element(kTable + 1, std::end(kTable), {}, distance) - kTable;
}

// Cell 2 gives entry 129, pure red, from the standard row; with 16 columns, cell 20 gives entry 20
// - 16 = 4. The cell has to lie within the grid, as it is not checked here.
int EntryOfCell(int cell) { return cell < kColumns ? kStandardEntries[cell] : cell - kColumns; }

ColorGrid::ColorGrid() : gap_(GetSystemMetrics(SM_CXBORDER)) {
  const uint32_t units = GetDialogBaseUnits();
  const SIZE room{LOWORD(units) * kDialogUnits.cx / kUnitsPerBase.cx,
                  HIWORD(units) * kDialogUnits.cy / kUnitsPerBase.cy};
  cell_ = {room.cx / kColumns, room.cy / kRows};
  // Pitch() is computed from the current cell_, so the cell size has to be set first. With base
  // units of 8 by 16 the room is 160 by 192; 16 columns and 18 rows give cells of 10 by 10. A gap
  // of 1 would make 16 * 11 = 176 wide, too much, so the cells shrink to 9 by 9.
  if (room.cx < kColumns * Pitch().cx) cell_.cx -= gap_;
  if (room.cy < kRows * Pitch().cy) cell_.cy -= gap_;
  size_ = {kColumns * Pitch().cx, kRows * Pitch().cy};

  picture_ = MemoryDC(nullptr, size_);
  const HDC dc = picture_.get();
  FillSolid(dc, RECT::At({}, size_), kWhite);
  for (int cell = 0; cell < kCellCount; ++cell) {
    // CellRect includes the margin of the list, which the picture leaves out, so it is taken off
    // again here.
    const RECT rect = CellRect(cell).Moved({-gap_, -gap_});
    FillSolid(dc, rect, *EntryColor(EntryOfCell(cell)));
    FrameRect(dc, &rect, GetStockObject(BLACK_BRUSH));
    const bool ends_a_part = cell == kColumns - 1 || cell == kCellCount - 1;
    // A black line one pixel high closes the standard row and the last row.
    if (ends_a_part) FillSolid(dc, RECT::At({0, rect.bottom + gap_}, {rect.right, 1}), kBlack);
  }
}

SIZE ColorGrid::Pitch() const { return {cell_.cx + gap_, cell_.cy + gap_}; }

SIZE ColorGrid::DropDownSize() const {
  // The added cell height leaves a strip below the picture, where the status line is written.
  return {size_.cx + 3 * gap_, size_.cy + cell_.cy + 2 * gap_};
}

RECT ColorGrid::CellRect(int cell) const {
  // Cells below the standard row are moved down to clear the line under it: by 3 pixels when the
  // gap is 1.
  const int below_line = cell < kColumns ? 0 : 2 * gap_ + 1;
  return RECT::At(
      {gap_ + cell % kColumns * Pitch().cx, gap_ + cell / kColumns * Pitch().cy + below_line},
      cell_);
}

int ColorGrid::CellAt(POINT point) const {
  // The column is held to the last one, because the list is a little wider than the grid. The row
  // is not, so a point in the strip below gives a cell of kCellCount or more, which the caller has
  // to check for.
  return std::min(point.x / Pitch().cx, kColumns - 1) + point.y / Pitch().cy * kColumns;
}

void ColorGrid::Draw(HDC dc) const {
  BitBlt(dc, gap_, gap_, size_.cx, size_.cy, picture_.get(), 0, 0, SRCCOPY);
}

}  // namespace brevon::palette
