/*
 * Sets the main loop's shared globals to their starting state and, at a run's start, pumps the
 * window messages once before the banner goes out.
 */
#include "runtime/Files/Run/FrameTickRunSeam.h"

#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Platform/Console.h"
#include "runtime/Win32/MessagePump.h"

void RunSeam_Start() {
  if (!g_Running) g_Running = 1;
  g_DebuggerHold = 0;
  // One reading serves both clocks, so the first frame and the first FPS second begin at the same
  // instant.
  const int64_t now = g_TickClock.now();
  g_FrameStartTime = now;
  g_FpsSecondStart = now;
  g_FPS = 0;
  g_FpsFrameCount = 0;
  ProcessMessages();
  if (g_ReleaseConsole) {
    g_ReleaseConsole->Output("**********************************.\n");
    g_ReleaseConsole->Output("Entering main loop.\n");
    g_ReleaseConsole->Output("**********************************.\n");
  }
}

void RunSeam_InitGlobals() {
  g_Running = 0;
  g_DebuggerHold = 0;
  g_PendingRoom = kRoomChangeNone;
}

void RunSeam_FreeGlobals() { RunSeam_InitGlobals(); }
