// The runtime's microsecond clock and its sleeps. A precise sleep sleeps to its deadline on the
// fine timer (host::SleepUntilMicros), so that a frame begins within microseconds of its due time
// without spinning; with a message pump set it first sleeps on the coarse timer for all but the
// sleep margin and processes the window messages there.
#pragma once
#include <cstdint>

// Milliseconds a precise sleep leaves to its fine part; start-up may change it.
extern int32_t g_SleepMargin;

// Sleeps longer than this are cut to it.
constexpr int64_t kTimingMaxSleepMicros = 3000000;

void Timing_Init();
// Microseconds since Timing_Init.
int64_t Timing_Time();
// The clock's raw count at Timing_Init (microseconds of the host clock).
int64_t Timing_StartCount();
// Sleeps `us` microseconds (at most 3 s); precise sleeping belongs to the main thread.
void Timing_Sleep(int64_t us, bool precise);
void Timing_Wait(int64_t us, bool precise);

// The routine that processes the pending window messages in a precise sleep's margin (none by
// default).
void Timing_SetMessagePump(void (*pump)());

// The length a sleep request is cut to: 0 for none, at most kTimingMaxSleepMicros.
int64_t Timing_ClampSleepMicros(int64_t us);
// The milliseconds a precise sleep of `us` spends on the coarse timer before its margin.
int64_t Timing_PreciseTimerMillis(int64_t us, int32_t sleepMarginMs);
