// The local sync test: one to four players on this machine. After every frame it loads the state
// of the frame before, simulates the frame again with the same inputs and compares the states;
// a difference is printed with both states and their diff, and ends the game.
#pragma once
#include <vector>

#include "runtime/multiplayer/lib/Backend.h"
#include "runtime/multiplayer/lib/GameInput.h"
#include "runtime/multiplayer/lib/Sync.h"

namespace Rollback {

class SyncTestBackend : public LocalBackend {
 public:
  SyncTestBackend(SessionListener* listener, int32_t playerCount, int32_t inputSize, bool manualStart, bool usePrefs);

  int32_t AddPlayer(const PlayerDesc& player, int32_t* handle) override;
  int32_t AddLocalInput(int32_t handle, const uint8_t* bytes, int32_t size) override;
  int32_t SyncInput(uint8_t* bytes, int32_t size, int32_t* disconnectFlags) override;
  int32_t AdvanceFrame() override;
  int32_t SetRandomInput(bool on) override {
    m_RandomInput = on;
    return RESULT_OK;
  }
  int32_t SyncOnFrame(bool) override {
    m_SyncFrame = m_Sync.FrameCount();
    return RESULT_OK;
  }
  int32_t GetConfirmedFrame() override;

  const Sync& SyncState() const { return m_Sync; }

 private:
  // The frame as first simulated, which the re-run must reproduce.
  struct CheckCopy {
    int32_t frame = 0;
    uint32_t checksum = 0;
    std::vector<uint8_t> state;
    std::vector<GameInput> inputs;
  };

  void ReportMismatch(const char* text);

  Sync m_Sync;
  int32_t m_PlayerCount;
  int32_t m_InputSize;
  int32_t m_LastVerified = 0;
  int32_t m_SyncFrame = -1;
  bool m_RollingBack = false;
  bool m_RandomInput = true;
  std::vector<GameInput> m_Current;
  std::vector<GameInput> m_Last;
  CheckCopy m_Check;
};

}  // namespace Rollback
