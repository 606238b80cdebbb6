#include "runtime/Files/Run/FrameTick.h"

#include <cmath>

#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/MessagePump.h"

int64_t g_TickTime = 0;
int64_t g_FrameStartTime = 0;
int64_t g_FpsSecondStart = 0;
int32_t g_FpsFrameCount = 0;
int32_t g_FPS = 0;
uint8_t g_TimingEnabled = 1;
uint8_t g_DebuggerHold = 0;
int32_t g_PendingRoom = kRoomChangeNone;

namespace {

constexpr int32_t kDefaultRate = 60;
constexpr float kLongestWait = 1000000.0f;  // µs
constexpr uint32_t kTimingWaitColour = 0xFF804040;
constexpr int32_t kProfilerCategory = 6;
constexpr int32_t kMarkerRoomSpeedSync = 20;

template <typename... Params, typename... Args>
void Call(void (*hook)(Params...), Args... args) {
  if (hook) hook(args...);
}

// Whether the current frame is profiled; asked at each profiler call, since the debugger may
// stop profiling in the middle of a frame.
bool Profiling() {
  const FrameTickHooks& h = g_FrameTickHooks;
  return h.profiling && h.profiling();
}

// The target rate, and whether it is a real rate for the vertical-sync decision.
int32_t ChooseRate(bool* valid) {
  const FrameTickHooks& h = g_FrameTickHooks;
  int32_t rate = kDefaultRate;
  *valid = true;
  if (LayoutGeneration2) {
    GameSpeed_Update(&g_GameSpeed);
    if (g_GameSpeed.fps > 0) {
      rate = int32_t(GameSpeed_GetFPS(&g_GameSpeed));
    } else {
      *valid = false;
    }
  } else {
    int32_t speed = 0;
    if (h.roomSpeed && h.roomSpeed(&speed)) {
      if (speed < 1) {
        speed = 1;
        Call(h.setRoomSpeed, speed);
      }
      rate = speed;
    }
  }
  // A game speed below one frame a second would divide by zero.
  return rate < 1 ? 1 : rate;
}

// Spends the wait: the job pool's hook, then trimming the freed-object pools, then the precise
// sleep on the timer with the spin at its end.
void Sleep(int64_t wait) {
  const FrameTickHooks& h = g_FrameTickHooks;
  Call(h.overlayBeginTiming, kTimingWaitColour, "TimingWait");
  if (Profiling()) Call(h.profilerBeginMarker, kProfilerCategory, kMarkerRoomSpeedSync);
  if (g_TickClock.helpWhileWaiting) wait = g_TickClock.helpWhileWaiting(wait);
  if (wait > 0 && h.trimObjectPools) {
    int64_t spent = h.trimObjectPools(wait);
    wait = spent < wait ? wait - spent : 0;
  }
  g_TickClock.wait(wait, true);
  if (Profiling()) Call(h.profilerEndMarker);
  Call(h.overlayEndTiming);
}

void CountFrame(int64_t now) {
  g_FrameStartTime = now;
  if (now < g_FpsSecondStart) g_FpsSecondStart = now;
  if (now / 1000000 > g_FpsSecondStart / 1000000) {
    g_FPS = g_FpsFrameCount;
    g_FpsSecondStart = now;
    g_FpsFrameCount = 0;
  }
  ++g_FpsFrameCount;
}

// The frame inside the buffer-table lock; true when the game is ending.
bool RunLockedFrame() {
  const FrameTickHooks& h = g_FrameTickHooks;
  BufferMutexLock lock;
  Call(h.audioTick);
  if (!g_DebuggerHold) {
    if (g_DisplayResetCountdown > 1) {
      Call(h.applyWindowSize);
      --g_DisplayResetCountdown;
    } else if (g_DisplayResetCountdown == 1) {
      Call(h.resetDevice);
      g_DisplayResetCountdown = 0;
    }
    Call(h.startFrame);
    if (Profiling()) Call(h.profilerBeginStep);
    Call(h.frame);
    if (Profiling()) Call(h.profilerEndStep);
    Call(h.drawVirtualKeys);
    bool drawing = h.drawEnabled ? h.drawEnabled() : true;
    Call(h.present, g_PendingRoom < 0 && drawing);
    if (h.handlePendingRoom && h.handlePendingRoom()) {
      Call(h.profilerEndFrame);
      return true;
    }
  }
  Call(h.profilerEndFrame);
  Call(h.debugNetworkTick);
  return false;
}

int32_t TickBody() {
  const FrameTickHooks& h = g_FrameTickHooks;
  Call(h.profilerBeginFrame);
  Call(h.releaseArgumentScratch);

  int64_t now = g_TickClock.now();
  int64_t delta = now - g_TickTime;
  g_TickTime = now;
  if (now < g_FrameStartTime) g_FrameStartTime = now;  // a clock that went back restarts it
  Call(h.addRealTime, delta);

  bool valid = true;
  const int32_t rate = ChooseRate(&valid);
  g_TargetFrameRate = rate;

  int64_t elapsed = g_TickTime - g_FrameStartTime;
  if (h.profilerOwnTime && Profiling()) elapsed -= h.profilerOwnTime();
  int64_t wait = LayoutGeneration2 && g_GameSpeed.fps <= 0 ? 0 : Tick_FrameWait(rate, elapsed);

  if (g_TimingEnabled) {
    if (!g_SleepTimingForced && !g_VSyncTimingUnusable) {
      g_VSyncInterval = g_VSyncEnabled ? 1 : 0;
      int32_t multiple = valid ? Tick_VSyncMultiple(g_RefreshRate, rate) : -1;
      if (multiple >= 0) {
        if (multiple > g_VSyncInterval) g_VSyncInterval = multiple;
        wait = 0;  // the present counts the vertical blanks instead
      }
    }
    Sleep(wait);
  }

  if (!g_Running) {  // the window closed during the wait
    Call(h.profilerEndFrame);
    return rate;
  }
  CountFrame(g_TickClock.now());
  RunLockedFrame();
  return rate;
}

}  // namespace

int64_t Tick_FrameWait(int32_t rate, int64_t elapsed) {
  if (rate < 1) rate = 1;
  float wait = 1000000.0f / float(rate) - float(elapsed);
  if (!(wait > 0.0f)) return 0;
  return wait < kLongestWait ? int64_t(wait) : int64_t(kLongestWait);
}

int32_t Tick_VSyncMultiple(float refreshRate, int32_t rate) {
  if (rate < 1) return -1;
  float r = refreshRate / float(rate);
  if (!(r >= 0.0f && r < 5.0f)) return -1;
  float whole = std::floor(r);
  float off = r - whole;
  int32_t nearest = int32_t(whole);
  if (off > 1.0f - off) {
    nearest = int32_t(std::ceil(r));
    off = 1.0f - off;
  }
  return off < 0.1f && nearest < 5 ? nearest : -1;
}

int32_t Run_Tick() {
  try {
    return TickBody();
  } catch (...) {
    if (!g_FrameTickHooks.handleUncaughtException) throw;
    g_FrameTickHooks.handleUncaughtException();
  }
  return g_TargetFrameRate;
}
