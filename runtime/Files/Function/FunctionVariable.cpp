// Variables of instances and structs by name: read, write, the two writes that answer a value,
// and the existence test. The instance and struct names of each pair share one handler.
#include "runtime/Files/Function/FunctionVariable.h"

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MemberCellHint.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Function/FunctionVariableSupport.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIterator.h"
#include "runtime/Files/Variable/Variable_BuiltIn.h"
#include "runtime/Platform/Assert.h"

namespace variable_builtins {

namespace {

// Prototype chains are short; a longer one is a cycle and ends the walk.
constexpr int32_t kMaxPrototypeDepth = 1024;

// Whether the variable exists on one object. An instance has it when reading it (built-in
// getters included) gives a value; any other object when it or an object on its prototype chain
// holds a value in that slot.
bool Object_HasVariable(KVObjectBase* object, const char* name) {
  const int32_t slot = Slot_ForRead(object, name);
  if (slot < 0) return false;
  if (object->objectKind == OBJECT_KIND_INSTANCE) {
    RValue read;
    read.flags = 0;
    const bool found = Variable_GetOnObject(object, slot, ARRAY_NO_INDEX, &read, false, false) &&
                       RValue_Kind(&read) != KIND_UNSET;
    RValue_FreeIfRef(&read);
    return found;
  }
  const KVObjectBase* at = object;
  for (int32_t depth = 0; at != nullptr && depth < kMaxPrototypeDepth; ++depth, at = at->prototype) {
    if (Object_FindSetMember(at, slot) != nullptr) return true;
  }
  return false;
}

// The shared start of every write: the name (read first), the object and the internal-name
// check. Null when nothing is to be written.
KVObjectBase* Write_Begin(RValue* args, int32_t argc, KVObjectBase* self, KVObjectBase* other,
                          const char** name) {
  *name = KVGS(args, 1);
  KVObjectBase* object = Target_FirstObject(args, argc, 0, self, other);
  if (Name_RefuseInternal(*name)) return nullptr;
  return object;
}

// A write with any other target or name than a struct and a string (Write_Plain).
[[gnu::noinline]] void Write_PlainAnyTarget(RValue* args, int32_t argc, KVObjectBase* self, KVObjectBase* other) {
  const char* name = nullptr;
  KVObjectBase* object = Write_Begin(args, argc, self, other, &name);
  if (object == nullptr) return;
  Variable_SetOnObject(object, Slot_ForWrite(args, argc, 1, name), ARRAY_NO_INDEX, BuiltinArg(args, argc, 2));
}

// Write_Plain's struct write of the name's id `slot` when the name's key hint names no member:
// the member found or made with one probe, then hinted when the name has a block, whose id is of
// the current generation (MemberCellHint.h).
[[gnu::noinline]] void Write_StructMember(KVObjectBase* object, int32_t slot, CountedStringBlock* block,
                                          const RValue* value) {
  RValue* member = object->FindOrCreateMember(slot);
  if (block != nullptr) MemberHint_Remember(object, block, member);
  if (!RValue_IsRefKind(member->kind)) {
    *member = *value;
    return;
  }
  Variable_SetOnObject(object, slot, ARRAY_NO_INDEX, value);
}

inline __attribute__((always_inline)) void Write_Plain(RValue* args, int32_t argc, KVObjectBase* self,
                                                       KVObjectBase* other) {
  // A struct and a name string (the usual call): the object, the name and its remembered slot
  // read straight from the arguments, with no frame of its own. A struct without prototypes
  // takes a value that holds no reference where its member is found or made, when that holds
  // none either (Variable_SetOnObject's own first case, without the call): the member the name's
  // key hint names, else the one Write_StructMember finds or makes.
  if (argc >= 3 && RValue_Kind(&args[0]) == KIND_STRUCT && RValue_Kind(&args[1]) == KIND_STRING &&
      args[1].str != nullptr && args[1].str->text != nullptr) {
    CountedString* name = args[1].str;
    if (Name_RefuseInternal(name->text)) return;
    KVObjectBase* object = args[0].obj;
    if (object != nullptr && object->objectKind != OBJECT_KIND_INSTANCE && object->prototype == nullptr &&
        !RValue_IsRefKind(args[2].kind)) {
      CountedStringBlock* block = CountedString_Block(name);
      int32_t slot = -1;
      if (block != nullptr && Variable_RememberedSlot(block, &slot)) {
        RValue* member = MemberHint_Find(object, block);
        // A hint wearing the object's stamp names the object's own cell of the id.
        KV_ASSERT(member == nullptr || object->FindMapMember(slot) == member);
        if (member != nullptr && !RValue_IsRefKind(member->kind)) {
          *member = args[2];
          return;
        }
      } else {
        slot = Variable_SlotForWriteOfStringLooked(name);  // remembered now, when it is an id
        if (slot < 0) block = nullptr;
      }
      Write_StructMember(object, slot, block, &args[2]);
      return;
    }
    Variable_SetOnObject(object, Variable_SlotForWriteOfString(name), ARRAY_NO_INDEX, &args[2]);
    return;
  }
  Write_PlainAnyTarget(args, argc, self, other);
}

// The write of set_pre (answers the new value) and set_post (answers the old one).
void Write_Answering(RValue* result, RValue* args, int32_t argc, KVObjectBase* self,
                     KVObjectBase* other, bool answerOld) {
  const char* name = nullptr;
  KVObjectBase* object = Write_Begin(args, argc, self, other, &name);
  if (object == nullptr) return;
  const int32_t slot = Slot_ForWrite(args, argc, 1, name);
  const RValue* value = BuiltinArg(args, argc, 2);
  if (object != g_GlobalObject && slot > g_BuiltinInstanceBoundary) {
    // A plain member: its storage is found or made once and read and written in place.
    GCContextScope context(object);
    RValue* member = object->SlotRef(slot);
    if (answerOld) RValue_Assign(result, member);
    Variable_StoreSlot(member, value, object, ARRAY_NO_INDEX);
  } else {
    if (answerOld) Variable_GetOnObject(object, slot, ARRAY_NO_INDEX, result, false, false);
    Variable_SetOnObject(object, slot, ARRAY_NO_INDEX, value);
  }
  if (!answerOld) RValue_Assign(result, value);
  Result_UnsetToUndefined(result);
}

}  // namespace

KV_BUILTIN(F_VariableInstanceExists) {
  RValue_AssignBool(result, 0);
  if (argc > 0 && RValue_Kind(&args[0]) == KIND_STRUCT) {
    if (args[0].obj != nullptr && Object_HasVariable(args[0].obj, KVGS(args, 1))) RValue_AssignBool(result, 1);
    return;
  }
  InstanceIterator iterator;
  iterator.Begin(KVGI32(args, 0), self, other, false);
  const char* name = KVGS(args, 1);
  for (KVObjectBase* object = iterator.Current(); object != nullptr; iterator.Next(), object = iterator.Current()) {
    const CInstance* instance = Instance_FromObject(object);
    if (instance != nullptr && !instance->IsAlive()) continue;
    if (Object_HasVariable(object, name)) {
      RValue_AssignBool(result, 1);
      return;
    }
  }
}

KV_BUILTIN(F_VariableInstanceGet) {
  KVObjectBase* object = Target_FirstObject(args, argc, 0, self, other);
  if (object != nullptr) {
    const int32_t slot = Slot_ForRead(object, KVGS(args, 1));
    if (slot >= 0) Variable_GetOnObject(object, slot, ARRAY_NO_INDEX, result, false, false);
  }
  Result_UnsetToUndefined(result);
}

KV_BUILTIN(F_VariableInstanceSet) { Write_Plain(args, argc, self, other); }

KV_BUILTIN(F_VariableStructSetPre) { Write_Answering(result, args, argc, self, other, false); }

KV_BUILTIN(F_VariableStructSetPost) { Write_Answering(result, args, argc, self, other, true); }

}  // namespace variable_builtins

void KVC_VariableInstanceSet(KVObjectBase* self, KVObjectBase* other, const RValue* target,
                             const RValue* name, const RValue* value) {
  // The values are borrowed for the call, as a built-in call borrows its arguments.
  RValue args[3] = {*target, *name, *value};
  BuiltinCallScope call("variable_instance_set", 3);
  variable_builtins::Write_Plain(args, 3, self, other);
}
