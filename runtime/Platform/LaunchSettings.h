// What this launch's command line set: the list of every token met (which the parameter
// built-ins read) and the launch settings the options set. The shell's parser fills them
// (runtime/Win32/CommandLine.h); they live at the bottom of the runtime so that every layer
// may read them.
#pragma once
#include <cstdint>

constexpr int32_t kCommandLineArgumentLimit = 100;

// Every token of the latest parse, option names and arguments alike, in command-line order;
// each a memory-manager copy.
struct CommandLineArgumentList {
  char* items[kCommandLineArgumentLimit];
  int32_t count;
};
extern CommandLineArgumentList CommandLineArguments;

// What the options set. Reset at the start of every parse: debug mode, the extension trace,
// input recording and playback, audio, the windowed override and the execution path. The rest
// lives for the process.
struct LaunchSettings {
  bool debugMode = false;        // "-debug": physics assertions are reported as runtime errors
  bool extensionTrace = false;   // "-ext"
  char* recordFile = nullptr;    // "-record": input recording into this file
  char* playbackFile = nullptr;  // "-playback": input playback from this file
  bool audioEnabled = true;      // "-noaudio" clears it
  bool inAWindow = false;        // "-inawindow": the fullscreen bits are cleared
  bool newExecutionPath = true;  // "-oldexec" clears it

  bool showErrorsInDialog = true;  // "-noerrors" clears it; the options reset sets it again
  bool scriptCallTrace = false;    // "-trace"
  bool instructionTrace = false;   // "-vmtrace"
  bool storeBuild = false;         // "-steam": the external_* built-ins are not registered
  bool networkDebug = false;       // "-networkdebug"
  // "-headless": no splash, no error dialogs, crash handler on, the collector's automatic
  // collection off and its full collection skipped, no main loop.
  bool headless = false;
  bool crashHandlerWanted = false;  // "-minidump", "-fullminidump", "-headless"
  bool fullDump = false;            // "-fullminidump"
  char* dumpDirectory = nullptr;    // "-minidumpdir"
  char* exitDataFile = nullptr;     // "-exit": run this data file when the game ends
  char* profileFile = nullptr;      // "-profiledump <file> <interval>"
  int32_t profileFrames = 0;        // the profile's dump interval in whole seconds (0: at exit)
  // "-testframes <n>": the main loop runs n ticks without pacing and then ends, so that tests
  // can drive a whole run.
  int32_t testFrames = 0;
  // "-debugserver <port>": the remote debugger listens on 127.0.0.1 at that port; -1: no link.
  int32_t debugServerPort = -1;
};
extern LaunchSettings g_LaunchSettings;

// 2: debug mode; 0x10: audio debugging.
extern uint32_t DebugFlags;
constexpr uint32_t kDebugFlagDebugMode = 2;
constexpr uint32_t kDebugFlagAudio = 0x10;
