// The timer period: the process's scheduler resolution as game code asks for it. This system
// sleeps to the microsecond without one, so a request always succeeds; what the period still
// does is cap the sleep margin, the part of each frame wait that is spun.
#pragma once
#include <cstdint>

extern int32_t g_TimerResolution;  // timer period in force in milliseconds, -1 none

int32_t Timer_GetResolution();
// Ends any timer period in force (restoring the sleep margin it capped), then for a period
// above 0 sets the period, clamped to the system's range, and caps the sleep margin at it.
void Timer_SetResolution(int32_t period);
constexpr int32_t kTimerPeriodMin = 1;        // milliseconds
constexpr int32_t kTimerPeriodMax = 1000000;  // milliseconds
