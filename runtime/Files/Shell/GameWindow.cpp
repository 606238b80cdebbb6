/*
 * Keeps the one shared window state and passes quit and raise requests to the host.
 */
#include "runtime/Files/Shell/GameWindow.h"

#include "host/window/HostWindow.h"

GameWindowState g_GameWindow;

void Window_PostQuit() { host::PostQuitMessage(0); }

void Window_BringToFront() {
  host::Window* w = g_GameWindow.handle;
  host::ShowWindow(w);
  host::BringWindowToFront(w);
  // Topmost is set and cleared at once, so the window rises without staying pinned above others.
  host::SetWindowTopmost(w, true);
  host::SetWindowTopmost(w, false);
}
