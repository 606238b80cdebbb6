// Placeholder consoles until the console layer is written: everything goes to standard output.
#include "runtime/Platform/Console.h"

#include <cstdio>
#include <cstdlib>

ConsoleSettings g_ConsoleSettings;

void TConsole::OutputV(const char* format, va_list args) {
  if (!format) return;
  vprintf(format, args);
  fflush(stdout);
}

void TConsole::Output(const char* format, ...) {
  va_list args;
  va_start(args, format);
  OutputV(format, args);
  va_end(args);
}

TErrStreamConsole::TErrStreamConsole() : capacity(0), length(0), text(nullptr) {}
TErrStreamConsole::~TErrStreamConsole() { std::free(text); }
void TErrStreamConsole::Output(const char*, ...) {}

static TConsole s_debugConsole(true);
static TConsole s_releaseConsole(false);
static DummyConsole s_startupConsole;
tagIConsole* g_DebugConsole = &s_debugConsole;
tagIConsole* g_ReleaseConsole = &s_releaseConsole;
tagIConsole* g_StartupConsole = &s_startupConsole;
