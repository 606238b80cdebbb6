/*
 * Turns one line of UTF-8 text into launch settings. Runner_ParseCommandLine resets part of the
 * settings, empties the argument list, then pulls tokens through ReadToken and looks each one up
 * in kOptions. The handler it finds shares the parser's position, so an option that takes
 * arguments reads them itself and the loop resumes behind them. All reads go through the one
 * buffer g_Token, which the next read overwrites, so text that must last is copied with SetText.
 * Those copies live until replaced or until CommandLine_Free.
 */
#include "runtime/Win32/CommandLine.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "runtime/Files/Code/VMWatchdog.h"
#include "runtime/Files/Extension/ExtensionPackages.h"
#include "runtime/Files/Graphics_API/WinMetro/DebugOverlay.h"
#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Runner/DataFileSeams.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/Timing.h"

char* CommandLineText = nullptr;

namespace {

char g_Token[kCommandLineTokenMax + 1];
bool g_ListFullReported = false;
char* g_OutputFile = nullptr;       // "-output"
char* g_DebugOutputFile = nullptr;  // "-debugoutput"

// Zero is left out so that the skipping loop in ReadToken stops at the terminator. Bytes of 128
// and above fail the test whether char is signed or not, so UTF-8 text is never split inside a
// character.
bool IsSeparator(char c) { return c >= 1 && c <= 32; }

// The format gets exactly one string argument, which is why callers pass numbers as text. Without
// a release console the message is dropped.
void Report(const char* format, const char* text) {
  if (g_ReleaseConsole) g_ReleaseConsole->Output(format, text);
}

char* CopyText(const char* text) {
  size_t length = std::strlen(text);
  char* copy = static_cast<char*>(KV_ALLOC(length + 1));
  std::memcpy(copy, text, length + 1);
  return copy;
}

// The later of two givings wins; the old copy is freed.
void SetText(char** field, const char* value) {
  // The old copy is freed before the new one is made, so `value` must not point into `*field`. The
  // callers here pass g_Token or null.
  KV_FREE(*field);
  *field = value ? CopyText(value) : nullptr;
}

void ClearArguments() {
  for (int32_t i = 0; i < CommandLineArguments.count; ++i) KV_FREE(CommandLineArguments.items[i]);
  CommandLineArguments.count = 0;
  // Lets the next parse report a full list once more.
  g_ListFullReported = false;
}

void AppendArgument(const char* token) {
  if (CommandLineArguments.count < kCommandLineArgumentLimit) {
    CommandLineArguments.items[CommandLineArguments.count++] = CopyText(token);
    return;
  }
  if (!g_ListFullReported) {
    g_ListFullReported = true;
    // The figure is a literal and has to be kept in step with kCommandLineArgumentLimit by hand.
    Report("More than %s command-line arguments: the rest are applied but not listed\n", "100");
  }
}

// A cut token must not end inside a UTF-8 sequence.
size_t WithoutPartialCharacter(const char* bytes, size_t length) {
  // Steps back over continuation bytes (10xxxxxx) to the lead byte, then compares the length the
  // lead announces with the bytes present. With length 4095 and a tail of E2 82, start stops at
  // 4094, the lead E2 sits at 4093, need is 3 and have is 2, so the result is 4093 and both bytes
  // go.
  size_t start = length;
  int back = 0;
  while (start > 0 && back < 4 && (uint8_t(bytes[start - 1]) & 0xC0) == 0x80) {
    --start;
    ++back;
  }
  // Nothing but continuation bytes: there is no lead to judge by, so the length stays.
  if (start == 0) return length;
  uint8_t lead = uint8_t(bytes[start - 1]);
  size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  size_t have = length - (start - 1);
  return have < need ? start - 1 : length;
}

// The tokenizer; `found` tells whether a token (possibly empty, as "") was there.
int32_t ReadToken(int32_t position, const char* text, bool* found) {
  *found = false;
  g_Token[0] = '\0';
  if (!text || position < 0) return position;
  while (IsSeparator(text[position])) ++position;
  // The position stays on the terminator, so reading again at the end keeps answering "not found".
  if (text[position] == '\0') return position;
  *found = true;
  size_t length = 0;
  bool quoted = false;
  bool cut = false;
  // Quotes switch separator handling off and on and are not stored: a"b c"d yields the single
  // token ab cd. A quote left open runs to the end of the text.
  for (char c; (c = text[position]) != '\0'; ++position) {
    if (!quoted && IsSeparator(c)) break;
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    // Bytes over the limit are still consumed, otherwise the rest of a long token would come back
    // as a token of its own.
    if (length < size_t(kCommandLineTokenMax)) {
      g_Token[length++] = c;
    } else {
      cut = true;
    }
  }
  if (cut) {
    length = WithoutPartialCharacter(g_Token, length);
    Report("A command-line argument is longer than %s bytes: only its start is used\n", "4095");
  }
  g_Token[length] = '\0';
  // Option names and their arguments are listed alike, since both are read here.
  AppendArgument(g_Token);
  return position;
}

// --- Options --------------------------------------------------------------------------------

struct OptionParse {
  // The parser's cursor, passed by reference so that what a handler consumes is skipped by the
  // main loop.
  const char* text;
  int32_t position;
};

// The option's next argument, or null (with a message) when the command line ends first.
const char* TakeArgument(OptionParse& p, const char* option) {
  // The next token is taken whatever it looks like: in `-game -debug` the file name becomes
  // "-debug" and debug mode is not touched. The result points at g_Token and holds only until the
  // next read.
  bool found = false;
  p.position = ReadToken(p.position, p.text, &found);
  if (found) return g_Token;
  Report("The command-line option %s needs an argument; it is ignored\n", option);
  return nullptr;
}

// Reads leading digits and ignores what follows: "12abc" gives 12, "abc" gives 0. The comparisons
// matter where long has 64 bits; 5000000000 then becomes 2147483647.
int32_t ToInt32(const char* text) {
  long value = std::strtol(text, nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return int32_t(value);
}

// This makes the order of options count: with DataFileName still empty, `-debug -game a.win` turns
// debug mode on, while `-game a.win -debug` does not.
void OptDebug(OptionParse&) {
  // Only while no data file has been located, beside the executable or by an earlier -game.
  if (DataFileName == nullptr || DataFileName[0] == '\0') Runner_EnableDebugMode();
}
void OptTrace(OptionParse&) { g_LaunchSettings.scriptCallTrace = true; }
void OptVMTrace(OptionParse&) { g_LaunchSettings.instructionTrace = true; }
void OptExt(OptionParse&) { g_LaunchSettings.extensionTrace = true; }
void OptNoErrors(OptionParse&) { g_LaunchSettings.showErrorsInDialog = false; }
void OptOldExec(OptionParse&) { g_LaunchSettings.newExecutionPath = false; }
void OptNoAudio(OptionParse&) { g_LaunchSettings.audioEnabled = false; }
// The flag is held in two structures; ResetPerParseSettings clears both as well, and they must
// stay equal.
void OptInAWindow(OptionParse&) {
  g_LaunchSettings.inAWindow = true;
  g_WadLaunchSettings.inAWindow = true;
}
void OptMiniDump(OptionParse&) { g_LaunchSettings.crashHandlerWanted = true; }
void OptFullMiniDump(OptionParse&) {
  g_LaunchSettings.crashHandlerWanted = true;
  g_LaunchSettings.fullDump = true;
}
void OptOutputDebugString(OptionParse&) { g_ConsoleSettings.outputDebugString = true; }
void OptMiniDumpDir(OptionParse& p) {
  if (const char* arg = TakeArgument(p, "-minidumpdir")) SetText(&g_LaunchSettings.dumpDirectory, arg);
}
void OptGame(OptionParse& p) {
  if (const char* arg = TakeArgument(p, "-game")) SetText(&DataFileName, arg);
}
void OptExit(OptionParse& p) {
  if (const char* arg = TakeArgument(p, "-exit")) SetText(&g_LaunchSettings.exitDataFile, arg);
}
// Accepted with their argument; no effect.
void OptDir(OptionParse& p) { TakeArgument(p, "-dir"); }
void OptKvDebugPath(OptionParse& p) { TakeArgument(p, "-kvdebugpath"); }
void OptRecord(OptionParse& p) {
  if (const char* arg = TakeArgument(p, "-record")) SetText(&g_LaunchSettings.recordFile, arg);
}
void OptSteam(OptionParse&) { g_LaunchSettings.storeBuild = true; }
// Keeps a name known, so that it is not reported as unknown. It consumes no argument.
void OptNothing(OptionParse&) {}
// Audio debugging shows the overlay's audio view from the first frame.
void OptAudioDebug(OptionParse&) {
  DebugFlags |= kDebugFlagAudio;
  DebugOverlay_Flags |= kOverlayAudio;
}
void OptNetworkDebug(OptionParse&) { g_LaunchSettings.networkDebug = true; }
void OptPlayback(OptionParse& p) {
  if (const char* arg = TakeArgument(p, "-playback")) SetText(&g_LaunchSettings.playbackFile, arg);
}
void OptOutput(OptionParse& p) {
  if (const char* arg = TakeArgument(p, "-output")) {
    SetText(&g_OutputFile, arg);
    // The console settings borrow the pointer. SetText has just freed the previous copy, so the
    // pointer must be renewed on each giving.
    g_ConsoleSettings.releaseLogFile = g_OutputFile;
  }
}
void OptDebugOutput(OptionParse& p) {
  if (const char* arg = TakeArgument(p, "-debugoutput")) {
    SetText(&g_DebugOutputFile, arg);
    g_ConsoleSettings.debugLogFile = g_DebugOutputFile;
    Console_EnableStartupOutput();
  }
}
void OptHeadless(OptionParse&) {
  g_LaunchSettings.headless = true;
  g_LaunchSettings.crashHandlerWanted = true;
  g_WadLaunchSettings.headless = true;
}
void OptProfileDump(OptionParse& p) {
  const char* file = TakeArgument(p, "-profiledump");
  if (!file) return;
  // The file name has to be copied before the second TakeArgument, which overwrites g_Token. If
  // the count is absent, the file name stands and profileFrames keeps its value.
  SetText(&g_LaunchSettings.profileFile, file);
  if (const char* count = TakeArgument(p, "-profiledump")) {
    g_LaunchSettings.profileFrames = ToInt32(count);
  }
}
void OptSleepMargin(OptionParse& p) {
  if (const char* arg = TakeArgument(p, "-sleepmargin")) {
    g_SleepMargin = ToInt32(arg);
    g_Options.sleepMarginFixed = true;
  }
}
void OptMultiVB(OptionParse&) {
  g_Options.vertexBufferFirst = false;
  g_Options.vertexBufferFixed = true;
}
void OptNoVB(OptionParse&) {
  g_Options.vertexBufferSecond = true;
  g_Options.vertexBufferFixed = true;
}
void OptManualVSync(OptionParse&) {
  g_Options.alternateSync = true;
  g_Options.alternateSyncFixed = true;
}
void OptNoDirectInput(OptionParse&) { g_WindowSettings.noDirectInput = true; }
void OptWallpaper(OptionParse&) { g_WindowSettings.wallpaper = true; }
void OptTestFrames(OptionParse& p) {
  if (const char* arg = TakeArgument(p, "-testframes")) {
    int32_t n = ToInt32(arg);
    // A negative count, or text without digits, becomes 0.
    g_LaunchSettings.testFrames = n > 0 ? n : 0;
  }
}

// Seconds interpreted code may run without finishing; 0 switches the watchdog off.
void OptCodeWatchdog(OptionParse& p) {
  if (const char* arg = TakeArgument(p, "-codewatchdog")) {
    VM_SetWatchdogSeconds(ToInt32(arg));
    g_Options.codeWatchdogFixed = true;
  }
}

void OptDebugServer(OptionParse& p) {
  if (const char* arg = TakeArgument(p, "-debugserver")) {
    const int32_t port = ToInt32(arg);
    // Ports outside 0 to 65535 are stored as -1; 70000 is one such case.
    g_LaunchSettings.debugServerPort = port >= 0 && port <= 65535 ? port : -1;
  }
}

// The online leaderboard's service for this run, over the options file's leaderboard_url.
void OptLeaderboard(OptionParse& p) {
  if (const char* arg = TakeArgument(p, "-leaderboard")) Extension_GiveOption("Store", "leaderboard_url", arg);
}

struct CommandLineOption {
  const char* name;
  // A handler whose option has an argument must consume it even if it has no use for it, or the
  // main loop would read it as the next token.
  void (*apply)(OptionParse& parse);
};

// Compared whole and case-sensitive, in this order; the first match applies.
constexpr CommandLineOption kOptions[] = {
    {"-debug", OptDebug},
    {"-trace", OptTrace},
    {"-vmtrace", OptVMTrace},
    {"-ext", OptExt},
    {"-noerrors", OptNoErrors},
    {"-oldexec", OptOldExec},
    {"-noaudio", OptNoAudio},
    {"-inawindow", OptInAWindow},
    {"-minidump", OptMiniDump},
    {"-fullminidump", OptFullMiniDump},
    {"-outputdebugstring", OptOutputDebugString},
    {"-minidumpdir", OptMiniDumpDir},
    {"-game", OptGame},
    {"-exit", OptExit},
    {"-dir", OptDir},
    {"-kvdebugpath", OptKvDebugPath},
    {"-record", OptRecord},
    {"-steam", OptSteam},
    {"-software", OptNothing},
    {"-intel", OptNothing},
    {"-audiodebug", OptAudioDebug},
    {"-networkdebug", OptNetworkDebug},
    {"-vanillaGFX", OptNothing},
    {"-playback", OptPlayback},
    {"-output", OptOutput},
    {"-debugoutput", OptDebugOutput},
    {"-headless", OptHeadless},
    {"-profiledump", OptProfileDump},
    {"-sleepmargin", OptSleepMargin},
    {"-multivb", OptMultiVB},
    {"-novb", OptNoVB},
    {"-compresstextures", OptNothing},
    {"-manualvsync", OptManualVSync},
    {"-nodirectinput", OptNoDirectInput},
    {"-runTest", OptNothing},
    {"-wallpaper", OptWallpaper},
    {"-testframes", OptTestFrames},
    {"-debugserver", OptDebugServer},
    {"-codewatchdog", OptCodeWatchdog},
    {"-leaderboard", OptLeaderboard},
};

// Settings not named here, such as dumpDirectory, headless and testFrames, carry over from an
// earlier parse.
void ResetPerParseSettings() {
  LaunchSettings& s = g_LaunchSettings;
  s.debugMode = false;
  DebugFlags = 0;
  s.extensionTrace = false;
  SetText(&s.recordFile, nullptr);
  SetText(&s.playbackFile, nullptr);
  s.audioEnabled = true;
  s.inAWindow = false;
  g_WadLaunchSettings.inAWindow = false;
  s.newExecutionPath = true;
  Extension_GiveOption(nullptr, nullptr, nullptr);
}

}  // namespace

// An empty quoted token and the end of the text both leave the buffer empty; only the quoted one
// goes on to the argument list.
int32_t Runner_NextToken(int32_t position, const char* text) {
  bool found = false;
  return ReadToken(position, text, &found);
}

// The buffer is shared with the parser, so copy the text before the next token is read.
const char* Runner_Token() { return g_Token; }

void Runner_EnableDebugMode() {
  g_LaunchSettings.debugMode = true;
  DebugFlags = kDebugFlagDebugMode;
}

void Runner_ParseCommandLine(const char* text) {
  ResetPerParseSettings();
  if (text == nullptr) return;
  ClearArguments();
  OptionParse parse{text, 0};
  for (;;) {
    bool found = false;
    // For `-testframes 5 foo` this reads "-testframes", the handler reads "5", and the next round
    // reads "foo", which matches no option and is only listed.
    parse.position = ReadToken(parse.position, text, &found);
    if (!found) break;
    bool known = false;
    for (const CommandLineOption& option : kOptions) {
      if (std::strcmp(g_Token, option.name) == 0) {
        option.apply(parse);
        known = true;
        break;
      }
    }
    // A slip in an option's name is said, not silently dropped; the game may still read it.
    if (!known && g_Token[0] == '-') Report("unknown option %s, ignored\n", g_Token);
  }
}

char* CommandLine_FromArguments(int argc, const char* const* argv) {
  size_t size = 1;
  // Two quotes and a space for each argument, plus the terminator. The first argument has no
  // space, so one byte stays over: a and b c need 10 bytes and get 11.
  for (int i = 0; i < argc; ++i) size += std::strlen(argv[i] ? argv[i] : "") + 3;
  char* text = static_cast<char*>(KV_ALLOC(size));
  size_t at = 0;
  bool droppedQuote = false;
  for (int i = 0; i < argc; ++i) {
    if (i > 0) text[at++] = ' ';
    // Quoting every argument keeps inner spaces together and lets an empty or null argument
    // survive as an empty token.
    text[at++] = '"';
    for (const char* c = argv[i] ? argv[i] : ""; *c; ++c) {
      if (*c == '"') {
        droppedQuote = true;
        continue;
      }
      text[at++] = *c;
    }
    text[at++] = '"';
  }
  text[at] = '\0';
  if (droppedQuote) Report("%s", "A double quote in a command-line argument was dropped\n");
  return text;
}

void CommandLine_Free() {
  ClearArguments();
  KV_FREE(CommandLineText);
  CommandLineText = nullptr;
  LaunchSettings& s = g_LaunchSettings;
  for (char** field : {&s.recordFile, &s.playbackFile, &s.dumpDirectory, &s.exitDataFile,
                       &s.profileFile, &g_OutputFile, &g_DebugOutputFile}) {
    SetText(field, nullptr);
  }
  // These pointed at the copies of g_OutputFile and g_DebugOutputFile freed just above, so they
  // must not outlive them.
  g_ConsoleSettings.releaseLogFile = nullptr;
  g_ConsoleSettings.debugLogFile = nullptr;
}
