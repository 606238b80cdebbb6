// The push instructions: inline constants, immediates, and variables of every instance scope read
// through the runtime's variable routines, with the interpreter's messages.
#include <cstdio>
#include <cstring>

#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/CodeSource.h"
#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/InstanceHead.h"
#include "runtime/Files/Code/InstanceHooks.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScriptArguments.h"
#include "runtime/Files/Code/VMDebugSeam.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VMRunOn.h"
#include "runtime/Files/Code/VMStringConstants.h"
#include "runtime/Files/Code/VMFusedHandlers.h"
#include "runtime/Files/Code/VM_Exec.h"
#include "runtime/Files/Code/VariableAccess.h"

namespace {


// The first instance (or object) a target number names, alive or not.
KVObjectBase* FirstOfTarget(VMExec* e, int32_t target) { return g_InstanceHooks.first(target, e->self, e->other); }

// The first instance a number names that is neither destroyed nor destroyed deferred.
KVObjectBase* FirstNotGone(VMExec* e, int32_t target) {
  return g_InstanceHooks.firstNotGone(target, e->self, e->other);
}

// The caller's buffer must hold at least 2048 bytes, and `form` must take two strings and then two
// ints, in that order: target name, variable name, slot, index.
void CannotResolve(char* text, VMExec* e, const VMVarRef& r, const char* form) {
  std::snprintf(text, 2048, form, Variable_TargetName(e->self, e->other, r.scope), VM_VariableName(r.slot), r.slot,
                r.index);
  text[2047] = '\0';
}

// A member of an object by slot: the fixed slot, else the member map (created unset).
RValue* MemberOf(KVObjectBase* object, int32_t slot) { return object->SlotRef(slot); }

// Answers false when the frame has no locals object or an empty one, leaving the result unset;
// PushVariable then words the report.
bool ReadLocal(VMExec* e, const VMVarRef& r, RValue* result) {
  KVObjectBase* locals = VM_Locals(e);
  if (locals == nullptr || locals->slotCount == 0) return false;
  RValue* member = MemberOf(locals, r.slot);
  // An indexed access that may create needs an array to work on, so any other value in the slot is
  // released and replaced by an empty array before the read.
  if (r.make && RValue_Kind(member) != KIND_ARRAY) {
    RValue_FreeIfRef(member);
    RefDynamicArrayOfRValue* array = Array_CreateEmpty();
    RValue_StoreWhole(member, reinterpret_cast<uintptr_t>(array), 0, KIND_ARRAY);
    // The locals object now refers to a new collected array, so the collector has to be told of
    // the link once it is stored.
    GC_WriteBarrier(locals, reinterpret_cast<KVObjectBase*>(array));
  }
  // The owner is published just for the length of the indexed read and cleared right after it, so
  // that a later read does not see these locals as its owner.
  g_VariableSlotOwner = locals;
  const bool found = RValue_ReadIndexed(result, member, locals, r.index, r.make, r.grow);
  g_VariableSlotOwner = nullptr;
  return found;
}

// -8: a user variable of the locals, else (or when the local holds nothing) the variable of self.
bool ReadLocalElseSelf(VMExec* e, const VMVarRef& r, RValue* result) {
  // Slots under 100000 skip the locals: slot 42 goes straight to self, while slot 100005 is looked
  // for in the locals first.
  KVObjectBase* locals = r.slot >= 100000 ? VM_Locals(e) : nullptr;
  if (locals != nullptr) {
    RValue* member = MemberOf(locals, r.slot);
    // The local is tried without make or grow, so a miss here leaves it as it was; the
    // instruction's own flags apply to the read of self below.
    if (RValue_Kind(member) != KIND_UNSET &&
        RValue_ReadIndexed(result, member, locals, r.index, false, false)) {
      return true;
    }
    // A failed read may have left a value in the result, which is released before the read of self
    // writes over it.
    RValue_FreeIfRef(result);
  }
  if (e->self == nullptr) return false;
  return Variable_GetOnObject(e->self, r.slot, r.index, result, r.make, r.grow);
}

// -13: argument (slot bits 0-7) of the frame `depth` (bits 8-15) context links out.
bool ReadEnclosingArgument(VMExec* e, const VMVarRef& r, RValue* result) {
  // The slot packs two bytes: 0x0203 gives argument 3 of the frame two context links out, and
  // 0x0003 gives argument 3 of the running script.
  const int32_t number = r.slot & 0xFF;
  const int32_t depth = r.slot >> 8 & 0xFF;
  if (depth == 0) {
    if (number >= g_ScriptArguments.count || g_ScriptArguments.values == nullptr) {
      VM_Error(e, "Push :: Execution Error - argument %d of %d arguments read in %s", number, g_ScriptArguments.count,
               VM_NameOf(e));
      return false;
    }
    RValue_CopyConstruct(result, &g_ScriptArguments.values[number]);
    return true;
  }
  KVObjectBase* scope = VM_Locals(e);
  // A chain shorter than `depth` ends in null, which answers not found instead of reading from the
  // wrong frame.
  for (int32_t i = 0; i < depth && scope != nullptr; ++i) scope = scope->context;
  if (scope == nullptr) return false;
  // An outer frame's arguments lie two objects deep: slot 0 of the scope holds an object, slot 1
  // of that holds another, and the argument number is a slot of the last. Each step has its kind
  // and pointer checked before it is followed.
  RValue* frame = MemberOf(scope, 0);
  if (RValue_Kind(frame) != KIND_STRUCT || frame->obj == nullptr) return false;
  RValue* holder = MemberOf(frame->obj, 1);
  if (RValue_Kind(holder) != KIND_STRUCT || holder->obj == nullptr) return false;
  RValue_CopyConstruct(result, MemberOf(holder->obj, number));
  return true;
}

// -15: an argument of the running frame by argument variable.
bool ReadArgument(VMExec* e, VMVarRef r, RValue* result) {
  const int32_t first = VM_ArgumentRelativeIndex();
  if (first < 0 || r.slot < first + 1) return false;
  // The id after `first` is the whole argument array and the ids after that are the single
  // arguments. With `first` at 50, slot 51 with index 3 gives argument 3, slot 52 gives argument 0
  // and slot 54 gives argument 2.
  int32_t number = r.slot - first - 2;
  if (r.slot == first + 1) {
    number = r.index;
    // The index has been spent on choosing the argument; left in place, it would index into the
    // argument's value as well.
    r.index = VM_NO_INDEX;
  }
  // An argument that was not passed reads as undefined and counts as found, so PushVariable
  // reports nothing for it.
  if (number < 0 || number >= e->argCount || e->args == nullptr) {
    RValue_StoreWhole(result, 0, 0, KIND_UNDEFINED);
    return true;
  }
  return RValue_ReadIndexed(result, &e->args[number], nullptr, r.index, r.make, r.grow);
}

bool ReadBuiltinScope(VMExec* e, const VMVarRef& r, RValue* result) {
  // The global flag is tested before the id range, so a flagged slot goes to the global object
  // whatever its number.
  if (Variable_GlobalFlag(r.slot)) return Variable_GetGlobalSlot(r.slot, r.index, result, r.make, r.grow);
  const int32_t first = VM_ArgumentRelativeIndex();
  if (first >= 0 && r.slot >= first && r.slot < BUILTIN_VARIABLE_ID_LIMIT) {
    // An id past the registered table names no variable.
    if (!Variable_IsBuiltInId(r.slot)) return false;
    return g_BuiltinVariables[r.slot].getter(InstanceHead_FromObject(e->self), r.index, result);
  }
  // Ids below the argument range, and those from the limit up, are read as variables of self.
  return Variable_GetOnObject(e->self, r.slot, r.index, result, r.make, r.grow);
}

// -9: the target value T (copied aside from the entry the result replaces).
bool ReadStackTop(VMExec* e, const VMVarRef& r, RValue* target, RValue* result, bool* stop) {
  bool found = true;
  switch (VM_TargetKind(target)) {
    case KIND_UNSET:
    case KIND_UNDEFINED: {
      // With this switch on, the bad reference yields undefined and `stop` stays false, so the
      // push ends as an ordinary read without a message.
      if (g_VMDebugSwitches.ignoreBadReferences) {
        RValue_StoreWhole(result, 0, 0, KIND_UNDEFINED);
        return true;
      }
      char text[2048];
      CannotResolve(text, e, r, "Variable %s.%s(%d, %d) cannot be resolved.");
      *stop = true;
      // An unset target raises a reference error and an undefined one goes through the plain error
      // report. `stop` is set before either, so PushVariable adds no second message if control
      // comes back.
      if (RValue_Kind(target) == KIND_UNSET) {
        JS_ThrowReferenceError(text);
      } else {
        Error_ReportText(text);
      }
      return true;
    }
    case KIND_PTR:
    case KIND_STRUCT:
      // A null object leaves `found` true and the result unset, which PushVariable reports as a
      // variable not set before reading.
      if (target->obj != nullptr) found = Variable_GetOnObject(target->obj, r.slot, r.index, result, r.make, r.grow);
      break;
    case KIND_NUMBER:
    case KIND_STRING:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_REF: {
      const int32_t number = RValue_ToInt32(target);
      // A target given by number must name an instance that is not gone; the default case below
      // uses the looser lookup, which also accepts dead ones.
      KVObjectBase* instance = FirstNotGone(e, number);
      if (instance == nullptr) {
        Error_Report("Unable to find instance for object index %d", number);
        found = false;
      } else {
        found = Variable_GetOnObject(instance, r.slot, r.index, result, r.make, r.grow);
      }
      break;
    }
    default: {
      const int32_t number = RValue_ToInt32(target);
      if (KVObjectBase* object = FirstOfTarget(e, number)) {
        found = Variable_GetOnObject(object, r.slot, r.index, result, r.make, r.grow);
      } else {
        Error_Report("Unable to get object for index %d\n", number);
      }
      break;
    }
  }
  // The target is released after the read, since its reference may be what keeps the object being
  // read alive.
  RValue_FreeIfRef(target);
  return found;
}

// -10: an element or member of the target T chosen by the key K.
bool ReadKeyed(VMExec* e, const VMVarRef& r, RValue* target, RValue* key, RValue* result, bool* stop) {
  KVObjectBase* object = nullptr;
  switch (VM_TargetKind(target)) {
    case KIND_ARRAY: {
      const double number = key->real;
      // Converting a double outside the int32 range is undefined in C++, so the range is tested
      // first; NaN fails both comparisons. A value of 2.9 truncates to 2, while 3e9 becomes
      // VM_NO_INDEX and is then passed on as -1, so that it is not taken for a read without an
      // index.
      const int32_t index = number > -2147483649.0 && number < 2147483648.0 ? int32_t(number) : VM_NO_INDEX;
      // The answer of this read is not passed on: the array case returns true either way, and a
      // result left unset is caught by PushVariable's check.
      RValue_ReadIndexed(result, target, nullptr, index == VM_NO_INDEX ? -1 : index, false, false);
      RValue_FreeIfRef(target);
      return true;
    }
    case KIND_UNDEFINED:
    case KIND_UNSET: {
      char text[2048];
      CannotResolve(text, e, r, "Variable %s.%s(%d, %d) cannot be resolved.");
      *stop = true;
      if (RValue_Kind(target) == KIND_UNSET) {
        JS_ThrowReferenceError(text);
        RValue_StoreWhole(result, 0, 0, KIND_UNDEFINED);
      } else {
        Error_ReportText(text);
      }
      return true;
    }
    case KIND_PTR:
    case KIND_STRUCT:
      object = target->obj;
      break;
    default:
      object = FirstOfTarget(e, RValue_ToInt32(target));
      if (object == nullptr) Error_Report("Unable to get object for index %d\n", RValue_ToInt32(target));
      break;
  }
  if (object != nullptr) {
    // Objects of class "Array" take the key as an index or a name; every other object is asked by
    // the key's text, so a key of 3 looks for a member called "3".
    if (object->className != nullptr && std::strcmp(object->className, "Array") == 0) {
      RValue holder;
      RValue_StoreWhole(&holder, reinterpret_cast<uintptr_t>(object), 0, KIND_STRUCT);
      JS_GetIndexedOrNamed(&holder, key, result);
    } else {
      RValue text;
      RValue_InitUnset(&text);
      JS_ToString(&text, key);
      // A key whose conversion gives no string is looked up under the empty name, so JS_GetValue
      // is not handed a null.
      const char* name = RValue_Kind(&text) == KIND_STRING && text.str != nullptr ? text.str->text : "";
      RValue member;
      RValue_InitUnset(&member);
      JS_GetValue(object, &member, name != nullptr ? name : "");
      *result = member;  // the read's reference moves into the result
      RValue_FreeIfRef(&text);
    }
  }
  // A member that does not exist, or a target without an object, reads as undefined here, which
  // keeps PushVariable from reporting it as unset.
  if (RValue_Kind(result) == KIND_UNSET) RValue_StoreWhole(result, 0, 0, KIND_UNDEFINED);
  return true;
}

// Serves the scopes that take no target from the stack; PushVariable handles the stack-top and
// keyed ones before coming here. True with the result still unset is a valid answer and leads to
// the "not set" report.
bool ReadByScope(VMExec* e, const VMVarRef& r, RValue* result) {
  switch (r.scope) {
    case TARGET_SELF:
      return Variable_GetOnObject(e->self, r.slot, r.index, result, r.make, r.grow);
    case TARGET_OTHER:
      return Variable_GetOnObject(e->other, r.slot, r.index, result, r.make, r.grow);
    case TARGET_NOONE:
      // Setting the flag makes PushVariable choose the message about a missing instance over the
      // general one.
      g_VariableNotFound = true;
      return false;
    case TARGET_GLOBAL:
      return Variable_GetGlobalSlot(r.slot, r.index, result, r.make, r.grow);
    case VM_SCOPE_BUILTIN:
      return ReadBuiltinScope(e, r, result);
    case VM_SCOPE_LOCAL:
      return ReadLocal(e, r, result);
    case VM_SCOPE_LOCAL_SELF:
      return ReadLocalElseSelf(e, r, result);
    case VM_SCOPE_ENCLOSING_ARG:
      return ReadEnclosingArgument(e, r, result);
    case VM_SCOPE_UNSET:
      // Counts as found with nothing written, so the caller's check for an unset result does the
      // reporting.
      return true;
    case VM_SCOPE_ARG:
      return ReadArgument(e, r, result);
    case VM_SCOPE_STATIC:
      return e->code != nullptr &&
             Variable_GetOnObject(e->code->GetStatics(), r.slot, r.index, result, r.make, r.grow);
    default: {
      // The other scope numbers name an object or instance. This call takes neither make nor grow,
      // so those flags have no effect for such targets.
      const bool found = Variable_GetOnInstanceTarget(r.scope, r.slot, r.index, result);
      // A bounds error is left out here because PushVariable has a message of its own for it, with
      // the index and the length.
      if (!found && !g_ArrayBoundsError.set && g_VariableNotFound) {
        VM_Error(e, "Unable to find any instance for object index '%d' name '%s'", r.scope, g_InstanceHooks.objectName(r.scope));
      }
      return found;
    }
  }
}

// Decodes the reference, takes a target and key from the stack where the scope asks for them,
// reads into a local value, lays that on the stack and only then reports. The returned top covers
// the laid value on the reporting ways too.
uint8_t* PushVariable(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* e) {
  VMVarRef r;
  if (!VM_DecodeVarRef(word, top, operand, e, false, &r)) return top;
  uint8_t* at = r.rest;
  RValue target;
  RValue key;
  // The stack grows downwards. With `at` at 100, a plain scope writes its value at 84, a stack-top
  // scope writes over its target at 100, and a keyed scope has its target at 100 and key at 116
  // and leaves the value at 116, one entry fewer.
  uint8_t* slot = at - 16;
  if (r.scope == VM_SCOPE_STACKTOP || r.scope == VM_SCOPE_KEYED) {
    const int32_t values = r.scope == VM_SCOPE_KEYED ? 2 : 1;
    if (!VM_HasEntries(e, at, 16 * values, "Push")) return top;
    // The bytes are moved aside without counting a reference, because the result may be written
    // over the very entry the target came from.
    std::memcpy(static_cast<void*>(&target), at, 16);
    if (values == 2) std::memcpy(static_cast<void*>(&key), at + 16, 16);
    slot = at + 16 * (values - 1);
  }
  // Read into an aligned value, then laid on the stack, whose values lie at 4-byte steps; laid
  // before any report, which may leave the run.
  RValue value;
  RValue* const result = &value;
  RValue_StoreWhole(result, 0, 0, KIND_UNSET);
  // Cleared before the read, so that a flag left by an earlier lookup does not choose the message
  // below.
  g_VariableNotFound = false;
  bool stop = false;
  bool found = false;
  if (r.scope == VM_SCOPE_STACKTOP) {
    found = ReadStackTop(e, r, &target, result, &stop);
  } else if (r.scope == VM_SCOPE_KEYED) {
    found = ReadKeyed(e, r, &target, &key, result, &stop);
  } else {
    found = ReadByScope(e, r, result);
  }
  std::memcpy(slot, &value, 16);
  // The keyed target is taken: a report below must not release its place again.
  if (r.scope == VM_SCOPE_KEYED) VM_Write<uint32_t>(at + 12, KIND_UNDEFINED);
  if (stop) return slot;
  // Tested apart from `found`, since a lookup can succeed and still give an unset value.
  if (RValue_Kind(result) == KIND_UNSET) {
    VM_Error(e, "Variable %s.%s(%d, %d) not set before reading it.", Variable_TargetName(e->self, e->other, r.scope),
             VM_VariableName(r.slot), r.slot, r.index);
  }
  if (!found) {
    if (g_ArrayBoundsError.set) {
      VM_Error(e, "Push :: Execution Error - Variable Index [%d] out of range [%d] - %d.%s(%d,%d)",
               g_ArrayBoundsError.index, g_ArrayBoundsError.length, r.scope, VM_VariableName(r.slot), r.slot, r.index);
    } else if (g_VariableNotFound) {
      VM_Error(e, "Unable to find any instance for object index '%d' name '%s'", r.scope, g_InstanceHooks.objectName(r.scope));
    } else {
      const InstanceHead* self = InstanceHead_FromObject(e->self);
      // For self the message shows the instance's own id when there is an instance, which says
      // more than the scope number.
      const int32_t shown = r.scope == TARGET_SELF && self != nullptr ? self->id : r.scope;
      VM_Error(e, "Push :: Execution Error - Variable Get %d.%s(%d, %d)", shown, VM_VariableName(r.slot), r.slot,
               r.index);
    }
  }
  return slot;
}

// A string entry is a bare 8-byte pointer, not a 16-byte value. No reference is counted here, so
// the caller hands over the one it holds; null is accepted.
uint8_t* PushString(CountedString* block, uint8_t* top) {
  top -= 8;
  VM_Write<CountedString*>(top, block);
  return top;
}

// DoPushLocal and DoPushGlobal: a member by slot, never created.
uint8_t* PushMember(KVObjectBase* object, uint8_t* top, const uint8_t* operand, VMExec* e, bool local) {
  const int32_t slot = int32_t(VM_Read<uint32_t>(operand) & VM_REF_SLOT_MASK);
  RValue value;  // aligned, then laid on the stack
  RValue_StoreWhole(&value, 0, 0, KIND_UNSET);
  if (object != nullptr) {
    // A null object and a missing member both leave the value unset and so end in the same report.
    if (const RValue* member = object->FindOwnMember(slot)) RValue_CopyConstruct(&value, member);
  }
  uint8_t* const entry = top - 16;
  std::memcpy(entry, &value, 16);
  if (RValue_Kind(&value) == KIND_UNSET) {
    if (local) {
      VM_Error(e, "local variable %s(%d) not set before reading it.", VM_VariableName(slot), slot);
    } else {
      VM_Error(e, "global variable name '%s' index (%d) not set before reading it.", VM_VariableName(slot), slot);
    }
  }
  return entry;
}

}  // namespace

// The operand's type sets the entry's size: 8 bytes for doubles, 64-bit integers and strings, 4
// for floats, 32-bit integers, booleans and immediates, and 16 for variables. Code that later pops
// the entry must use the same width.
uint8_t* VM_DoPush(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  GCContextScope context(nullptr);
  switch (VM_FirstType(word)) {
    case VM_TYPE_DOUBLE:
    case VM_TYPE_INT64:
      top -= 8;
      // Copied as bytes, because stack entries lie at 4-byte steps and an 8-byte load or store
      // could be misaligned.
      std::memcpy(top, operand, 8);
      return top;
    case VM_TYPE_FLOAT:
    case VM_TYPE_INT32:
    case VM_TYPE_BOOL:
      top -= 4;
      std::memcpy(top, operand, 4);
      return top;
    case VM_TYPE_VARIABLE:
      return PushVariable(word, top, operand, exec);
    case VM_TYPE_STRING: {
      const int32_t index = VM_Read<int32_t>(operand);
      bool inside = false;
      const char* text = VM_DataString(index, &inside);
      if (!inside) {
        VM_Error(exec, "DoPush :: Execution Error - string index %d is outside the string table of %u in %s", index,
                 g_DataStrings.count, VM_NameOf(exec));
      }
      // A null text still pushes an entry, with a null pointer, so the stack keeps the depth the
      // following instructions expect.
      return PushString(text != nullptr ? VM_TakeStringConstant(index, text) : nullptr, top);
    }
    case VM_TYPE_DEBUG_STRING: {
      const int32_t index = VM_Read<int32_t>(operand);
      // The index is checked on both sides and the table for null before use; when the report
      // returns, the push goes on with a null string.
      const bool inside = index >= 0 && index < g_DebugStringTable.count && g_DebugStringTable.texts != nullptr;
      if (!inside) {
        VM_Error(exec, "DoPush :: Execution Error - debugger string index %d is outside its table of %d in %s", index,
                 g_DebugStringTable.count, VM_NameOf(exec));
      }
      const char* text = inside ? g_DebugStringTable.texts[index] : nullptr;
      // Each push of a debugger string creates a new block, whereas ordinary constants are taken
      // by their index through VM_TakeStringConstant.
      return PushString(text != nullptr ? CountedString_Create(text) : nullptr, top);
    }
    case VM_TYPE_INT16:
      top -= 4;
      // The value sits in the instruction word itself, so the operand is not read; it is widened
      // to a 4-byte entry.
      VM_Write<int32_t>(top, VM_Immediate(word));
      return top;
    default:
      return top;
  }
}

namespace {

// Apart, so that the frame array's read saves no registers for the object's; in the handler's own
// form (KV_HANDLER_FORM_KEPT), so that the handler goes on into it without moving its arguments.
KV_HANDLER_FORM_KEPT uint8_t* PushLocalOfObject(uint32_t, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  return PushMember(VM_Locals(exec), top, operand, exec, true);
}

}  // namespace

namespace {

// The push of a local from the frame array; null when the object is made or the slot holds nothing.
[[gnu::always_inline]] inline uint8_t* PushLocalOfFrame(uint32_t, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  const VMLocalsState& locals = exec->locals;
  // While the object is not made the frame array holds every local (a slot past it holds
  // nothing); once it is, the array has no cells.
  const uint32_t slot = VM_Read<uint32_t>(operand) & VM_REF_SLOT_MASK;
  // The unsigned comparison also covers a frame array without cells: with a count of 0, every slot
  // is past the end and the object's way is taken.
  if (slot >= uint32_t(locals.slotCount) || RValue_Kind(&locals.slots[slot]) == KIND_UNSET) return nullptr;
  std::memcpy(top - 16, &locals.slots[slot], 16);
  return top - 16;
}

// Its answer is a real stack top and not null, so the register form built on it does not fall back
// to the handler.
[[gnu::always_inline]] inline uint8_t* PushImmediate(uint32_t word, uint8_t* top, const uint8_t*, VMExec*) {
  top -= 4;
  VM_Write<int32_t>(top, VM_Immediate(word));
  return top;
}

}  // namespace

uint8_t* VM_DoPushLocal(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  // The frame array is tried first, and a hit goes on to the next instruction at once. A miss
  // takes the locals object's way, which also does the reporting and returns to the run loop.
  if (uint8_t* pushed = PushLocalOfFrame(word, top, operand, exec)) return VM_GoOn(pushed, exec);
  return PushLocalOfObject(word, top, operand, exec);
}

uint8_t* VM_DoPushGlobal(uint32_t, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  return PushMember(g_GlobalObject, top, operand, exec, false);
}

uint8_t* VM_DoPushBuiltin(uint32_t, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  const int32_t index = int32_t(VM_Read<uint32_t>(operand) & VM_REF_SLOT_MASK);
  uint8_t* const entry = top - 16;
  RValue value;  // aligned, then laid on the stack
  // A zero number is laid first, so the entry is a whole value on the ways that report and return
  // before the getter has run.
  RValue_StoreWhole(&value, 0, 0, KIND_NUMBER);
  std::memcpy(entry, &value, 16);
  // This test has to come before any use of `index` on the table, including the name in the
  // message below.
  if (!Variable_IsBuiltInId(index)) {
    VM_Error(exec, "DoPushBuiltin :: variable index is out of range %d max is %d", index, g_BuiltinVariableCount);
    return entry;
  }
  // An instance variable's getter reads its instance: without one it is not called.
  const int32_t first = VM_ArgumentRelativeIndex();
  if (first >= 0 && index < first) {
    VM_Error(exec, "DoPushBuiltin :: variable %s is a variable of an instance", g_BuiltinVariables[index].name);
    return entry;
  }
  // The getter writes to the aligned local value, which then replaces the zero on the stack.
  g_BuiltinVariables[index].getter(nullptr, VM_NO_INDEX, &value);
  std::memcpy(entry, &value, 16);
  return entry;
}

uint8_t* VM_DoPushI(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  return VM_GoOn(PushImmediate(word, top, operand, exec), exec);
}

// The size must match because the register form steps on by a fixed count: 8 bytes for a local
// (word and operand), 4 for an immediate (word alone). Any other pairing answers null. `kPushed`
// makes the form ask for value-stack headroom before it goes on.
VMRunOn VM_PushRunOnOf(VMHandler handler, int32_t size) {
  if (handler == VM_DoPushLocal && size == 8) {
    return VM_RunOnForm<PushLocalOfFrame, VM_DoPushLocal, 8, VMStep::kPushed>;
  }
  if (handler == VM_DoPushI && size == 4) return VM_RunOnForm<PushImmediate, VM_DoPushI, 4, VMStep::kPushed>;
  return nullptr;
}
