/*
 * Time and caught raises are limited separately, with file-wide state that VM_WatchdogStartRun
 * must clear before each run; setting the seconds to 0 lifts both limits.
 */
#include "runtime/Files/Code/VMWatchdog.h"

#include <cstdio>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VMHandler.h"
#include "runtime/Platform/Timing.h"

namespace {

int32_t g_Seconds = VM_WATCHDOG_DEFAULT_SECONDS;
int64_t g_Start = 0;  // microseconds; 0 until the run's first check
bool g_Reported = false;
int32_t g_Catches = 0;  // raises this run's try handlers caught

}  // namespace

void VM_SetWatchdogSeconds(int32_t seconds) { g_Seconds = seconds > 0 ? seconds : 0; }
int32_t VM_WatchdogSeconds() { return g_Seconds; }

void VM_WatchdogStartRun() {
  g_Start = 0;
  g_Reported = false;
  g_Catches = 0;
}

bool VM_WatchdogCatchesLeft() { return g_Seconds <= 0 || g_Catches < VM_WATCHDOG_CATCHES; }

void VM_WatchdogCaught() {
  // Equality makes the report come once, at catch 16384, though later catches still count.
  if (++g_Catches != VM_WATCHDOG_CATCHES || g_Seconds <= 0) return;
  char text[96];
  std::snprintf(text, sizeof text, "Code caught %d raises without finishing", VM_WATCHDOG_CATCHES);
  Error_ReportFatal(text);
}

// Drops the time measured so far but keeps g_Reported, so a second overrun still ends the run.
void VM_WatchdogRestart() { g_Start = 0; }

void VM_WatchdogCheck(VMExec* exec) {
  if (g_Seconds <= 0) return;
  const int64_t now = Timing_Time();
  if (g_Start == 0) {
    g_Start = now;
    return;
  }
  // Widened before multiplying: in 32 bits, anything above 2147 seconds would overflow as
  // microseconds.
  if (now - g_Start <= int64_t(g_Seconds) * 1000000) return;
  // A script that catches the error gets a full new period; otherwise the next check would end it.
  g_Start = now;
  char text[96];
  std::snprintf(text, sizeof text, "Code ran for %d seconds without finishing", g_Seconds);
  if (!g_Reported) {
    g_Reported = true;
    VM_Error(exec, "%s", text);
    return;
  }
  // Caught and looping again: shown without a script exception, and the run ends.
  Error_ReportFatal(text);
  if (exec != nullptr) {
    exec->pc = VM_CodeEnd(exec);
    exec->depth = 0;
  }
}
