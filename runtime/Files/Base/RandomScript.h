// A test's script of what the random built-ins answer: random and random_range, irandom and
// irandom_range, choose, the shuffles of arrays, lists and grids, and the seed randomize takes. While a script is set and
// holds an answer for the call, the built-in gives that answer and draws nothing; without one it
// draws from the generator as always. Null in a normal run, so each built-in pays one test of a
// pointer. Main thread only.
#pragma once
#include <cstdint>

struct RValue;

enum class RandomCall : int32_t {
  Random,   // random, random_range
  Irandom,  // irandom, irandom_range
};

struct RandomScript {
  virtual ~RandomScript() = default;
  // The scripted result of the call; false: none (the generator draws).
  virtual bool NextNumber(RandomCall call, double* result) = 0;
  // The position among the `count` values of the one choose answers; false: none.
  virtual bool NextChoice(int32_t count, const RValue* const* values, int32_t* picked) = 0;
  // The order a shuffle of `count` elements leaves: order[k] is the old position of the element
  // that ends at position k, each position once. False: none.
  virtual bool NextOrder(int32_t count, int32_t* order) = 0;
  // The seed randomize sets in place of the clock's; false: the clock's.
  virtual bool NextSeed(uint32_t* seed) {
    (void)seed;
    return false;
  }
};

extern RandomScript* g_RandomScript;

// Rearranges `count` elements of `size` bytes each by the script's next order; false (nothing
// moved) when no script or no order is there, and the caller shuffles by drawing.
bool RandomScript_Shuffle(void* elements, int32_t count, uint32_t size);
