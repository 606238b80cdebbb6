// The pop instructions: the store of a stack value into a variable of any instance scope through
// the runtime's store routines, deletes, the rotation of stack entries, and the discarding pop.
#include <cstdio>
#include <cstring>

#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/InstanceHead.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/RollbackLock.h"
#include "runtime/Files/Code/ScriptArguments.h"
#include "runtime/Files/Code/VMBreak.h"
#include "runtime/Files/Code/VMDebugSeam.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VM_Exec.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Code/VariableNameSeam.h"

namespace {

// In a pop word the first type field selects the form instead of naming an operand type; VM_DoPop
// switches on it. The type of the stored or moved entry is in the second field.
constexpr int32_t kFormValueFirst = 2;
constexpr int32_t kFormValueLast = 5;
constexpr int32_t kFormRotate = 15;

// Tells PopVariable what is left to report. Failure brings a "set failed" or out-of-range message,
// and Success is still checked for a recorded bounds error. Done and Returned add no message: the
// store was dropped quietly, a delete was dealt with, a setter ran, or the problem was already
// reported.
enum class Outcome { Success, Failure, Done, Returned };

// The value being stored: a stack entry of a whole value, or `own` filled from a raw entry.
struct PopValue {
  RValue own;
  // Points into this same struct, at `own`, from PopVariable's set-up on. A copied PopValue would
  // still point at the first one's `own`, so pass it by pointer.
  RValue* value;
  bool isDelete = false;
};

// Takes the value of `type` from `at`; answers the bytes taken.
int32_t TakeValue(PopValue* v, int32_t type, bool valueLast, const uint8_t* at, VMExec* e) {
  v->value = &v->own;
  switch (type) {
    case VM_TYPE_DOUBLE:
      RValue_StoreWholeReal(&v->own, VM_Read<double>(at), KIND_NUMBER);
      return 8;
    case VM_TYPE_INT32:
      RValue_StoreWholeReal(&v->own, VM_Read<int32_t>(at), KIND_NUMBER);
      return 4;
    case VM_TYPE_INT64:
      // The two forms differ here: with the value last an int64 keeps its kind, with the value
      // first it becomes a real. So 9007199254740993 stays exact in the first case and is stored
      // as 9007199254740992 in the second.
      if (valueLast) {
        RValue_StoreWhole(&v->own, VM_Read<uint64_t>(at), 0, KIND_INT64);
      } else {
        RValue_StoreWholeReal(&v->own, double(VM_Read<int64_t>(at)), KIND_NUMBER);
      }
      return 8;
    case VM_TYPE_BOOL:
      RValue_StoreWholeReal(&v->own, VM_Read<int32_t>(at) != 0 ? 1.0 : 0.0, KIND_BOOL);
      return 4;
    case VM_TYPE_VARIABLE:
      // Only the bits move, with no reference added: `own` now stands for the entry's reference,
      // and PopVariable releases it once after the store.
      std::memcpy(static_cast<void*>(&v->own), at, 16);  // aligned: the stack's values lie at 4-byte steps
      return 16;
    case VM_TYPE_STRING:
      RValue_StoreWhole(&v->own, VM_Read<uint64_t>(at), 0, KIND_STRING);
      return 8;
    case VM_TYPE_DELETE:
      // A delete carries no value, so it takes no bytes and only sets the mark. It exists in the
      // value-last form alone; with the value first it falls to the error below.
      if (valueLast) {
        v->isDelete = true;
        return 0;
      }
      break;
    case VM_TYPE_UNDEFINED:
      // `own` stays as PopVariable initialised it, KIND_UNSET, and that is what gets stored.
      if (valueLast) return 0;
      break;
    default:
      break;
  }
  VM_Error(e, "Pop :: Execution Engine");
  return 0;
}

// A member by slot: the fixed slot, else the member map (created unset).
RValue* MemberOf(KVObjectBase* object, int32_t slot) { return object->SlotRef(slot); }

// Writes a whole 16-byte bool just below `end`. It does not move the stack, so the caller must
// also set `result` to end - 16 for the answer to become the new top.
void PushBool(uint8_t* end, bool truth) {
  RValue_StoreWholeReal(reinterpret_cast<RValue*>(end - 16), truth ? 1.0 : 0.0, KIND_BOOL);
}

struct PopState {
  VMExec* e;
  VMVarRef r;
  PopValue v;
  // Bit copies of the stack entries below the reference: `target` for the stack-top and keyed
  // scopes, `key` for the keyed one only. They carry the entries' references until PopVariable's
  // releaseTaken, and stay KIND_UNSET when the scope takes none.
  RValue target;
  RValue key;
  uint8_t* end;     // the stack past everything taken
  uint8_t* result;  // set when a delete pushed its answer
};

// `form` must take two strings and then two integers, in this order: target name, variable name,
// slot, index.
void CannotResolve(PopState* p, const char* form) {
  char text[2048];
  std::snprintf(text, sizeof text, form, Variable_TargetName(p->e->self, p->e->other, p->r.scope),
                VM_VariableName(p->r.slot), p->r.slot, p->r.index);
  text[sizeof text - 1] = '\0';
  Error_ReportText(text);
}

Outcome StoreLocal(PopState* p) {
  VMLocalsState& frame = p->e->locals;
  // The unsigned comparison refuses negative slots as well as those past the end: slot -1 becomes
  // 4294967295. An indexed store, a delete or a value that is no frame scalar needs the locals
  // object, which VM_Locals provides below.
  if (!p->v.isDelete && frame.slots != nullptr && p->r.index == VM_NO_INDEX &&
      uint32_t(p->r.slot) < uint32_t(frame.slotCount) && VM_IsFrameScalar(RValue_Kind(p->v.value))) {
    frame.slots[p->r.slot] = *p->v.value;  // the object is not made: a scalar goes to the frame array
    return Outcome::Success;
  }
  KVObjectBase* locals = VM_Locals(p->e);
  if (p->v.isDelete) {
    bool undefinedLocal = false;
    // Deleting a local removes nothing. The answer is true only if the member's value is
    // undefined; without a locals object it is false.
    if (locals != nullptr) undefinedLocal = RValue_Kind(MemberOf(locals, p->r.slot)) == KIND_UNDEFINED;
    PushBool(p->end, undefinedLocal);
    p->result = p->end - 16;
    return Outcome::Done;
  }
  if (locals == nullptr || locals->slotCount == 0) return Outcome::Done;
  GCContextScope context(locals);
  Variable_StoreSlot(MemberOf(locals, p->r.slot), p->v.value, locals, p->r.index);
  return Outcome::Success;
}

// The slot packs two numbers: the argument number in the low byte and the count of scopes to go
// out in the next one. Slot 0x0203 means argument 3, two scopes out.
Outcome StoreEnclosingArgument(PopState* p) {
  if (p->v.isDelete) {
    PushBool(p->end, false);
    p->result = p->end - 16;
    return Outcome::Done;
  }
  const int32_t number = p->r.slot & 0xFF;
  const int32_t depth = p->r.slot >> 8 & 0xFF;
  RValue* argument = nullptr;
  if (depth == 0) {
    // `number` was masked to 0..255, so only the upper bound needs a check.
    if (number >= g_ScriptArguments.count || g_ScriptArguments.values == nullptr) {
      VM_Error(p->e, "Pop :: Execution Error - argument %d of %d arguments written in %s", number,
               g_ScriptArguments.count, VM_NameOf(p->e));
      return Outcome::Done;
    }
    argument = &g_ScriptArguments.values[number];
  } else {
    KVObjectBase* scope = VM_Locals(p->e);
    // Each step follows one `context` link outward from the current locals. In the scope reached,
    // member 0 must be a struct whose member 1 is a struct holding the arguments by number; a
    // break anywhere in that chain ends in the report below.
    for (int32_t i = 0; i < depth && scope != nullptr; ++i) scope = scope->context;
    RValue* frame = scope != nullptr ? MemberOf(scope, 0) : nullptr;
    RValue* holder = frame != nullptr && RValue_Kind(frame) == KIND_STRUCT && frame->obj != nullptr
                         ? MemberOf(frame->obj, 1)
                         : nullptr;
    if (holder == nullptr || RValue_Kind(holder) != KIND_STRUCT || holder->obj == nullptr) {
      VM_Error(p->e, "Unable to find any instance for argument scope '%d / %d'", number, depth);
      return Outcome::Done;
    }
    argument = MemberOf(holder->obj, number);
  }
  // The argument's old reference goes first, then it gets its own copy of the value. PopVariable
  // still releases the taken value afterwards, so a plain bit copy here would leave the argument
  // without a reference of its own.
  RValue_FreeIfRef(argument);
  RValue_CopyConstruct(argument, p->v.value);
  return Outcome::Success;
}

// Slot first + 1 is the argument array, whose index picks the argument; slots from first + 2 on
// name arguments directly. With first = 100, slot 101 with index 3 and slot 105 both mean argument
// 3.
Outcome StoreArgument(PopState* p) {
  const int32_t first = VM_ArgumentRelativeIndex();
  if (first < 0 || p->r.slot < first + 1) return Outcome::Failure;
  int32_t number = p->r.slot - first - 2;
  if (p->r.slot == first + 1) {
    number = p->r.index;
    // The index has served to choose the argument. Left in place, it would make the store below
    // write an element inside that argument instead of replacing it.
    p->r.index = VM_NO_INDEX;
  }
  if (number < 0 || number >= p->e->argCount || p->e->args == nullptr) return Outcome::Failure;
  Variable_StoreSlot(&p->e->args[number], p->v.value, nullptr, p->r.index);
  return Outcome::Success;
}

Outcome StoreStatic(PopState* p) {
  if (p->e->code == nullptr) return Outcome::Done;
  KVObjectBase* statics = p->e->code->GetStatics();
  RValue* member = statics->FindOwnMember(p->r.slot);
  // Only a member the statics object already has is stored through directly; for a missing one
  // Variable_SetOnObject does the work and its answer decides the outcome.
  if (member == nullptr) {
    return Variable_SetOnObject(statics, p->r.slot, p->r.index, p->v.value) ? Outcome::Success : Outcome::Failure;
  }
  GCContextScope context(statics);
  Variable_StoreSlot(member, p->v.value, statics, p->r.index);
  return Outcome::Success;
}

// The order of the tests decides who owns a slot: a flagged global first, then the built-in
// variables from `first` up to the limit, and whatever remains belongs to self. A negative `first`
// turns the built-in range off.
Outcome StoreBuiltinScope(PopState* p) {
  const int32_t slot = p->r.slot;
  if (Variable_GlobalFlag(slot)) {
    Variable_SetGlobalSlot(slot, p->r.index, p->v.value);
    return Outcome::Success;
  }
  const int32_t first = VM_ArgumentRelativeIndex();
  if (first >= 0 && slot >= first && slot < BUILTIN_VARIABLE_ID_LIMIT) {
    if (!Variable_IsBuiltInId(slot)) return Outcome::Failure;
    const BuiltinVariableEntry& entry = g_BuiltinVariables[slot];
    if (!entry.canSet || entry.setter == nullptr) {
      Error_Report("unable to set built in variable %s\n", entry.name);
      return Outcome::Failure;
    }
    return entry.setter(InstanceHead_FromObject(p->e->self), p->r.index, p->v.value) ? Outcome::Success
                                                                                 : Outcome::Failure;
  }
  if (p->e->self == nullptr) return Outcome::Failure;
  return Variable_SetOnObject(p->e->self, slot, p->r.index, p->v.value) ? Outcome::Success : Outcome::Failure;
}

Outcome StoreStackTop(PopState* p) {
  RValue* a = &p->target;
  switch (VM_TargetKind(a)) {
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_REF:
      // A target of a numeric or reference kind names its instance or scope by id; pointers and
      // structs below are written to directly.
      return Variable_SetOnTargetIdChecked(RValue_ToInt32(a), p->r.slot, p->r.index, p->v.value) ? Outcome::Success
                                                                                                  : Outcome::Failure;
    case KIND_PTR:
    case KIND_STRUCT:
      if (a->obj == nullptr) return Outcome::Done;
      Variable_SetOnObject(a->obj, p->r.slot, p->r.index, p->v.value);
      return Outcome::Success;
    default:
      if (g_VMDebugSwitches.ignoreBadReferences) return Outcome::Done;
      CannotResolve(p, "Variable %s.%s(%d, %d) cannot be resolved.");
      // CannotResolve has reported already; Returned keeps PopVariable from adding a "set failed"
      // message.
      return Outcome::Returned;
  }
}

// Stores to, or deletes from, a struct under a text key. The key is converted first, and a
// conversion that does not succeed ends the instruction's work before the object is touched.
Outcome StoreKeyedStruct(PopState* p, KVObjectBase* object) {
  RValue text;
  RValue_InitUnset(&text);
  const int32_t status = JS_ToString(&text, &p->key);
  if (status != JS_CONVERT_OK) {
    if (status == JS_CONVERT_FAILED) Error_ReportText("could not convert array-style access key to a string");
    RValue_FreeIfRef(&text);
    return Outcome::Returned;
  }
  const char* name = RValue_Kind(&text) == KIND_STRING && text.str != nullptr && text.str->text ? text.str->text : "";
  Outcome outcome = Outcome::Success;
  if (p->v.isDelete) {
    RValue answer;
    RValue_StoreWhole(&answer, 0, 0, KIND_UNDEFINED);
    DeletePropertyHook hook = object->deleteProperty != nullptr ? object->deleteProperty : JS_DefaultDeleteProperty;
    hook(object, &answer, name, false);
    // The answer lands where the key's entry lay. That entry was copied into `p->key` beforehand,
    // so its reference is still released from there.
    std::memcpy(p->end - 16, &answer, 16);
    p->result = p->end - 16;
    outcome = Outcome::Done;
  } else {
    const int32_t slot = Variable_FindSlotFor(object, name);
    const RValue* member = slot >= 0 ? object->FindOwnMember(slot) : nullptr;
    // An accessor member is not overwritten: its setter is called with the value. Other members,
    // and names the object lacks, go through JS_Put.
    if (member != nullptr && RValue_Kind(member) == KIND_STRUCT && member->obj != nullptr &&
        member->obj->objectKind == OBJECT_KIND_ACCESSOR) {
      RValue accessor = *member;
      JS_CallSetter(object, p->v.value, &accessor);
      outcome = Outcome::Returned;
    } else {
      JS_Put(object, p->v.value, name, false);
    }
  }
  RValue_FreeIfRef(&text);
  return outcome;
}

Outcome StoreKeyed(PopState* p) {
  RValue* a = &p->target;
  switch (RValue_Kind(a)) {
    case KIND_ARRAY: {
      // `result` stays null here, so PopVariable pushes false as the answer.
      if (p->v.isDelete) return Outcome::Done;
      const double number = p->key.real;
      // The bounds let through just the reals whose truncation fits an int32: 2.9 gives 2 and
      // -2147483648.5 gives -2147483648. NaN fails both comparisons and, like anything out of
      // range, gives -1.
      const int32_t index = number > -2147483649.0 && number < 2147483648.0 ? int32_t(number) : -1;
      // Stored through the entry, which is released afterwards with the other taken entries.
      Variable_StoreSlot(a, p->v.value, nullptr, index == VM_NO_INDEX ? -1 : index);
      return Outcome::Success;
    }
    case KIND_STRUCT:
      if (a->obj == nullptr) return Outcome::Done;
      return StoreKeyedStruct(p, a->obj);
    default:
      if (g_VMDebugSwitches.ignoreBadReferences) return Outcome::Done;
      CannotResolve(p, "Variable %s[%s](%d, %d) cannot be resolved.");
      return Outcome::Returned;
  }
}

Outcome StoreByScope(PopState* p) {
  VMExec* e = p->e;
  const VMVarRef& r = p->r;
  if (p->v.isDelete && r.scope != VM_SCOPE_LOCAL && r.scope != VM_SCOPE_ENCLOSING_ARG && r.scope != VM_SCOPE_KEYED) {
    // Nothing else can be deleted: the answer is false.
    PushBool(p->end, false);
    p->result = p->end - 16;
    return Outcome::Done;
  }
  // Scopes from 0 up are ids resolved at run time; the negative codes are the special scopes told
  // apart below.
  if (r.scope >= 0) {
    return Variable_SetOnTargetIdChecked(r.scope, r.slot, r.index, p->v.value) ? Outcome::Success : Outcome::Failure;
  }
  switch (r.scope) {
    case TARGET_SELF:
    case TARGET_OTHER: {
      KVObjectBase* object = r.scope == TARGET_SELF ? e->self : e->other;
      if (object == nullptr) return Outcome::Failure;
      return Variable_SetOnObject(object, r.slot, r.index, p->v.value) ? Outcome::Success : Outcome::Failure;
    }
    case TARGET_GLOBAL:
      Variable_SetGlobalSlot(r.slot, r.index, p->v.value);
      return Outcome::Success;
    case VM_SCOPE_BUILTIN:
      return StoreBuiltinScope(p);
    case VM_SCOPE_LOCAL:
      return StoreLocal(p);
    case VM_SCOPE_LOCAL_SELF:
      if (Variable_GlobalFlag(r.slot)) {
        Variable_SetGlobalSlot(r.slot, r.index, p->v.value);
        return Outcome::Success;
      }
      if (e->self == nullptr) return Outcome::Failure;
      return Variable_SetOnObject(e->self, r.slot, r.index, p->v.value) ? Outcome::Success : Outcome::Failure;
    case VM_SCOPE_STACKTOP:
      return StoreStackTop(p);
    case VM_SCOPE_KEYED:
      return StoreKeyed(p);
    case VM_SCOPE_ENCLOSING_ARG:
      return StoreEnclosingArgument(p);
    case VM_SCOPE_ARG:
      return StoreArgument(p);
    case VM_SCOPE_STATIC:
      return StoreStatic(p);
    default:
      VM_Error(e, "Pop :: Execution Error - Variable references invalid object (%d).%s", r.scope,
               VM_VariableName(r.slot));
      // The report has been made, so Success prevents a second, "set failed" message.
      return Outcome::Success;
  }
}

void ReportOutOfRange(PopState* p) {
  VM_Error(p->e, "Pop :: Execution Error - Variable Index [%d] out of range [%d] - %d.%s(%d,%d)",
           g_ArrayBoundsError.index, g_ArrayBoundsError.length, p->r.scope, VM_VariableName(p->r.slot), p->r.slot,
           p->r.index);
}

// With the value first the stack holds, from the top, the value, the entries the reference takes,
// then target and key; with the value last the value comes after them. Everything is copied out,
// the store is made by scope, and only then are the copies released.
uint8_t* PopVariable(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* e, bool valueLast) {
  PopState p;
  p.e = e;
  p.result = nullptr;
  RValue_StoreWhole(&p.v.own, 0, 0, KIND_UNSET);
  p.v.value = &p.v.own;
  const int32_t type = VM_SecondType(word);
  uint8_t* at = top;
  if (!valueLast) {
    if (!VM_HasEntries(e, at, VM_StackEntrySize(type), "Pop")) return top;
    at += TakeValue(&p.v, type, false, at, e);
  }
  // Nothing has been released yet, so the early returns up to here can hand back `top` with its
  // entries as they were.
  if (!VM_DecodeVarRef(word, at, operand, e, true, &p.r)) return top;
  if (!valueLast && VM_HasOperand(word) && (VM_Read<uint32_t>(operand) & VM_REF_MAKE_ARRAY) != 0) {
    // Clears bit 1 of the value's flags, for example 3 becomes 1. This changes the copy in `own`
    // alone, not the stack entry.
    p.v.value->flags &= ~2u;
  }
  at = p.r.rest;
  const int32_t targets = p.r.scope == VM_SCOPE_KEYED ? 2 : p.r.scope == VM_SCOPE_STACKTOP ? 1 : 0;
  // One check covers the targets and a value lying after them, before any of them is read.
  if (!VM_HasEntries(e, at, 16 * targets + (valueLast ? VM_StackEntrySize(type) : 0), "Pop")) return top;
  RValue_StoreWhole(&p.target, 0, 0, KIND_UNSET);
  RValue_StoreWhole(&p.key, 0, 0, KIND_UNSET);
  if (targets > 0) std::memcpy(static_cast<void*>(&p.target), at, 16);
  if (targets > 1) std::memcpy(static_cast<void*>(&p.key), at + 16, 16);
  at += 16 * targets;
  if (valueLast) at += TakeValue(&p.v, type, true, at, e);
  p.end = at;
  auto releaseTaken = [&]() {
    RValue_FreeIfRef(&p.target);
    RValue_FreeIfRef(&p.key);
  };
  if (p.v.isDelete && targets > 0 && RValue_Kind(&p.target) == KIND_UNSET) {
    JS_ThrowReferenceError("Cannot find variable to delete");
    releaseTaken();
    return p.end;
  }
  // The record is global. Cleared here, a set mark after the store can only come from this store.
  ArrayBoundsError_Clear();
  const Outcome outcome = StoreByScope(&p);
  if (outcome == Outcome::Failure) {
    const char* name = VM_VariableName(p.r.slot);
    // The bounds record is the most exact cause, so it is tried before the rollback text and the
    // general message.
    if (g_ArrayBoundsError.set) {
      ReportOutOfRange(&p);
    } else if (Rollback_CallbackDepth > 0) {
      VM_Error(e, "Pop :: Execution Error - Variable set failed %s. %s", name, Rollback_StatusText);
    } else {
      VM_Error(e, "Pop :: Execution Error - Variable set failed %s - read only variable?", name);
    }
  } else if (outcome == Outcome::Success && g_ArrayBoundsError.set) {
    ReportOutOfRange(&p);
  }
  // The stores keep what they need themselves, so the taken reference ends here. A delete took no
  // value and has none to release.
  if (!p.v.isDelete) VM_ReleaseToUndefined(p.v.value);
  // A delete always answers, so that what follows finds the same entries on every way.
  if (p.v.isDelete && p.result == nullptr) {
    PushBool(p.end, false);
    p.result = p.end - 16;
  }
  // Released last because the target's entry may hold the only reference to the array or struct
  // just written to.
  releaseTaken();
  return p.result != nullptr ? p.result : p.end;
}

// Moves the top entry below the next `moved` bytes, then shifts the top by `advance`. Both are
// signed bytes of the word counted in 4-byte steps: with a 16-byte entry, a low byte of 4 gives
// moved = 16 and swaps two whole values; a second byte of 0xFE gives advance = -8.
uint8_t* Rotate(uint32_t word, uint8_t* top, VMExec* e) {
  const int32_t width = VM_StackEntrySize(VM_SecondType(word));
  const int32_t moved = int32_t(int8_t(word & 0xFF)) * 4;
  const int32_t advance = int32_t(int8_t(word >> 8 & 0xFF)) * 4;
  // A negative advance opens space below the present top, and no more than the headroom may be
  // taken that way.
  if (moved < 0 || advance < -VM_STACK_HEADROOM) {
    VM_Error(e, "Pop :: Execution Error - Instruction malformed");
    return top;
  }
  if (!VM_HasEntries(e, top, int64_t(width) + moved, "Pop")) return top;
  if (advance > 0 && !VM_HasEntries(e, top, advance, "Pop")) return top;
  uint8_t aside[16];
  // The entry must be set aside first, since the move overwrites its place. That move overlaps
  // itself whenever `moved` exceeds `width`, hence memmove.
  std::memcpy(aside, top, size_t(width));
  std::memmove(top, top + width, size_t(moved));
  std::memcpy(top + moved, aside, size_t(width));
  return top + advance;
}

}  // namespace

uint8_t* VM_DoPop(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  switch (VM_FirstType(word)) {
    case kFormValueFirst: return PopVariable(word, top, operand, exec, false);
    case kFormValueLast: return PopVariable(word, top, operand, exec, true);
    case kFormRotate: return Rotate(word, top, exec);
    default:
      VM_Error(exec, "Pop :: Execution Error - Instruction malformed");
      return top;
  }
}

uint8_t* VM_DoPopNull(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  // Break instructions share this handler and must be told apart before the type is read as that
  // of an entry to discard.
  if (VM_IsBreak(word)) return VM_DoBreak(word, top, operand, exec, true);
  const int32_t type = VM_FirstType(word);
  const int32_t width = VM_StackEntrySize(type);
  if (!VM_HasEntries(exec, top, width, "DoPopNull")) return top;
  if (type == VM_TYPE_VARIABLE) {
    const RValue value = VM_Read<RValue>(top);
    // An unset variable is reported even though its value is only thrown away, and before the
    // entry is released.
    if (RValue_Kind(&value) == KIND_UNSET) JS_ThrowReferenceError("DoPopNull : Could not find variable");
    VM_ReleaseEntryToUndefined(top);
  } else if (type == VM_TYPE_STRING) {
    // A string entry may hold no block. Raw numbers and bools own nothing, so for them stepping
    // over the width is enough.
    if (CountedString* block = VM_Read<CountedString*>(top)) CountedString_Release(block);
  }
  return top + width;
}
