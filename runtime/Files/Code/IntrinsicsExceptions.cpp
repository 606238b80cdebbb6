// The exception intrinsics: throw, the end of a catch or finally, the try records of interpreted
// code (compiled code unwinds by native exceptions and has none), and the handler of uncaught
// exceptions. The handler value stays in the object container while installed.
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/Intrinsics.h"
#include "runtime/Files/Code/IntrinsicsInternal.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/ScriptException.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VMVerifier.h"
#include "runtime/Files/Code/VM_Exec.h"

namespace {

RValue g_UnhandledHandler = {{0}, 0, KIND_UNDEFINED};

bool IsNumberKind(uint32_t kind) {
  return kind == KIND_NUMBER || kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_BOOL;
}

}  // namespace

const RValue* Intrinsics_UnhandledHandler() { return &g_UnhandledHandler; }

void Intrinsics_ResetUnhandledHandler() {
  RValue_FreeIfRef(&g_UnhandledHandler);
  RValue_InitUndefined(&g_UnhandledHandler);
}

// (catch position, finally position): a try record on the running bytecode function's frame,
// holding the stack position after these two arguments. Nothing outside bytecode.
// Only a call of the hook by id from bytecode enters a try: the load check followed the handler
// positions it names from there. Called any other way (a method value, a script running it by id)
// it could name positions no check saw. A breakpoint's word stands in for the call it replaced.
static bool CalledByItsOwnWord() {
  const VMExec* e = g_CurrentVMExec;
  if (e == nullptr || e->buffer == nullptr || e->buffer->codeWords == nullptr || e->instrPc < 0 ||
      e->instrPc + 8 > e->buffer->codeSize) {
    return false;
  }
  const uint8_t* const words = e->buffer->codeWords;
  const uint32_t word = VM_Read<uint32_t>(words + e->instrPc);
  if (VM_IsBreak(word)) return true;
  if (VM_Operation(word) != 25 || VM_FirstType(word) != VM_TYPE_INT32 || !VM_HasOperand(word)) return false;
  const int32_t id = VM_Read<int32_t>(words + e->instrPc + 4);
  return Function_IsBuiltin(id) && Function_Entry(id).handler == F_TryHook;
}

KV_INTRINSIC(F_TryHook) {
  if (argc < 2 || g_CurrentVMExec == nullptr) return;
  if (VM_StackVerifierOn() && !CalledByItsOwnWord()) {
    Error_Report("A try block may only be entered by its own instruction");
    return;
  }
  VM_PushTryRecord(RValue_ToInt32(&args[0]), RValue_ToInt32(&args[1]),
                   reinterpret_cast<const uint8_t*>(args + argc));
}
KV_INTRINSIC(F_TryUnhook) { VM_PopTryRecord(); }

// Compiled code's `try` is a native try: the thrown value travels in a KVKSLException.
KV_INTRINSIC(F_Throw) {
  RValue undefined;
  undefined.flags = 0;
  RValue_InitUndefined(&undefined);
  throw KVKSLException(argc > 0 ? &args[0] : &undefined);
}

KV_INTRINSIC(F_FinishCatch) {
  JS_ClearPendingException();
  g_VMExceptionTarget = nullptr;
}

KV_INTRINSIC(F_FinishFinally) {
  if (!JS_IsExceptionPending()) return;
  RValue_CopyConstruct(result, JS_PendingException());
  JS_Throw();
}

KV_INTRINSIC(F_ExceptionUnhandledHandler) {
  RValue handler;
  handler.flags = 0;
  RValue_InitUndefined(&handler);
  if (argc > 0) {
    uint32_t kind = RValue_Kind(&args[0]);
    if (IsNumberKind(kind)) {
      int32_t index = RValue_ToInt32(&args[0]);
      KVObjectBase* method = Intrinsics_MethodOfFunction(index);
      if (method == nullptr) {
        Error_Report("attempting to call invalid function with script index %d", index);
        RValue_InitUndefined(result);
        return;
      }
      RValue_FromObject(&handler, method);
    } else if (kind != KIND_UNDEFINED) {
      if (!JS_IsCallable(&args[0])) {
        Error_Report("argument needs to be callable");
        RValue_InitUndefined(result);
        return;
      }
      RValue_CopyConstruct(&handler, &args[0]);
    }
  }
  if (RValue_Kind(&g_UnhandledHandler) == KIND_STRUCT) GC_RemoveFromObjectContainer(g_UnhandledHandler.obj);
  if (RValue_Kind(&handler) == KIND_STRUCT) GC_AddToObjectContainer(handler.obj);
  *result = g_UnhandledHandler;  // the previous handler's reference moves to the result
  g_UnhandledHandler = handler;
}
