// CFontKW: a font's glyph records sorted by character code, the texture holding their images and
// the metrics text layout needs. Fonts come from the data file's FONT chunk (glyphs on a
// texture-page entry, records used in place), from a sprite's frames, from a font file through
// FreeType (glyphs rendered on first use into a glyph cache page, optionally as signed distance
// fields), or are compiled in. Main thread only.
#pragma once
#include <cstdint>

struct TPageEntry;
struct TexturePage;
struct WadChunk;
struct FT_FaceRec_;

// Eight 16-bit fields, then kerningCount pairs (previous code, adjustment) sorted by code.
struct FontGlyph {
  uint16_t code;
  int16_t x, y;  // on the page entry or the cache page; -1, -1: not in the cache
  int16_t w, h;  // w: the frame index for sprite fonts
  int16_t shift, offset;
  int16_t kerningCount;
  int16_t kerning[1];  // 2 x kerningCount values follow the record
};
constexpr uint32_t kFontGlyphHeadBytes = 16;

struct GlyphCacheCell {
  GlyphCacheCell* next;
  GlyphCacheCell* previous;
  FontGlyph* glyph;
  int32_t glyphIndex;  // the glyph's slot in the font's arrays, -1 while empty
  int32_t x, y;
  int32_t stamp;  // frame of last use
};

struct GlyphCache {
  GlyphCacheCell* mostRecent = nullptr;
  GlyphCacheCell* leastRecent = nullptr;
  TexturePage* page = nullptr;
  FT_FaceRec_* face = nullptr;
  int32_t texture = -1;
  int32_t cellCount = 0, cellWidth = 0, cellHeight = 0;
  int32_t pageWidth = 0, pageHeight = 0;
  int32_t paddingX = 2, paddingY = 2;
  bool sdf = false;
};

class CFontKW {
 public:
  CFontKW();
  virtual ~CFontKW();
  CFontKW(const CFontKW&) = delete;
  CFontKW& operator=(const CFontKW&) = delete;

  bool InitFromSprite(int32_t sprite, const char* map, bool proportional, int32_t separation);
  bool InitFromFile(const char* name, float size, bool bold, bool italic, int32_t first,
                    int32_t last);
  // A compiled-in sheet: RGBA pixels of width x height, glyph rectangles per character.
  bool InitFromSheet(const char* face, float size, bool bold, int32_t first, int32_t count,
                     const int16_t (*rects)[6], const uint8_t* rgba, int32_t width,
                     int32_t height, int32_t charset, int32_t antialias);
  // A FONT record at file offset `record`; false (reported) for a record that runs past the file.
  bool LoadFromChunk(const WadChunk& chunk, uint32_t record);
  void Clear();

  FontGlyph* GetGlyph(uint32_t code);
  // The glyph's advance; a font without a glyph cache (whose look-ups change nothing) answers the
  // codes below kDirectCodes from its direct table.
  int32_t GetShift(uint32_t code) {
    if (code < kDirectCodes && cells == nullptr && directFor_ == glyphs && directCount_ == glyphCount) {
      return directShift_[code];
    }
    return ShiftOf(code);
  }
  int32_t GetLineHeight() const { return int32_t(float(lineHeight) * yScale); }
  int32_t TextWidth(const uint32_t* codes, int32_t spacing);
  float TextWidthSpaced(const uint32_t* codes, int32_t count, float spacing);

  void DrawLine(float x, float y, const uint32_t* codes, uint32_t colour, float alpha);
  void DrawLineColour(float x, float y, const uint32_t* codes, uint32_t c1, uint32_t c2,
                      uint32_t c3, uint32_t c4, float alpha);
  void DrawLineSpaced(float x, float y, const uint32_t* codes, uint32_t colour, float alpha,
                      float charSpacing, float spaceExtra);
  void DrawLineTransformed(float x, float y, const uint32_t* codes, float xscale, float yscale,
                           float angle, uint32_t colour, float alpha);
  void DrawLineTransformedColour(float x, float y, const uint32_t* codes, float xscale,
                                 float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                                 uint32_t c4, float alpha);

  // Changes whenever the glyph metrics may have changed (the font made, cleared, loaded, its
  // SDF switched); never the same for two fonts, so a layout kept under it cannot outlive the
  // font or its metrics.
  uint64_t MetricsSerial() const { return metricsSerial_; }

  void SetSDF(bool on);
  bool IsSDFEnabled() const { return cells != nullptr && cache.sdf; }
  bool IsFreeType() const { return cells != nullptr; }
  void FreeTexture();

  // The page, its texture-space size and origin that glyph quads sample (null: nothing to draw).
  TexturePage* DrawPage(float* reciprocalWidth, float* reciprocalHeight, float* pageX,
                        float* pageY);

  char* faceName = nullptr;
  TPageEntry* pageEntry = nullptr;
  bool ownsPageEntry = false;
  FontGlyph** glyphs = nullptr;
  bool ownsGlyphs = false;
  uint8_t* fileData = nullptr;
  uint32_t fileSize = 0;
  GlyphCache cache;
  GlyphCacheCell** cells = nullptr;
  float size = 12.0f;
  int32_t ascenderOffset = 0;
  int32_t ascender = 0;
  int32_t charset = 0;
  int32_t antialias = 0;
  uint32_t first = 32;
  int32_t last = 128;
  int32_t sprite = -1;
  int32_t textureWidth = 0, textureHeight = 0;
  int32_t lineHeight = 0;
  int32_t texture = -1;
  int32_t glyphCount = 0;
  float xScale = 1.0f, yScale = 1.0f;
  float padding = 0.5f;
  bool bold = false, italic = false, valid = false;

 private:
  bool LoadFreeType();
  void FreeGlyphs();
  // The glyph index of a code (-1 absent): the codes below kDirectCodes through a table made on
  // first use for the glyph array it was made from (with their advances, the missing glyph's
  // for an absent code), the rest by binary search.
  int32_t IndexOf(uint32_t code);
  int32_t ShiftOf(uint32_t code);
  static uint64_t NextMetricsSerial();

  uint64_t metricsSerial_ = NextMetricsSerial();

  static constexpr uint32_t kDirectCodes = 128;
  int32_t directIndex_[kDirectCodes];
  int16_t directShift_[kDirectCodes];
  FontGlyph* const* directFor_ = nullptr;  // the glyph array the table was made for
  int32_t directCount_ = -1;               // and its count (-1: no table)
};

// The kerning pair of `glyph` after `previous`, or null.
const int16_t* FontGlyph_FindKerning(const FontGlyph* glyph, uint32_t previous);
// The same after the glyph drawn before (null: none drawn before, or no pair).
inline const int16_t* FontGlyph_KerningAfter(const FontGlyph* glyph, const FontGlyph* previous) {
  return previous != nullptr && glyph->kerningCount > 0 ? FontGlyph_FindKerning(glyph, previous->code) : nullptr;
}
// The four corner words of a glyph quad (colours top-left, top-right, bottom-right, bottom-left),
// with the corner ids when they are on.
void Font_CornerWords(const uint32_t colours[4], float alpha, uint32_t out[4]);

// The glyph cache (FontGlyphCache.cpp): cell layout, rendering a glyph into the LRU cell.
void GlyphCache_Init(CFontKW* font);
void GlyphCache_Rasterise(CFontKW* font, int32_t glyphIndex, int32_t frame, bool antialias);
void GlyphCache_Free(GlyphCache* cache);

// The frame number cache stamps use: advanced once per presented frame.
extern int32_t g_FontFrame;
// `font_add_enable_aa`: new file fonts render antialiased.
extern bool g_FontAddAntialias;
