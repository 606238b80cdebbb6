// The run: one frame of the game (ReZStep) with its update phase in fixed order, the start of the
// run, room changes and the game's end and restart.
//
// Scripts never change rooms themselves: they store a request in g_PendingRoom (FrameTick.h,
// RunCommandRoom.h). The update stops at the next group boundary once a request is pending, the
// frame then skips drawing and the collector, and after the present the tick hands the request
// to Run_HandlePendingRoom. Between the groups UpdateActiveLists (RunPendingChanges.h) applies
// what the events queued, so the room's lists change only there. Main thread only, inside
// "g_pBufferMutex" when reached from the tick.
#pragma once
#include <cstdint>

struct CRoom;

// --- The frame (RunFrame.cpp, RunFrameUpdate.cpp) -------------------------------------------------

// One frame: the rollback callback when one is set; else time delta, queued game load, input,
// the update phase, and with no room change pending the draw, scroll, frame count and collector.
void ReZStep();
// The update phase: image animation, then the event groups in their order; each group from
// Begin Step on is followed by UpdateActiveLists, and a pending room change ends the phase.
void Run_Update();

// The frame's pieces, for the rollback session layer.
void ReZStep_Begin();           // the time delta; the render states applied again
void ReZStep_IO();              // the input step and the pause event
void ReZStep_Update();          // Run_Update
void ReZStep_DrawAndScroll();   // only while no room change is pending
void ReZStep_Collect();         // the collector's step, only while no room change is pending
bool ReZStep_RoomChange();      // Run_HandlePendingRoom

void Run_SetFrameCallback(void (*callback)(void* context));
// The slot whose value the frame callback receives.
void** Run_GetFrameCallbackContext();
void Run_SetRollbackActive(bool active);
bool Run_IsRollbackActive();
void Run_SetRollbackFrame(int64_t frame);
int64_t Run_GetRollbackFrame();
void Run_SetBackendFrame(int64_t frame);
int64_t Run_GetBackendFrame();

// --- Start, room change and end (Run_Main.cpp, RunRoomChange*.cpp) --------------------------------

// Runner initialisation: the run globals to their start values, and the room services of the
// built-in variables.
void Run_InitGlobals();
// Before the first room: game speed, run globals, cursor and texture interpolation from the
// options.
void Run_Prepare();
// Enters the main loop: the game starts (first room) unless it runs already; clocks and banner.
void Run_Start();
// First start and the second half of a restart: object lists, extensions, the first room.
void Run_StartGame();
// After each present: -1 nothing (false); game end or abort stop the loop (true); restart;
// otherwise the switch to that room.
bool Run_HandlePendingRoom();
void Run_SwitchRoom(int32_t index);
// Leaves the current room: Room End (and Game End with Clean Up of persistent instances when
// the game ends), persistent instances carried, the room stored (persistent) or destroyed.
void Run_EndRoom(bool gameEnd);
// Enters a room: the stored copy of a persistent room or a new copy of its definition, the
// carried instances, creation events, Game Start (first start), creation code and Room Start.
void Run_StartRoom(int32_t index, bool firstStart);
// The game's end and the first half of a restart: the room ended with Game End, every run-time
// room deleted, then the engine state reset.
void Run_EndGame();
void Run_SetCurrentRoom(CRoom* room);
// Program exit: the run's globals released and reset, a full collection, the pooled freed
// objects deleted.
void Run_FreeGlobals();
// Shutdown: the instances still carried between rooms are freed.
void Run_FreePersistentCarry();

// The current room's speed for the tick (false when no room is current), and its correction.
bool Run_RoomSpeed(int32_t* speed);
void Run_SetRoomSpeed(int32_t speed);
