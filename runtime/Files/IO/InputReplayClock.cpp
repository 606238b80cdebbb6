#include "runtime/Files/IO/InputReplayClock.h"

#include <atomic>

#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/Run_Main.h"
#include "runtime/Files/Sound/Audio_Main.h"
#include "runtime/Files/Sound/Audio_OggThread.h"
#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"
#include "runtime/Platform/Timing.h"

namespace {

constexpr int32_t kDefaultRoomSpeed = 60;

// Read by the null audio device from its own thread.
std::atomic<int64_t> g_Micros{0};
double g_Exact = 0;          // the clock kept exact across turns
int64_t g_WallStart = 0;     // the timer when the clock started
bool g_ClockOn = false;

int64_t Now() { return g_Micros.load(std::memory_order_relaxed); }

}  // namespace

bool InputReplayClock_Start() {
  if (g_ClockOn) return true;
  if (g_TickClock.now != Timing_Time) return false;
  g_Exact = 0;
  g_Micros = 0;
  g_WallStart = Timing_Time();
  g_TickClock.now = Now;
  g_ALNullDeviceClock = Now;
  // The device opens later in start-up; mixed by the main thread, its music keeps up with
  // frames however fast a replay runs them (the title keeps its time by that music).
  g_ALNullDeviceOnMainThread = true;
  g_AudioClock = Now;
  g_OggThreadStart = OggThread_MainThreadServes;  // the streams' workers start no thread on this clock
  g_OggMainThreadPolling = true;
  g_ClockOn = true;
  return true;
}

void InputReplayClock_Stop() {
  if (!g_ClockOn) return;
  g_TickClock.now = Timing_Time;
  g_ALNullDeviceClock = Timing_Time;
  g_ALNullDeviceOnMainThread = false;
  g_AudioClock = Timing_Time;
  g_OggThreadStart = Thread_Start;
  g_ClockOn = false;
}

bool InputReplayClock_Running() { return g_ClockOn; }

void InputReplayClock_NextTurn() {
  if (!g_ClockOn) return;
  int32_t speed = 0;
  if (!Run_RoomSpeed(&speed) || speed <= 0) speed = kDefaultRoomSpeed;
  g_Exact += 1e6 / speed;
  g_Micros = int64_t(g_Exact);
  if (!g_TimingEnabled) return;
  const int64_t ahead = Now() - (Timing_Time() - g_WallStart);
  if (ahead > 0) Timing_Wait(ahead, true);
}

int64_t InputReplayClock_Now() { return Now(); }
