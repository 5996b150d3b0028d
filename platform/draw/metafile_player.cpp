/*
 * Turns metafile records into calls of the drawing functions. `Play` looks a record up in a table
 * of drawing and state functions first, then tries it as a maker of an object, and last as a save,
 * a restore or a use of an object slot. Parameters are read through bounds-checked readers, since
 * counts and lengths in a record need not match its size. Objects live in numbered slots that
 * later records refer to, so the order in which slots are filled and freed decides what those
 * records mean.
 */
#include "platform/draw/metafile_player.h"

#include "platform/draw.h"
#include "platform/draw/dib.h"
#include "platform/draw/figures.h"

namespace brevon::draw {
namespace {

// The values belong to the Windows metafile format and cannot be renumbered.
enum Function : uint16_t {
  kSaveDC = 0x001E,
  kCreatePalette = 0x00F7,
  kSetBkMode = 0x0102,
  kSetMapMode = 0x0103,
  kSetROP2 = 0x0104,
  kRestoreDC = 0x0127,
  kSelectObject = 0x012D,
  kSetTextAlign = 0x012E,
  kDibCreatePatternBrush = 0x0142,
  kDeleteObject = 0x01F0,
  kCreatePatternBrush = 0x01F9,
  kSetBkColor = 0x0201,
  kSetTextColor = 0x0209,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kSetViewportOrg = 0x020D,
  kSetViewportExt = 0x020E,
  kLineTo = 0x0213,
  kMoveTo = 0x0214,
  kSelectPalette = 0x0234,
  kCreatePen = 0x02FA,
  kCreateFont = 0x02FB,
  kCreateBrush = 0x02FC,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kExcludeClipRect = 0x0415,
  kIntersectClipRect = 0x0416,
  kEllipse = 0x0418,
  kRectangle = 0x041B,
  kSetPixel = 0x041F,
  kTextOut = 0x0521,
  kPolyPolygon = 0x0538,
  kRoundRect = 0x061C,
  kPatBlt = 0x061D,
  kCreateRegion = 0x06FF,
  kDibBitBlt = 0x0940,
  kExtTextOut = 0x0A32,
  kDibStretchBlt = 0x0B41,
  kStretchDib = 0x0F43,
};

// Bounds what a metafile full of save records can pile up on the context; `Save` ignores the ones
// beyond it.
constexpr int kMaxSavedLevels = 256;

/// Reads the arguments of `call`, which a record holds last one first, and makes the call. A
/// `uint32_t` takes two words, everything else one.
template <typename Result, typename... Args>
void Replay(Result (*call)(HDC, Args...), HDC dc, ByteView parameters) {
  const auto size_of = []<typename T>(T) -> size_t { return std::is_same_v<T, uint32_t> ? 4 : 2; };
  // Starts at the end of the arguments and moves down, as the last argument is stored first. For
  // `MoveTo` the total is 4 bytes: x is read at offset 2, then y at offset 0.
  size_t offset = (size_of(Args{}) + ...);
  if (offset > parameters.size()) return;
  const auto next = [&]<typename T>(T type) -> T {
    offset -= size_of(type);
    if constexpr (std::is_same_v<T, uint32_t>) return Load<uint32_t>(parameters, offset);
    return Load<int16_t>(parameters, offset);
  };
  // The braces matter: they make the `next` calls run from left to right, which plain function
  // arguments would not promise.
  std::apply(call, std::tuple{dc, next(Args{})...});
}

// Fixes the function at compile time, so that calls of differing signatures all fit the one
// pointer type in `kDrawingRecords`.
template <auto kCall>
void Replay(HDC dc, ByteView parameters) {
  Replay(kCall, dc, parameters);
}

/// A pair that is stored y first.
POINT ReadBackwards(ByteReader& in) {
  const int y = in.I16();
  return {in.I16(), y};
}

// The loop ends once a read fails, so a count far larger than the record does not fill memory. The
// last point may then be meaningless, and callers must check `in.ok()` before they use the result.
Contour ReadPoints(ByteReader& in, size_t count) {
  Contour points;
  while (points.size() < count && in.ok()) points.push_back({in.I16(), in.I16()});
  return points;
}

template <auto kDraw>
void PlayPoints(HDC dc, ByteView parameters) {
  ByteReader in(parameters);
  // The count is read while the arguments are evaluated, so the reader already stands at the first
  // point when `ReadPoints` begins.
  const Contour points = ReadPoints(in, in.U16());
  if (in.ok()) kDraw(dc, points.data(), static_cast<int>(points.size()));
}

void PlayPolyPolygon(HDC dc, ByteView parameters) {
  ByteReader in(parameters);
  // All the counts come before all the points. Taking them off as a reader of their own leaves
  // `in` at the first point: counts of 3 and 4 give the first three points to one contour and the
  // next four to another.
  ByteReader counts(in.Take(in.U16() * sizeof(uint16_t)));
  std::vector<Contour> contours;
  while (counts.remaining() > 0) contours.push_back(ReadPoints(in, counts.U16()));
  // One contour cut short drops the whole record, not just that contour.
  if (in.ok()) DrawContours(dc, std::move(contours));
}

/// Text is padded to whole words.
std::string_view ReadText(ByteReader& in, size_t length) {
  // A length of 5 takes 6 bytes and returns 5, which leaves the reader on the next word.
  return AsText(in.Take(length + length % 2)).substr(0, length);
}

void PlayTextOut(HDC dc, ByteView parameters) {
  ByteReader in(parameters);
  const std::string_view text = ReadText(in, in.U16());
  const POINT at = ReadBackwards(in);
  if (in.ok()) TextOut(dc, at.x, at.y, text);
}

void PlayExtTextOut(HDC dc, ByteView parameters) {
  ByteReader in(parameters);
  const POINT at = ReadBackwards(in);
  const uint16_t length = in.U16();
  const uint16_t options = in.U16();
  RECT rect{};
  // The rectangle is in the record only when one of these options is set. Reading it regardless
  // would eat the start of the text.
  if (options & (ETO_OPAQUE | ETO_CLIPPED)) rect = {in.I16(), in.I16(), in.I16(), in.I16()};
  const std::string_view text = ReadText(in, length);
  if (!in.ok()) return;
  std::vector<int> advances;
  // The advances are optional. If there are fewer than one for each character, none are used and a
  // null pointer is passed on.
  if (in.remaining() >= length * sizeof(int16_t)) {
    while (advances.size() < length) advances.push_back(in.I16());
  }
  ExtTextOut(dc, at.x, at.y, options, &rect, text.data(), length,
             advances.empty() ? nullptr : advances.data());
}

/// The three records that blit a DIB differ in a few words, and in where the source's y starts.
template <Function kRecord>
void PlayDib(HDC dc, ByteView parameters) {
  ByteReader in(parameters);
  const uint32_t operation = in.U32();
  if (kRecord == kStretchDib) in.Skip(sizeof(uint16_t));  // How the colour table is meant.
  // `kDibBitBlt` stores no source size because it does not stretch. Its destination size comes
  // later in the record and is filled in below.
  POINT source_size = kRecord == kDibBitBlt ? POINT{} : ReadBackwards(in);
  POINT from = ReadBackwards(in);
  const POINT size = ReadBackwards(in);
  const POINT to = ReadBackwards(in);
  const ByteView dib = in.Take(in.remaining());
  const std::optional<DibHeader> header = DibHeader::Read(dib);
  if (!header) return;
  if (kRecord == kDibBitBlt) source_size = size;
  // Turns the source's y round to count from the other edge: with a height of 100, a y of 10 and
  // 30 source rows it becomes 60. The source size must be known by now, so the line above has to
  // come first.
  if (kRecord != kStretchDib) from.y = header->height - from.y - source_size.y;
  StretchDIBits(dc, to.x, to.y, size.x, size.y, from.x, from.y, source_size.x, source_size.y, dib,
                operation);
}

struct DrawingRecord {
  Function function;
  void (*play)(HDC, ByteView);
};

// Holds the records that need no object slot. `Play` searches it from the front, and a function
// absent from it goes on to the object records.
constexpr DrawingRecord kDrawingRecords[] = {
    {kSetBkMode, Replay<SetBkMode>},
    {kSetMapMode, Replay<SetMapMode>},
    {kSetROP2, Replay<SetROP2>},
    {kSetTextAlign, Replay<SetTextAlign>},
    {kSetBkColor, Replay<SetBkColor>},
    {kSetTextColor, Replay<SetTextColor>},
    {kSetWindowOrg, Replay<SetWindowOrg>},
    {kSetWindowExt, Replay<SetWindowExt>},
    {kSetViewportOrg, Replay<SetViewportOrg>},
    {kSetViewportExt, Replay<SetViewportExt>},
    {kLineTo, Replay<LineTo>},
    {kMoveTo, Replay<MoveTo>},
    {kExcludeClipRect, Replay<ExcludeClipRect>},
    {kIntersectClipRect, Replay<IntersectClipRect>},
    {kEllipse, Replay<Ellipse>},
    {kRectangle, Replay<Rectangle>},
    {kRoundRect, Replay<RoundRect>},
    {kSetPixel, Replay<SetPixel>},
    {kPatBlt, Replay<PatBlt>},
    {kPolygon, PlayPoints<Polygon>},
    {kPolyline, PlayPoints<Polyline>},
    {kPolyPolygon, PlayPolyPolygon},
    {kTextOut, PlayTextOut},
    {kExtTextOut, PlayExtTextOut},
    {kDibBitBlt, PlayDib<kDibBitBlt>},
    {kDibStretchBlt, PlayDib<kDibStretchBlt>},
    {kStretchDib, PlayDib<kStretchDib>},
};

HPEN ReadPen(ByteReader& in) {
  const int style = in.U16();
  // Only x is used, but both words must be read to reach the colour.
  const POINT width{in.I16(), in.I16()};
  return CreatePen(style, width.x, in.U32());
}

HBRUSH ReadBrush(ByteReader& in) {
  enum Style { kSolid, kNull, kHatched };
  const int style = in.U16();
  // The colour lies between the style and the hatch, so it is read even for a null brush.
  const COLORREF color = in.U32();
  if (style == kNull) return GetStockObject(NULL_BRUSH);
  return style == kHatched ? CreateHatchBrush(in.U16(), color) : CreateSolidBrush(color);
}

HBRUSH ReadDibBrush(ByteReader& in) {
  in.Skip(2 * sizeof(uint16_t));  // The brush's style, and how the colour table is meant.
  // The bitmap is only needed during the call below, as the brush takes its own copy of the
  // pixels.
  const UniqueBitmap bitmap(CreateDIBitmap(in.Take(in.remaining())));
  return CreatePatternBrush(bitmap.get());
}

HFONT ReadFont(ByteReader& in) {
  LOGFONT font{in.I16(), in.I16(), in.I16(), in.I16(), in.I16(), in.U8(), in.U8(),
               in.U8(),  in.U8(),  in.U8(),  in.U8(),  in.U8(),  in.U8()};
  // One byte less than the field holds, so a name of full length still ends in a zero.
  std::ranges::copy(in.Take(std::min<size_t>(in.remaining(), LF_FACESIZE - 1)), font.lfFaceName);
  return CreateFontIndirect(&font);
}

HPALETTE ReadPalette(ByteReader& in) {
  in.Skip(sizeof(uint16_t));  // The version.
  std::vector<PALETTEENTRY> entries;
  for (int count = in.U16(); count > 0 && in.ok(); --count) {
    entries.push_back({in.U8(), in.U8(), in.U8(), in.U8()});
  }
  return CreatePalette(entries);
}

/// The object that a record makes, which may be null; nothing for a record that makes none.
std::optional<HGDIOBJ> MakeObject(uint16_t function, ByteReader in) {
  switch (function) {
    case kCreatePen:
      return ReadPen(in);
    case kCreateBrush:
      return ReadBrush(in);
    case kDibCreatePatternBrush:
      return ReadDibBrush(in);
    case kCreateFont:
      return ReadFont(in);
    case kCreatePalette:
      return ReadPalette(in);
    // These are not made, yet the null handle takes a slot. Returning nothing instead would shift
    // the slot of each object that follows.
    case kCreatePatternBrush:
    case kCreateRegion:
      return HGDIOBJ();
    default:
      return std::nullopt;
  }
}

}  // namespace

void MetafilePlayer::Play(uint16_t function, ByteView parameters) {
  const auto* drawing = std::ranges::find(kDrawingRecords, function, &DrawingRecord::function);
  if (drawing != std::end(kDrawingRecords)) return drawing->play(dc_, parameters);
  if (const auto object = MakeObject(function, ByteReader(parameters))) return Keep(*object);
  // A save has no parameters, so it must be handled before the check for empty ones.
  if (function == kSaveDC) return Save();
  // `ForEachRecord` gives whole words, so parameters that are not empty hold at least the one word
  // read below.
  if (parameters.empty()) return;
  if (function == kRestoreDC) return Restore(Load<int16_t>(parameters, 0));

  const size_t slot = Load<uint16_t>(parameters, 0);
  if (slot >= objects_.size() || !objects_[slot]) return;
  const HGDIOBJ object = objects_[slot]->get();
  if (function == kSelectObject) {
    SelectObject(dc_, object);
  } else if (function == kSelectPalette) {
    SelectPalette(dc_, HPALETTE(object.value), false);
  } else if (function == kDeleteObject) {
    objects_[slot].reset();
    // With slots 0 to 2 in use, deleting slot 1 sets this to 1, and the next object goes there.
    first_free_ = std::min(first_free_, slot);
  }
}

void MetafilePlayer::Keep(HGDIOBJ object) {
  while (first_free_ < objects_.size() && objects_[first_free_]) ++first_free_;
  if (first_free_ == objects_.size()) objects_.emplace_back();
  objects_[first_free_].emplace(object);
}

void MetafilePlayer::Save() {
  if (levels_ < kMaxSavedLevels && SaveDC(dc_)) ++levels_;
}

void MetafilePlayer::Restore(int level) {
  // A negative level counts back from the latest save, a positive one names a level from 1 up.
  // With three levels saved, level 2 gives a count of 2 and leaves one. Level 0 gives 4, which is
  // refused, as it would undo saves made before playback.
  const int count = level < 0 ? -level : levels_ - level + 1;
  if (count >= 1 && count <= levels_ && RestoreDC(dc_, -count)) levels_ -= count;
}

}  // namespace brevon::draw
