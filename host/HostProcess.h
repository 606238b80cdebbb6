// The running process: where its executable lies, system randomness and ending at once.
#pragma once
#include <cstddef>
#include <cstdint>

namespace host {

// The full path of the running executable (UTF-8); false when it cannot be read or does not fit.
bool GetExecutablePath(char* out, size_t capacity);

// Fills `out` with `count` bytes from the system's random source; false when it cannot.
bool RandomBytes(void* out, size_t count);

// The id of the calling thread as the system numbers it.
uint64_t CurrentThreadId();

// Ends the process with the code at once, running no exit handlers (safe inside a signal handler).
[[noreturn]] void ExitNow(int code);

}  // namespace host
