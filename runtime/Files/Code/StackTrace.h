// The stack-trace frames compiled functions link while they run, so that errors can show where
// they happened. The head is one global pointer; the compiled-game record holds its address.
//
// Invariant: g_StackTraceHead is the innermost running compiled function's frame, or null; a frame
// is unlinked on every way out of its function, unwinding included (StackTraceScope).
#pragma once
#include <cstdint>

// One frame of the stack trace an error shows, innermost first; line -1 when unknown.
struct ErrorStackFrame {
  const char* function;
  int32_t line;
};

struct StackTraceFrame {
  StackTraceFrame* previous;
  const char* name;  // the code entry's name
  int32_t line;      // the statement running now; negative when there is none
};

extern StackTraceFrame* g_StackTraceHead;

inline void StackTrace_Push(StackTraceFrame* frame, const char* name, int32_t line) {
  frame->previous = g_StackTraceHead;
  frame->name = name;
  frame->line = line;
  g_StackTraceHead = frame;
}
inline void StackTrace_Pop(StackTraceFrame* frame) { g_StackTraceHead = frame->previous; }

// Fills up to `capacity` frames, innermost first; returns the count (the error path's service).
int32_t StackTrace_Collect(ErrorStackFrame* frames, int32_t capacity);

// The frames as text, innermost first, one "name (line n)" (or bare name) per line ending in
// "\n"; "" with no frames. A memory-manager block the caller frees.
char* StackTrace_BuildText();

// Links a frame for the life of a compiled function. The destructor puts back the head found at
// entry, so a native exception unwinding through frames that never popped leaves none behind.
class StackTraceScope {
 public:
  explicit StackTraceScope(const char* name, int32_t line = -1) : saved_(g_StackTraceHead) {
    StackTrace_Push(&frame_, name, line);
  }
  ~StackTraceScope() { g_StackTraceHead = saved_; }
  StackTraceScope(const StackTraceScope&) = delete;
  StackTraceScope& operator=(const StackTraceScope&) = delete;

  void SetLine(int32_t line) { frame_.line = line; }

 private:
  StackTraceFrame frame_;
  StackTraceFrame* saved_;
};
