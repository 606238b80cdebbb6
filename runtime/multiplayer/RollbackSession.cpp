/*
 * Holds the session layer's shared state and passes calls on to the active backend.
 * StartSinglePlayer or StartSyncTest installs that backend; until then the forwarding methods
 * return a fallback code. SetEventParam keeps the state record and the collector's root in step,
 * and ResetSession drops the session and clears the state for the next one.
 */
#include "runtime/multiplayer/RollbackSession.h"

#include <cstdarg>
#include <cstdio>

#include "runtime/Files/Code/GC.h"
#include "runtime/Platform/Console.h"
#include "runtime/Files/Code/RollbackLock.h"
#include "runtime/multiplayer/lib/SinglePlayerBackend.h"
#include "runtime/multiplayer/lib/SyncTestBackend.h"

namespace Rollback {

SessionState g_State;
Session* g_Session = nullptr;
int64_t g_WaitUntil = 0;
RandomState* g_PresentationRandom = nullptr;
// The placeholder host of the online service; never contacted by this runtime.
std::string g_ApiHost = "api.invalid";

namespace {

KVObjectBase* g_EventParamRoot = nullptr;

}  // namespace

// Without a console nothing is formatted. Text beyond 1023 characters is cut, and the line goes
// out through "%s" so that percent signs in it are not read as a format.
void Rollback_Log(const char* format, ...) {
  if (!g_DebugConsole) return;
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  g_DebugConsole->Output("%s", line);
}

void SetEventParam(KVObjectBase* object) {
  // The initialiser runs once, on the first call, and registers the slot's address; later calls
  // just change what the slot holds.
  static const bool rooted = [] {
    GC_SetRuntimeRoot(GC_ROOT_ROLLBACK_EVENT_PARAM, &g_EventParamRoot);
    return true;
  }();
  (void)rooted;
  // Both change together: setting g_State.eventParam alone would leave the object without this
  // root.
  g_EventParamRoot = object;
  g_State.eventParam = object;
}

#define KV_FORWARD(call, none) return m_Backend ? m_Backend->call : (none)

// The stats are read through m_Backend after the poll, so a callback made during the poll must not
// delete this session or replace its backend.
int32_t Session::Poll() {
  if (!m_Backend) return RESULT_NO_BACKEND;
  const int32_t code = m_Backend->Poll();
  m_Backend->GetNetworkStats(&m_Stats);
  return code;
}
int32_t Session::AddPlayer(const PlayerDesc& player, int32_t* handle) { KV_FORWARD(AddPlayer(player, handle), 1); }
int32_t Session::AddLocalInput(int32_t handle, const uint8_t* bytes, int32_t size) {
  KV_FORWARD(AddLocalInput(handle, bytes, size), 1);
}
int32_t Session::SyncInput(uint8_t* bytes, int32_t size, int32_t* flags) { KV_FORWARD(SyncInput(bytes, size, flags), 1); }
int32_t Session::AdvanceFrame() { KV_FORWARD(AdvanceFrame(), 1); }
int32_t Session::SetFrameDelay(int32_t frames) { KV_FORWARD(SetFrameDelay(frames), 1); }
int32_t Session::SetRandomInput(bool on) { KV_FORWARD(SetRandomInput(on), 1); }
int32_t Session::SyncOnFrame(bool on) { KV_FORWARD(SyncOnFrame(on), 1); }
int32_t Session::SetReady() { KV_FORWARD(SetReady(), 1); }
int32_t Session::Chat(const char* text, int32_t recipient) { KV_FORWARD(Chat(text, recipient), 1); }
int32_t Session::SetPlayerPrefsFor(const uint8_t* bytes, int32_t length, int32_t player) {
  KV_FORWARD(SetPlayerPrefsFor(bytes, length, player), 1);
}
int32_t Session::SetPlayerPrefs(const uint8_t* bytes, int32_t length) { KV_FORWARD(SetPlayerPrefs(bytes, length), 1); }
int32_t Session::SetExtraLatency(int32_t amount) { KV_FORWARD(SetExtraLatency(amount), 1); }
int32_t Session::GetConfirmedFrame() { KV_FORWARD(GetConfirmedFrame(), -1); }

#undef KV_FORWARD

// The new backend is built before the assignment deletes the old one; pointers obtained earlier
// from GetBackend() dangle afterwards.
void Session::StartSinglePlayer(SessionListener* listener, bool manualStart, bool usePrefs) {
  m_Backend = std::make_unique<SinglePlayerBackend>(listener, manualStart, usePrefs);
}

void Session::StartSyncTest(SessionListener* listener, int32_t players, int32_t inputSize, bool manualStart,
                            bool usePrefs) {
  m_Backend = std::make_unique<SyncTestBackend>(listener, players, inputSize, manualStart, usePrefs);
}

// Settings not named here, such as frameDelay, playerObject and manualStart, carry over to the
// next session.
void ResetSession() {
  delete g_Session;
  g_Session = nullptr;
  SessionState& s = g_State;
  s.firstStartPending = true;
  s.startEventSent = false;
  s.created = false;
  s.resetRequested = false;
  s.joined = false;
  s.running = false;
  s.playerCount = 0;
  s.playerInstances.clear();
  s.playerInfo.clear();
  s.playersToCreate.clear();
  s.ownPlayerId = -1;
  s.randomSeed = 0;
  s.kind = KIND_NONE;
  s.currentFrame = 0;
  s.eventId = 0;
  SetEventParam(nullptr);
  s.usePrefs = false;
  s.defaultPrefs = PlayerPrefs{};
  s.prefs.clear();
  s.rerunRequested = false;
  g_WaitUntil = 0;
  g_RollbackFrame = 0;
}

}  // namespace Rollback

// Just the pointer is stored, so the reason text has to outlive the lock. Nested locks raise the
// depth to 1, then 2, and must end in reverse order to restore the older texts.
RollbackManagedLock::RollbackManagedLock(const char* reason) : m_SavedReason(Rollback_StatusText) {
  ++Rollback_CallbackDepth;
  Rollback_StatusText = reason;
}

RollbackManagedLock::~RollbackManagedLock() {
  --Rollback_CallbackDepth;
  Rollback_StatusText = m_SavedReason;
}
