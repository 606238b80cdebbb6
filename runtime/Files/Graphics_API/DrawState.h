// The drawing API's module-wide draw state: the draw colour (with the draw alpha in its top
// byte), the default draw colour, the corner-ID switch and the corner colours of a textured
// quad, and the switches read by the vector-sprite and skeleton renderers. The circle precision
// lives with the shapes (Graphics/DrawShapes.h); the room-draw switch is the frame loop's
// g_DrawEnabled. Main thread only.
#pragma once
#include <cstdint>

// Draw colour = (alpha byte << 24) | (colour & 0xFFFFFF).
void Draw_SetColour(int32_t colour);
// The draw colour word, alpha byte included.
uint32_t Draw_GetColour();
// Alpha byte = clamp(alpha, 0, 1) x 255 truncated; the draw colour's top byte follows it.
void Draw_SetAlpha(float alpha);
// Alpha byte / 255.
float Draw_GetAlpha();
int32_t Draw_GetAlphaByte();
// The colour's low 24 bits under the draw alpha byte.
inline uint32_t Draw_WithAlpha(uint32_t colour) {
  return (uint32_t(Draw_GetAlphaByte()) << 24) | (colour & 0xFFFFFFu);
}
// The default draw colour: the options' "@@DrawColour", opaque white without it.
uint32_t Draw_GetDefaultColour();
// Game preparation, game end and shut-down: draw colour = the default, alpha byte 255.
void Draw_ResetState();

// `shader_enable_corner_id`: corner colours carry their corner number in bit 0 of red and blue.
void Draw_SetCornerIds(bool enable);
bool Draw_GetCornerIds();
// The four corner colours (top-left, top-right, bottom-right, bottom-left) of a textured quad in
// colour `colour` at `alpha`; the block is reused by the next call.
const uint32_t* Draw_GetQuadColours(int32_t colour, float alpha);

// Switches of the vector-sprite and skeleton renderers.
struct DrawSwitches {
  bool vectorAntiAlias = false;
  float vectorAntiAliasLevel = 1.0f;  // 0..1
  bool skeletonBlendModes = false;
};
extern DrawSwitches g_DrawSwitches;
