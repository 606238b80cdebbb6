/*
 * Starts a local session and loops chat and preferences back to the listener inside the same call.
 * With preferences in use the order is SetPlayerPrefsFor, SetReady, then Poll: SetReady is refused
 * until preferences have been sent, and preferences are refused once the session runs.
 */
#include "runtime/multiplayer/lib/Backend.h"

#include <cstring>

namespace Rollback {

int32_t LocalBackend::Poll() {
  if (!m_Running && ((!m_ManualStart && !m_UsePrefs) || m_Ready)) {
    SessionEvent event;
    event.type = EVENT_RUNNING;
    // m_Running is still false while the listener handles this event, so input added from inside
    // the handler is answered with RESULT_NOT_RUNNING.
    m_Listener->OnEvent(event);
    m_Running = true;
  }
  return RESULT_OK;
}

int32_t LocalBackend::SetReady() {
  if (m_UsePrefs && !m_PrefsSent) return RESULT_NOT_ALLOWED;
  m_Ready = true;
  return RESULT_OK;
}

int32_t LocalBackend::Chat(const char* text, int32_t recipient) {
  SessionEvent event;
  event.type = EVENT_CHAT;
  event.player = 0;
  event.value = recipient;
  // A longer text is cut so that the field always ends in its terminator.
  std::strncpy(event.text, text != nullptr ? text : "", sizeof event.text - 1);
  m_Listener->OnEvent(event);
  return RESULT_OK;
}

int32_t LocalBackend::SetPlayerPrefsFor(const uint8_t* bytes, int32_t length, int32_t player) {
  if (!m_UsePrefs || m_Running) return RESULT_NOT_ALLOWED;
  if (length < 0 || length > kPrefsBytes) return RESULT_PREFS_TOO_LONG;
  SessionEvent event;
  event.type = EVENT_PREFERENCES;
  event.player = player;
  event.value = length;
  if (length > 0) std::memcpy(event.data, bytes, size_t(length));
  m_Listener->OnEvent(event);
  m_PrefsSent = true;
  return RESULT_OK;
}

}  // namespace Rollback
