// Calls from bytecode: a script runs in the same invocation behind a frame that keeps the
// caller's state; a built-in runs inside its specialised handler.
#include <cstring>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScriptArguments.h"
#include "runtime/Files/Code/ScriptTable.h"
#include "runtime/Files/Code/StackTrace.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VMFusedHandlers.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VMPlainCall.h"
#include "runtime/Files/Code/VMRunOn.h"
#include "runtime/Files/Code/VM_Exec.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/ProfilerSections.h"

namespace {

// A call that runs nothing: the arguments are released and undefined takes their place.
uint8_t* AnswerUndefined(int32_t argc, uint8_t* sp) {
  for (int32_t i = 0; i < argc; ++i) VM_ReleaseEntryToUndefined(sp + 16 * i);
  uint8_t* slot = sp + 16 * (argc > 0 ? argc - 1 : -1);
  RValue_StoreWhole(reinterpret_cast<RValue*>(slot), 0, 0, KIND_UNDEFINED);
  return slot;
}

}  // namespace

namespace {

// Out of line and cold, so that the plain call keeps its registers.
[[gnu::noinline, gnu::cold]] uint8_t* MoveArgumentsDown(uint8_t* sp, int32_t argc) {
  std::memmove(sp - 4, sp, size_t(argc) * 16);
  return sp - 4;
}

// The caller's state into a frame just below the arguments at sp (VM_PushFrameAt), the caller's
// place as the invocation holds it. kAligned: the caller has seen the arguments lie aligned.
template <bool kAligned = false>
[[gnu::always_inline]] inline VMFrame* PushFrame(CCode* callee, VMBuffer* buffer, int32_t argc, uint8_t* sp,
                                                 VMExec* e) {
  // Values and frames are read in place: arguments at an odd 4-byte step move down 4 bytes (into
  // the headroom) to lie aligned.
  const uint32_t shift = kAligned ? 0 : uint32_t(reinterpret_cast<uintptr_t>(sp) & 7);
  if (shift != 0) [[unlikely]] sp = MoveArgumentsDown(sp, argc);
  return VM_PushFrameAt(callee, buffer, argc, sp, shift, e, [e] { return VMCallPlace{e->pc, e->threadIndex}; });
}

// The callee's locals: none, the object given, or its frame array of `cells` (the object is made
// on demand).
[[gnu::always_inline]] inline void TakeCalleeLocals(VMExec* e, const CCode* callee, KVObjectBase* locals,
                                                    int32_t cells) {
  if (callee->HasNoLocals()) {
    e->locals = VMLocalsState{.object = nullptr, .borrowed = 1};
  } else if (locals != nullptr) {
    e->locals = VMLocalsState{.object = locals, .borrowed = 1};
  } else {
    VM_PendingLocals(&e->locals, cells, VM_LOCALS_CALL);
  }
}

// The call proper, inlined into the call instruction's own handler.
template <bool kAtOnce>
[[gnu::always_inline]] inline uint8_t* EnterScript(CScript* script, int32_t argc, uint8_t* sp, VMExec* e,
                                                   KVObjectBase* locals) {
  if (script == nullptr) {
    // The arguments are given back before the report, which may leave the run as an exception.
    uint8_t* answer = AnswerUndefined(argc, sp);
    VM_Error(e, "call to non-existent script\n");
    return answer;
  }
  CCode* callee = script->GetCode();
  if (callee == nullptr || callee->code == nullptr) return AnswerUndefined(argc, sp);
  VMBuffer* buffer = callee->code;
  if (g_ScriptCallTrace && g_DebugConsole) g_DebugConsole->Output("script call = %s\n", script->name ? script->name : "");
  // Prepared once; a later call finds the tables, and a later call by id the plain way's set-up.
  if (buffer->handlers == nullptr && !buffer->PrepareThreadedCode(callee->name)) return AnswerUndefined(argc, sp);
  if (buffer->plainCallArgs == INT32_MAX) VM_SetUpPlainCall(buffer, callee);
  // Room for every padding slot and the frame, besides the usual headroom.
  const int32_t declared = callee->argCount;
  const int32_t padding = declared > argc ? declared - argc : 0;
  const int32_t room = padding * 16 + int32_t(sizeof(VMFrame)) + VM_STACK_HEADROOM;
  if (sp - e->stack < room) sp = VM_GrowStack(sp, e, room);
  if (padding > 0) {
    std::memmove(sp - padding * 16, sp, size_t(argc) * 16);
    sp -= padding * 16;
    RValue* args = reinterpret_cast<RValue*>(sp);
    for (int32_t i = argc; i < declared; ++i) RValue_StoreWhole(&args[i], 0, 0, KIND_UNDEFINED);
    argc = declared;
  }
  // Only a constructor's return puts self's prototype back.
  const bool constructs = callee->IsConstructor() && e->self != nullptr;
  KVObjectBase* const prototype = constructs ? e->self->prototype : nullptr;
  VMFrame* frame = PushFrame(callee, buffer, argc, sp, e);
  e->pc = 0;  // before the locals are taken and the profiler asked: either may report
  e->threadIndex = 0;
  if (constructs) {
    frame->constructed = e->self;
    frame->marker |= VM_FRAME_MARK_FULL;  // the full return puts the prototype back
    frame->savedPrototype = prototype;
    e->self->prototype = callee->GetStatics();
  }
  TakeCalleeLocals(e, callee, locals, buffer->localsCount);
  ++e->depth;
  if (g_ProfilerActive) Profiler::BeginMarker(PROFILER_CATEGORY_CODE, callee->index);
  return VM_EnterCallee<kAtOnce>(frame, buffer, e);
}

}  // namespace

uint8_t* VM_CallScript(CScript* script, int32_t argc, uint8_t* sp, VMExec* e, KVObjectBase* locals) {
  return EnterScript<false>(script, argc, sp, e, locals);
}

// Every call by id but the plain one: out of line, so that the plain one saves no registers.
template <bool kAtOnce>
[[gnu::noinline]] uint8_t* VM_CallInFull(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  const int32_t id = VM_Read<int32_t>(operand);
  const int32_t argc = int32_t(word & 0xFFFF);
  if (!VM_HasEntries(exec, top, int64_t(argc) * 16, "DoCall")) return top;
  return EnterScript<kAtOnce>(Script_Get(id - SCRIPT_ID_BASE), argc, top, exec, nullptr);
}

// A plain call whose locals cells fit in the arena's chunk; else the full call. Apart, so that a
// call without cells saves no registers for their loop.
template <bool kAtOnce>
[[gnu::noinline]] uint8_t* VM_CallWithCells(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec,
                                            CCode* callee, VMBuffer* buffer) {
  if (!VM_LocalCellsFit(buffer->localsCount)) return VM_CallInFull<kAtOnce>(word, top, operand, exec);
  VMFrame* frame = PushFrame<true>(callee, buffer, int32_t(word & 0xFFFF), top, exec);
  VM_PendingLocalsThatFit(&exec->locals, buffer->localsCount);
  ++exec->depth;
  return VM_EnterCallee<kAtOnce>(frame, buffer, exec);
}

template uint8_t* VM_CallInFull<false>(uint32_t, uint8_t*, const uint8_t*, VMExec*);
template uint8_t* VM_CallInFull<true>(uint32_t, uint8_t*, const uint8_t*, VMExec*);
template uint8_t* VM_CallWithCells<false>(uint32_t, uint8_t*, const uint8_t*, VMExec*, CCode*, VMBuffer*);
template uint8_t* VM_CallWithCells<true>(uint32_t, uint8_t*, const uint8_t*, VMExec*, CCode*, VMBuffer*);

// The plain call from the caller's place as the run loop stored it. (A fused run that ends in a
// call takes VM_PlainScriptCall itself.)
uint8_t* VM_FastCallScript(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  return VM_PlainScriptCall<false>(word, top, operand, exec, [exec] { return VMCallPlace{exec->pc, exec->threadIndex}; },
                                   [] {});
}

// The same in the register form (VMRunOn.h): the caller's place goes from the instruction's address
// and slot straight into the frame; every other way stores it first, as the run loop would.
uint8_t* VM_CallScriptRunOn(uint8_t* top, VMExec* exec, const uint8_t* at, const VMThreadSlot* slot) {
  const VMBuffer* const buffer = exec->buffer;
  return VM_PlainScriptCall<false>(
      VM_Read<uint32_t>(at), top, at + 4, exec,
      [=] { return VMCallPlace{int32_t(at - buffer->codeWords) + 8, int32_t(slot - buffer->thread) + 1}; },
      [=] { VM_StorePlace(exec, at, 8, slot); });
}

namespace {

// The collector's context entry of a built-in's call (null: what it copies has no container of
// the caller's): the stack is put back to its depth before the call on every way out, one store.
class BuiltinContextScope {
 public:
  BuiltinContextScope() : depth_(g_GCContextStack.count) { GC_PushContext(nullptr); }
  ~BuiltinContextScope() { g_GCContextStack.count = depth_; }
  BuiltinContextScope(const BuiltinContextScope&) = delete;
  BuiltinContextScope& operator=(const BuiltinContextScope&) = delete;

 private:
  int32_t depth_;
};

// The call of the registered built-in `id`, its `argc` arguments lying aligned at top: its name,
// trace frame and context entry set around it and put back on every way out; then the arguments
// are given back and the result takes the first one's slot (the slot below them without any).
// kProfiled: the profiler's marker around it. Inline, so that the call instruction's own handler
// saves its registers once.
template <bool kProfiled>
[[gnu::always_inline]] inline uint8_t* CallEntry(int32_t id, int32_t argc, uint8_t* top, VMExec* exec) {
  const BuiltinFunctionEntry& entry = Function_Entry(id);
  RValue result;
  RValue_StoreWhole(&result, 0, 0, KIND_UNDEFINED);
  RValue* args = reinterpret_cast<RValue*>(top);
  if constexpr (kProfiled) Profiler::BeginMarker(PROFILER_CATEGORY_BUILTIN, id);
  const uintptr_t savedOwner = g_CurrentArrayOwner;
  {
    // The name, the trace frame and the context entry are put back on every way out.
    BuiltinCallScope call(entry.name, argc);
    StackTraceScope trace(entry.name);
    BuiltinContextScope context;
    try {
      entry.handler(&result, exec->self, exec->other, argc, args);
    } catch (...) {
      g_CurrentArrayOwner = savedOwner;
      if constexpr (kProfiled) Profiler::EndMarker();
      RValue_FreeIfRef(&result);
      for (int32_t i = 0; i < argc; ++i) VM_ReleaseToUndefined(&args[i]);  // the raise takes them
      throw;
    }
  }
  g_CurrentVMExec = exec;
  if constexpr (kProfiled) Profiler::EndMarker();
  g_CurrentArrayOwner = savedOwner;
  if (g_VMExceptionPending) [[unlikely]] {
    // A raise from its callback goes to a try here: the arguments are the raise's too.
    RValue_FreeIfRef(&result);
    for (int32_t i = 0; i < argc; ++i) VM_ReleaseToUndefined(&args[i]);
    return top;
  }
  for (int32_t i = 0; i < argc; ++i) VM_ReleaseToUndefined(&args[i]);
  RValue* slot = argc > 0 ? &args[argc - 1] : args - 1;
  VM_StoreCallResult(reinterpret_cast<uint8_t*>(slot), result);
  return reinterpret_cast<uint8_t*>(slot);
}

// The call proper, its arguments aligned. Apart, so that the check before it adds nothing to it.
[[gnu::noinline]] uint8_t* CallBuiltinAligned(int32_t id, int32_t argc, uint8_t* top, VMExec* exec) {
  if (!Function_IsBuiltin(id)) {
    VM_Error(exec, "DoCall :: Execution Error - built-in function id %d is not registered (%d are) in %s", id,
             g_BuiltinFunctions.count, VM_NameOf(exec));
    return top;
  }
  if (!VM_HasEntries(exec, top, int64_t(argc) * 16, "DoCall")) return top;
  if (g_ProfilerActive) return CallEntry<true>(id, argc, top, exec);
  return CallEntry<false>(id, argc, top, exec);
}

// The next instruction follows at once (VM_GoOn) unless the built-in moved the run: a raise, an
// error that ended it, a call it entered.
template <bool kUsual>
[[gnu::always_inline]] inline uint8_t* CallBuiltinThenGoOn(uint32_t word, uint8_t* top, const uint8_t* operand,
                                                           VMExec* exec) {
  const int32_t after = exec->pc;
  const VMBuffer* const buffer = exec->buffer;
  const int32_t id = VM_Read<int32_t>(operand);
  const int32_t argc = int32_t(word & 0xFFFF);
  uint8_t* const left = kUsual ? CallEntry<false>(id, argc, top, exec) : VM_CallBuiltin(id, argc, top, exec);
  if (g_VMExceptionPending || exec->pc != after || exec->buffer != buffer) [[unlikely]] return left;
  return VM_GoOn(left, exec);
}

// Every built-in call by id but the usual one: out of line, so that the usual one keeps its registers.
[[gnu::noinline, gnu::cold]] uint8_t* CallBuiltinInFull(uint32_t word, uint8_t* top, const uint8_t* operand,
                                                        VMExec* exec) {
  return CallBuiltinThenGoOn<false>(word, top, operand, exec);
}

// The usual call: a registered built-in, its arguments there and aligned, no profiler.
[[gnu::always_inline]] inline bool IsUsualBuiltinCall(uint32_t word, const uint8_t* top, const uint8_t* operand,
                                                      const VMExec* exec) {
  const uint8_t* const frame = reinterpret_cast<const uint8_t*>(exec->frame);
  return (reinterpret_cast<uintptr_t>(top) & 7) == 0 && Function_IsBuiltin(VM_Read<int32_t>(operand)) &&
         !g_ProfilerActive && frame - top >= int64_t(word & 0xFFFF) * 16;
}

}  // namespace

// The usual call inline here.
uint8_t* VM_FastCallBuiltin(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  if (!IsUsualBuiltinCall(word, top, operand, exec)) [[unlikely]] return CallBuiltinInFull(word, top, operand, exec);
  return CallBuiltinThenGoOn<true>(word, top, operand, exec);
}

// The same in the register form (VMRunOn.h): the place is stored before the built-in runs (its
// reports and a call it enters read it), and the next instruction follows from the address and
// slot held in registers.
uint8_t* VM_CallBuiltinRunOn(uint8_t* top, VMExec* exec, const uint8_t* at, const VMThreadSlot* slot) {
  VM_StorePlace(exec, at, 8, slot);
  const uint32_t word = VM_Read<uint32_t>(at);
  if (!IsUsualBuiltinCall(word, top, at + 4, exec)) [[unlikely]] return CallBuiltinInFull(word, top, at + 4, exec);
  const VMBuffer* const buffer = exec->buffer;
  const int32_t after = int32_t(at - buffer->codeWords) + 8;
  uint8_t* const left = CallEntry<false>(VM_Read<int32_t>(at + 4), int32_t(word & 0xFFFF), top, exec);
  if (g_VMExceptionPending || exec->pc != after || exec->buffer != buffer) [[unlikely]] return left;
  return VM_Next<8>(left, exec, at, slot);
}

namespace {

// A built-in takes aligned values: arguments at an odd 4-byte step of the stack move down 4 bytes
// (into the headroom) for the call, and what it leaves moves back up: the result into their place,
// or (when it did not run) the arguments. With one argument both are the same 16 bytes.
[[gnu::noinline, gnu::cold]] uint8_t* CallBuiltinMoved(int32_t id, int32_t argc, uint8_t* top, VMExec* exec) {
  uint8_t* const moved = top - 4;
  std::memmove(moved, top, size_t(argc) * 16);
  uint8_t* const left = CallBuiltinAligned(id, argc, moved, exec);
  if (left == moved) {
    std::memmove(top, moved, size_t(argc) * 16);
    return top;
  }
  std::memmove(left + 4, left, 16);
  return left + 4;
}

}  // namespace

uint8_t* VM_CallBuiltin(int32_t id, int32_t argc, uint8_t* top, VMExec* exec) {
  if ((reinterpret_cast<uintptr_t>(top) & 7) != 0) [[unlikely]] return CallBuiltinMoved(id, argc, top, exec);
  return CallBuiltinAligned(id, argc, top, exec);
}

