// The runtime's one random generator (WELL512a) behind every random built-in. The order of draws
// is part of the behaviour: the same seed replays the same numbers. Main thread only.
#pragma once
#include <cstdint>

// The generator state as saved with a game state: 16 words, the index, the seed (72 bytes).
struct RandomState {
  uint32_t state[16];
  int32_t index;
  uint32_t seed;
};
static_assert(sizeof(RandomState) == 72, "the saved record is 72 bytes");

uint32_t Random_SetSeed(uint32_t seed);
uint32_t Random_GetSeed();
uint32_t Random_Next();
double Random_Real(double x);       // one draw, in [0, x) (or (x, 0] for negative x)
uint32_t Random_Int(int32_t n);     // one draw, in [0, |n|); 0 for n = 0
int64_t Random_Int64(int64_t m);    // two draws, in [0, m) or (m, 0]; 0 for m = 0
void Random_SaveState(RandomState* out);
void Random_RestoreState(const RandomState* in);
