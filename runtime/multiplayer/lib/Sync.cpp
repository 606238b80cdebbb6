/*
 * Counts frames and keeps their states in a ring, so that a caller can go back to a recent frame
 * and run on from it. Saving and loading both go through the listener; the checksum lets two runs
 * of a frame be compared cheaply.
 */
#include "runtime/multiplayer/lib/Sync.h"

#include "runtime/multiplayer/lib/RollbackLog.h"

uint32_t Rollback_Fletcher32(const uint8_t* bytes, int32_t length) {
  int32_t sum1 = 0xFFFF, sum2 = 0xFFFF;
  int32_t words = length / 2;
  const uint8_t* at = bytes;
  while (words > 0) {
    const int32_t block = words > 360 ? 360 : words;
    words -= block;
    for (int32_t i = 0; i < block; ++i, at += 2) {
      // The word is sign-extended before it is added: the bytes FF FF count as -1, not 65535.
      sum1 += int16_t(uint16_t(at[0] | (at[1] << 8)));
      sum2 += sum1;
    }
    sum1 = (sum1 & 0xFFFF) + (sum1 >> 16);
    sum2 = (sum2 & 0xFFFF) + (sum2 >> 16);
  }
  if (length > 0 && (length & 1) != 0) {
    sum1 += bytes[length - 1];
    sum2 += sum1;
  }
  sum1 = (sum1 & 0xFFFF) + (sum1 >> 16);
  sum2 = (sum2 & 0xFFFF) + (sum2 >> 16);
  // Empty input leaves both sums at 0xFFFF and so answers 0xFFFFFFFF.
  return (uint32_t(sum2) << 16) | uint32_t(sum1);
}

void Sync::Init(const SyncConfig& config) {
  m_Config = config;
  m_Listener = config.listener;
  m_FrameCount = 0;
  m_Queues.assign(size_t(config.playerCount > 0 ? config.playerCount : 0), InputQueue());
  for (size_t i = 0; i < m_Queues.size(); ++i) m_Queues[i].Init(int32_t(i), config.inputSize);
}

void Sync::SaveCurrentFrame() {
  // Frame 23 takes slot 1 and replaces frame 1.
  SavedFrame& entry = m_Ring[size_t(m_FrameCount % kRingSize)];
  entry.state.clear();
  entry.ids.clear();
  entry.frame = m_FrameCount;
  entry.number = m_Number;
  m_Listener->SaveState(&entry.state, &entry.ids);
  entry.checksum = Rollback_Fletcher32(entry.state.data(), int32_t(entry.state.size()));
  RollbackLog_Write("=== Saved frame info %d (size: %d  checksum: %08x).\n", entry.frame, int32_t(entry.state.size()),
                    entry.checksum);
  m_LastSavedFrame = m_FrameCount;
}

void Sync::LoadFrame(int32_t frame) {
  SavedFrame* state = &m_Ring[size_t(frame % kRingSize)];
  ROLLBACK_ASSERT(state->frame == frame);
  RollbackLog_Write("=== Loading frame info %d (size: %d  checksum: %08x).\n", frame, int32_t(state->state.size()),
                    state->checksum);
  // An unused slot also carries frame number 0, so loading frame 0 before any save passes the
  // check above and is stopped here.
  ROLLBACK_ASSERT(!state->state.empty());
  m_Listener->LoadState(state->state.data(), int32_t(state->state.size()), state->ids);
  m_FrameCount = frame;
  m_LastSavedFrame = frame;
}

void Sync::IncrementFrame() {
  // Counting comes before saving, so frame 0 is stored only by a direct call to SaveCurrentFrame.
  ++m_FrameCount;
  SaveCurrentFrame();
}
