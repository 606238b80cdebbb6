// The consoles that take the runtime's diagnostic text: the debug console (diagnostics and
// loader progress), the release console (what a player's log shows) and the start-up console
// (discards the banner unless "-debugoutput" is given). TConsole::Output takes no lock and may
// be called from any thread; TErrStreamConsole is for the main thread only.
#pragma once
#include <cstdarg>
#include <cstdint>

struct tagIConsole {
  constexpr tagIConsole() = default;
  virtual ~tagIConsole() = default;
  virtual bool IsConsole() { return true; }
  virtual void Output(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

// Sends text to standard output, the debugger output, and a log file; the debug console's text
// reaches standard output only when asked for (Console.cpp).
struct TConsole : tagIConsole {
  explicit constexpr TConsole(bool isDebug) : isDebug(isDebug) {}
  void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  void OutputV(const char* format, va_list args);
  bool isDebug;
};

// Discards the text.
struct DummyConsole : tagIConsole {
  constexpr DummyConsole() = default;
  void Output(const char*, ...) override {}
};

// Collects the text in a growing buffer of its own (main thread only).
struct TErrStreamConsole : tagIConsole {
  TErrStreamConsole();
  ~TErrStreamConsole() override;
  TErrStreamConsole(const TErrStreamConsole&) = delete;
  TErrStreamConsole& operator=(const TErrStreamConsole&) = delete;
  void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  const char* Text() const { return text; }
  uint32_t capacity;
  uint32_t length;
  char* text;
};

// Settings read from the command line.
struct ConsoleSettings {
  bool outputDebugString = false;       // "-outputdebugstring"
  const char* releaseLogFile = nullptr; // "-output <file>"
  const char* debugLogFile = nullptr;   // "-debugoutput <file>"
  bool lineEndingMode = false;          // data file major version 2 or more
};
extern ConsoleSettings g_ConsoleSettings;

extern tagIConsole* g_DebugConsole;
extern tagIConsole* g_ReleaseConsole;
extern tagIConsole* g_StartupConsole;

// "-debugoutput": the start-up console writes like the debug console from now on.
void Console_EnableStartupOutput();
