// Frame counting and the ring of saved states: the state of each of the last 22 frames with its
// checksum, saved through the listener and loaded back on request.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/multiplayer/lib/GameInput.h"
#include "runtime/multiplayer/lib/SessionEvent.h"

// Fletcher-32 over little-endian signed 16-bit words, an odd last byte added unsigned.
uint32_t Rollback_Fletcher32(const uint8_t* bytes, int32_t length);

struct SavedFrame {
  std::vector<uint8_t> state;
  std::vector<int32_t> ids;
  int32_t frame = 0;
  int32_t number = 0;
  uint32_t checksum = 0;
};

struct SyncConfig {
  Rollback::SessionListener* listener = nullptr;
  int32_t predictionFrames = 0;
  int32_t playerCount = 0;
  int32_t inputSize = 0;
};

class Sync {
 public:
  static constexpr int32_t kRingSize = 22;

  virtual ~Sync() = default;

  void Init(const SyncConfig& config);
  void SaveCurrentFrame();
  // The frame must still be in the ring and hold a state (assertions otherwise).
  void LoadFrame(int32_t frame);
  void IncrementFrame();
  const SavedFrame& GetLastSavedFrame() const { return m_Ring[size_t(m_LastSavedFrame % kRingSize)]; }
  int32_t FrameCount() const { return m_FrameCount; }

 private:
  Rollback::SessionListener* m_Listener = nullptr;
  SavedFrame m_Ring[kRingSize];
  int32_t m_LastSavedFrame = -1;
  SyncConfig m_Config;
  int32_t m_FrameCount = 0;
  int32_t m_Number = 0;
  std::vector<InputQueue> m_Queues;
};
