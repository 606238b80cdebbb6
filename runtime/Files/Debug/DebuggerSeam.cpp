#include "runtime/Files/Debug/DebuggerSeam.h"

#include <cstdarg>
#include <cstdio>

VMDebugSwitches g_VMDebugSwitches;
DebugStringTable g_DebugStringTable;
DebugMessageQueue g_DebugMessageQueue = nullptr;

void Debug_QueueMessage(int32_t type, const char* format, ...) {
  if (g_DebugMessageQueue == nullptr) return;
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  g_DebugMessageQueue(type, text);
}
