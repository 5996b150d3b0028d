/*
 * Turns a context's font description into a cached typeface and draws its characters on first use
 * with FreeType, which is loaded at run time. Typeface::Of reduces the description to a font file
 * and a cell height, which together form the cache key. Indexing the typeface then asks the one
 * shared Rasterizer for a glyph and keeps the result. When the library or a font file cannot be
 * opened, characters become blanks with a width, so text can still be measured and laid out.
 */
#include "platform/draw/typeface.h"

#include <dlfcn.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "platform/module.h"
#include "platform/text.h"

/// The function of that name in the FreeType that `code_` holds.
#define BRV_FREETYPE(name) reinterpret_cast<decltype(&(name))>(dlsym(code_, #name))

namespace brevon::draw {
namespace {

constexpr int kSystemFontHeight = 16;
constexpr int kMaxFontHeight = 1024;
/// The rasterizer's advances are in 64ths of a pixel.
constexpr int kSubpixels = 64;
/// The pitch is in the low bits of `lfPitchAndFamily`, the family in the high ones.
constexpr uint8_t kFamilyBits = 0xF0;
constexpr size_t kMaxCachedTypefaces = 64;
constexpr const char* kFontFolders[] = {"/usr/share/fonts/truetype/liberation/",
                                        "/usr/share/fonts/truetype/liberation2/"};

std::string FileName(FontFile file) {
  constexpr const char* kFamilies[] = {"Sans", "Serif", "Mono"};
  // Indexed by bold + 2 * italic, so bold italic is 3. The families above follow the order of
  // FontFile::Family.
  constexpr const char* kStyles[] = {"Regular", "Bold", "Italic", "BoldItalic"};
  return std::string("Liberation") + kFamilies[file.family] + "-" +
         kStyles[file.bold + 2 * file.italic] + ".ttf";
}

/// FreeType and the font files, opened by the first program that needs a character.
class Rasterizer {
 public:
  Rasterizer() {
    // `code_` is tested first because a symbol must not be looked up without the library. A null
    // `library_` marks every kind of failure for Open and the destructor.
    if (!code_ || BRV_FREETYPE(FT_Init_FreeType)(&library_) != 0) library_ = nullptr;
  }
  Rasterizer(const Rasterizer&) = delete;
  Rasterizer& operator=(const Rasterizer&) = delete;
  ~Rasterizer() {
    // This also closes the faces that were opened from the library, so `faces_` needs no cleanup
    // of its own.
    if (library_) BRV_FREETYPE(FT_Done_FreeType)(library_);
  }

  /// Without the font, a blank of a plausible width.
  Glyph Render(FontFile file, int em, char32_t character) {
    const FT_Face face = Open(file);
    // Typefaces of different heights share one FT_Face, so the size must be set again before each
    // character is loaded.
    if (!face || BRV_FREETYPE(FT_Set_Pixel_Sizes)(face, 0, em) != 0 ||
        BRV_FREETYPE(FT_Load_Char)(face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
      // An `em` of 13 gives a blank 7 pixels wide, without runs.
      return {(em + 1) / 2};
    }
    // Rounds to the nearest pixel: an advance of 480 is 7.5 pixels and becomes (480 + 32) / 64 =
    // 8.
    return {static_cast<int>((face->glyph->advance.x + kSubpixels / 2) / kSubpixels),
            Runs(*face->glyph)};
  }

 private:
  static std::vector<RECT> Runs(const FT_GlyphSlotRec& slot) {
    std::vector<RECT> runs;
    for (int y = 0; y < static_cast<int>(slot.bitmap.rows); ++y) {
      const uint8_t* row = slot.bitmap.buffer + y * slot.bitmap.pitch;
      for (int x = 0; x < static_cast<int>(slot.bitmap.width); ++x) {
        // Eight pixels share a byte, the leftmost in the highest bit: x = 10 is byte 1, mask 0x20.
        if (!(row[x / 8] & 0x80 >> x % 8)) continue;
        // `bitmap_top` counts upwards from the baseline while y grows downwards, so with a top of
        // 9 the first row lies at -9.
        const POINT at{slot.bitmap_left + x, y - slot.bitmap_top};
        // A pixel right next to the last run lengthens it, which leaves fewer rectangles to fill.
        if (!runs.empty() && runs.back().top == at.y && runs.back().right == at.x) {
          ++runs.back().right;
        } else {
          runs.push_back(RECT::At(at, {1, 1}));
        }
      }
    }
    return runs;
  }

  FT_Face Open(FontFile file) {
    // The entry is made before the font is opened, so a failure is remembered as null and the
    // message below appears once for each font file.
    const auto [entry, is_new] = faces_.try_emplace(file);
    if (!is_new) return entry->second;
    for (const char* folder : kFontFolders) {
      const std::string path = folder + FileName(file);
      if (library_ && BRV_FREETYPE(FT_New_Face)(library_, path.c_str(), 0, &entry->second) == 0) {
        return entry->second;
      }
    }
    std::fprintf(stderr,
                 "Brevon cannot draw text in %s: install the packages libfreetype6 and "
                 "fonts-liberation.\n",
                 FileName(file).c_str());
    return entry->second = nullptr;
  }

  void* code_ = dlopen("libfreetype.so.6", RTLD_LAZY | RTLD_LOCAL);
  FT_Library library_ = nullptr;
  std::map<FontFile, FT_Face> faces_;
};

FontFile::Family FamilyOf(const LOGFONT& font) {
  // A face name may fill its array without a NUL, so the length is bounded.
  const std::string name = ToLower({font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE)});
  const auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
  // The order matters: "sans serif" contains "serif" but must not count as one. Any other name is
  // taken as sans, and the pitch and family bits decide just when the name is empty.
  if (has("mono") || has("fixed") || has("courier")) return FontFile::kMono;
  if (has("roman") || has("times") || (has("serif") && !has("sans"))) return FontFile::kSerif;
  if (!name.empty()) return FontFile::kSans;

  const uint8_t family = font.lfPitchAndFamily & kFamilyBits;
  if (font.lfPitchAndFamily & FIXED_PITCH || family == FF_MODERN) return FontFile::kMono;
  return family == FF_ROMAN ? FontFile::kSerif : FontFile::kSans;
}

int CellHeight(const Font& font, const Mapping& mapping) {
  const int wanted = font.description.lfHeight;
  if (wanted == 0) return kSystemFontHeight;
  const int pixels = std::min(std::abs(font.scales ? mapping.ToDevice(SIZE{0, wanted}).cy : wanted),
                              kMaxFontHeight);
  // A positive height is the whole cell, a negative one the em alone. For -13 the cell is (13 * 16
  // + 5) / 13 = 16, from which em() gets 13 again.
  return std::max(1, wanted > 0 ? pixels : (pixels * kCellSixteenths + 5) / kEmSixteenths);
}

}  // namespace

std::shared_ptr<Typeface> Typeface::Of(const ContextState& state) {
  using Key = std::pair<FontFile, int>;
  auto& cache = LibraryData<std::map<Key, std::shared_ptr<Typeface>>>();
  const LOGFONT& font = state.font->description;
  // The nearer of normal and bold wins: twice the weight is compared with 400 + 700, so 500 is
  // regular and 600 bold. The 64-bit product cannot overflow.
  const Key key{
      {FamilyOf(font), 2 * int64_t{font.lfWeight} > FW_NORMAL + FW_BOLD, font.lfItalic != 0},
      CellHeight(*state.font, state.mapping)};
  if (const auto found = cache.find(key); found != cache.end()) return found->second;
  // Dropping the whole cache is fine for callers that are still drawing, since they hold their
  // typeface by shared pointer.
  if (cache.size() == kMaxCachedTypefaces) cache.clear();
  return cache[key] = std::make_shared<Typeface>(key.first, key.second);
}

Typeface::Typeface(FontFile file, int height) : file_(file), height_(height) {}

const Glyph& Typeface::operator[](char character) {
  // `char` may be signed, and without the cast characters above 127 would give a negative index.
  std::optional<Glyph>& glyph = glyphs_[static_cast<uint8_t>(character)];
  if (!glyph) glyph = LibraryData<Rasterizer>().Render(file_, em(), AnsiToUnicode(character));
  return *glyph;
}

}  // namespace brevon::draw
