// The split texts the draw_text family draws and measures, from a small cache of recent splits:
// a text drawn and then measured, drawn several times over (an outline) or again the next frame
// is split once. Main thread only.
#pragma once
#include <cstdint>

#include "runtime/Files/Graphics/Graphics_Text.h"
#include "runtime/Files/Graphics/Graphics_TextGlyphRun.h"

class CFontKW;

// A text split into lines (Text_SplitLines), each line's width measured on first request, and
// its glyph quads laid out on its first plain draw (forgotten with the lines they were made of).
struct SplitText {
  TextLineList lines;
  int32_t widest = -1;  // -1: not measured yet
  GlyphRun run;
  bool drawsRun = true;  // false for a split made for one use: laying its quads out would cost more

  // Each line's width (CFontKW::TextWidth, no spacing) in its `width`; answers the widest.
  int32_t Measure(CFontKW* font);
};

// `text` split at `width` (negative: no wrapping) with `font`, the operation's font. A split is
// served again only while the font's metrics serial, the text's bytes and the width are the same;
// a split that stopped at a line that could not fit is never kept, so it is said each time.
// Valid until the next call.
SplitText* TextCache_Split(CFontKW* font, const char* text, int32_t width);
// Frees every kept split (Text_Shutdown).
void TextCache_Release();
