#include "runtime/Platform/Console.h"

#include <cstdio>
#include <cstring>

#include "host/HostConsole.h"
#include "runtime/Platform/DebugMessages.h"
#include "runtime/Platform/LaunchSettings.h"
#include "runtime/Platform/MemoryManager.h"

ConsoleSettings g_ConsoleSettings;

// A TConsole message is cut to fit this buffer (with its NUL).
static constexpr size_t kConsoleBufferSize = 4096;

// Turns each "\r\n" and "\n\r" pair into one "\n", in place; returns the new length.
static size_t CollapseLineEndings(char* text, size_t length) {
  size_t write = 0;
  for (size_t read = 0; read < length; ++read) {
    char c = text[read];
    if (read + 1 < length) {
      char next = text[read + 1];
      if ((c == '\r' && next == '\n') || (c == '\n' && next == '\r')) {
        text[write++] = '\n';
        ++read;
        continue;
      }
    }
    text[write++] = c;
  }
  text[write] = '\0';
  return write;
}

// On Linux standard output is the player's terminal: the release console prints there always,
// the debug console only when its text was asked for ("-debugoutput", "-outputdebugstring",
// debug mode). Its log file and the debugger output take it either way.
static bool PrintsToStdout(bool isDebug, const ConsoleSettings& settings) {
  return !isDebug || settings.debugLogFile || settings.outputDebugString || g_LaunchSettings.debugMode;
}

void TConsole::OutputV(const char* format, va_list args) {
  if (!format) return;
  const ConsoleSettings& settings = g_ConsoleSettings;
  const bool printed = PrintsToStdout(isDebug, settings);
  if (printed && !settings.lineEndingMode) {
    va_list straight;
    va_copy(straight, args);
    std::vprintf(format, straight);
    va_end(straight);
  }
  char buffer[kConsoleBufferSize];
  int formatted = std::vsnprintf(buffer, sizeof buffer, format, args);
  if (formatted < 0) buffer[0] = '\0';
  size_t length = formatted < 0 ? 0 : std::strlen(buffer);
  if (g_DebugCaptureConsole) Debug_AppendConsoleText(buffer);

  if (settings.outputDebugString) host::WriteDebuggerOutput(buffer);
  const char* logFile = isDebug ? settings.debugLogFile : settings.releaseLogFile;
  if (logFile) host::AppendToFile(logFile, buffer, length);  // a file that will not open is skipped

  if (!printed) return;
  if (settings.lineEndingMode) {
    length = CollapseLineEndings(buffer, length);
    host::WriteStdout(buffer, length);
  }
  host::FlushStdout();
}

void TConsole::Output(const char* format, ...) {
  va_list args;
  va_start(args, format);
  OutputV(format, args);
  va_end(args);
}

// The error-stream text starts with this capacity and grows by a message's length plus this
// much whenever a message would not fit.
static constexpr uint32_t kErrStreamInitialCapacity = 102400;
static constexpr uint32_t kErrStreamGrowthSlack = 1024;
// Every error-stream message is formatted here first (main thread only) and cut to fit.
static char s_errStreamScratch[16 * 1024];

TErrStreamConsole::TErrStreamConsole()
    : capacity(kErrStreamInitialCapacity),
      length(0),
      text(static_cast<char*>(KV_ALLOC_CLEAR(kErrStreamInitialCapacity))) {}

TErrStreamConsole::~TErrStreamConsole() { KV_FREE(text); }

void TErrStreamConsole::Output(const char* format, ...) {
  if (!format || !text) return;
  va_list args;
  va_start(args, format);
  int formatted = std::vsnprintf(s_errStreamScratch, sizeof s_errStreamScratch, format, args);
  va_end(args);
  if (formatted < 0) return;
  uint32_t messageLength = uint32_t(std::strlen(s_errStreamScratch));
  if (length + messageLength + 2 >= capacity) {
    uint32_t grown = capacity + messageLength + kErrStreamGrowthSlack;
    char* moved = static_cast<char*>(KV_REALLOC(text, grown));
    if (!moved) return;  // the old text stays whole
    text = moved;
    capacity = grown;
  }
  std::memcpy(text + length, s_errStreamScratch, messageLength + 1);
  length += messageLength;
}

// Constant-initialised, so any code running during static initialisation finds them ready.
constinit static TConsole s_debugConsole(true);
constinit static TConsole s_releaseConsole(false);
constinit static DummyConsole s_startupConsole;
constinit static TConsole s_startupOutputConsole(true);
tagIConsole* g_DebugConsole = &s_debugConsole;
tagIConsole* g_ReleaseConsole = &s_releaseConsole;
tagIConsole* g_StartupConsole = &s_startupConsole;

void Console_EnableStartupOutput() { g_StartupConsole = &s_startupOutputConsole; }
