// Monotonic clock and relative sleeps of the host system.
#pragma once
#include <cstdint>

namespace host {

// Microseconds on a clock that never goes backwards; its zero is arbitrary.
int64_t MonotonicMicros();

// Sleeps the calling thread at least `us` microseconds (coarse: the scheduler decides the end).
void SleepMicros(int64_t us);

// Sleeps the calling thread until MonotonicMicros() reads at least `deadline` (at once when it
// already does). The thread's timers are then held to a microsecond of slack instead of the
// default 50, so it wakes as soon after the deadline as the scheduler lets it.
void SleepUntilMicros(int64_t deadline);

}  // namespace host
