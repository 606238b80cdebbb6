// Program entry: the process from start to exit. Entry prepares the command-line text and tidies
// the working directory, then runs cycles of the restart loop: find the data file, read the
// options, install the crash handler when asked, initialise and start the runtime, run the main
// loop of ticks and window messages, shut down, and start another cycle in the same process when
// the game was started with "-exit". The exit code is that given to game_end, else 0; a run that
// could not start ends with 1. Main thread only.
#pragma once
#include <cstdint>

#include "runtime/Platform/ExitCode.h"
#include "runtime/Platform/TimerPeriod.h"

// Set only by Runner_PrepareRelaunch: another cycle follows.
extern bool g_RestartRequested;

// The entry point; returns the exit code.
int WinMain(int argc, const char* const* argv);

// The steps of one cycle that belong to other parts, replaceable so tests can follow a cycle.
// Entries left null are skipped; a null `init` counts as success.
struct ProgramEntrySteps {
  void (*tidyWorkingDirectory)();
  void (*installCrashHandler)();
  void (*collectorHeadless)();    // "-headless": the collector's automatic and full runs off
  bool (*checkDataFile)();        // Runner_CheckDataFile; false ends the cycle as a failed start
  bool (*init)();                 // Runner_Init
  void (*startUp)();              // Runner_StartUp
  void (*focusWindow)();          // the game window takes the keyboard focus
  void (*copyTouchPointers)();    // the window's touch table into the frame's copy (input)
  int32_t (*tick)();              // Run_Tick
  void (*processMessages)();      // ProcessMessages
  void (*endGame)();              // the game end after the loop (Run_EndGame)
  void (*endRun)();               // Runner_EndRun
  void (*postQuit)();             // WM_QUIT to the game window
  void (*shutdown)();             // Runner_Shutdown
  void (*resetRunGlobals)();      // release and reset the run's globals (Run_FreeGlobals)
  void (*clearErrorDialogOpen)();  // restart: the error dialog no longer counts as open
  void (*clearProgramDirectory)();  // restart: the game's program-directory record
};
extern ProgramEntrySteps g_ProgramEntrySteps;
ProgramEntrySteps ProgramEntrySteps_Defaults();

// One cycle of the restart loop; false when the runtime could not be initialised.
bool Runner_RunCycle();

// The parts of an entry and a cycle, in this order, for a driver that runs the frames itself
// (the game test harness): the command line and the working directory; the cycle up to the main
// loop (false when the runtime could not be initialised); one turn of the main loop (the touch
// table, a tick, the window messages); the cycle after the main loop (game end, end of the run,
// shutdown, relaunch request); the timer period given back.
void Runner_EnterProgram(int argc, const char* const* argv);
bool Runner_BeginCycle();
void Runner_MainLoopTurn();
void Runner_EndCycle();
void Runner_LeaveProgram();

// Looks for "data.kvd" beside the executable (a build folder), then in the install's data folder;
// the first that opens becomes DataFileName. Only folders fixed by where the program itself lies
// are looked in.
void Runner_ProbeDataFile();
// The install's data folder, absolute, as the program's own place gives it (an installed kvrun
// in <prefix>/lib/games/<game>/ has it in <prefix>/share/games/<game>/). A memory-manager block.
char* Runner_InstalledDataFolder();
// True when DataFileName (or a data file compiled in) can start a run; otherwise one line on the
// release console names the file and its problem: none given, missing, a folder, unreadable, or
// not a data file.
bool Runner_CheckDataFile();
// The absolute form of a path: relative to the current directory, "." and ".." taken away
// (links are not followed). A memory-manager block.
char* Runner_MakeAbsolutePath(const char* path);
// After the shutdown: with an exit data file, replaces the command line by "-game" and that
// file, forgets the save area's names and requests another cycle. Answers the restart flag.
bool Runner_PrepareRelaunch();

// Moves every plain file of the directory whose name holds '@' into the folders its name
// spells ("A@B@C" becomes "A/B/C", making A and A/B). Nothing is made or moved outside the
// directory: a name with an empty part, "." or "..", a folder that leads elsewhere through a
// link, or a target that exists already is passed over, as is a read-only or hidden file.
void Runner_TidyWorkingDirectory(const char* directory);
