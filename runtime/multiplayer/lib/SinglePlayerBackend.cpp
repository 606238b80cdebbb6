/*
 * Gathers one player's input and hands the same bits back as the synchronised input. AddLocalInput
 * collects, SyncInput reads without clearing, and AdvanceFrame empties the record for the next
 * frame.
 */
#include "runtime/multiplayer/lib/SinglePlayerBackend.h"

#include <cstring>

namespace Rollback {

namespace {

int32_t ClampToBits(int32_t size) {
  if (size < 0) return 0;
  return size > GAMEINPUT_BITS_BYTES ? GAMEINPUT_BITS_BYTES : size;
}

}  // namespace

int32_t SinglePlayerBackend::AddPlayer(const PlayerDesc& player, int32_t* handle) {
  if (player.number != 1) return RESULT_PLAYER_OUT_OF_RANGE;
  *handle = 0;
  return RESULT_OK;
}

int32_t SinglePlayerBackend::AddLocalInput(int32_t, const uint8_t* bytes, int32_t size) {
  if (!m_Running) return RESULT_NOT_RUNNING;
  // Several calls within a frame add up: 0x01 and then 0x04 leave 0x05. Bytes past the thirtieth
  // are ignored.
  for (int32_t i = 0, n = ClampToBits(size); i < n; ++i) m_Input.bits[i] |= bytes[i];
  return RESULT_OK;
}

int32_t SinglePlayerBackend::SyncInput(uint8_t* bytes, int32_t size, int32_t* disconnectFlags) {
  std::memcpy(bytes, m_Input.bits, size_t(ClampToBits(size)));
  if (disconnectFlags != nullptr) *disconnectFlags = 0;
  return RESULT_OK;
}

int32_t SinglePlayerBackend::AdvanceFrame() {
  ++m_Frame;
  m_Input.ClearBits();
  return RESULT_OK;
}

}  // namespace Rollback
