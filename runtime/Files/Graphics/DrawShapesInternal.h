// Shared by the shape files: the two vertex layouts and their reservations on the white page.
#pragma once
#include <cstdint>

#include "runtime/Files/Graphics_API/WinMetro/FixedDraw.h"

constexpr float kShapeOffset = 1.0f;

// The page every shape is drawn on: the white texture (null, the blank page, without one).
TexturePage* Shape_WhitePage();
// Room for `count` vertices of format 16 or 24 in the batch; null when refused.
FixedColourVertex* Shape_Reserve16(int32_t primitive, int32_t count);
FixedTexturedVertex* Shape_Reserve24(int32_t primitive, int32_t count);

inline void Shape_Set(FixedColourVertex* v, float x, float y, float z, uint32_t colour) {
  v->x = x;
  v->y = y;
  v->z = z;
  v->colour = colour;
}
inline void Shape_Set(FixedTexturedVertex* v, float x, float y, float z, uint32_t colour) {
  v->u = 0;
  v->v = 0;
  v->colour = colour;
  v->x = x;
  v->y = y;
  v->z = z;
}
