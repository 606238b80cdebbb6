// The pending script exception and the throw operations. The pending value lives from a throw
// until the catch that handles it clears it. Inside a try of interpreted code the value travels
// as a native exception to the run loop, which delivers it to the try record; with no such try, a
// throw is handed to the error routine, and the pending state is cleared first so that no stale
// exception survives the report.
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/ObjectProtocolInternal.h"
#include "runtime/Files/Code/ScriptException.h"
#include "runtime/Files/Code/VM_Exec.h"

namespace {

RValue g_PendingException = {{0}, 0, KIND_UNSET};
bool g_ExceptionPending = false;

void SetPending(const RValue* value) {
  RValue_Assign(&g_PendingException, value);
  g_ExceptionPending = true;
}

}  // namespace

RValue* JS_PendingException() { return &g_PendingException; }
bool JS_IsExceptionPending() { return g_ExceptionPending; }

void JS_ClearPendingException() {
  g_ExceptionPending = false;
  RValue_FreeIfRef(&g_PendingException);
  RValue_InitUnset(&g_PendingException);
}

void JS_ThrowReferenceError(const char* message) {
  RValue argument;
  argument.flags = 0;
  RValue_InitString(&argument, message);
  RValue error;
  error.flags = 0;
  JS_NewError("ReferenceError", nullptr, &error, 1, &argument);
  RValue_FreeIfRef(&argument);
  SetPending(&error);
  RValue_FreeIfRef(&error);
  JS_Throw();
}

void JS_ThrowValue(const RValue* value) {
  SetPending(value);
  JS_Throw();
}

void JS_Throw() {
  RValue thrown = g_PendingException;
  RValue_InitUnset(&g_PendingException);
  g_ExceptionPending = false;
  DescriptorGuard thrownGuard(&thrown);
  if (VM_InTryBlock()) throw KVKSLException(&thrown);

  RValue text;
  text.flags = 0;
  JS_ToString(&text, &thrown);
  DescriptorGuard textGuard(&text);
  const char* message = RValue_Kind(&text) == KIND_STRING && text.str && text.str->text ? text.str->text : "";
  const RValue* callstack = nullptr;
  if (RValue_Kind(&thrown) == KIND_STRUCT && thrown.obj != nullptr) {
    callstack = thrown.obj->FindOwnMemberByName("callstack");
    if (callstack != nullptr && RValue_Kind(callstack) != KIND_STRING) callstack = nullptr;
  }
  if (callstack != nullptr) {
    const char* stack = callstack->str && callstack->str->text ? callstack->str->text : "";
    Error_Report("Unable to find a handler for exception %s\n%s\n", message, stack);
  } else {
    Error_Report("Unable to find a handler for exception %s\n", message);
  }
}
