// The registration of the intrinsic built-ins and the small ones: self, other and the global
// object as values, null values, printing and script failures.
#include "runtime/Files/Code/Intrinsics.h"

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/InstanceHooks.h"
#include "runtime/Files/Code/IntrinsicsInternal.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/ScriptTable.h"
#include "runtime/Platform/Console.h"

namespace {

struct IntrinsicEntry {
  const char* name;
  BuiltinFunctionHandler handler;
  int32_t argc;
};

// The registration order fixes the ids: keep it.
const IntrinsicEntry kIntrinsics[] = {
    {"@@NewKSLObject@@", F_NewKSLObject, 0},
    {"@@NewKSLArray@@", F_NewKSLArray, 0},
    {"@@This@@", F_This, 0},
    {"@@Global@@", F_Global, 0},
    {"@@try_hook@@", F_TryHook, 2},
    {"@@try_unhook@@", F_TryUnhook, 0},
    {"@@throw@@", F_Throw, 1},
    {"@@finish_catch@@", F_FinishCatch, 0},
    {"@@finish_finally@@", F_FinishFinally, 0},
    {"$PRINT", F_Print, 1},
    {"$FAIL", F_Fail, 1},
    {"$ERROR", F_Fail, 1},
    {"ERROR", F_Fail, 1},
    {"testFailed", F_Fail, 1},
    {"@@typeof@@", F_Typeof, 1},
    {"@@new@@", F_New, 1},
    {"@@delete@@", F_Delete, 1},
    {"exception_unhandled_handler", F_ExceptionUnhandledHandler, 1},
    {"@@instanceof@@", F_InstanceOf, 2},
    {"@@Null@@", F_Null, 0},
    {"@@NullObject@@", F_NullObject, 0},
    {"@@Other@@", F_Other, 0},
    {"@@GetInstance@@", F_GetInstance, 1},
    {"@@GlobalScope@@", F_GlobalScope, 0},
    {"@@NewObject@@", F_NewObject, 0},
    {"@@NewProperty@@", F_NewProperty, 0},
    {"@@CopyStatic@@", F_CopyStatic, 1},
};

// The argument's text form, "" when absent.
struct ArgumentText {
  // Owned by this object and released in the destructor, so the pointer from Get() must not be
  // kept beyond the handler's scope.
  RValue text;
  ArgumentText(int32_t argc, RValue* args) {
    text.flags = 0;
    if (argc > 0) {
      JS_ToString(&text, &args[0]);
    } else {
      RValue_InitLiteral(&text, "");
    }
  }
  ~ArgumentText() { RValue_FreeIfRef(&text); }
  // The kind test covers a conversion that leaves something other than a string; callers then get
  // "" to format.
  const char* Get() const { return RValue_Kind(&text) == KIND_STRING ? RValue_AsStringOrEmpty(&text) : ""; }
};

}  // namespace

void Intrinsics_Register() {
  for (const IntrinsicEntry& entry : kIntrinsics) Function_Register(entry.name, entry.handler, entry.argc);
}

// Makes a new method object on each call, so two calls with one id give distinct objects. An id
// that is neither a built-in nor an existing script gives null.
KVObjectBase* Intrinsics_MethodOfFunction(int32_t id) {
  CScriptRef* method = nullptr;
  if (Function_IsBuiltin(id)) {
    method = ScriptRef_Create();
    Method_SetBuiltin(method, id);
    // A negative argc is shown to scripts as length 0, while an entry registered with 2 gets
    // length 2.
    method->SetMemberInt("length", Function_Entry(id).argc < 0 ? 0 : Function_Entry(id).argc, 0);
  } else if (id >= FUNCTION_ID_SCRIPT_BASE && id < FUNCTION_ID_EXTENSION_BASE && Script_Exists(id)) {
    // Script_Exists takes the full id but Script_Get the index: FUNCTION_ID_SCRIPT_BASE + 3
    // fetches script 3.
    CScript* script = Script_Get(id - FUNCTION_ID_SCRIPT_BASE);
    if (script == nullptr) return nullptr;
    method = ScriptRef_Create();
    method->compiledFunction = script->NativeFunction();
    if (script->IsConstructor()) method->flags |= OBJECT_FLAG_CONSTRUCTOR;
  } else {
    return nullptr;
  }
  method->className = "Function";
  method->prototype = Method_SharedPrototypeIfMade();
  // Tells the collector of the reference just stored, which matters when marking is under way. The
  // barrier returns at once for a null target, so a prototype not yet made needs no test here.
  GC_WriteBarrier(method, method->prototype);
  method->hasInstance = Function_HasInstance;
  return method;
}

KV_INTRINSIC(F_This) { RValue_FromObject(result, self); }
KV_INTRINSIC(F_Other) { RValue_FromObject(result, other); }
KV_INTRINSIC(F_Global) { RValue_FromObject(result, g_GlobalObject); }
KV_INTRINSIC(F_GlobalScope) { RValue_FromObject(result, g_GlobalObject); }

KV_INTRINSIC(F_Null) {
  result->i64 = 0;
  result->kind = KIND_NULL;
}

KV_INTRINSIC(F_NullObject) { RValue_FromObject(result, nullptr); }

KV_INTRINSIC(F_GetInstance) {
  // Without an argument the target is -4, which SingleTarget answers with null, as it does any
  // number but -1, -2 and -5.
  int32_t target = argc > 0 ? RValue_ToInt32(&args[0]) : -4;
  RValue_FromObject(result, g_InstanceHooks.first(target, self, other));
}

KV_INTRINSIC(F_Print) {
  ArgumentText text(argc, args);
  // The text goes in as an argument and not as the format, so a percent sign in it prints as it
  // is.
  g_DebugConsole->Output("%s", text.Get());
}

// Four names of the table lead here; with no argument the report gets an empty text.
KV_INTRINSIC(F_Fail) {
  ArgumentText text(argc, args);
  Error_ReportText(text.Get());
}

KV_INTRINSIC(F_Delete) {
  if (argc > 0) {
    // The release must come before the overwrite, or the reference would be lost. Leaving
    // undefined in the argument slot keeps a later release of that slot from dropping the same
    // reference twice.
    RValue_FreeIfRef(&args[0]);
    RValue_InitUndefined(&args[0]);
  }
}
