// The runtime's microsecond clock and its sleeps. A precise sleep sleeps once on the fine timer
// (host::SleepUntilMicros), asked to wake ahead of its deadline by the timer's usual lateness
// (learnt from the sleeps before), so that a frame begins on its due time without spinning; with
// a message pump set it first sleeps on the coarse timer for all but the sleep margin and
// processes the window messages there.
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
// Sleeps `us` microseconds (at most 3 s); precise sleeping belongs to the main thread, and may
// end up to the lead (at most kTimingMaxLeadMicros) before `us` have passed.
void Timing_Sleep(int64_t us, bool precise);
void Timing_Wait(int64_t us, bool precise);

// The routine that processes the pending window messages in a precise sleep's margin (none by
// default).
void Timing_SetMessagePump(void (*pump)());

// The length a sleep request is cut to: 0 for none, at most kTimingMaxSleepMicros.
int64_t Timing_ClampSleepMicros(int64_t us);
// The milliseconds a precise sleep of `us` spends on the coarse timer before its margin.
int64_t Timing_PreciseTimerMillis(int64_t us, int32_t sleepMarginMs);

// The lead of a precise sleep's wake: moved a step toward how late the last one woke (µs past the
// time it asked), within 0 .. kTimingMaxLeadMicros.
constexpr int64_t kTimingLeadStepMicros = 4;
constexpr int64_t kTimingMaxLeadMicros = 1000;
int64_t Timing_NextLead(int64_t leadUs, int64_t lateUs);
