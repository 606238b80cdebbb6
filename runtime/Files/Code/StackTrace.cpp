/*
 * Walks the linked frames from the innermost outwards, either into a caller's array or into one
 * text block. Both walks only read the list, which running functions link and unlink.
 */
#include "runtime/Files/Code/StackTrace.h"

#include <cstdio>
#include <cstring>

#include "runtime/Platform/MemoryManager.h"

StackTraceFrame* g_StackTraceHead = nullptr;

int32_t StackTrace_Collect(ErrorStackFrame* frames, int32_t capacity) {
  int32_t count = 0;
  for (const StackTraceFrame* frame = g_StackTraceHead; frame != nullptr && count < capacity;
       frame = frame->previous) {
    frames[count].function = frame->name;
    frames[count].line = frame->line;
    ++count;
  }
  return count;
}

char* StackTrace_BuildText() {
  size_t size = 1;
  for (const StackTraceFrame* frame = g_StackTraceHead; frame != nullptr; frame = frame->previous) {
    // The 24 bytes cover the decoration around a name: " (line " is 7, the largest line number 10
    // digits and ")\n" 2, 19 in all. The terminator is counted once, in the initial 1.
    size += std::strlen(frame->name != nullptr ? frame->name : "") + 24;
  }
  char* text = static_cast<char*>(KV_ALLOC(size));
  size_t used = 0;
  text[0] = '\0';
  for (const StackTraceFrame* frame = g_StackTraceHead; frame != nullptr; frame = frame->previous) {
    const char* name = frame->name != nullptr ? frame->name : "";
    int written = frame->line >= 0 ? snprintf(text + used, size - used, "%s (line %d)\n", name, frame->line)
                                   : snprintf(text + used, size - used, "%s\n", name);
    if (written > 0) used += static_cast<size_t>(written);
  }
  return text;
}
