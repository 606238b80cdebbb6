/*
 * Holds the game back until its frame period is nearly over, then waits for a vertical blank and
 * carries the timing error into the next frame. GR_D3D_TrackRefreshRate supplies the refresh rate
 * that GR_D3D_VsyncPacing uses to bound that error and to judge whether a blank took too long.
 * Both work on g_Pacing and reach the clock, sleep and display through the function table
 * g_PacingPlatform. Failed or repeatedly over-long waits set g_VSyncTimingUnusable, which is
 * cleared when the window changes monitor.
 */
#include "runtime/Files/Graphics_API/WinMetro/VsyncPacing.h"

#include <algorithm>
#include <cmath>

#include "host/HostClock.h"
#include "host/gpu/GpuDevice.h"
#include "host/gpu/GpuSwapChain.h"
#include "host/window/HostWindow.h"
#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Platform/Console.h"

namespace {

// The sleep ends this much early, leaving the last stretch to the vertical blank wait.
constexpr int64_t kWakeBeforeDeadline = 1500;  // microseconds
constexpr int64_t kLongestWait = 1000000;
constexpr int kOverLongLimit = 10;

int64_t HostNow() { return host::MonotonicMicros(); }
void HostWait(int64_t micros) { host::SleepMicros(micros); }
// Returns the whole wait as still left, so the caller sleeps through all of it.
int64_t NoQueuedWork(int64_t micros) { return micros; }

// Makes no device object: that would first wait for the frame handed to the render thread and
// run the frame owed to the next hand-over here, on the game's thread.
bool HostWaitForVBlank() {
  return g_Display.swapChain && !host::gpu::Failed(host::gpu::WaitForVBlankOfWindow(g_Display.swapChain));
}

int HostMonitor() {
  return host::IsWindow(g_Display.window) ? host::WindowDisplayIndex(g_Display.window) : 0;
}
float HostRefreshRate() { return host::DisplayRefreshRate(HostMonitor()); }

void RecordWait(int64_t wait, int64_t refreshPeriod) {
  // At 60 Hz the period is 16666 microseconds, so waits above about 18333 count as over-long.
  const double limit = 1.1 * double(refreshPeriod);
  int next = (g_Pacing.ringWrite + 1) % kVBlankRingSize;
  // One slot stays empty, so equal read and write positions mean an empty ring. When it is full
  // the oldest wait is dropped and leaves the over-long count.
  if (next == g_Pacing.ringRead) {
    if (double(g_Pacing.ring[g_Pacing.ringRead]) > limit) --g_Pacing.overLongWaits;
    g_Pacing.ringRead = (g_Pacing.ringRead + 1) % kVBlankRingSize;
  }
  g_Pacing.ring[g_Pacing.ringWrite] = wait;
  if (double(wait) > limit) ++g_Pacing.overLongWaits;
  g_Pacing.ringWrite = next;
}

void RevertToSleepTiming(const char* message) {
  if (g_DebugConsole) g_DebugConsole->Output("%s", message);
  g_VSyncTimingUnusable = 1;
  // Clears the over-long count too, so old waits cannot trigger the fallback again.
  GR_D3D_ResetVBlankRing();
}

}  // namespace

PacingState g_Pacing;
PacingPlatform g_PacingPlatform = PacingPlatform_Default();

PacingPlatform PacingPlatform_Default() {
  return {HostNow,     HostWait,        NoQueuedWork,   HostWaitForVBlank,
          HostMonitor, HostRefreshRate, HostRefreshRate};
}

void GR_D3D_ResetVBlankRing() {
  g_Pacing.ringWrite = g_Pacing.ringRead = 0;
  g_Pacing.overLongWaits = 0;
}

bool GR_D3D_VsyncPacing() {
  ++g_Pacing.decisions;
  const int32_t rate = std::max(1, g_TargetFrameRate);
  const int64_t period = 1000000 / rate;
  const float refresh = g_Pacing.effectiveRate > 0.0f ? g_Pacing.effectiveRate : 60.0f;
  const int64_t refreshPeriod = int64_t(1000000.0f / refresh);
  const bool resizeDue = g_DisplayResetCountdown == 1;
  bool waited = false;
  int64_t now = g_PacingPlatform.now();
  // A negative last time means no frame has been paced yet; a full period is assumed to have
  // passed.
  int64_t elapsed = g_Pacing.lastFrameTime >= 0 ? now - g_Pacing.lastFrameTime : period;
  if (!resizeDue && g_VSyncInterval > 0 && elapsed - g_Pacing.carry < period) {
    // At 60 frames a second, with 10000 microseconds elapsed and no carry, this is 16666 - 1500 -
    // 10000 = 5166.
    int64_t wait = std::clamp(period - kWakeBeforeDeadline - elapsed + g_Pacing.carry, int64_t(0),
                              kLongestWait);
    int64_t left = g_PacingPlatform.runQueuedWork(wait);
    if (left > 0) g_PacingPlatform.wait(left);
    // Taken after the sleep, so only the wait for the blank itself is recorded.
    int64_t start = g_PacingPlatform.now();
    if (!g_PacingPlatform.waitForVBlank()) {
      RevertToSleepTiming(
          "Vsync timing not supported in this output configuration - reverting to sleep-based "
          "timing\n");
    } else {
      RecordWait(g_PacingPlatform.now() - start, refreshPeriod);
      if (g_Pacing.overLongWaits >= kOverLongLimit)
        RevertToSleepTiming("Vsync wait times out of bounds - reverting to sleep based timing\n");
    }
    waited = true;
    g_Pacing.lastPacingWait = g_PacingPlatform.now() - now;
  }
  now = g_PacingPlatform.now();
  if (g_Pacing.lastFrameTime >= 0) {
    // Positive when the frame came early, negative when late: 17000 microseconds after the last
    // one leaves -334, and the next wait is that much shorter. The clamp to one refresh keeps a
    // long stall from being made up by a rush of frames.
    g_Pacing.carry = std::clamp(g_Pacing.lastFrameTime + g_Pacing.carry + period - now,
                                -refreshPeriod, refreshPeriod);
  }
  g_Pacing.previousFrameTime = g_Pacing.lastFrameTime;
  g_Pacing.lastFrameTime = now;
  // True only when no wait was made here and no display reset is due.
  return !(waited || resizeDue);
}

void GR_D3D_TrackRefreshRate() {
  float composition = g_PacingPlatform.compositionRefreshRate();
  if (composition > 0.0f) g_Pacing.compositionRate = g_Pacing.effectiveRate = composition;
  int monitor = g_PacingPlatform.currentMonitor();
  if (monitor != g_Pacing.lastMonitor) {
    g_Pacing.lastMonitor = monitor;
    // Another monitor may support the wait, so vertical blank timing gets a fresh start.
    g_VSyncTimingUnusable = 0;
    GR_D3D_ResetVBlankRing();
  }
  float mode = g_PacingPlatform.monitorModeRefreshRate();
  if (mode > 0.0f) {
    float ratio = mode > g_Pacing.effectiveRate ? mode / g_Pacing.effectiveRate
                                                : g_Pacing.effectiveRate / mode;
    // Differences up to 1% are ignored, so 59.94 against 60 changes nothing, while 144 against 60
    // takes the mode's rate.
    if (ratio > 1.01f) g_Pacing.effectiveRate = mode;
  }
  // Composition is the upper limit: a 144 Hz mode composed at 60 gives 60, but a 30 Hz mode stays
  // at 30.
  g_Pacing.effectiveRate = std::min(g_Pacing.effectiveRate, g_Pacing.compositionRate);
  g_RefreshRate = g_Pacing.effectiveRate;
}
