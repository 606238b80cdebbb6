// The brightness of the centre pixel of the frame target (the frame drawn last, off-screen): the
// sum of its three colour bytes, -1 when it cannot be read.
#pragma once
#include <cstdint>

#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Platform/MemoryManager.h"

namespace game_test {

inline int32_t FrameTargetCentreBrightness() {
  if (g_Display.renderWidth <= 0 || g_Display.renderHeight <= 0) return -1;
  uint8_t* p = GR_ReadFrameTarget(g_Display.renderWidth / 2, g_Display.renderHeight / 2, 1, 1);
  if (p == nullptr) return -1;
  const int32_t sum = p[0] + p[1] + p[2];
  KV_FREE(p);
  return sum;
}

}  // namespace game_test
