// One frame and its pieces. The update phase (RunFrameUpdate.cpp) may leave a room change
// pending; the frame then draws nothing, does not count itself and gives the collector no step,
// since the room that would be drawn is about to go.
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/RollbackLock.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureLoadManager.h"
#include "runtime/Files/IO/InputStep.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/GameSave.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Run/RunFrameTimingBar.h"
#include "runtime/Files/Run/RunGlobals.h"
#include "runtime/Files/Run/RunPendingChanges.h"
#include "runtime/Files/Run/Run_Main.h"
#include "runtime/Files/Shell/GameWindow.h"

namespace {

bool NoRoomChangePending() { return g_PendingRoom == kRoomChangeNone; }

}  // namespace

void ReZStep_Begin() {
  const int64_t now = g_TickClock.now();
  g_DeltaTime = now - g_LastFrameTime;
  g_LastFrameTime = now;
  { RunFrameTimingBar bar(kBarGarbageCollector, "Garbage Collector"); }
  if (g_GraphicsHooks.applyAllRenderStates != nullptr) g_GraphicsHooks.applyAllRenderStates();
}

void ReZStep_IO() {
  RunFrameTimingBar bar(kBarInput, "IO&Vexo");
  IO_Update();
  if (g_RunFrameHooks.updatePauseEvent != nullptr) g_RunFrameHooks.updatePauseEvent();
}

void ReZStep_Update() { Run_Update(); }

void ReZStep_DrawAndScroll() {
  if (!NoRoomChangePending()) return;
  {
    RunFrameTimingBar bar(kBarDraw, "Draw");
    g_TextureLoadManager.Update();
    if (Run_CurrentRoom != nullptr) Run_CurrentRoom->RemoveDead(false);
    if (g_DrawEnabled) {
      if (g_RunFrameHooks.drawRoom != nullptr) g_RunFrameHooks.drawRoom();
      UpdateActiveLists();
    }
  }
  RunFrameTimingBar bar(kBarScroll, "Scroll");
  if (Run_CurrentRoom != nullptr) Run_CurrentRoom->ScrollBackgrounds();
  if (g_RunFrameHooks.videoFrame != nullptr) g_RunFrameHooks.videoFrame();
  UpdateActiveLists();
  ++g_FrameCounter;
}

void ReZStep_Collect() {
  if (!NoRoomChangePending()) return;
  RunFrameTimingBar bar(kBarGarbageCollector, "Garbage Collector");
  GC_Collect(-1);
}

bool ReZStep_RoomChange() { return Run_HandlePendingRoom(); }

void ReZStep() {
  if (g_FrameCallback != nullptr) {
    g_FrameCallback(g_FrameCallbackContext);
    return;
  }
  ReZStep_Begin();
  // A queued game_load takes effect before this frame's input and events.
  Game_ApplyQueuedLoad();
  ReZStep_IO();
  // Input is still latched while the window is inactive, so no press is lost or repeated.
  if (g_Options.FreezeWhenInactive && !g_GameWindow.hasFocus) return;
  ReZStep_Update();
  ReZStep_DrawAndScroll();
  ReZStep_Collect();
}

// --- The rollback session's handles --------------------------------------------------------------

void Run_SetFrameCallback(void (*callback)(void* context)) { g_FrameCallback = callback; }
void** Run_GetFrameCallbackContext() { return &g_FrameCallbackContext; }
void Run_SetRollbackActive(bool active) { g_RollbackActive = active; }
bool Run_IsRollbackActive() { return g_RollbackActive; }
void Run_SetRollbackFrame(int64_t frame) { g_RollbackFrame = frame; }
int64_t Run_GetRollbackFrame() { return g_RollbackFrame; }
void Run_SetBackendFrame(int64_t frame) { g_BackendFrame = frame; }
int64_t Run_GetBackendFrame() { return g_BackendFrame; }
