#include "runtime/Platform/Timing.h"

#include "host/HostClock.h"

int32_t g_SleepMargin = 10;

static int64_t s_startMicros = 0;
static void (*s_messagePump)() = nullptr;
static int64_t s_leadMicros = 0;  // how far ahead of its deadline a precise sleep asks to wake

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

int64_t Timing_NextLead(int64_t leadUs, int64_t lateUs) {
  // A step toward each wake's lateness tracks its median: the odd wake a scheduler delays by
  // milliseconds moves it no more than any other.
  if (lateUs > leadUs) {
    leadUs += kTimingLeadStepMicros;
  } else if (lateUs < leadUs) {
    leadUs -= kTimingLeadStepMicros;
  }
  return leadUs < 0 ? 0 : leadUs < kTimingMaxLeadMicros ? leadUs : kTimingMaxLeadMicros;
}

void Timing_Sleep(int64_t us, bool precise) {
  us = Timing_ClampSleepMicros(us);
  if (us == 0) return;
  if (!precise) {
    host::SleepMicros(us);
    return;
  }
  int64_t start = Timing_Time();
  int64_t end = start + us;
  // With a message pump the margin is where the window messages are processed: the coarse timer
  // sleeps up to it. Then one sleep on the fine timer, asked to wake ahead of the deadline by the
  // timer's usual lateness, so that the frame begins on its due time (a few microseconds either
  // side) with no spin, and, with no pump, on one wake-up.
  const int64_t timerMs = s_messagePump ? Timing_PreciseTimerMillis(us, g_SleepMargin) : 0;
  if (timerMs > 0) host::SleepMicros(timerMs * 1000);
  if (s_messagePump) s_messagePump();
  const int64_t wake = end - s_leadMicros;
  const int64_t now = Timing_Time();
  if (now < start || now >= wake) return;  // a clock that went backwards ends the wait
  host::SleepUntilMicros(s_startMicros + wake);
  s_leadMicros = Timing_NextLead(s_leadMicros, Timing_Time() - wake);
  if (s_messagePump) s_messagePump();
}

void Timing_Wait(int64_t us, bool precise) { Timing_Sleep(us, precise); }
