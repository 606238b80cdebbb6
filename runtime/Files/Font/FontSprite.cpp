// Fonts whose glyphs are the frames of a sprite, and fonts whose glyphs lie on a compiled-in
// sheet.
#include <algorithm>
#include <cstring>

#include "runtime/Files/Code/UTF8.h"
#include "runtime/Files/Font/Font_Class.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The zeroed record has a kerningCount of 0, which the kerning look-up takes as no pairs.
// FreeGlyphs releases it, provided the font sets ownsGlyphs.
FontGlyph* NewGlyph(uint32_t code) {
  auto* glyph = static_cast<FontGlyph*>(KV_ALLOC_CLEAR(sizeof(FontGlyph)));
  glyph->code = uint16_t(code);
  return glyph;
}

// The binary search in Font_Class.cpp needs this order. Being stable, the sort keeps glyphs with
// the same code in map order.
void SortGlyphs(FontGlyph** glyphs, int32_t count) {
  std::stable_sort(glyphs, glyphs + count,
                   [](const FontGlyph* a, const FontGlyph* b) { return a->code < b->code; });
}

}  // namespace

// Pairs the characters of the map with the sprite's frames in order. Clear has set valid, so only
// the failure path has to change it; Append later decides by that flag.
bool CFontKW::InitFromSprite(int32_t spriteIndex, const char* map, bool proportional,
                             int32_t separation) {
  Clear();
  const CSprite* s = Sprite_Get(spriteIndex);
  if (s == nullptr || s->frameCount <= 0) {
    valid = false;
    return false;
  }
  faceName = Wad_CopyText(s->name != nullptr ? s->name : "");
  sprite = spriteIndex;
  uint32_t codes[1024];
  int32_t codeCount = 0;
  bool hasSpace = false;
  for (const char* p = map ? map : ""; *p != 0 && codeCount < 1024;) {
    const uint32_t c = UTF8_DecodeChar(&p);
    hasSpace |= c == ' ';
    codes[codeCount++] = c;
  }
  // Surplus frames or characters are ignored: 10 frames with a map of 12 characters give 10
  // glyphs, and an 11th is added if the map has no space.
  const int32_t frames = std::min(s->frameCount, codeCount);
  const int32_t total = frames + (hasSpace ? 0 : 1);
  glyphs = static_cast<FontGlyph**>(KV_ALLOC_CLEAR(sizeof(FontGlyph*) * size_t(total + 1)));
  ownsGlyphs = true;
  int32_t widest = 0;
  for (int32_t j = 0; j < frames; ++j) {
    FontGlyph* g = NewGlyph(codes[j]);
    // The frame number travels in w, so sorting the records by code does not lose which frame each
    // one draws.
    g->w = int16_t(j);
    g->h = int16_t(s->height);
    const SpriteFrameTexture frame = s->GetFrameTexture(j);
    if (proportional && frame.entry != nullptr) {
      const int32_t left = frame.entry->targetX;
      const int32_t right = frame.entry->targetX + frame.entry->targetWidth;
      // Trims the blank sides of the frame: targetX 3, targetWidth 10 and separation 1 give a
      // shift of 13 - 3 + 1 = 11 and an offset of -3.
      g->shift = int16_t(right - left + separation);
      g->offset = int16_t(-left);
    } else {
      g->shift = int16_t(s->width + separation);
    }
    // Gives the added space its advance, that of the widest other glyph, separation included.
    if (codes[j] != ' ') widest = std::max(widest, int32_t(g->shift));
    glyphs[j] = g;
  }
  glyphCount = frames;
  if (!hasSpace) {
    FontGlyph* g = NewGlyph(' ');
    g->w = int16_t(frames);  // past the frames: never drawn
    g->h = int16_t(s->height);
    g->shift = int16_t(widest);
    glyphs[glyphCount++] = g;
  }
  // Sorted only after the space was appended, since its code usually belongs before the others.
  SortGlyphs(glyphs, glyphCount);
  lineHeight = s->height;
  first = glyphCount > 0 ? glyphs[0]->code : 0;
  last = int32_t(first) + glyphCount;
  return true;
}

// Each row of rects holds x, y, w, h, shift and offset, for consecutive codes from firstCode. The
// glyphs are therefore created in ascending order and need no sort.
bool CFontKW::InitFromSheet(const char* face, float fontSize, bool isBold, int32_t firstCode,
                            int32_t count, const int16_t (*rects)[6], const uint8_t* rgba,
                            int32_t width, int32_t height, int32_t charSet, int32_t aa) {
  Clear();
  faceName = Wad_CopyText(face);
  size = fontSize;
  bold = isBold;
  first = uint32_t(firstCode);
  last = firstCode + count - 1;
  charset = charSet;
  antialias = aa;
  texture = Texture_CreateFromImage(width, height, rgba, size_t(width) * size_t(height) * 4);
  if (texture < 0) {
    valid = false;
    return false;
  }
  // One entry covers the whole image, so glyph positions on the sheet are also positions on the
  // page. It is allocated here, hence ownsPageEntry, which makes Clear delete it.
  pageEntry = new TPageEntry{0, 0, int16_t(width), int16_t(height), 0, 0, int16_t(width),
                             int16_t(height), int16_t(width), int16_t(height), int16_t(texture)};
  ownsPageEntry = true;
  textureWidth = width;
  textureHeight = height;
  glyphs = static_cast<FontGlyph**>(KV_ALLOC_CLEAR(sizeof(FontGlyph*) * size_t(count + 1)));
  ownsGlyphs = true;
  for (int32_t i = 0; i < count; ++i) {
    FontGlyph* g = NewGlyph(uint32_t(firstCode + i));
    g->x = rects[i][0];
    g->y = rects[i][1];
    g->w = rects[i][2];
    g->h = rects[i][3];
    g->shift = rects[i][4];
    g->offset = rects[i][5];
    // Clear reset lineHeight to 0, so this ends as the tallest glyph's height.
    lineHeight = std::max(lineHeight, int32_t(g->h));
    glyphs[i] = g;
  }
  glyphCount = count;
  return true;
}
