// Start-up and shutdown of the runtime, between program entry and the first frame and after the
// main loop: Runner_Init brings up the process-wide services, Runner_StartUp loads the data file,
// registers the built-ins, opens the window, starts graphics and input, shows the splash, reads
// every chunk, prepares the game and starts the run; Runner_EndRun and Runner_Shutdown take it
// all down again in a fixed order. Which part does each step is in StartupSteps.h. A start-up
// that fails leaves the running flag clear (no main loop) and the exit code at 1. Main thread.
#pragma once
#include <cstdint>

// The runtime's version, printed in the start-up banner.
constexpr int32_t kRunnerVersionMajor = 0;
constexpr int32_t kRunnerVersionMinor = 1;
constexpr int32_t kRunnerVersionBuild = 0;
constexpr int32_t kRunnerVersionRevision = 0;

// Seconds since 1970, taken right after the data file was read.
extern int64_t g_RunnerStartTime;
// The flag of the latest Runner_SetReleaseMode.
extern int32_t g_RunnerReleaseMode;

// True when the runtime services are ready.
bool Runner_Init();
void Runner_StartUp();
// True when every preparation succeeded; a failure has shown its message box.
bool PrepareGame();
void Runner_EndRun();
void Runner_Shutdown();
// Stores the flag and gives ds_grid_get, ds_grid_set and the vertex-building built-ins their
// checking handlers (true) or their handlers without argument and format checks (false).
void Runner_SetReleaseMode(bool flag);
