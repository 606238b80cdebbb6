// A script exception that no `try` caught: the game's unhandled-exception handler runs, or the
// exception is printed and shown, and the process ends with the exit code that gives.
#pragma once
#include <cstdint>
#include "runtime/Files/Code/RValueLayout.h"

// The exception a runtime error raises: it carries the exception struct.
class KVKSLException {
 public:
  explicit KVKSLException(const RValue* value);
  KVKSLException(const KVKSLException& other);
  KVKSLException& operator=(const KVKSLException&) = delete;
  ~KVKSLException();
  const RValue* Value() const { return &value_; }

 private:
  RValue value_;
};

// Runs the handler or builds and shows the report; returns the exit code (the handler's result,
// else 1). After a handler has run every later error is silenced.
int32_t KSLException_ReportUncaught(const KVKSLException& exception);
// Never returns: reports the exception, stores the exit code as the runner's and exits with it.
[[noreturn]] void KSLException_HandleUncaught(const KVKSLException& exception);

// printf-style text (1,024-byte buffer) to the debug console; also handed to extensions.
void KVC_DebugConsoleOutput(const char* format, ...) __attribute__((format(printf, 1, 2)));
