// A split text's glyph quads laid out once, relative to each line's origin, so that drawing the
// text again (the next frame, or an outline's nine passes) only moves them: no glyph look-ups,
// kerning searches or texture-space sums per character. Main thread only.
#pragma once
#include <cstdint>

#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"

class CFontKW;
struct TextLineList;

// The quads of every line of a split as CFontKW::DrawLine places them at (0, 0). They are kept
// while the font, its metrics serial, its scales, padding and page are those they were made
// with; the split's owner clears them whenever it splits anew (`Forget`).
class GlyphRun {
 public:
  GlyphRun() = default;
  GlyphRun(const GlyphRun&) = delete;
  GlyphRun& operator=(const GlyphRun&) = delete;
  ~GlyphRun();

  // Draws line `index` of `lines` as font->DrawLine(x, y, text, colour, alpha) would, vertex for
  // vertex; false (nothing drawn) where the kept quads cannot promise that: a sprite or FreeType
  // font (whose page changes under its look-ups), or a position or layout off the half-pixel
  // grid, where moving a quad rounds otherwise than placing it glyph by glyph.
  bool DrawLine(CFontKW* font, const TextLineList& lines, int32_t index, float x, float y, uint32_t colour,
                float alpha);
  void Forget() { font_ = nullptr; }

 private:
  struct Made {
    const CFontKW* font;
    uint64_t serial;
    const TexturePage* page;
    float rw, rh, pageX, pageY, padding, xScale, yScale;
    int32_t ascenderOffset;
    bool operator==(const Made&) const = default;
  };
  Made MadeFor(CFontKW* font, TexturePage* page, float rw, float rh, float pageX, float pageY) const;
  void Build(CFontKW* font, const TextLineList& lines, const Made& made);
  void Reserve(int32_t quads, int32_t lines);

  const CFontKW* font_ = nullptr;  // null: nothing kept
  Made made_{};
  bool onGrid_ = false;  // every coordinate a multiple of a half below kGridLimit
  TextureRect* quads_ = nullptr;
  int32_t quadCapacity_ = 0;
  int32_t* lineFirst_ = nullptr;  // lines + 1 entries: line i's quads are [first[i], first[i + 1])
  int32_t lineCapacity_ = 0;
};
