// The watchdog of interpreted code: a run that goes on for more than a set number of seconds
// without finishing (a loop that never ends) is stopped with a runtime error, which the game's
// error handling takes like any other. The time is looked at on every 65,536th branch, the only
// way code can keep running, so the check costs the run nothing; the raises a run's own try
// handlers catch are counted too.
#pragma once
#include <cstdint>

struct VMExec;

constexpr int32_t VM_WATCHDOG_DEFAULT_SECONDS = 10;

// Seconds a run may take; 0 switches the watchdog off (a negative value counts as 0).
void VM_SetWatchdogSeconds(int32_t seconds);
int32_t VM_WatchdogSeconds();
// The outermost run into bytecode starts: its time starts at the next check.
void VM_WatchdogStartRun();
// The branches' check (every 65,536th). The first report of a run is a runtime error (a script's
// try may catch it); should the run still not finish within the time again, the report cannot be
// caught and the run ends.
void VM_WatchdogCheck(VMExec* exec);
// Time the remote debugger held the run paused does not count.
void VM_WatchdogRestart();

// Raises a run's own try handlers may catch. A handler placed before its try runs on into the try
// again, a loop with no branch for the check to count, and every raise makes an error object: past
// this many catches in one run the raise is not caught, which ends the run.
constexpr int32_t VM_WATCHDOG_CATCHES = 16384;
// Whether a raise may still be caught in this run; a try handler took one (the last allowed is
// reported: the next raise ends the run as one no try holds).
bool VM_WatchdogCatchesLeft();
void VM_WatchdogCaught();
