/*
 * Drives start-up through the function pointers in g_RunnerSteps, so the order of the steps is
 * fixed here while the work itself is bound elsewhere. Runner_Init runs the service steps;
 * Runner_StartUp then goes from the pre-pass to the window and graphics, and on to
 * LoadAndStartRun, which calls PrepareGame before the run starts. A query step that answers false
 * sets the exit code and returns early, so the steps behind it in that sequence do not run.
 * Exceptions from the guarded parts go to the table's handler.
 */
#include "runtime/Startup.h"

#include <ctime>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Function/VexoBuiltins.h"
#include "runtime/Platform/Console.h"
#include "runtime/StartupSteps.h"
#include "runtime/Win32/CommandLine.h"
#include "runtime/Win32/ProgramEntry.h"

int64_t g_RunnerStartTime = 0;

namespace {

// Skips a null step. The two packs are deduced separately, so an argument may convert to the type
// the step takes; one shared pack would demand an exact match.
template <typename... Params, typename... Args>
void Call(void (*step)(Params...), Args... args) {
  if (step) step(args...);
}

// A query step left null answers `otherwise`.
bool Ask(bool (*step)(), bool otherwise) { return step ? step() : otherwise; }

void Progress(const char* line) {
  if (g_StartupConsole) g_StartupConsole->Output("%s", line);
}
void Output(const char* line) {
  if (g_ReleaseConsole) g_ReleaseConsole->Output("%s", line);
}

// A run that cannot start must not end the process as a success.
void MarkStartupFailed() {
  // An exit code that is already nonzero is kept.
  if (g_ExitCode == 0) g_ExitCode = 1;
}

void InitServices() {
  const RunnerSteps& s = g_RunnerSteps;
  // The clock comes first because Timing_Time counts from the start value that this step records.
  Call(s.startClock);
  Call(s.buildCrcTable);
  Call(s.clearTouchPointers);
  Call(s.createMemoryManagerLock);
  Call(s.takeTemporaryDirectory);
  Call(s.buildCircleTable);
  Call(s.displayHook);
  Call(s.resetWindowViews);
  Call(s.setUpParticles);
  Call(s.initRunGlobals);
  Call(s.createBuiltinVariables);
  Call(s.resetPathTable);
  Call(s.clearHighScores);
  Call(s.clearRunPendingLists);
  Call(s.createCameras);
  Call(s.processMessages);
}

// Five splash frames, with linear filtering for the picture.
void ShowSplash() {
  const RunnerSteps& s = g_RunnerSteps;
  // Remembered before the splash forces linear filtering on, so that the call after the loop can
  // put the game's own setting back.
  const bool linear = Ask(s.linearFiltering, false);
  Call(s.setInterpolationAll, true);
  for (int frame = 0; frame < 5; ++frame) {
    Call(s.startFrame);
    Call(s.clearToBlack);
    Call(s.showSplashFrame, frame);
    Call(s.present);
    Call(s.processMessages);
    Call(s.flushBatch);
  }
  Call(s.setInterpolationAll, linear);
  Call(s.showSplashFrame, -1);
}

// The part after the window and graphics: the chunks, the globals, the preparations and the run.
void LoadAndStartRun() {
  const RunnerSteps& s = g_RunnerSteps;
  Progress("Create Load Form\n");
  Progress("Do The Work\n");
  Call(s.seedRandom);
  Call(s.buildCrcTable);
  // By default a script error raised while loading also arrives here as false, already shown to
  // the user. A null step counts as loaded.
  if (!Ask(s.loadGameData, true)) {
    if (g_DebugConsole) g_DebugConsole->Output("Failed to load the game\n");
    MarkStartupFailed();
    return;
  }
  Output("Variable_Global_Init()\n");
  Call(s.initGlobalVariables);
  Output("PrepareGame()\n");
  if (!PrepareGame()) {
    MarkStartupFailed();
    return;
  }
  Output("Run_Start\n");
  Call(s.runStart);
  Call(s.postAudioStatus);
}

void ReportSkeletonErrors() {
  if (!g_RunnerSteps.skeletonErrors) return;
  // Stays null if the step sets no message; the report then prints an empty string, as a null must
  // not reach %s.
  const char* last = nullptr;
  int32_t count = g_RunnerSteps.skeletonErrors(&last);
  if (count > 0) {
    Error_Report(
        "Spine Errors Detected: %d errors found - last error:\n%s\n see console output for "
        "further errors",
        count, last ? last : "");
  }
}

}  // namespace

bool Runner_Init() {
  const RunnerSteps& s = g_RunnerSteps;
  g_ReleaseModeSwitch = Runner_SetReleaseMode;
  // Installed ahead of InitServices, so that a runtime error raised by a service already finds the
  // script error handler.
  Call(s.installErrorReport);
  Call(s.registerSoundData);
  try {
    InitServices();
  } catch (...) {
    // With no handler bound, the same exception travels on to the caller.
    if (!s.handleUncaughtException) throw;
    s.handleUncaughtException();
  }
  return true;
}

namespace {

void StartUp() {
  const RunnerSteps& s = g_RunnerSteps;
  Call(s.markMainThread);
  Progress("Create Error Form\n");
  Call(s.createErrorForm);
  Call(s.startJobSystem);
  Call(s.startTextureLoader);
  // With the constants in Startup.h the banner reads v0.1(0)[r0].
  if (g_StartupConsole) {
    g_StartupConsole->Output(
        "\n***************************************\n*     Vexo Games Runner v%d.%d(%d)[r%d]    "
        "*\n***************************************\t \n",
        kRunnerVersionMajor, kRunnerVersionMinor, kRunnerVersionBuild, kRunnerVersionRevision);
  }
  Call(s.createStringLock);
  Call(s.loadGame);
  g_RunnerStartTime = int64_t(std::time(nullptr));

  Progress("Get Resolution\n");
  // Must precede createWindow, which takes its size, flags and names from the data file's header.
  if (!Ask(s.prePass, true)) {
    // The pre-pass has reported why; a data file that cannot be read starts no run.
    if (g_DebugConsole) g_DebugConsole->Output("Failed to load the game\n");
    MarkStartupFailed();
    return;
  }
  Progress("Create Window\n");
  Call(s.createWindow);
  Progress("Init Graphics\n");
  if (!Ask(s.initGraphics, true)) {
    MarkStartupFailed();
    return;
  }
  Progress("IO Init\n");
  Call(s.initInput);
  Progress("Process Messages\n");
  Call(s.processMessages);
  Progress("Splash!\n");
  // A headless run does not even ask splashWanted.
  if (!g_LaunchSettings.headless && Ask(s.splashWanted, false)) ShowSplash();
  Progress("Start Frame\n");
  Call(s.startFrame);
  Progress("Part Create Textures\n");
  Call(s.createParticleTextures);
  Progress("Debug Init Remote Interface\n");
  Call(s.startRemoteDebugger);
  Progress("VM Init\n");
  Call(s.resetInterpreter);
  LoadAndStartRun();
  // Reached even when LoadAndStartRun gave up early, since that returns nothing to test; only an
  // exception skips it.
  ReportSkeletonErrors();
}

}  // namespace

// A script error that escapes start-up (the global initialisation code, a preparation) is the
// uncaught-error handler's.
void Runner_StartUp() {
  try {
    StartUp();
  } catch (...) {
    if (!g_RunnerSteps.handleUncaughtException) throw;
    g_RunnerSteps.handleUncaughtException();
  }
}

// Stops at the first preparation that fails, so finishAudioStart and pushRenderState run only
// after all of them have succeeded.
bool PrepareGame() {
  const RunnerSteps& s = g_RunnerSteps;
  struct Preparation {
    const char* line;
    bool (*step)();
    const char* failure;
  };
  Output("Audio_Init()\n");
  Call(s.audioInit);
  Output("Game_Prepare()\n");
  Call(s.gamePrepare);
  const Preparation compiled[] = {
      {"Script_Prepare() \n", s.scriptPrepare, "Failed to compile the scripts."},
      {"TimeLine_Prepare() \n", s.timelinePrepare,
       "Failed to compile the actions in the time lines."},
      {"Object_Prepare() \n", s.objectPrepare, "Failed to compile the actions in the objects."},
  };
  for (const Preparation& p : compiled) {
    Output(p.line);
    // If timelinePrepare answers false, its time line message is shown and objectPrepare is never
    // called. A null step passes as a success.
    if (!Ask(p.step, true)) {
      Call(s.messageBox, p.failure);
      return false;
    }
  }
  Output("Room_Prepare() \n");
  Call(s.roomPrepare);
  if (!Ask(s.sequencePrepare, true)) {
    Call(s.messageBox, "Failed to prepare Sequences");
    return false;
  }
  Call(s.finishAudioStart);
  Call(s.pushRenderState);
  Output("Finished PrepareGame() \n");
  return true;
}
