// Fatal signals and the crash report. Once installed, a fault on any thread (bad memory access,
// bus error, arithmetic fault, illegal instruction, abort) reaches one callback on the faulting
// thread; the main thread's handler runs on a stack of its own, so a stack overflow is caught
// too. When the callback returns, or a second fault happens while it runs, the process ends at
// once with exit code 1.
#pragma once
#include <cstdint>

namespace host {

struct CrashInfo {
  int signal;           // the signal that stopped the thread
  int code;             // the system's detail code of the signal
  const void* address;  // the faulting address (where the system gives one)
  uint64_t threadId;    // the faulting thread
};

using CrashCallback = void (*)(const CrashInfo& info);

// Routes the fatal signals to the callback; false when a handler cannot be installed.
bool InstallCrashHandler(CrashCallback callback);
// Gives the fatal signals back to the system's handling.
void RemoveCrashHandler();

// Writes a crash report into a new file at `path` (replacing one that exists; readable by the
// owner only): the signal, the faulting address and thread, and the calling thread's backtrace;
// `full` adds the process's memory map. Without `info` the report describes the calling thread.
// Only uses calls that are safe inside a signal handler. False with the system's error number in
// *error when the file cannot be created.
bool WriteCrashReport(const char* path, const CrashInfo* info, bool full, uint32_t* error);

}  // namespace host
