// Run state that the frame keeps in plain globals and that several parts read.
#pragma once
#include <cstdint>

// Time between the starts of the last two frames (µs): the value of `delta_time` and the time the
// game-clock root time source receives once per frame.
extern int64_t g_DeltaTime;

// Set by the rollback layer while its callbacks allow it: destroying an instance of a managed
// object (not forced) is deferred to a later rollback frame instead of happening at once.
extern bool g_RollbackActive;

// Frames drawn since the game started (0 at game start); the game save keeps it.
extern int32_t g_FrameCounter;

// Clock reading (µs) at the start of the last frame; Run_Start sets it.
extern int64_t g_LastFrameTime;
// Drawing of the room is on (draw_enable_drawevent); the present also paces by it.
extern uint8_t g_DrawEnabled;

// The rollback session's replacement of the whole frame: when set, ReZStep calls it with the
// context's address and does nothing else. The session installs it when its game starts.
using RunFrameCallback = void (*)(void* context);
extern RunFrameCallback g_FrameCallback;
extern void* g_FrameCallbackContext;
// The rollback session's backend frame: deferred destroys stamped before it are carried out
// (-1 while no session runs).
extern int64_t g_BackendFrame;
