// A session backend: what the session object forwards every request to. The base answers 0 for
// the frame operations and 5 (not supported) for the rest; the local backends override what they
// support.
#pragma once
#include <cstdint>

#include "runtime/multiplayer/lib/SessionEvent.h"

namespace Rollback {

enum ResultCode : int32_t {
  RESULT_OK = 0,
  RESULT_NO_BACKEND = 1,
  RESULT_PLAYER_OUT_OF_RANGE = 3,
  RESULT_UNSUPPORTED = 5,
  RESULT_NOT_RUNNING = 6,
  RESULT_NOT_ALLOWED = 11,
  RESULT_PREFS_TOO_LONG = 14,
};

struct SessionStats {
  int32_t sendQueueLength = 0;
  int32_t receiveQueueLength = 0;
  int32_t ping = 0;
  int32_t kbpsSent = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual int32_t Poll() { return RESULT_OK; }
  virtual int32_t AddPlayer(const PlayerDesc& player, int32_t* handle) = 0;
  virtual int32_t AddLocalInput(int32_t handle, const uint8_t* bytes, int32_t size) = 0;
  virtual int32_t SyncInput(uint8_t* bytes, int32_t size, int32_t* disconnectFlags) = 0;
  virtual int32_t AdvanceFrame() { return RESULT_OK; }
  virtual int32_t SetFrameDelay(int32_t) { return RESULT_UNSUPPORTED; }
  virtual int32_t SetRandomInput(bool) { return RESULT_UNSUPPORTED; }
  virtual int32_t SyncOnFrame(bool) { return RESULT_UNSUPPORTED; }
  virtual int32_t SetReady() { return RESULT_UNSUPPORTED; }
  virtual int32_t Chat(const char*, int32_t) { return RESULT_UNSUPPORTED; }
  virtual int32_t SetPlayerPrefsFor(const uint8_t*, int32_t, int32_t) { return RESULT_UNSUPPORTED; }
  virtual int32_t SetPlayerPrefs(const uint8_t*, int32_t) { return RESULT_UNSUPPORTED; }
  virtual int32_t SetExtraLatency(int32_t) { return RESULT_UNSUPPORTED; }
  virtual int32_t GetConfirmedFrame() { return -1; }
  virtual void GetNetworkStats(SessionStats*) {}
};

// What both local backends share: the start on the first poll (or once ready), chat and
// preferences handed straight back to the listener as events.
class LocalBackend : public Backend {
 public:
  LocalBackend(SessionListener* listener, bool manualStart, bool usePrefs)
      : m_Listener(listener), m_ManualStart(manualStart), m_UsePrefs(usePrefs) {}

  int32_t Poll() override;
  int32_t SetReady() override;
  int32_t Chat(const char* text, int32_t recipient) override;
  int32_t SetPlayerPrefsFor(const uint8_t* bytes, int32_t length, int32_t player) override;
  int32_t SetPlayerPrefs(const uint8_t* bytes, int32_t length) override { return SetPlayerPrefsFor(bytes, length, 0); }
  bool IsRunning() const { return m_Running; }

 protected:
  SessionListener* m_Listener;
  bool m_Running = false;
  bool m_ManualStart;
  bool m_UsePrefs;
  bool m_PrefsSent = false;
  bool m_Ready = false;
};

}  // namespace Rollback
