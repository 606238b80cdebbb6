// The kept glyph quads of a split text. They are made as GlyphLine in FontDraw.cpp places a
// plain line (no rotation, gradient or spacing) starting at (0, 0), and drawn moved to the
// line's place. Moving equals placing to the last bit only where no sum rounds: every value a
// multiple of a half well inside float's 24-bit mantissa, which the glyph metrics (integers),
// the default padding (a half) and the positions the game draws at keep. Anything else draws
// glyph by glyph as before.
#include "runtime/Files/Graphics/Graphics_TextGlyphRun.h"

#include <algorithm>
#include <cmath>

#include "runtime/Files/Font/Font_Class.h"
#include "runtime/Files/Graphics/Graphics_Text.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Below 2^20, a multiple of a half takes at most 21 significant bits, and a sum of two at most
// 22: every sum in placing or moving a quad is exact.
constexpr float kGridLimit = 1048576.0f;

bool OnGrid(float v) { return std::fabs(v) < kGridLimit && v * 2 == std::trunc(v * 2); }

}  // namespace

GlyphRun::~GlyphRun() {
  KV_FREE(quads_);
  KV_FREE(lineFirst_);
}

GlyphRun::Made GlyphRun::MadeFor(CFontKW* font, TexturePage* page, float rw, float rh, float pageX,
                                 float pageY) const {
  return Made{font,       font->MetricsSerial(), page,          rw, rh, pageX, pageY, font->padding, font->xScale,
              font->yScale, font->ascenderOffset};
}

void GlyphRun::Reserve(int32_t quads, int32_t lines) {
  if (quadCapacity_ < quads) {
    KV_FREE(quads_);
    quadCapacity_ = std::max(quads, 2 * quadCapacity_);
    quads_ = static_cast<TextureRect*>(KV_ALLOC(sizeof(TextureRect) * size_t(quadCapacity_)));
  }
  if (lineCapacity_ < lines + 1) {
    KV_FREE(lineFirst_);
    lineCapacity_ = std::max(lines + 1, 2 * lineCapacity_);
    lineFirst_ = static_cast<int32_t*>(KV_ALLOC(sizeof(int32_t) * size_t(lineCapacity_)));
  }
}

void GlyphRun::Build(CFontKW* font, const TextLineList& lines, const Made& made) {
  int32_t codes = 0;
  for (const TextLine& line : lines) {
    for (const uint32_t* c = line.text; *c != 0; ++c) ++codes;
  }
  Reserve(codes, lines.count);
  font_ = font;
  made_ = made;
  const float xs = made.xScale, ys = made.yScale, pad = made.padding;
  onGrid_ = OnGrid(pad);
  int32_t n = 0;
  for (int32_t i = 0; i < lines.count; ++i) {
    lineFirst_[i] = n;
    // A plain line is never rotated: x moves alone.
    float x = 0;
    const float y = -(float(made.ascenderOffset) * ys);
    onGrid_ = onGrid_ && OnGrid(y) && OnGrid(y - 1);
    const FontGlyph* previous = nullptr;
    for (const uint32_t* c = lines.lines[i].text; *c != 0; ++c) {
      FontGlyph* g = font->GetGlyph(*c);
      if (g == nullptr) {
        previous = nullptr;
        continue;
      }
      if (const int16_t* pair = FontGlyph_KerningAfter(g, previous)) {
        onGrid_ = onGrid_ && OnGrid(float(pair[1]) * xs);
        x += float(pair[1]) * xs;
      }
      const float gw = float(g->w + 2) * xs, gh = float(g->h + 2) * ys;
      TextureRect& q = quads_[n++];
      q.left = x + float(g->offset) * xs - 1 - pad;
      q.top = y - 1 - pad;
      q.right = q.left + 2 * pad + gw;
      q.bottom = q.top + 2 * pad + gh;
      q.u0 = (made.pageX + float(g->x) - 1 - pad) * made.rw;
      q.v0 = (made.pageY + float(g->y) - 1 - pad) * made.rh;
      q.u1 = (made.pageX + float(g->x + g->w) + 1 + pad) * made.rw;
      q.v1 = (made.pageY + float(g->y + g->h) + 1 + pad) * made.rh;
      const float step = float(g->shift) * xs;
      // Each term and each partial sum of the placing on the grid: then no sum rounds.
      onGrid_ = onGrid_ && OnGrid(float(g->offset) * xs) && OnGrid(gw) && OnGrid(gh) && OnGrid(step) && OnGrid(x) &&
                OnGrid(x + float(g->offset) * xs) && OnGrid(q.left) && OnGrid(q.top) && OnGrid(q.right) &&
                OnGrid(q.bottom) && OnGrid(q.left + 2 * pad) && OnGrid(q.top + 2 * pad);
      x += step;
      previous = g;
    }
    onGrid_ = onGrid_ && OnGrid(x);
  }
  lineFirst_[lines.count] = n;
}

bool GlyphRun::DrawLine(CFontKW* font, const TextLineList& lines, int32_t index, float x, float y, uint32_t colour,
                        float alpha) {
  if (font->sprite >= 0 || font->IsFreeType() || !OnGrid(x) || !OnGrid(y)) return false;
  float rw = 0, rh = 0, pageX = 0, pageY = 0;
  TexturePage* page = font->DrawPage(&rw, &rh, &pageX, &pageY);
  if (page == nullptr) return false;
  const Made made = MadeFor(font, page, rw, rh, pageX, pageY);
  if (font_ != font || !(made_ == made)) Build(font, lines, made);
  if (!onGrid_) return false;
  const uint32_t colours[4] = {colour, colour, colour, colour};
  uint32_t words[4];
  Font_CornerWords(colours, alpha, words);
  Texture_DrawRects(page, quads_ + lineFirst_[index], lineFirst_[index + 1] - lineFirst_[index], x, y, words);
  return true;
}
