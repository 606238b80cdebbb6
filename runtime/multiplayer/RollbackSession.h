// The rollback session: one static state record that the built-ins, the listener and the frame
// step read and write, and the session object that owns the active backend. Main thread only.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>

#include "runtime/Files/Base/Random.h"
#include "runtime/multiplayer/lib/Backend.h"

class KVObjectBase;

namespace Rollback {

enum SessionKind : int32_t { KIND_SINGLE_PLAYER = 0, KIND_SYNC_TEST = 1, KIND_MULTIPLAYER = 2, KIND_NONE = 3 };

struct PlayerInfo {
  int32_t playerId = 0;
  std::string name;
  std::string avatarUrl;
  int32_t avatarSprite = -1;
  std::string status;
  bool guest = false;
  std::string userId;
};

struct PlayerPrefs {
  int32_t length = 0;
  bool present = false;
  uint8_t data[kPrefsBytes] = {};
};

struct SessionState {
  bool firstStartPending = true;
  bool startEventSent = false;
  bool created = false;
  bool resetRequested = false;
  bool joined = false;
  bool running = false;
  int32_t playerCount = 0;
  std::map<int32_t, int32_t> playerInstances;
  std::map<int32_t, PlayerInfo> playerInfo;
  int32_t ownPlayerId = -1;
  int32_t frameDelay = 0;
  int32_t extraLatency = 0;
  int32_t randomSeed = 0;
  int32_t playerObject = -1;
  std::unordered_set<int32_t> playersToCreate;
  std::string playerLayer;
  int32_t kind = KIND_NONE;
  bool displayEvents = true;
  bool randomInput = true;
  bool manualStart = false;
  bool lateJoin = false;
  bool usePrefs = false;
  PlayerPrefs defaultPrefs;
  std::map<int32_t, PlayerPrefs> prefs;
  int64_t currentFrame = 0;
  int64_t eventId = 0;
  KVObjectBase* eventParam = nullptr;  // kept alive as a collector root
  RandomState simulationRandom{};
  // A rerun of the frame asked for after the update (nothing sets it in the local backends).
  bool rerunRequested = false;
};

// Forwards to the backend; 1 (no backend) when there is none.
class Session {
 public:
  int32_t Poll();
  int32_t AddPlayer(const PlayerDesc& player, int32_t* handle);
  int32_t AddLocalInput(int32_t handle, const uint8_t* bytes, int32_t size);
  int32_t SyncInput(uint8_t* bytes, int32_t size, int32_t* disconnectFlags);
  int32_t AdvanceFrame();
  int32_t SetFrameDelay(int32_t frames);
  int32_t SetRandomInput(bool on);
  int32_t SyncOnFrame(bool on);
  int32_t SetReady();
  int32_t Chat(const char* text, int32_t recipient);
  int32_t SetPlayerPrefsFor(const uint8_t* bytes, int32_t length, int32_t player);
  int32_t SetPlayerPrefs(const uint8_t* bytes, int32_t length);
  int32_t SetExtraLatency(int32_t amount);
  int32_t GetConfirmedFrame();

  void StartSinglePlayer(SessionListener* listener, bool manualStart, bool usePrefs);
  void StartSyncTest(SessionListener* listener, int32_t players, int32_t inputSize, bool manualStart, bool usePrefs);
  Backend* GetBackend() const { return m_Backend.get(); }

 private:
  std::unique_ptr<Backend> m_Backend;
  SessionStats m_Stats;
};

extern SessionState g_State;
extern Session* g_Session;
// Microseconds of Timing_Time until which frames only poll (0: none).
extern int64_t g_WaitUntil;
// While a frame step runs: its presentation random record.
extern RandomState* g_PresentationRandom;
// The host a multiplayer target's API server would have; `api_env` on the command line replaces it.
extern std::string g_ApiHost;

// A line of the session layer on the debug console.
void Rollback_Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The one listener every backend reports to.
SessionListener* Listener();

// The event parameter becomes the object (null: none), kept alive while it is the parameter.
void SetEventParam(KVObjectBase* object);
// The session deleted and the state back to its start values (the settings that survive stay).
void ResetSession();

}  // namespace Rollback

// Runs the runtime's managed-object lock with a reason for a scope.
class RollbackManagedLock {
 public:
  explicit RollbackManagedLock(const char* reason);
  ~RollbackManagedLock();
  RollbackManagedLock(const RollbackManagedLock&) = delete;
  RollbackManagedLock& operator=(const RollbackManagedLock&) = delete;

 private:
  const char* m_SavedReason;
};

using Rollback::Rollback_Log;
