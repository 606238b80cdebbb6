// The frame tick: what the main loop runs on every turn. A tick paces the game to its target rate
// (sleeping, or leaving the wait to the present's vertical-blank count when the display's refresh
// is close to a whole multiple of the rate), advances the real-time clocks of the time sources,
// and then, holding "g_pBufferMutex", runs the audio update, one frame, the present and any
// pending room change. It is the outermost place where an escaped script error is caught; the
// lock is released while such an error unwinds. Main thread only.
#pragma once
#include <cstdint>

// --- Run state of the tick --------------------------------------------------------------------

extern int64_t g_TickTime;        // clock at the start of the current tick (µs)
extern int64_t g_FrameStartTime;  // clock at which the last frame began (µs)
extern int64_t g_FpsSecondStart;  // start of the second in which frames are counted (µs)
extern int32_t g_FpsFrameCount;   // frames begun since g_FpsSecondStart
extern int32_t g_FPS;             // frames counted in the previous whole second (`fps`)
extern uint8_t g_TimingEnabled;   // 0: no pacing at all (the remote debugger's switch)
extern uint8_t g_DebuggerHold;    // while set, ticks run no frame
// The pending room request: -1 none, a room index, -100 end, -200 restart, -400 abort.
extern int32_t g_PendingRoom;
constexpr int32_t kRoomChangeNone = -1;

// The game speed that stands in for the room speed in version-2 data.
struct GameSpeed {
  int64_t accumulated = 0;  // game time of the steps taken while not paused (µs)
  int64_t lastStamp = 0;    // µs
  uint8_t paused = 0;
  double fps = 0.0;  // 0 or less: no pacing
  int64_t lastDelta = 0;  // µs
};
extern GameSpeed g_GameSpeed;

// Stores fps and restarts the record: accumulated time, paused and delta cleared, the stamp set
// to the clock (0 when fps is 0 or less).
void GameSpeed_SetFPS(GameSpeed* record, double fps);
// The same, keeping fps.
void GameSpeed_Reset(GameSpeed* record);
// Once per tick: a fixed step of 1,000,000 / fps µs when fps > 0, else the clock.
void GameSpeed_Update(GameSpeed* record);
// fps when above 0; else 1,000,000 / the last delta when that is above 0; else 30.
double GameSpeed_GetFPS(const GameSpeed* record);

// --- The tick ---------------------------------------------------------------------------------

// One tick; answers the target rate (the main loop ignores it).
int32_t Run_Tick();

// The pacing decisions, on their own.
// The frame wait in µs for a rate (at least 1) after `elapsed` µs, in single precision, clamped
// to 0 .. 1,000,000.
int64_t Tick_FrameWait(int32_t rate, int64_t elapsed);
// The whole number of refreshes per frame when refresh / rate lies within 0.1 of one from 0 to
// 4 (vertical sync then paces the frame); -1 otherwise.
int32_t Tick_VSyncMultiple(float refreshRate, int32_t rate);

// What the tick reads of the clock, replaceable so tests can run it on a fake clock.
struct TickClock {
  int64_t (*now)();                          // Timing_Time
  void (*wait)(int64_t micros, bool precise);  // Timing_Wait
  // The job pool's main-thread hook: the wait less the time it spent (the whole wait while no
  // pool exists).
  int64_t (*helpWhileWaiting)(int64_t micros);
};
extern TickClock g_TickClock;
TickClock TickClock_Default();

// What a tick calls of other parts, in order of use. Entries left null are skipped (a query
// answers as noted); the defaults name the parts that exist.
struct FrameTickHooks {
  // The profiler: its frame bracket runs on every tick; the rest only while profiling() says
  // the frame is profiled.
  bool (*profiling)();                // false when null
  void (*profilerBeginFrame)();
  void (*profilerEndFrame)();
  int64_t (*profilerOwnTime)();       // µs the profiler spent in the previous profiled frame
  void (*profilerBeginMarker)(int32_t category, int32_t id);
  void (*profilerEndMarker)();
  void (*profilerBeginStep)();        // around the frame's update and draw
  void (*profilerEndStep)();
  void (*releaseArgumentScratch)();   // ArgScratch_Reset
  void (*addRealTime)(int64_t micros);  // the two real-time root time sources
  // The current room's speed; false when no room is current.
  bool (*roomSpeed)(int32_t* speed);
  void (*setRoomSpeed)(int32_t speed);
  void (*overlayBeginTiming)(uint32_t colour, const char* label);
  void (*overlayEndTiming)();
  // Deletes pooled freed script objects until more than `budget` µs went by; answers the µs
  // spent.
  int64_t (*trimObjectPools)(int64_t budget);
  void (*audioTick)();
  void (*applyWindowSize)();          // display settle: the requested size again
  void (*resetDevice)();              // display settle: the device reset
  void (*startFrame)();               // GR_D3D_StartFrame
  void (*frame)();                    // ReZStep
  void (*drawVirtualKeys)();          // VirtualKey_Draw
  bool (*drawEnabled)();              // g_DrawEnabled; true when null
  void (*present)(bool timed);        // GR_D3D_Present
  bool (*handlePendingRoom)();        // Run_HandlePendingRoom: true when the game is ending
  void (*debugNetworkTick)();
  // Called inside the tick's catch with the escaped exception current: handles a script error
  // (ScriptError_EndGameAfterEscaped) and rethrows anything else. Null rethrows everything.
  void (*handleUncaughtException)();
};
extern FrameTickHooks g_FrameTickHooks;
FrameTickHooks FrameTickHooks_Defaults();
