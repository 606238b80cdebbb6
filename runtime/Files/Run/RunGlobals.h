// Run state that the frame keeps in plain globals and that several parts read.
#pragma once
#include <cstdint>

// Time between the starts of the last two frames (µs): the value of `delta_time` and the time the
// game-clock root time source receives once per frame.
extern int64_t g_DeltaTime;

// Set by the rollback layer while its callbacks allow it: destroying an instance of a managed
// object (not forced) is deferred to a later rollback frame instead of happening at once.
extern bool Run_DeferManagedDestroys;
