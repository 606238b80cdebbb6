// What the sprite draw operations share: frame wrapping and truncation, the nine-slice test and
// the failure line on the debug console. Internal to the Sprite area.
#pragma once
#include <cmath>
#include <cstdint>

#include "runtime/Files/Sprite/NineSlice.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/Console.h"

namespace sprite_draw {

inline constexpr float kDegreesToRadians = 3.1415927f / 180.0f;

inline int32_t Wrap(int32_t i, int32_t n) {
  i %= n;
  return i < 0 ? i + n : i;
}

// floor of a real frame as an integer; NaN and the infinities give frame 0.
inline int32_t FloorFrame(float frame) {
  const float f = std::floor(frame);
  return f > -2147483520.0f && f < 2147483520.0f ? static_cast<int32_t>(f) : 0;
}
inline int32_t TruncFrame(float frame) {
  return frame > -2147483520.0f && frame < 2147483520.0f ? static_cast<int32_t>(frame) : 0;
}

inline bool NineSliceOn(const CSprite& s) { return s.nineSlice != nullptr && s.nineSlice->enabled; }

// "Error attempting to draw sprite <path><name>": the path tells the failing draw apart.
inline void Failed(const char* path, const CSprite& s) {
  if (g_DebugConsole) g_DebugConsole->Output("Error attempting to draw sprite %s%s\n", path, s.name ? s.name : "");
}

}  // namespace sprite_draw
