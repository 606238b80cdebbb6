// A debug-overlay timing bar around one section of the frame (skipped while no overlay is there).
#pragma once
#include <cstdint>

#include "runtime/Files/Run/FrameTick.h"

class RunFrameTimingBar {
 public:
  RunFrameTimingBar(uint32_t colour, const char* label) {
    if (g_FrameTickHooks.overlayBeginTiming != nullptr) g_FrameTickHooks.overlayBeginTiming(colour, label);
  }
  ~RunFrameTimingBar() {
    if (g_FrameTickHooks.overlayEndTiming != nullptr) g_FrameTickHooks.overlayEndTiming();
  }
  RunFrameTimingBar(const RunFrameTimingBar&) = delete;
  RunFrameTimingBar& operator=(const RunFrameTimingBar&) = delete;
};

constexpr uint32_t kBarGarbageCollector = 0xFFFF0000u;
constexpr uint32_t kBarInput = 0xFF00FF00u;
constexpr uint32_t kBarUpdate = 0xFF0000FFu;
constexpr uint32_t kBarDraw = 0xFF00FFFFu;
constexpr uint32_t kBarScroll = 0xFF008080u;
