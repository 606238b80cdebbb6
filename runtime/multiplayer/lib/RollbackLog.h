// The session library's log and assertions. The log is written only when the environment asks
// for it ("ggpo_log"), to "log-<pid>.log" in the working folder with "ggpo_log_file", else to the
// standard output; every line carries the time since the first line.
#pragma once

void RollbackLog_Write(const char* format, ...) __attribute__((format(printf, 1, 2)));
// True when the variable is set to a non-zero integer or to "true" in any case.
bool RollbackLog_EnvFlag(const char* name);
// Logs "Assertion: ..." and shows it in a message box (standard error without a display), then
// ends the process with a non-zero exit code: a broken assertion is never a clean exit.
[[noreturn]] void RollbackLog_AssertFailed(const char* expression, const char* file, int line);

#define ROLLBACK_ASSERT(expression) \
  ((expression) ? (void)0 : RollbackLog_AssertFailed(#expression, __FILE__, __LINE__))
