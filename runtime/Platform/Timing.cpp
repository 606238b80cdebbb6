#include "runtime/Platform/Timing.h"

#include <algorithm>

#include "host/HostClock.h"

int32_t g_SleepMargin = 10;

static int64_t s_startMicros = 0;
static void (*s_messagePump)() = nullptr;

void Timing_Init() { s_startMicros = host::MonotonicMicros(); }

int64_t Timing_Time() { return host::MonotonicMicros() - s_startMicros; }

int64_t Timing_StartCount() { return s_startMicros; }

void Timing_SetMessagePump(void (*pump)()) { s_messagePump = pump; }

int64_t Timing_ClampSleepMicros(int64_t us) {
  if (us <= 0) return 0;
  return us < kTimingMaxSleepMicros ? us : kTimingMaxSleepMicros;
}

int64_t Timing_PreciseTimerMillis(int64_t us, int32_t sleepMarginMs) {
  // A negative margin would make the timer overshoot the request; it counts as no margin.
  int64_t marginUs = sleepMarginMs > 0 ? int64_t(sleepMarginMs) * 1000 : 0;
  int64_t ms = (us - marginUs) / 1000;
  return ms > 0 ? ms : 0;
}

int64_t Timing_LatenessAllowance(int64_t* overshootsUs, int32_t count) {
  if (count <= 0) return kTimingMaxLatenessMicros;
  std::sort(overshootsUs, overshootsUs + count);
  int64_t typical = std::max<int64_t>(0, overshootsUs[count / 2]);
  return std::clamp<int64_t>(typical + typical / 2 + 10, kTimingMinLatenessMicros,
                             kTimingMaxLatenessMicros);
}

int64_t Timing_NapMicros(int64_t leftUs, int64_t allowanceUs) {
  return leftUs > allowanceUs ? leftUs - allowanceUs : 0;
}

namespace {

// How late this machine's timer wakes a short sleep, measured once: a few 100 µs sleeps.
int64_t MeasuredLateness() {
  static const int64_t lateness = [] {
    constexpr int32_t kSamples = 7;
    constexpr int64_t kNapUs = 100;
    int64_t overshoots[kSamples];
    for (int64_t& o : overshoots) {
      int64_t before = host::MonotonicMicros();
      host::SleepMicros(kNapUs);
      o = host::MonotonicMicros() - before - kNapUs;
    }
    return Timing_LatenessAllowance(overshoots, kSamples);
  }();
  return lateness;
}

}  // namespace

int64_t Timing_TimerLatenessMicros() { return MeasuredLateness(); }

void Timing_Sleep(int64_t us, bool precise) {
  us = Timing_ClampSleepMicros(us);
  if (us == 0) return;
  if (!precise) {
    host::SleepMicros(us);
    return;
  }
  int64_t start = Timing_Time();
  int64_t end = start + us;
  int64_t timerMs = Timing_PreciseTimerMillis(us, g_SleepMargin);
  if (timerMs > 0) host::SleepMicros(timerMs * 1000);
  // The margin's part: between message pumps, nap until the timer's own lateness is all that is
  // left, and spin only that, so the frame still begins on time without burning the margin.
  int64_t allowance = MeasuredLateness();
  int64_t now;
  for (;;) {
    if (s_messagePump) s_messagePump();
    now = Timing_Time();
    if (now < start || now >= end) break;  // a clock that goes backwards ends the spin
    host::SleepMicros(Timing_NapMicros(end - now, allowance));
  }
}

void Timing_Wait(int64_t us, bool precise) { Timing_Sleep(us, precise); }
