// The backend of a one-player game: the local input is the synchronised input.
#pragma once
#include "runtime/multiplayer/lib/Backend.h"
#include "runtime/multiplayer/lib/GameInput.h"

namespace Rollback {

class SinglePlayerBackend : public LocalBackend {
 public:
  using LocalBackend::LocalBackend;

  int32_t AddPlayer(const PlayerDesc& player, int32_t* handle) override;
  int32_t AddLocalInput(int32_t handle, const uint8_t* bytes, int32_t size) override;
  int32_t SyncInput(uint8_t* bytes, int32_t size, int32_t* disconnectFlags) override;
  int32_t AdvanceFrame() override;
  // Refused for a caller that names a player. The inherited SetPlayerPrefs would land in this
  // override and be refused too, so the one below calls the base version by its qualified name.
  int32_t SetPlayerPrefsFor(const uint8_t*, int32_t, int32_t) override { return RESULT_UNSUPPORTED; }
  int32_t SetPlayerPrefs(const uint8_t* bytes, int32_t length) override {
    return LocalBackend::SetPlayerPrefsFor(bytes, length, 0);
  }
  int32_t SyncOnFrame(bool) override { return RESULT_OK; }
  int32_t GetConfirmedFrame() override { return m_Frame; }

 private:
  // Stays -1 until the first AdvanceFrame and is 0 after it, which GetConfirmedFrame passes on
  // unchanged.
  int32_t m_Frame = -1;
  GameInput m_Input;
};

}  // namespace Rollback
