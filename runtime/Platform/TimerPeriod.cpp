/*
 * Keeps one timer period in force at a time and ties g_SleepMargin to it, saving the margin when a
 * period starts and putting it back when it ends.
 */
#include "runtime/Platform/TimerPeriod.h"

#include "runtime/Platform/Console.h"
#include "runtime/Platform/Timing.h"

int32_t g_TimerResolution = -1;

namespace {
int32_t g_MarginBeforePeriod = 10;
}

int32_t Timer_GetResolution() { return g_TimerResolution; }

void Timer_SetResolution(int32_t period) {
  if (g_TimerResolution != -1) {
    if (g_DebugConsole) {
      g_DebugConsole->Output("Unsetting previous scheduler resolution of %d\n", g_TimerResolution);
    }
    g_TimerResolution = -1;
    g_SleepMargin = g_MarginBeforePeriod;
  }
  if (period <= 0) return;
  if (period > kTimerPeriodMax) period = kTimerPeriodMax;
  if (period < kTimerPeriodMin) period = kTimerPeriodMin;
  g_TimerResolution = period;
  if (g_DebugConsole) g_DebugConsole->Output("Setting scheduler resolution to %d\n", period);
  // Saved after the restore above, so a second request never saves a capped margin: margin 10,
  // period 4, then period 20 gives 10, 4, 10.
  g_MarginBeforePeriod = g_SleepMargin;
  if (g_SleepMargin > period) g_SleepMargin = period;
}
