#include "runtime/Files/Debug/DebugCallStack.h"

#include <cstdio>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/StackTrace.h"

KV_BUILTIN(F_DebugGetCallstack) {
  int32_t limit = argc > 0 ? KVGI32(args, 0) : DEBUG_CALLSTACK_DEFAULT_LIMIT;
  if (limit < 0) limit = 0;
  int32_t count = 0;
  for (const StackTraceFrame* frame = g_StackTraceHead; frame != nullptr && count < limit;
       frame = frame->previous) {
    ++count;
  }
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  array->owner = g_CurrentArrayOwner;
  array->Grow(count + 1);  // new elements hold the number 0: the last one stays so
  int32_t index = 0;
  for (const StackTraceFrame* frame = g_StackTraceHead; index < count; frame = frame->previous) {
    const char* name = frame->name != nullptr ? frame->name : "";
    RValue* element = array->ElementAt(index++);
    if (frame->line < 0) {
      RValue_InitString(element, name);
    } else {
      char text[512];
      std::snprintf(text, sizeof text, "%s:%d", name, frame->line + 1);
      RValue_InitString(element, text);
    }
  }
  RValue_FreeIfRef(result);
  result->arr = array;
  result->kind = KIND_ARRAY;
}
