/*
 * Builds the script value for a runtime error as two linked structs: the exception with its data
 * members, and a fresh prototype that holds toString. The value is put together in locals, which
 * own their references until the members and the caller's result have been set. The frame texts
 * are used up on the way.
 */
#include "runtime/Files/Code/VMException.h"

#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/ObjectText.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

void ExceptionToString(RValue* result, KVObjectBase* self, KVObjectBase*, int32_t, RValue*) {
  Struct_DefaultToString(result, self);
}

// Every exception value gets a prototype of its own.
KVObjectBase* NewExceptionPrototype() {
  KVObjectBase* prototype = Struct_Create();
  // The lookup chain ends here: exception, this prototype, nothing further.
  prototype->prototype = nullptr;
  prototype->className = "[[KVKSLException]]";
  prototype->flags |= OBJECT_FLAG_EXTENSIBLE;
  prototype->getOwnProperty = JS_DefaultGetOwnProperty;
  prototype->SetMemberObject("toString", Function_CreateNative(ExceptionToString, 0, false),
                             RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE);
  return prototype;
}

}  // namespace

RValue* KSLException_Create(RValue* result, KVObjectBase*, KVObjectBase*, const char* message,
                            const char* longMessage, const char* script, int32_t line,
                            char** frameTexts, int32_t frameCount) {
  // The old content is overwritten without being freed, so `result` must not hold a reference on
  // entry.
  RValue_StoreWhole(result, 0, 0, KIND_NUMBER);
  KVObjectBase* exception = Struct_Create();
  exception->className = "KVKSLException";
  exception->prototype = NewExceptionPrototype();
  // The prototype was stored straight into the field, so the collector is told of the new link
  // here.
  GC_WriteBarrier(exception, exception->prototype);
  RValue value;
  value.flags = 0;
  RValue_FromObject(&value, exception);
  // Null texts become empty strings. The data members get flags 0, without the configurable and
  // writable flags that toString has.
  exception->SetMemberString("message", message != nullptr ? message : "", 0);
  exception->SetMemberString("longMessage", longMessage != nullptr ? longMessage : "", 0);
  exception->SetMemberString("script", script != nullptr ? script : "", 0);
  exception->SetMemberReal("line", line, 0);
  RValue trace;
  RValue_StoreWholeReal(&trace, 0.0, KIND_NUMBER);
  if (frameCount > 0) {
    trace.arr = Array_CreateEmpty();
    trace.kind = KIND_ARRAY;  // the new array's one count belongs to this value
  }
  // From the last frame down, so the first write sizes the array.
  for (int32_t i = frameCount - 1; i >= 0; --i) {
    RValue* element = Array_WriteElement(&trace, i);
    // Without an element the text is dropped, but it is still freed below.
    if (element != nullptr) RValue_SetString(element, frameTexts[i] != nullptr ? frameTexts[i] : "");
    KV_FREE(frameTexts[i]);
    frameTexts[i] = nullptr;
  }
  exception->SetMemberValue("stacktrace", &trace, 0);
  RValue_FreeIfRef(&trace);
  // The result takes its own reference before the local one is given up, so the exception is never
  // left without an owner.
  RValue_CopyConstruct(result, &value);
  RValue_FreeIfRef(&value);
  return result;
}
