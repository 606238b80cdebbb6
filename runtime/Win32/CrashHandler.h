// The crash handler ("-minidump", "-fullminidump", "-headless"): a fault on any thread prints the
// script call stack, writes a crash report with a backtrace and ends the process with code 1.
// Reports go to the "-minidumpdir" folder, else the save area, else the temporary folder, in a
// file named after a fresh UUID.
#pragma once
#include <cstddef>
#include <cstdint>

namespace host {
struct CrashInfo;
}

// What the crash filter reads of the running script, once the interpreter exists.
struct CrashHooks {
  // The script call stack as text lines (innermost first): fills at most `capacity` and answers
  // how many.
  int32_t (*scriptCallStack)(const char** lines, int32_t capacity) = nullptr;
  // The name of the script function that is running, or null.
  const char* (*failingFunction)() = nullptr;
};
extern CrashHooks g_CrashHooks;

// Routes fatal faults to Runner_CrashFilter.
void Runner_InstallCrashHandler();
// The fault handler; never returns (exit code 1).
[[noreturn]] void Runner_CrashFilter(const host::CrashInfo& info);
// Writes one crash report (null info: no fault, the calling thread's state); true when written.
bool CreateMiniDump(const host::CrashInfo* info);
// The path a report of that UUID text goes to.
void CrashReport_Path(const char* uuid, char* out, size_t capacity);
