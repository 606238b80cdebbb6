// The seed lock of the random built-ins: once a rollback game is created, joined or started the
// seed is read-only for scripts (random_set_seed and randomize report it). Nothing clears it
// while the runtime runs; tests reset the flag directly.
#pragma once

extern bool g_RandomSeedLocked;

inline void Random_LockSeed() { g_RandomSeedLocked = true; }
