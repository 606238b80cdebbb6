/*
 * Writes the session library's log and ends the process on a failed assertion. The first write
 * builds the one shared sink, which reads the environment and fixes the start time; a later change
 * to those variables has no effect.
 */
#include "runtime/multiplayer/lib/RollbackLog.h"

#include <strings.h>
#include <time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "host/window/HostMessageBox.h"
#include "runtime/Platform/LaunchSettings.h"

namespace {

constexpr int kAssertionExitCode = 134;

int64_t NowMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

struct LogSink {
  bool enabled = RollbackLog_EnvFlag("ggpo_log");
  FILE* file = nullptr;
  int64_t start = NowMilliseconds();

  LogSink() {
    if (!enabled || !RollbackLog_EnvFlag("ggpo_log_file")) return;
    char name[64];
    std::snprintf(name, sizeof name, "log-%d.log", int(getpid()));
    file = std::fopen(name, "w");
  }
};

LogSink& Sink() {
  static LogSink sink;
  return sink;
}

}  // namespace

bool RollbackLog_EnvFlag(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return false;
  // atoi gives 0 for text without a leading number, so "true" needs its own comparison; "0" and
  // "yes" both answer false.
  return std::atoi(value) != 0 || strcasecmp(value, "true") == 0;
}

void RollbackLog_Write(const char* format, ...) {
  LogSink& sink = Sink();
  if (!sink.enabled) return;
  // A log file that could not be opened leaves the pointer null, and the lines go to the standard
  // output instead.
  FILE* out = sink.file != nullptr ? sink.file : stdout;
  const int64_t t = NowMilliseconds() - sink.start;
  // 12345 milliseconds after the start print as "12.345 : ".
  std::fprintf(out, "%d.%03d : ", int(t / 1000), int(t % 1000));
  va_list args;
  va_start(args, format);
  std::vfprintf(out, format, args);
  va_end(args);
  std::fflush(out);
}

void RollbackLog_AssertFailed(const char* expression, const char* file, int line) {
  char text[1024];
  std::snprintf(text, sizeof text, "Assertion: %s @ %s:%d (pid:%d)", expression, file, line, int(getpid()));
  RollbackLog_Write("%s\n\n\n\n", text);
  const host::MessageBoxButton ok{0, "OK", true};
  if (g_LaunchSettings.headless || host::ShowMessageBox("GGPO Assertion Failed", text, &ok, 1) < 0) {
    std::fprintf(stderr, "%s\n", text);
  }
  // _Exit runs no exit handlers and need not flush open streams, so buffered output has to be
  // written out here.
  std::fflush(nullptr);
  std::_Exit(kAssertionExitCode);
}
