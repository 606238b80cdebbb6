// Monotonic clock and relative sleeps of the host system.
#pragma once
#include <cstdint>

namespace host {

// Microseconds on a clock that never goes backwards; its zero is arbitrary.
int64_t MonotonicMicros();

// Sleeps the calling thread at least `us` microseconds (coarse: the scheduler decides the end).
void SleepMicros(int64_t us);

}  // namespace host
