// CFontKW's records: defaults, clearing, glyph and kerning look-ups, widths and the FONT record.
#include "runtime/Files/Font/Font_Class.h"

#include <cmath>
#include <cstring>

#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Platform/MemoryManager.h"

int32_t g_FontFrame = 0;
bool g_FontAddAntialias = true;

namespace {

// The glyph shown for a code the font lacks, if the font has this one.
constexpr uint32_t kMissingGlyph = 0x25AF;

// Binary search of the sorted glyph array; -1 when absent.
int32_t FindIndex(FontGlyph* const* glyphs, int32_t count, uint32_t code) {
  // With a count of 0, high starts at -1 and the array, which may be null, is not read.
  int32_t low = 0, high = count - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const uint32_t c = glyphs[middle]->code;
    if (c == code) return middle;
    if (c < code) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return -1;
}

}  // namespace

CFontKW::CFontKW() = default;

// One counter serves all fonts, so no two share a serial. The first is 1, so 0 never belongs to a
// font.
uint64_t CFontKW::NextMetricsSerial() {
  static uint64_t last = 0;
  return ++last;
}

CFontKW::~CFontKW() {
  Clear();
  GlyphCache_Free(&cache);
}

// Records loaded from a FONT chunk lie inside the file image and must not be freed one by one;
// only the pointer array is the font's own in that case.
void CFontKW::FreeGlyphs() {
  if (ownsGlyphs && glyphs != nullptr) {
    for (int32_t i = 0; i < glyphCount; ++i) KV_FREE(glyphs[i]);
  }
  KV_FREE(glyphs);
  glyphs = nullptr;
  glyphCount = 0;
  ownsGlyphs = false;
  directFor_ = nullptr;  // a new array may come at the same address
  directCount_ = -1;
}

// The table is rebuilt when the array pointer or the count differs from those it was made for.
// Changing a record's code or shift in place would go unnoticed, so such a change must also reset
// directFor_.
int32_t CFontKW::IndexOf(uint32_t code) {
  if (code >= kDirectCodes) return FindIndex(glyphs, glyphCount, code);
  if (directFor_ != glyphs || directCount_ != glyphCount) {
    const int32_t missing = FindIndex(glyphs, glyphCount, kMissingGlyph);
    for (uint32_t c = 0; c < kDirectCodes; ++c) {
      const int32_t index = FindIndex(glyphs, glyphCount, c);
      // An absent code keeps index -1, so GetGlyph does its own fallback, but its advance is
      // already the missing glyph's, or 0 without one.
      const int32_t shown = index >= 0 ? index : missing;
      directIndex_[c] = index;
      directShift_[c] = shown >= 0 ? glyphs[shown]->shift : int16_t(0);
    }
    directFor_ = glyphs;
    directCount_ = glyphCount;
  }
  return directIndex_[code];
}

// Each loader starts here. It leaves the font empty but valid, and takes a new serial so that
// layouts measured with the old glyphs are no longer matched.
void CFontKW::Clear() {
  metricsSerial_ = NextMetricsSerial();
  KV_FREE(faceName);
  faceName = nullptr;
  GlyphCache_Free(&cache);
  KV_FREE(fileData);
  fileData = nullptr;
  fileSize = 0;
  FreeGlyphs();
  KV_FREE(cells);
  cells = nullptr;
  if (texture >= 0) Texture_Free(texture);
  texture = -1;
  // An entry from the data file points into the file image and is only forgotten.
  if (ownsPageEntry) delete pageEntry;
  pageEntry = nullptr;
  ownsPageEntry = false;
  size = 12.0f;
  ascenderOffset = ascender = 0;
  bold = italic = false;
  first = 32;
  last = 128;
  sprite = -1;
  xScale = yScale = 1.0f;
  lineHeight = 0;
  padding = 0.5f;
  valid = true;
}

void CFontKW::FreeTexture() {
  GlyphCache_Free(&cache);
  if (texture >= 0) Texture_Free(texture);
  texture = -1;
  // GlyphCache_Free has released the cells these entries point to. The glyphs are also marked as
  // not cached; fonts without a cache keep x and y, which are fixed positions on their page.
  for (int32_t i = 0; cells != nullptr && i < glyphCount; ++i) cells[i] = nullptr;
  if (cells != nullptr) {
    for (int32_t i = 0; i < glyphCount; ++i) glyphs[i]->x = glyphs[i]->y = -1;
  }
}

// For a cached font, the look-up renders the glyph if needed, so its position and metrics are
// filled in before the caller reads them.
FontGlyph* CFontKW::GetGlyph(uint32_t code) {
  int32_t index = IndexOf(code);
  if (index < 0) {
    if (code == kMissingGlyph) return nullptr;
    index = IndexOf(kMissingGlyph);
    if (index < 0) return nullptr;
  }
  FontGlyph* glyph = glyphs[index];
  if (cells != nullptr) {
    if (glyph->x == -1 && glyph->y == -1) {
      GlyphCache_Rasterise(this, index, g_FontFrame, antialias != 0);
    }
    // The entry is null if the cache had no cell to give. The stamp tells GlyphCache_Rasterise
    // that queued vertices may use this cell in the current frame.
    if (cells[index] != nullptr) cells[index]->stamp = g_FontFrame;
  }
  return glyph;
}

// Returns the pair itself: pair[0] is the previous code and pair[1] the adjustment.
const int16_t* FontGlyph_FindKerning(const FontGlyph* glyph, uint32_t previous) {
  int32_t low = 0, high = glyph->kerningCount - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int16_t* pair = glyph->kerning + middle * 2;
    // Codes are stored as signed 16-bit values: 0xAC00 is held as -21504 and must return to 44032
    // for the order to hold.
    const uint32_t c = uint16_t(pair[0]);
    if (c == previous) return pair;
    if (c < previous) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return nullptr;
}

// For a cached font, even measuring a character can render it and evict another glyph.
int32_t CFontKW::ShiftOf(uint32_t code) {
  const FontGlyph* glyph = GetGlyph(code);
  return glyph ? glyph->shift : 0;
}

int32_t CFontKW::TextWidth(const uint32_t* codes, int32_t spacing) {
  // Advances of 10, 12 and 8 with a spacing of 2 give 34; no spacing follows the last character.
  if (xScale == 1.0f) {
    // Unscaled, each step below is exact: the sum of the advances and the spacings between.
    int32_t w = 0;
    for (const uint32_t* c = codes; *c != 0; ++c) w += GetShift(*c) + (c[1] != 0 ? spacing : 0);
    return w;
  }
  float w = 0, r = 0;
  for (const uint32_t* c = codes; *c != 0; ++c) {
    r = float(GetShift(*c)) * xScale + w;
    // The position is cut to a whole pixel before each further character: at scale 1.5, two
    // advances of 5 and a spacing of 1 give 7.5, then 7 + 1 = 8, then 15.5, returned as 15.
    if (c[1] != 0) w = float(int32_t(r) + spacing);
  }
  return int32_t(r);
}

// Stops at count or at the terminating 0, whichever comes first, and keeps fractions: the same two
// characters measure 7.5 + 1 + 7.5 = 16.
float CFontKW::TextWidthSpaced(const uint32_t* codes, int32_t count, float spacing) {
  float w = 0;
  for (int32_t i = 0; i < count && codes[i] != 0; ++i) {
    w += float(GetShift(codes[i])) * xScale;
    if (i + 1 < count && codes[i + 1] != 0) w += spacing;
  }
  return w;
}

// Uses the glyph records in place, so the file image must outlive the font. They are not sorted
// here: the look-ups rely on the file listing them by ascending code.
bool CFontKW::LoadFromChunk(const WadChunk& chunk, uint32_t record) {
  Clear();
  const bool newer = chunk.formatVersion >= 17;
  // The head ends with the glyph count, at offset 48 or 40, and the glyph offsets follow it.
  const uint32_t head = newer ? 52 : 44;
  if (!chunk.CheckFileRange(record, head, "font record")) return false;
  const uint8_t* r = chunk.image + record;
  auto word = [&](uint32_t at) { return Wad_LoadU32(r + at); };
  auto real = [&](uint32_t at) {
    float f;
    std::memcpy(&f, r + at, 4);
    return f;
  };
  const char* face = nullptr;
  if (!chunk.String(word(4), &face, "font face name")) return false;
  faceName = Wad_CopyText(face);
  size = newer ? std::fabs(real(8)) : float(int32_t(word(8)));
  bold = word(12) != 0;
  italic = word(16) != 0;
  const uint32_t range = word(20);
  first = range & 0xFFFF;
  // One word packs three values: 0x02010020 means first code 32, charset 1 and antialias 2 - 1 =
  // 1. A zero byte leaves the field as it was.
  if ((range >> 16) & 0xFF) charset = int32_t((range >> 16) & 0xFF);
  if (range >> 24) antialias = int32_t(range >> 24) - 1;
  last = int32_t(word(24));
  const uint32_t entry = word(28);
  if (entry != 0) {
    if (!chunk.CheckPageEntry(entry, "font page entry")) return false;
    pageEntry = reinterpret_cast<TPageEntry*>(chunk.image + entry);
    textureWidth = pageEntry->sourceWidth;
    textureHeight = pageEntry->sourceHeight;
  }
  xScale = real(32);
  yScale = real(36);
  if (newer) {
    ascenderOffset = int32_t(word(40));
    ascender = int32_t(word(44));
  }
  const uint32_t countAt = newer ? 48 : 40;
  const uint32_t count = word(countAt);
  // The product is taken in 64 bits, so a huge count cannot wrap, and it is checked before the
  // array is allocated.
  if (!chunk.CheckFileRange(record + countAt + 4, uint64_t(count) * 4, "font glyph offsets")) return false;
  glyphs = static_cast<FontGlyph**>(KV_ALLOC_CLEAR(sizeof(FontGlyph*) * (uint64_t(count) + 1)));
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t at = word(countAt + 4 + i * 4);
    // The record is read in place as 16-bit fields, so an odd offset is refused.
    if ((at & 1) != 0 || !chunk.CheckFileRange(at, kFontGlyphHeadBytes, "font glyph")) return false;
    auto* glyph = reinterpret_cast<FontGlyph*>(chunk.image + at);
    // kerningCount may be read only because the head was checked above. Three pairs then need 16 +
    // 12 = 28 bytes.
    if (glyph->kerningCount < 0 ||
        !chunk.CheckFileRange(at, kFontGlyphHeadBytes + uint64_t(glyph->kerningCount) * 4, "font kerning")) {
      return false;
    }
    glyphs[i] = glyph;
    // Counts only the slots filled so far, so a failure at a later glyph leaves no null record
    // within glyphCount.
    glyphCount = int32_t(i + 1);
    if (glyph->h > lineHeight) lineHeight = glyph->h;
  }
  return true;
}
