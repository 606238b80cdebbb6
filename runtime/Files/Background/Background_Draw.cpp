// A background's draw operations: the page-entry form of the texture drawing when the image has
// a page entry, the texture-id form otherwise.
#include "runtime/Files/Background/Background.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"

// Once Background_PrepareAll has run, a background with a bitmap has an entry as well, so the
// texture-id branch is left for one without an entry, whose id may be -1. There is no angle
// parameter; a turned part goes through DrawGeneral.
void CBackground::DrawPart(float left, float top, float partWidth, float partHeight, float x,
                           float y, float xScale, float yScale, uint32_t colour, float alpha) {
  if (pageEntry != nullptr) {
    TPageEntry_DrawPart(pageEntry, left, top, partWidth, partHeight, x, y, xScale, yScale, 0,
                        colour, alpha);
  } else {
    Texture_DrawPart(textureId, left, top, partWidth, partHeight, x, y, xScale, yScale, 0, colour,
                     alpha);
  }
}

// Each axis is tiled or not on its own flag, and the area rectangle is handed on unchanged in both
// branches.
void CBackground::DrawTiled(float x, float y, float xScale, float yScale, bool tileHorizontal,
                            bool tileVertical, float areaLeft, float areaTop, float areaWidth,
                            float areaHeight, uint32_t colour, float alpha) {
  if (pageEntry != nullptr) {
    TPageEntry_DrawTiled(pageEntry, 0, 0, x, y, xScale, yScale, tileHorizontal, tileVertical,
                         areaLeft, areaTop, areaWidth, areaHeight, colour, alpha);
  } else {
    Texture_DrawTiled(textureId, 0, 0, x, y, xScale, yScale, tileHorizontal, tileVertical,
                      areaLeft, areaTop, areaWidth, areaHeight, colour, alpha);
  }
}

// Adds an angle and four separate colours to what DrawPart offers. DrawOneGeneral relies on
// negative scales passing straight through to mirror and flip a tile.
void CBackground::DrawGeneral(float left, float top, float partWidth, float partHeight, float x,
                              float y, float xScale, float yScale, float angle, uint32_t colour1,
                              uint32_t colour2, uint32_t colour3, uint32_t colour4, float alpha) {
  // Callers give degrees while the texture drawing takes radians: the -90 used for a rotated tile
  // becomes about -1.5708.
  const float radians = angle * 3.1415927f / 180.0f;
  if (pageEntry != nullptr) {
    TPageEntry_DrawGeneral(pageEntry, left, top, partWidth, partHeight, x, y, xScale, yScale,
                           radians, colour1, colour2, colour3, colour4, alpha);
  } else {
    Texture_DrawGeneral(textureId, left, top, partWidth, partHeight, x, y, xScale, yScale,
                        radians, colour1, colour2, colour3, colour4, alpha);
  }
}
