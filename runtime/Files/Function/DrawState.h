// The share of the drawing API's module-wide draw state that the textured-quad drawers read: the
// draw alpha, the corner-ID switch and the corner colours of a textured quad. Main thread only.
#pragma once
#include <cstdint>

// Alpha byte = clamp(alpha, 0, 1) x 255 truncated.
void Draw_SetAlpha(float alpha);
// Alpha byte / 255.
float Draw_GetAlpha();
// `shader_enable_corner_id`: corner colours carry their corner number in bit 0 of red and blue.
void Draw_SetCornerIds(bool enable);
bool Draw_GetCornerIds();
// The four corner colours (top-left, top-right, bottom-right, bottom-left) of a textured quad in
// colour `colour` at `alpha`; the block is reused by the next call.
const uint32_t* Draw_GetQuadColours(int32_t colour, float alpha);
