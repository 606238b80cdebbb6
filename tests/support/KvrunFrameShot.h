// What a kvrun run drew, for run tests: in the child, the frame target's top-left width x height
// pixels (RGBA, rows from the top) are written to a file right after the chosen present.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>

#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Platform/MemoryManager.h"

namespace kvrun_child {

struct FrameShot {
  std::string path;
  int width = 0, height = 0;
  int present = 1;  // 1: after the first present
};

inline FrameShot g_FrameShot;
inline int g_FrameShotPresents = 0;
inline void (*g_FrameShotPresent)(bool) = nullptr;

// Installs the read-back in the frame tick's present hook (call it in the child, before kvrun).
inline void ReadFrameAfterPresent(const FrameShot& shot) {
  g_FrameShot = shot;
  g_FrameShotPresents = 0;
  g_FrameShotPresent = g_FrameTickHooks.present;
  g_FrameTickHooks.present = [](bool timed) {
    g_FrameShotPresent(timed);
    if (++g_FrameShotPresents != g_FrameShot.present) return;
    const FrameShot& s = g_FrameShot;
    if (uint8_t* pixels = GR_ReadFrameTarget(0, 0, s.width, s.height)) {
      std::ofstream(s.path, std::ios::binary).write(reinterpret_cast<const char*>(pixels), long(s.width) * s.height * 4);
      KV_FREE(pixels);
    }
  };
}

}  // namespace kvrun_child
