// The run's life: its globals at runner start, the preparation before the first room, the start
// of the main loop and of the game, the game's end (also the first half of a restart), and the
// release at exit. Also the links that let the tick and the built-in variables reach the room.
#include "runtime/Files/Run/Run_Main.h"

#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/ScriptException.h"
#include "runtime/Files/Code/VMDebugSeam.h"
#include "runtime/Files/Debug/Profiler.h"
#include "runtime/Files/Graphics/Graphics_Window.h"
#include "runtime/Files/Graphics/RoomDraw.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/IO/Gesture.h"
#include "runtime/Files/IO/InputRecordFile.h"
#include "runtime/Files/IO/InputRecorder.h"
#include "runtime/Files/IO/InputSeams.h"
#include "runtime/Files/IO/PointerEvents.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Lists.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomPersistence.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/EventPasses.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/RunCommandRoom.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Run/RunGlobals.h"
#include "runtime/Files/Run/TimeSource.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Files/Variable/VariableSeams.h"
#include "runtime/Files/Variable/Variable_BuiltIn.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MessagePump.h"

namespace {

constexpr int32_t kCollectAllGenerations = 4;

void Output(const char* text) {
  if (g_ReleaseConsole) g_ReleaseConsole->Output("%s", text);
}
void DebugOutput(const char* text) {
  if (g_DebugConsole) g_DebugConsole->Output("%s", text);
}

void Call(void (*hook)()) {
  if (hook != nullptr) hook();
}
bool Ask(bool (*hook)(), bool whenAbsent) { return hook != nullptr ? hook() : whenAbsent; }

int32_t CurrentRoomIndex() { return g_CurrentRoomIndex; }

// What the window's point conversions read of the room: mouse_x and mouse_y are room
// coordinates through the views drawn, else scaled to the room's size.
bool RoomRunning() { return Run_CurrentRoom != nullptr; }
void RoomSize(int32_t* width, int32_t* height) {
  *width = Run_CurrentRoom ? Run_CurrentRoom->width : 0;
  *height = Run_CurrentRoom ? Run_CurrentRoom->height : 0;
}
bool ViewDrawsToScreen(int32_t index) {
  const CRoom* room = Run_CurrentRoom;
  if (room == nullptr || !room->viewsEnabled || index < 0 || index >= ROOM_VIEW_COUNT) return false;
  const RoomView* view = room->views[index];
  return view != nullptr && view->visible && view->surfaceId == -1;
}

// The run's status notes for the remote debugger, unless the data file keeps it quiet.
void DebuggerMessage(int32_t kind, const char* text) {
  if (!g_WadHeader.debuggerOff) Debug_QueueMessage(kind, "%s", text);
}

// A carried instance that will never join a room is freed as a room frees an instance.
void FreeCarriedInstances() {
  for (int32_t i = 0; i < Room_CarriedCount(); ++i) {
    CInstance* instance = Room_CarriedAt(i).instance;
    // Already off every object list: the link kept for the next room goes with the instance.
    instance->object = nullptr;
    if (GC_IsEnabled()) {
      GC_RemoveFromObjectContainer(instance);
    } else {
      delete instance;
    }
  }
  Room_ClearCarried();
}

void DeleteRunningRooms() {
  for (int32_t i = 0; i < Room_Count(); ++i) {
    CRoom* room = Room_GetRunning(i);
    if (room == nullptr) continue;
    Room_SetRunning(i, nullptr);
    delete room;
  }
  Run_CurrentRoom = nullptr;
  g_CurrentRoomIndex = -1;
}

void ResetRunGlobals() {
  g_Running = 0;
  g_DebuggerHold = 0;
  g_PendingRoom = kRoomChangeNone;
  g_FrameCounter = 0;
  g_DrawEnabled = 1;
  Variable_ResetGameState();
}

void StartFirstRoom() {
  int32_t index = g_PendingRoom;
  if (index == kRoomChangeGameEnd || index == kRoomChangeAbort) {
    DebugOutput("Game ended before loading first room\n");
    g_Running = 0;
    return;
  }
  if (index == kRoomChangeNone || index == kRoomChangeRestart) index = Room_First();
  // A game with no room runs on with none (the tick then paces at 60 frames a second).
  if (!Room_Exists(index)) {
    if (index >= 0) DebugOutput("The first room does not exist\n");
    g_PendingRoom = kRoomChangeNone;
    return;
  }
  DebugOutput("About to startroom\n");
  Run_StartRoom(index, true);
  if (g_PendingRoom >= 0) Run_SwitchRoom(g_PendingRoom);
}

}  // namespace

bool Run_RoomSpeed(int32_t* speed) {
  if (Run_CurrentRoom == nullptr) return false;
  *speed = Run_CurrentRoom->speed;
  return true;
}

void Run_SetRoomSpeed(int32_t speed) {
  if (Run_CurrentRoom != nullptr) Run_CurrentRoom->speed = speed;
}

void Run_InitGlobals() {
  ResetRunGlobals();
  VariableServices& services = g_VariableServices;
  services.currentRoomIndex = CurrentRoomIndex;
  services.firstRoom = Room_First;
  services.lastRoom = Room_Last;
  // The input passes raise their events on the instances listed for them, on those under the
  // pointer, and as gestures; the input step records and replays through the recorder and the
  // command line's raw file.
  g_InputEventDispatch.performAll = EventPass_PerformForListed;
  g_InputEventDispatch.performUnderPointer = Mouse_PerformEventUnderPointer;
  g_InputEventDispatch.performEnterLeave = Mouse_PerformEnterLeave;
  g_InputEventDispatch.gestureUpdate = Gesture_Update;
  g_InputHooks.openRecordFiles = InputRecordFile_Open;
  // The recorder's buffers go with the buffer table at shutdown: a restarted run starts idle.
  g_InputHooks.closeRecordFiles = [] {
    InputRecordFile_Close();
    InputRecorder_Reset();
  };
  g_InputHooks.playbackFrame = InputRecordFile_PlayFrame;
  g_InputHooks.recordFileFrame = InputRecordFile_RecordFrame;
  g_InputHooks.recorderFrame = InputRecorder_Frame;
  g_WindowViewHooks.roomRunning = RoomRunning;
  g_WindowViewHooks.roomSize = RoomSize;
  g_WindowViewHooks.viewDrawsToScreen = ViewDrawsToScreen;
  // The frame's room draw through the views onto the application surface and into the window.
  RoomDraw_InstallHooks();
  g_RunFrameHooks.debuggerMessage = DebuggerMessage;
  g_RunFrameHooks.profilerSetup = Profiler_StartForRun;
}

void Run_Prepare() {
  if (LayoutGeneration2) {
    Call(g_RunFrameHooks.resetDrawState);  // the draw colour starts as the options' default
    GameSpeed_SetFPS(&g_GameSpeed, g_WadHeader.gameSpeed);  // a restart drops game_set_speed's rate
  }
  g_VariableGameState.transitionKind = 0;
  g_VariableGameState.score = 0;
  g_VariableGameState.lives = -1;
  g_VariableGameState.cursorSprite = -1;
  g_FrameCounter = 0;
  Window_SetCursor(g_Options.ShowCursor ? 0 : -1);
}

void Run_StartGame() {
  const RunFrameHooks& hooks = g_RunFrameHooks;
  Call(hooks.effectsInit);
  Output("Done g_EffectsManager.Init()\n");
  Output("Done RenderStateManager\n");
  ObjectLists_Build();
  Output("Done ObjectLists\n");
  if (!Ask(hooks.extensionsInitialize, true)) return;
  Output("Done Extension_Initialize\n");
  if (Room_CarriedCount() > 0) {
    // Persistent instances do not survive a restart.
    Output("Doing Persistent Instances\n");
    FreeCarriedInstances();
    Output("Done Persistent Instances\n");
  }
  if (!Ask(hooks.debuggerWaiting, false)) StartFirstRoom();
}

void Run_Start() {
  if (!g_Running) {
    g_Running = 1;
    Run_StartGame();
  }
  g_DebuggerHold = 0;
  const int64_t now = g_TickClock.now();
  g_FrameStartTime = now;
  g_FpsSecondStart = now;
  g_FPS = 0;
  g_FpsFrameCount = 0;
  ProcessMessages();
  Output("**********************************.\n");
  Output("Entering main loop.\n");
  Output("**********************************.\n");
  g_LastFrameTime = g_TickClock.now();
  Call(g_RunFrameHooks.profilerSetup);
  if (Ask(g_RunFrameHooks.debuggerWaiting, false)) {
    g_DebuggerHold = 1;
    Output("...Waiting for debugger to connect...\n");
  }
}

void Run_EndGame() {
  try {
    try {
      Run_EndRoom(true);
    } catch (const KVKSLException&) {
      if (!g_RunFrameHooks.handleEndGameError) throw;
      g_RunFrameHooks.handleEndGameError();
    }
    DeleteRunningRooms();
    if (!Ask(g_RunFrameHooks.extensionsRunFinal, true)) return;
    Window_SetCursor(0);
    Call(g_RunFrameHooks.stopAllSounds);
    Call(g_RunFrameHooks.resetDrawState);
    Call(g_GraphicsHooks.setRenderStateDefaults);
    InstanceTree_Reset();
    Call(g_RunFrameHooks.effectsReset);
    // Time sources hold callbacks into the collector's objects: they go before it collects.
    TimeSources_DestroyAll();
    GC_Collect(kCollectAllGenerations);
  } catch (const KVKSLException& exception) {
    KSLException_HandleUncaught(exception);
  }
}

void Run_FreeGlobals() {
  ResetRunGlobals();
  g_LastFrameTime = 0;
  // The shutdown has let go of the global object (GC_Shutdown): a last full collection frees what
  // it kept, and the pooled freed objects go too, so the next cycle's collector starts empty.
  GC_CollectAll();
  GC_FreeObjectPools();
}

void Run_FreePersistentCarry() { FreeCarriedInstances(); }
