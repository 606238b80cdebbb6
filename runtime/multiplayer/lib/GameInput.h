// The session library's input records: one frame of input bits for all players, and the input
// queue a network session would keep per player (the local backends configure none).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t GAMEINPUT_MAX_BYTES = 15;
constexpr int32_t GAMEINPUT_MAX_PLAYERS = 2;
constexpr int32_t GAMEINPUT_BITS_BYTES = GAMEINPUT_MAX_BYTES * GAMEINPUT_MAX_PLAYERS;  // 30

struct GameInput {
  int32_t frame = -1;
  int32_t secondFrame = -1;
  int32_t size = 0;
  uint8_t bits[GAMEINPUT_BITS_BYTES] = {};

  // Size 1 to 30; copies `size` bytes of `source` when given. Other sizes fail an assertion.
  void Init(const uint8_t* source, int32_t newSize);
  void ClearBits();
};

struct InputQueue {
  static constexpr int32_t kRecords = 128;

  int32_t playerId = -1;
  bool firstFrame = true;
  int32_t frames[7] = {-1, -1, -1, -1, -1, -1, -1};
  int32_t counter = 0;
  uint8_t flag = 0;
  GameInput records[kRecords];
  GameInput prediction;

  InputQueue();
  void Init(int32_t player, int32_t inputSize);
};
