// The runtime's microsecond clock and its sleeps. A precise sleep sleeps on the timer for all
// but the sleep margin and spins for the rest, processing window messages, so that a frame
// begins close to its due time.
#pragma once
#include <cstdint>

// Milliseconds a precise sleep leaves to the spin; start-up may change it.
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

// The routine that processes the pending window messages during a precise spin (none by default).
void Timing_SetMessagePump(void (*pump)());

// The length a sleep request is cut to: 0 for none, at most kTimingMaxSleepMicros.
int64_t Timing_ClampSleepMicros(int64_t us);
// The milliseconds a precise sleep of `us` spends on the timer before it spins.
int64_t Timing_PreciseTimerMillis(int64_t us, int32_t sleepMarginMs);
