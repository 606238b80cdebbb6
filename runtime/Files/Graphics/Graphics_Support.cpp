/*
 * Turns a float alpha into a byte and packs it above a colour's low 24 bits.
 */
#include "runtime/Files/Graphics/Graphics_Support.h"

int32_t Colour_AlphaToByte(float alpha) {
  if (!(alpha > 0.0f)) return 0;
  if (alpha > 1.0f) alpha = 1.0f;
  return static_cast<int32_t>(alpha * 255.0f);
}

uint32_t Colour_WithAlpha(uint32_t colour, int32_t alphaByte) {
  return (static_cast<uint32_t>(alphaByte) << 24) | (colour & 0xFFFFFFu);
}
