// The engine's own vertical-blank pacing and the refresh-rate tracking of the present. When the
// frame loop asks for vertical-sync pacing, the present sleeps until shortly before the frame's
// deadline, waits for the output's vertical blank itself and measures that wait; too many
// over-long waits, or an output that cannot be found, switch to sleep-based timing until the
// window moves to another monitor or the display mode is applied again.
#pragma once
#include <cstdint>

constexpr int kVBlankRingSize = 60;

struct PacingState {
  int64_t lastFrameTime = -1;
  int64_t previousFrameTime = -1;
  int64_t carry = 0;  // bounded by one refresh period
  int64_t ring[kVBlankRingSize] = {};
  int ringWrite = 0;
  int ringRead = 0;
  int overLongWaits = 0;
  int lastMonitor = -1;
  float compositionRate = 60.0f;  // what the display system reports
  float effectiveRate = 60.0f;
  int64_t lastPacingWait = 0;
  int64_t lastPresentDuration = 0;
  int32_t decisions = 0;
};

// What the pacing needs of the platform; tests put a fake clock and a fake blank here.
struct PacingPlatform {
  int64_t (*now)();                          // microseconds (Timing_Time)
  void (*wait)(int64_t micros);              // sleep on the frame timer (Timing_Wait)
  int64_t (*runQueuedWork)(int64_t micros);  // main-thread work; returns the time left
  bool (*waitForVBlank)();                   // false when the swap chain has no output
  int (*currentMonitor)();                   // display holding the window
  float (*compositionRefreshRate)();         // 0 when unknown
  float (*monitorModeRefreshRate)();         // frequency of the monitor's mode, 0 when unknown
};

extern PacingState g_Pacing;
extern PacingPlatform g_PacingPlatform;
// The platform calls of a real run (host clock, swap-chain output).
PacingPlatform PacingPlatform_Default();

// False when it took its waiting branch or a resize is due on this tick, else true.
bool GR_D3D_VsyncPacing();
void GR_D3D_TrackRefreshRate();
void GR_D3D_ResetVBlankRing();
