// The scrambling of a stored skeleton's texts, shared by the loader and the data-file builder:
// each byte has a key byte added (scramble) or subtracted (unscramble) modulo 256; the key starts
// at the seed and after every byte becomes k x (k + 1) modulo 256. Obfuscation only.
#pragma once
#include <cstdint>

constexpr uint8_t kSkeletonTextSeed = 0x5B;

inline void Skeleton_ScrambleText(uint8_t* text, uint32_t length, bool scramble) {
  uint8_t key = kSkeletonTextSeed;
  for (uint32_t i = 0; i < length; ++i) {
    text[i] = scramble ? uint8_t(text[i] + key) : uint8_t(text[i] - key);
    key = uint8_t(key * (key + 1));
  }
}
