/*
 * Dispatches pending window messages on the video thread until none remain or a quit arrives.
 */
#include "runtime/Platform/MessagePump.h"

#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"

uint8_t g_Running = 0;
bool g_Quit = false;

void ProcessMessages() {
  if (!host::IsVideoThread()) return;
  host::WindowMessage message;
  while (host::PeekWindowMessage(&message)) {
    if (message.message == host::WM_QUIT) {
      g_Running = 0;
      g_Quit = true;
      // Messages queued behind the quit are not dispatched by this call.
      return;
    }
    host::DispatchWindowMessage(message);
  }
}
