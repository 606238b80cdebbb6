// The call instruction: built-ins, scripts (by id, or by an id on the stack), extension functions,
// and callee values taken from the stack (method values, with their bound self, bound arguments
// and declared parameter count).
#include <cstring>

#include "runtime/Files/Code/CodeExtensionSeam.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/InstanceHooks.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScriptTable.h"
#include "runtime/Files/Code/VMDebugSeam.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VM_Exec.h"
#include "runtime/Files/Code/VariableNameSeam.h"

namespace {

constexpr int32_t kFormInline = 2;
constexpr int32_t kFormValue = 5;
constexpr int32_t kScriptOnStack = 499999;

RValue* ValueAt(uint8_t* at) { return reinterpret_cast<RValue*>(at); }

// Everything the call consumed is released; undefined takes its place as the result.
uint8_t* DropAll(uint8_t* from, uint8_t* end) {
  for (uint8_t* at = from; at + 16 <= end; at += 16) VM_ReleaseEntryToUndefined(at);
  if (end - from < 16) return from;
  return end - 16;
}

// A built-in takes aligned values: `count` arguments at an odd 4-byte step of the stack move
// down 4 bytes (into the headroom) for its call.
RValue* AlignedArguments(uint8_t* args, int32_t count) {
  if ((reinterpret_cast<uintptr_t>(args) & 7) == 0) return ValueAt(args);
  std::memmove(args - 4, args, size_t(count) * 16);
  return ValueAt(args - 4);
}

uint8_t* CallExtension(int32_t id, int32_t argc, uint8_t* top, VMExec* e) {
  if (!VM_HasEntries(e, top, int64_t(argc) * 16, "DoCall")) return top;
  RValue result;
  RValue_StoreWhole(&result, 0, 0, KIND_UNDEFINED);
  RValue* args = AlignedArguments(top, argc);
  if (g_ExtensionHooks.callById != nullptr) g_ExtensionHooks.callById(e->self, e->other, id, argc, args, &result);
  g_CurrentVMExec = e;
  for (int32_t i = 0; i < argc; ++i) VM_ReleaseToUndefined(&args[i]);
  uint8_t* slot = top + 16 * (argc > 0 ? argc - 1 : -1);
  VM_StoreCallResult(slot, result);
  return slot;
}

uint8_t* CallInline(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* e) {
  if (!VM_HasOperand(word)) {
    VM_Error(e, "DoCall :: Execution Engine type error");
    return top;
  }
  const int32_t id = VM_Read<int32_t>(operand);
  const int32_t argc = int32_t(word & 0xFFFF);
  if (id < FUNCTION_ID_SCRIPT_BASE) return VM_CallBuiltin(id, argc, top, e);
  if (id >= FUNCTION_ID_EXTENSION_BASE) return CallExtension(id, argc, top, e);
  if (!VM_HasEntries(e, top, int64_t(argc) * 16, "DoCall")) return top;
  if (id != kScriptOnStack) return VM_CallScript(Script_Get(id - SCRIPT_ID_BASE), argc, top, e, nullptr);
  if (argc < 1) {
    VM_Error(e, "DoCall :: Execution Error - the script id of a call by id is missing in %s",
             VM_NameOf(e));
    return top;
  }
  const RValue scriptValue = VM_Read<RValue>(top);
  const int32_t scriptId = RValue_ToInt32(&scriptValue);
  return VM_CallScript(Script_Get(scriptId - SCRIPT_ID_BASE), argc - 1, top + 16, e, nullptr);
}

bool IsNumber(const RValue* value) {
  const uint32_t kind = RValue_Kind(value);
  return kind == KIND_NUMBER || kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_BOOL;
}

// A function number becomes an unbound method value in the callee's entry; false when it names
// no function.
bool MethodFromNumber(RValue* callee) {
  const int32_t f = RValue_ToInt32(callee);
  const bool builtin = f >= 0 && Function_IsBuiltin(f);
  const bool script = f >= SCRIPT_ID_BASE && Script_Get(f - SCRIPT_ID_BASE) != nullptr;
  if (!builtin && !script) {
    Error_Report("attempting to call invalid function with script index %d", f);
    return false;
  }
  RValue_NewScriptRef(callee);
  auto* method = static_cast<CScriptRef*>(callee->obj);
  if (builtin) {
    Method_SetBuiltin(method, f);
  } else {
    method->script = Script_Get(f - SCRIPT_ID_BASE);
  }
  return true;
}

KVObjectBase* Receiver(VMExec* e, const RValue* r, bool* found) {
  *found = true;
  switch (RValue_Kind(r)) {
    case KIND_PTR:
    case KIND_STRUCT:
      return r->obj;
    default: {
      if (KVObjectBase* first = g_InstanceHooks.first(RValue_ToInt32(r), e->self, e->other)) return first;
      *found = false;
      return nullptr;
    }
  }
}

// The bound argument values of a method, or null (count 0).
const RValue* BoundArguments(CScriptRef* method, int32_t* count) {
  *count = 0;
  RValue* bound = method->FindMemberByName("[[BoundArgs]]");
  if (bound == nullptr || RValue_Kind(bound) != KIND_STRUCT || bound->obj == nullptr) return nullptr;
  RValue* holder = bound->obj->SlotRef(1);
  if (RValue_Kind(holder) != KIND_STRUCT || holder->obj == nullptr || holder->obj->slots == nullptr) return nullptr;
  *count = holder->obj->slotCount;
  return holder->obj->slots;
}

// The arguments of a value call, from `args` (count entries) up to `end`, after the bound values
// were put in front and the declared parameters filled. Positions are kept from the block's top
// end so that growth leaves them valid.
struct CallArgs {
  int32_t argsFromTop;
  int32_t endFromTop;
  int32_t count;
};

uint8_t* TopOf(VMExec* e) { return e->stack + e->stackSize; }

// Puts the bound values in front of the own arguments, in the places of the callee and receiver
// and above them. False after a report.
bool InsertBound(VMExec* e, CScriptRef* method, uint8_t** top, CallArgs* call) {
  int32_t m = 0;
  const RValue* bound = BoundArguments(method, &m);
  uint8_t* args = TopOf(e) - call->argsFromTop;
  // The callee and the receiver are consumed here.
  VM_ReleaseEntryToUndefined(args - 16);
  VM_ReleaseEntryToUndefined(args - 32);
  if (m == 0) return true;
  uint8_t* first = args - 16 * int64_t(m);
  if (first < *top) {
    if (!VM_MakeRoom(e, top, *top - first)) return false;
    args = TopOf(e) - call->argsFromTop;
    first = args - 16 * int64_t(m);
    bound = BoundArguments(method, &m);
  }
  // Bound value 0 becomes argument 0: the last is written first, deepest.
  for (int32_t i = m - 1; i >= 0; --i) {
    RValue copy;
    RValue_CopyConstruct(&copy, &bound[i]);
    std::memcpy(first + 16 * i, &copy, 16);
  }
  call->argsFromTop += 16 * m;
  call->count += m;
  return true;
}

// Fills the arguments up to the method's declared "length" with undefined values.
bool FillToLength(VMExec* e, CScriptRef* method, uint8_t** top, CallArgs* call) {
  const int32_t lengthSlot = Method_LengthId(method);
  const RValue* length = lengthSlot >= 0 ? method->FindOwnMember(lengthSlot) : nullptr;
  if (length == nullptr || RValue_Kind(length) != KIND_NUMBER || !(length->real > call->count)) return true;
  if (length->real > 65536.0) {
    VM_Error(e, "DoCall :: Execution Error - a method declares %g parameters", length->real);
    return false;
  }
  const int32_t k = int32_t(length->real);
  if (k <= call->count) return true;
  const int64_t extra = int64_t(k - call->count) * 16;
  if (!VM_MakeRoom(e, top, extra)) return false;
  uint8_t* args = TopOf(e) - call->argsFromTop;
  std::memmove(args - extra, args, size_t(call->count) * 16);
  args -= extra;
  for (int32_t i = call->count; i < k; ++i) RValue_StoreWhole(ValueAt(args + 16 * i), 0, 0, KIND_UNDEFINED);
  call->argsFromTop += int32_t(extra);
  call->count = k;
  return true;
}

uint8_t* CallScriptMethod(VMExec* e, CScriptRef* method, KVObjectBase* receiver, uint8_t* top, CallArgs call) {
  CCode* code = Script_GetCode(method->script);
  const uint32_t flags = CCode_GetFlags(code);
  if (!FillToLength(e, method, &top, &call)) return top;
  KVObjectBase* locals = nullptr;
  if ((flags & VM_CODE_FLAG_NO_LOCALS) == 0) {
    locals = VM_CreateLocals(VM_LocalsCount());
    if (RValue_Kind(&method->methodContext) == KIND_STRUCT) locals->context = method->methodContext.obj;
  }
  const int32_t depth = e->depth;
  uint8_t* args = TopOf(e) - call.argsFromTop;
  uint8_t* entered = VM_CallScript(method->script, call.count, args, e, locals);
  if (e->depth == depth) {
    // Not entered (no bytecode): the locals made for it go at once.
    if (locals != nullptr) {
      GC_ForgetObject(locals);
      KVObjectBase::FreeAndPool(locals, false);
    }
    return entered;
  }
  if (locals != nullptr && (flags & CODE_FLAG_KEEPS_LOCALS) == 0) e->locals.borrowed = 0;
  e->self = receiver;
  return entered;
}

uint8_t* CallNativeMethod(VMExec* e, CScriptRef* method, KVObjectBase* receiver, CallArgs call) {
  RValue result;
  RValue_StoreWhole(&result, 0, 0, KIND_UNDEFINED);
  uint8_t* const at = TopOf(e) - call.argsFromTop;
  RValue* args = AlignedArguments(at, call.count);
  {
    GCContextScope context(nullptr);
    Method_CallBuiltin(method, &result, receiver, e->other, call.count, args);
  }
  g_CurrentVMExec = e;
  if (VM_IsUnwinding()) {
    RValue_FreeIfRef(&result);
    return at;
  }
  for (int32_t i = 0; i < call.count; ++i) VM_ReleaseToUndefined(&args[i]);
  uint8_t* slot = TopOf(e) - call.endFromTop - 16;
  VM_StoreCallResult(slot, result);
  return slot;
}

uint8_t* CallValue(uint32_t word, uint8_t* top, VMExec* e) {
  const int32_t argc = int32_t(word & 0xFFFF);
  if (!VM_HasEntries(e, top, 32 + int64_t(argc) * 16, "DoCall")) return top;
  uint8_t* end = top + 32 + int64_t(argc) * 16;
  // Read aligned (the stack's values lie at 4-byte steps); a change is laid back on the entry.
  RValue calleeValue = VM_Read<RValue>(top);
  RValue* const callee = &calleeValue;
  if (IsNumber(callee)) {
    if (!MethodFromNumber(callee)) RValue_StoreWhole(callee, 0, 0, KIND_NULL);
    std::memcpy(top, callee, 16);
  }
  const bool isMethod = RValue_Kind(callee) == KIND_STRUCT && callee->obj != nullptr &&
                        callee->obj->objectKind == OBJECT_KIND_METHOD;
  // A refused call's entries are released before the report, which may leave the run.
  if (!isMethod) {
    const bool unset = RValue_Kind(callee) == KIND_UNSET;
    uint8_t* const left = DropAll(top, end);
    if (unset) {
      JS_ThrowReferenceError("Invalid callv target");
    } else if (!g_VMDebugSwitches.ignoreBadReferences) {
      Error_Report("Invalid callv target #2");
    }
    return left;
  }
  auto* method = static_cast<CScriptRef*>(callee->obj);
  if (method->script == nullptr && method->builtinFunction == nullptr) {
    uint8_t* const left = DropAll(top, end);
    Error_Report("Invalid callv target #1");
    return left;
  }
  const bool bound = RValue_Kind(&method->boundSelf) == KIND_STRUCT && method->boundSelf.obj != nullptr;
  KVObjectBase* receiver = nullptr;
  if (bound) {
    receiver = method->boundSelf.obj;
  } else {
    bool found = false;
    const RValue target = VM_Read<RValue>(top + 16);
    receiver = Receiver(e, &target, &found);
    if (!found) {
      if (method->script != nullptr) {
        receiver = e->self;
      } else {
        Error_Report("Unable to get object for index %d\n", RValue_ToInt32(&target));
      }
    }
  }
  if (method->script == nullptr && receiver == nullptr) {
    VM_Error(e, "DoCall :: Execution Error - a native method is called without self in %s",
             VM_NameOf(e));
    return DropAll(top, end);
  }
  CallArgs call;
  call.argsFromTop = int32_t(TopOf(e) - (top + 32));
  call.endFromTop = int32_t(TopOf(e) - end);
  call.count = argc;
  // The callee and receiver entries are consumed here; a struct entry holds no count, so the
  // method is not released by it.
  if (bound) {
    if (!InsertBound(e, method, &top, &call)) return top;
  } else {
    VM_ReleaseEntryToUndefined(top + 16);
    VM_ReleaseEntryToUndefined(top);
  }
  if (method->script != nullptr) return CallScriptMethod(e, method, receiver, top, call);
  return CallNativeMethod(e, method, receiver, call);
}

}  // namespace

uint8_t* VM_DoCall(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  switch (VM_FirstType(word)) {
    case kFormInline: return CallInline(word, top, operand, exec);
    case kFormValue: return CallValue(word, top, exec);
    default:
      VM_Error(exec, "DoCall :: Execution Engine type error");
      return top;
  }
}
