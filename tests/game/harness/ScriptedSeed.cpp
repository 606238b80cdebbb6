// The seed a test gives randomize (a floor that draws a fresh seed then draws a known one).
#include "tests/game/harness/ScriptedRandom.h"

namespace game_test {

ScriptedRandom& ScriptedRandom::RandomizeSeed(uint32_t seed) {
  seedGiven_ = true;
  seed_ = seed;
  return *this;
}

bool ScriptedRandom::NextSeed(uint32_t* seed) {
  if (!seedGiven_) return false;
  *seed = seed_;
  return true;
}

}  // namespace game_test
