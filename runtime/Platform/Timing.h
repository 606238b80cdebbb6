// The runtime's microsecond clock and its sleeps. A precise sleep sleeps on the timer for all
// but the sleep margin and then works through the margin processing window messages, napping
// until only the timer's measured lateness is left and spinning that, so that a frame begins
// close to its due time at next to no CPU.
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

// The bounds of the part of a precise sleep that is always spun (the timer's lateness).
constexpr int64_t kTimingMinLatenessMicros = 20;
constexpr int64_t kTimingMaxLatenessMicros = 1000;
// The spun part from how late short sleeps woke (sorts the samples): the typical lateness with
// headroom, within the bounds above; the most when there are no samples.
int64_t Timing_LatenessAllowance(int64_t* overshootsUs, int32_t count);
// How long to nap with `leftUs` to the deadline: all but the allowance, 0 within it.
int64_t Timing_NapMicros(int64_t leftUs, int64_t allowanceUs);
// This machine's allowance, measured on first use.
int64_t Timing_TimerLatenessMicros();
