// WELL512a over 16 words. Seeding fills each word from a linear congruential step (so every
// word is below 65,536); the program starts in the state of seed 0.
#include "runtime/Files/Base/Random.h"

namespace {

constexpr RandomState SeededState(uint32_t seed) {
  RandomState s{};
  uint32_t x = seed;
  for (uint32_t& word : s.state) {
    x = (x * 214013u + 2531011u) >> 16;
    word = x;
  }
  s.index = 0;
  s.seed = seed;
  return s;
}

constinit RandomState g_Random = SeededState(0);

}  // namespace

uint32_t Random_SetSeed(uint32_t seed) {
  g_Random = SeededState(seed);
  return seed;
}

uint32_t Random_GetSeed() { return g_Random.seed; }

uint32_t Random_Next() {
  uint32_t* state = g_Random.state;
  uint32_t i = static_cast<uint32_t>(g_Random.index) & 15;
  uint32_t a = state[i];
  uint32_t c = state[(i + 13) & 15];
  uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
  c = state[(i + 9) & 15];
  c ^= c >> 11;
  a = state[i] = b ^ c;
  uint32_t d = a ^ ((a << 5) & 0xDA442D24u);
  i = (i + 15) & 15;
  a = state[i];
  state[i] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
  g_Random.index = static_cast<int32_t>(i);
  return state[i];
}

double Random_Real(double x) {
  double unit = Random_Next() * (1.0 / 4294967296.0);
  return x == 1.0 ? unit : unit * x;
}

uint32_t Random_Int(int32_t n) {
  uint32_t draw = Random_Next();
  uint32_t range = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  return range == 0 ? 0 : draw % range;
}

int64_t Random_Int64(int64_t m) {
  uint64_t lo = Random_Next();
  uint64_t hi = Random_Next();
  uint64_t v = ((hi << 32) | lo) & 0x7FFFFFFFFFFFFFFFull;
  uint64_t range = m < 0 ? 0ull - static_cast<uint64_t>(m) : static_cast<uint64_t>(m);
  if (range == 0) return 0;
  int64_t r = static_cast<int64_t>(v % range);
  return m < 0 ? -r : r;
}

void Random_SaveState(RandomState* out) {
  if (out) *out = g_Random;
}

void Random_RestoreState(const RandomState* in) {
  if (in) g_Random = *in;
}
