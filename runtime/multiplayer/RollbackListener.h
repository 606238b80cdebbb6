// The listener every backend reports to: the game state saved into and restored from an image,
// images printed and compared, a frame re-run on request, and session events turned into the
// game's rollback events (Other 78, with rollback_event_id and rollback_event_param set).
#pragma once
#include "runtime/multiplayer/lib/SessionEvent.h"

namespace Rollback {

class KWSessionListener : public SessionListener {
 public:
  bool SaveState(std::vector<uint8_t>* state, std::vector<int32_t>* ids) override;
  bool CompressState(const uint8_t* bytes, int32_t length, std::vector<uint8_t>* out) override;
  bool LoadState(const uint8_t* state, int32_t length, const std::vector<int32_t>& ids) override;
  bool DecompressState(const uint8_t* bytes, int32_t length, std::vector<uint8_t>* out) override;
  bool LogState(const char* fileName, const uint8_t* bytes, int32_t length) override;
  bool DiffStates(const uint8_t* a, int32_t lengthA, const uint8_t* b, int32_t lengthB) override;
  bool AdvanceFrame() override;
  bool OnEvent(const SessionEvent& event) override;
  bool AvatarsReady() override;
  void OnDesync(const char* text) override;
};

// The image's summary (frame, room, instances, input bytes, random state) on the debug console.
void Rollback_LogStateSummary(const uint8_t* bytes, int32_t length);

}  // namespace Rollback

constexpr int32_t ROLLBACK_EVENT_GAME_START = 77;
constexpr int32_t ROLLBACK_EVENT_SESSION = 78;
