// What the session library hands the game: session events, and the description of a player it
// is given.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Rollback {

constexpr int32_t kChatTextBytes = 128;
constexpr int32_t kPrefsBytes = 800;

enum SessionEventType : int32_t {
  EVENT_CONNECTED = 1000,      // player
  EVENT_SYNCHRONIZING = 1001,  // player, value = count, total
  EVENT_SYNCHRONIZED = 1002,   // player
  EVENT_RUNNING = 1003,
  EVENT_DISCONNECTED = 1004,   // player
  EVENT_TIME_SYNC = 1005,      // value = frames to wait
  EVENT_INTERRUPTED = 1006,    // player, value = timeout
  EVENT_RESUMED = 1007,        // player
  EVENT_GAME_FULL = 1008,
  EVENT_PLAYER_ASSIGNED = 1009,  // player, total
  EVENT_CLIENT_UNSUPPORTED = 1010,
  EVENT_PROTOCOL_UNSUPPORTED = 1011,  // text
  EVENT_GAME_ENDED = 1012,            // text
  EVENT_CHAT = 1013,                  // player = sender, value = recipient, text
  EVENT_PREFERENCES = 1014,           // player, value = length, data
  EVENT_LATENCY_TOO_HIGH = 1015,
  EVENT_PLAYER_JOINED = 1016,  // player
};

// One event: the type, then the fields its type uses (the others stay zero).
struct SessionEvent {
  int32_t type = 0;
  int32_t player = 0;
  int32_t value = 0;
  int32_t total = 0;
  char text[kChatTextBytes] = {};
  uint8_t data[kPrefsBytes] = {};
};

struct PlayerDesc {
  int32_t kind;    // 0 the first player, 1 the others
  int32_t number;  // counted from 1
};

// The bridge from the library to the game: saves and restores the game state, prints and
// compares images, re-runs a frame and receives the session events.
class SessionListener {
 public:
  virtual ~SessionListener() = default;
  virtual bool SaveState(std::vector<uint8_t>* state, std::vector<int32_t>* ids) = 0;
  virtual bool CompressState(const uint8_t* bytes, int32_t length, std::vector<uint8_t>* out) = 0;
  virtual bool LoadState(const uint8_t* state, int32_t length, const std::vector<int32_t>& ids) = 0;
  virtual bool DecompressState(const uint8_t* bytes, int32_t length, std::vector<uint8_t>* out) = 0;
  virtual bool LogState(const char* fileName, const uint8_t* bytes, int32_t length) = 0;
  virtual bool DiffStates(const uint8_t* a, int32_t lengthA, const uint8_t* b, int32_t lengthB) = 0;
  virtual bool AdvanceFrame() = 0;
  virtual bool OnEvent(const SessionEvent& event) = 0;
  virtual bool AvatarsReady() = 0;
  // A re-simulated frame did not match: the text has been written to standard error; the game
  // reports it as an error and ends with a non-zero exit code.
  virtual void OnDesync(const char* text) = 0;
};

}  // namespace Rollback
