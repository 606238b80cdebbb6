// Textured quads into the vertex batch: six vertices of format 24 (u, v, colour, x, y, z) as a
// triangle list in the order top-left, top-right, bottom-right, bottom-right, bottom-left,
// top-left, keyed by the page, so consecutive quads on one page are one draw.
#pragma once
#include <cstdint>

struct TexturePage;

// The depth every quad is drawn at (the draw state's current depth).
extern float g_TextureQuadDepth;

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
