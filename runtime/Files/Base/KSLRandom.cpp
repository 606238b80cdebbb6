// The random generator's state for compiled game code (KSLRuntime.h).
#include <cstring>

#include "runtime/Files/Base/Random.h"
#include "runtime/Files/Code/KSLRuntime.h"

static_assert(sizeof(ksl::RandomState) == sizeof(RandomState), "the game's copy holds the whole state");

void ksl::SaveRandomState(RandomState* out) {
  ::RandomState state;
  Random_SaveState(&state);
  std::memcpy(out, &state, sizeof state);
}

void ksl::RestoreRandomState(const RandomState& in) {
  ::RandomState state;
  std::memcpy(&state, &in, sizeof state);
  Random_RestoreState(&state);
}
