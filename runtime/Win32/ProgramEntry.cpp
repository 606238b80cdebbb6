/*
 * Takes the process from its arguments to its exit code: WinMain prepares the command-line text
 * once, then repeats whole cycles of begin, main loop and end while g_RestartRequested is set
 * after a cycle. Much of a cycle's work goes through the function table g_ProgramEntrySteps, so
 * single steps can be replaced. State crosses from one cycle to the next in globals:
 * CommandLineText and DataFileName are owned memory-manager blocks, freed before they are
 * replaced, and g_LaunchSettings carries the options. The main loop lasts as long as g_Running is
 * set.
 */
#include "runtime/Win32/ProgramEntry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/HostFiles.h"
#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/IO/InputReplayClock.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/Option/OptionsHooks.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/Run_Main.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Runner/DataFileReaders.h"
#include "runtime/Files/Runner/DataFileSeams.h"
#include "runtime/Files/Runner/WadCodeSeam.h"
#include "runtime/Files/Shell/ShellServices.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/MessagePump.h"
#include "runtime/Startup.h"
#include "runtime/Win32/CommandLine.h"
#include "runtime/Win32/CrashHandler.h"
#include "runtime/Win32/Window.h"

bool g_RestartRequested = false;

namespace {

// Two separate packs let the arguments convert to the step's own parameter types. Only steps that
// return void fit, which is why tick, init and checkDataFile are tested for null by hand.
template <typename... Params, typename... Args>
void Call(void (*step)(Params...), Args... args) {
  if (step) step(args...);
}

void TidyCurrentDirectory() { Runner_TidyWorkingDirectory("."); }

void FocusGameWindow() {
  if (g_GameWindow.handle) host::BringWindowToFront(g_GameWindow.handle);
}

void PostQuitToGameWindow() {
  if (g_GameWindow.handle) host::PostWindowMessage(g_GameWindow.handle, host::WM_QUIT, 0, 0);
}

// Without a release console nothing is printed, and the caller's false is the only sign. Formats
// with a single %s leave the empty default detail unused.
void ReportDataFileProblem(const char* format, const char* name, const char* detail = "") {
  if (g_ReleaseConsole) g_ReleaseConsole->Output(format, name, detail);
}

}  // namespace

// A data file that cannot start a run is named with its problem on one line, before anything
// else starts: a user's slip (a wrong -game, a folder, another kind of file) ends with exit code
// 1, not in the loader's dialog or a crash report.
bool Runner_CheckDataFile() {
  // A compiled-in game needs no file, so DataFileName may then be null or wrong.
  if (Wad_DescribeCompiledGame().dataImage != nullptr) return true;
  if (DataFileName == nullptr || DataFileName[0] == '\0') {
    char* installed = Runner_InstalledDataFolder();
    ReportDataFileProblem(
        "Failed to load the game: no data file (\"data.kvd\" is neither beside the executable %s "
        "nor in %s, and no -game option names one)\n",
        Runner_GetExecutablePath(), installed);
    KV_FREE(installed);
    return false;
  }
  // Tested before the open because fopen can succeed on a folder on POSIX systems; the folder
  // would then be reported as the wrong kind of file.
  if (host::GetPathKind(DataFileName) == host::PathKind::Directory) {
    ReportDataFileProblem("Failed to load the game: %s is a folder, not a data file\n", DataFileName);
    return false;
  }
  FILE* file = std::fopen(DataFileName, "rb");
  // errno still belongs to the fopen above, as nothing is called in between. A missing file gets
  // its own message, other causes go through strerror below.
  if (file == nullptr && errno == ENOENT) {
    ReportDataFileProblem("Failed to load the game: the data file %s does not exist\n", DataFileName);
    return false;
  }
  if (file == nullptr) {
    ReportDataFileProblem("Failed to load the game: the data file %s cannot be read (%s)\n", DataFileName,
                          std::strerror(errno));
    return false;
  }
  uint8_t tag[4] = {};
  // A file shorter than four bytes fails here too. The tag counts in either byte order, as FORM or
  // reversed as MROF.
  const bool form = std::fread(tag, 1, 4, file) == 4 &&
                    (Wad_LoadU32(tag) == Wad_Tag("FORM") || Wad_LoadU32(tag) == Wad_Tag("MROF"));
  std::fclose(file);
  if (!form) {
    ReportDataFileProblem("Failed to load the game: %s is not a data file (a data file is made by kvdpack)\n",
                          DataFileName);
  }
  return form;
}

namespace {

// The main loop: a tick, then the window messages, until the running flag drops.
void RunMainLoop() {
  const int32_t testFrames = g_LaunchSettings.testFrames;
  if (testFrames > 0) g_TimingEnabled = 0;
  int32_t ticks = 0;
  while (g_Running) {
    InputReplayClock_NextTurn();  // a recorded or replayed run's clock moves by whole frames
    Runner_MainLoopTurn();
    // With testFrames at 3, ticks goes 1, 2, 3 and the third turn drops g_Running, so
    // Runner_EndCycle runs the game end as after a normal finish. With 0 the counter is not
    // touched.
    if (testFrames > 0 && ++ticks >= testFrames) g_Running = 0;
  }
  if (testFrames > 0) g_TimingEnabled = 1;
}

}  // namespace

ProgramEntrySteps ProgramEntrySteps_Defaults() {
  // Value initialisation leaves entries that are not assigned below null, such as
  // clearErrorDialogOpen and clearProgramDirectory, and Call skips them.
  ProgramEntrySteps s{};
  s.tidyWorkingDirectory = TidyCurrentDirectory;
  s.checkDataFile = Runner_CheckDataFile;
  s.installCrashHandler = Runner_InstallCrashHandler;
  s.collectorHeadless = [] { GC_SetHeadless(true); };
  s.init = Runner_Init;
  s.startUp = Runner_StartUp;
  s.focusWindow = FocusGameWindow;
  s.copyTouchPointers = IO_CopyTouchPointers;
  s.tick = Run_Tick;
  s.processMessages = ProcessMessages;
  s.endRun = Runner_EndRun;
  s.postQuit = PostQuitToGameWindow;
  s.shutdown = Runner_Shutdown;
  s.endGame = Run_EndGame;
  s.resetRunGlobals = Run_FreeGlobals;
  return s;
}

// Filled by a function call during static initialisation, so initialisers in other translation
// units must not count on it.
ProgramEntrySteps g_ProgramEntrySteps = ProgramEntrySteps_Defaults();

// The touch table is copied first so that the tick works on this turn's pointers; messages handled
// after the tick can only affect the next one.
void Runner_MainLoopTurn() {
  const ProgramEntrySteps& s = g_ProgramEntrySteps;
  Call(s.copyTouchPointers);
  if (s.tick) s.tick();
  Call(s.processMessages);
}

// The order matters: the probe comes before the command line, so a file named there can replace
// the probed one, and the options must be parsed before crashHandlerWanted and headless are read.
// After a false, Runner_RunCycle does not call Runner_EndCycle.
bool Runner_BeginCycle() {
  const ProgramEntrySteps& s = g_ProgramEntrySteps;
  g_RestartRequested = false;
  Runner_ProbeDataFile();
  Runner_ParseCommandLine(CommandLineText);
  if (g_LaunchSettings.crashHandlerWanted) Call(s.installCrashHandler);
  if (g_LaunchSettings.headless) Call(s.collectorHeadless);
  if (DataFileName != nullptr && DataFileName[0] != '\0') {
    // The old block is the input here, so it is freed only after the new path exists. An absolute
    // path stays valid if the current directory changes later.
    char* absolute = Runner_MakeAbsolutePath(DataFileName);
    KV_FREE(DataFileName);
    DataFileName = absolute;
  }
  if (s.checkDataFile && !s.checkDataFile()) return false;
  if (s.init && !s.init()) return false;
  Timer_SetResolution(kTimerPeriodMin);
  Call(s.startUp);
  Call(s.focusWindow);
  return true;
}

void Runner_EndCycle() {
  const ProgramEntrySteps& s = g_ProgramEntrySteps;
  // A headless cycle skips the main loop, so g_Running can still be set here; the game-end step is
  // then left out.
  if (!g_Running) Call(s.endGame);
  Call(s.endRun);
  Call(s.postQuit);
  Call(s.shutdown);
  Runner_PrepareRelaunch();
  Call(s.resetRunGlobals);
}

bool Runner_RunCycle() {
  if (!Runner_BeginCycle()) return false;
  if (!g_LaunchSettings.headless) RunMainLoop();
  Runner_EndCycle();
  return true;
}

bool Runner_PrepareRelaunch() {
  const ProgramEntrySteps& s = g_ProgramEntrySteps;
  // A reference to the setting itself: the null stored through it below keeps the same file from
  // asking for another relaunch.
  char*& exitFile = g_LaunchSettings.exitDataFile;
  if (exitFile == nullptr) return g_RestartRequested;
  Call(s.clearErrorDialogOpen);
  // "-game" and the file between quotes; a quote cannot be carried inside a token.
  size_t length = std::strlen(exitFile);
  // The text needs length + 9 bytes at most: seven for the opening, the name, a closing quote and
  // the terminator, which the cleared block supplies. A file a b.kvd becomes -game "a b.kvd".
  size_t size = length + 16 > 4096 ? length + 16 : 4096;
  char* text = static_cast<char*>(KV_ALLOC_CLEAR(size));
  std::memcpy(text, "-game \"", 7);
  size_t at = 7;
  for (size_t i = 0; i < length; ++i) {
    if (exitFile[i] != '"') text[at++] = exitFile[i];
  }
  text[at] = '"';
  KV_FREE(CommandLineText);
  CommandLineText = text;
  Call(s.clearProgramDirectory);
  g_RestartRequested = true;
  KV_FREE(exitFile);
  exitFile = nullptr;
  ResetSavePrePend();
  ResetBundleDirectory();
  g_WindowSettings.saveFolderName = "";
  g_WindowSettings.dataFileName = nullptr;  // freed with the command line's data file
  return true;
}

void Runner_EnterProgram(int argc, const char* const* argv) {
  g_ExitCode = 0;
  // The thread that opens the video system is the one that pumps messages, and the window
  // system scales for the display by itself.
  KV_FREE(CommandLineText);
  // Built once per entry; a relaunch replaces this text, so later cycles parse the new one instead
  // of the process's arguments.
  CommandLineText = CommandLine_FromArguments(argc, argv);
  g_OptionsHooks.enableDebugMode = Runner_EnableDebugMode;
  Call(g_ProgramEntrySteps.tidyWorkingDirectory);
}

void Runner_LeaveProgram() {
  // -1 means that no period is in force, so there is nothing to give back.
  if (g_TimerResolution != -1) Timer_SetResolution(0);
}

int WinMain(int argc, const char* const* argv) {
  Runner_EnterProgram(argc, argv);
  do {
    // An initialisation that fails has started nothing; it must not end as a success.
    if (!Runner_RunCycle()) return 1;
  } while (g_RestartRequested);
  Runner_LeaveProgram();
  return g_ExitCode;
}
