// Textured quads into the vertex batch: six vertices of format 24 (u, v, colour, x, y, z) as a
// triangle list in the order top-left, top-right, bottom-right, bottom-right, bottom-left,
// top-left, keyed by the page, so consecutive quads on one page are one draw. Only
// Texture_DrawTiled differs: one 4-vertex fan per tile.
//
// The texture-index routines ask Texture_RequestLoad first and draw nothing until the texture is
// resident; the page-entry routines take Texture_Get's entry as it is, so they draw with the
// page lent while theirs loads. Every routine answers false when the texture or page entry is
// missing, true when it queued its quads or had nothing to draw. Angles are in radians; a
// positive angle turns counter-clockwise on the y-down screen.
#pragma once
#include <cstdint>

struct TexturePage;
struct TPageEntry;

// The depth every quad is drawn at (the draw state's current depth).
extern float g_TextureQuadDepth;
// Whether the camera drawn through is not two-dimensional (a 3-D camera in a game with cameras);
// null answers "2-D". TPageEntry_DrawTiled draws a single quad through such a camera.
extern bool (*g_TextureQuadCameraIsNot2D)();

// A vertex colour: the colour's low 24 bits with an alpha byte of alpha x 255 truncated toward
// zero (>= 256 gives 255, < 0 gives 0).
uint32_t Texture_ColourWordTruncated(uint32_t colour, double alpha);
// The same with alpha x 255 clamped to 0..255 and rounded to the nearest integer (ties to even).
uint32_t Texture_ColourWordRounded(uint32_t colour, double alpha);

// One quad on `page` with corners and colours top-left, top-right, bottom-right, bottom-left.
// False when the batch refused the vertices.
bool Texture_DrawQuad(TexturePage* page, float x1, float y1, float x2, float y2, float x3,
                      float y3, float x4, float y4, float uLeft, float vTop, float uRight,
                      float vBottom, uint32_t colour1, uint32_t colour2, uint32_t colour3,
                      uint32_t colour4);

// An upright quad: its corners (left, top, right, bottom) and its texture coordinates.
struct TextureRect {
  float left, top, right, bottom;
  float u0, v0, u1, v1;
};
// `count` upright quads on `page`, each moved by (dx, dy), all with the corner colours `colours`:
// the vertices and the batches Texture_DrawQuad of each in turn gives, reserved a batch at a
// time. False, at the quad the batch refused, as Texture_DrawQuad.
bool Texture_DrawRects(TexturePage* page, const TextureRect* rects, int32_t count, float dx, float dy,
                       const uint32_t colours[4]);

// --- By texture index ------------------------------------------------------------------------

// The whole image, its origin at (x, y); an entry of size 0 becomes an 8 x 8 image.
bool Texture_DrawExt(int32_t index, float xOrigin, float yOrigin, float x, float y, float xScale,
                     float yScale, float angle, uint32_t colour, float alpha);
// The rectangle (left, top, width, height) of the image, its top-left corner at (x, y).
bool Texture_DrawPart(int32_t index, float left, float top, float width, float height, float x,
                      float y, float xScale, float yScale, float angle, uint32_t colour,
                      float alpha);
// As Texture_DrawPart with four corner colours.
bool Texture_DrawGeneral(int32_t index, float left, float top, float width, float height, float x,
                         float y, float xScale, float yScale, float angle, uint32_t colour1,
                         uint32_t colour2, uint32_t colour3, uint32_t colour4, float alpha);
// The whole image at (x, y), white at the draw alpha.
bool Texture_DrawSimple(int32_t index, float x, float y);
// The whole image repeated over the view rectangle, one fan per tile.
bool Texture_DrawTiled(int32_t index, float xOrigin, float yOrigin, float x, float y,
                       float xScale, float yScale, bool tileHorizontal, bool tileVertical,
                       float viewX, float viewY, float viewWidth, float viewHeight,
                       uint32_t colour, float alpha);

// --- By texture-page entry (a target size of 0 is stored back as 1) ---------------------------

bool TPageEntry_DrawExt(TPageEntry* entry, float xOrigin, float yOrigin, float x, float y,
                        float xScale, float yScale, float angle, uint32_t colour, float alpha);
// The rectangle is in pixels of the untrimmed frame; what lies outside the stored image is cut.
bool TPageEntry_DrawPart(TPageEntry* entry, float left, float top, float width, float height,
                         float x, float y, float xScale, float yScale, float angle,
                         uint32_t colour, float alpha);
bool TPageEntry_DrawGeneral(TPageEntry* entry, float left, float top, float width, float height,
                            float x, float y, float xScale, float yScale, float angle,
                            uint32_t colour1, uint32_t colour2, uint32_t colour3,
                            uint32_t colour4, float alpha);
// The stored image stretched over four given corners.
bool TPageEntry_DrawPos(TPageEntry* entry, float x1, float y1, float x2, float y2, float x3,
                        float y3, float x4, float y4, uint32_t colour, float alpha);
bool TPageEntry_DrawSimple(TPageEntry* entry, float x, float y);
// Repeats the frame over the current view-clip rectangle; the origin and the view arguments are
// not used on the tiled path.
bool TPageEntry_DrawTiled(TPageEntry* entry, float xOrigin, float yOrigin, float x, float y,
                          float xScale, float yScale, bool tileHorizontal, bool tileVertical,
                          float viewX, float viewY, float viewWidth, float viewHeight,
                          uint32_t colour, float alpha);
