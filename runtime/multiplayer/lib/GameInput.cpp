/*
 * Puts input records, and the queues built from them, into their empty state: frame numbers at -1
 * and all bits zero.
 */
#include "runtime/multiplayer/lib/GameInput.h"

#include <cstring>

#include "runtime/multiplayer/lib/RollbackLog.h"

void GameInput::Init(const uint8_t* source, int32_t newSize) {
  ROLLBACK_ASSERT(newSize);
  ROLLBACK_ASSERT(newSize <= GAMEINPUT_MAX_BYTES * GAMEINPUT_MAX_PLAYERS);
  frame = -1;
  secondFrame = -1;
  size = newSize;
  // The whole buffer is cleared first, so with a newSize of 4 the bytes 4 to 29 are zero whatever
  // the record held before.
  ClearBits();
  if (source != nullptr) std::memcpy(bits, source, size_t(newSize));
}

void GameInput::ClearBits() { std::memset(bits, 0, sizeof bits); }

InputQueue::InputQueue() { Init(-1, 4); }

void InputQueue::Init(int32_t player, int32_t inputSize) {
  playerId = player;
  firstFrame = true;
  for (int32_t& f : frames) f = -1;
  counter = 0;
  prediction.Init(nullptr, inputSize);
  for (GameInput& record : records) record.Init(nullptr, inputSize);
}
