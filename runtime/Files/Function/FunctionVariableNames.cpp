// The member lists of an object by name: the names of its own members, their count, and the
// removal of one member. Only the object's own member map counts: members found along the
// prototype chain and the built-in variables of an instance are not listed.
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/RValuePool.h"
#include "runtime/Files/Function/FunctionVariable.h"
#include "runtime/Files/Function/FunctionVariableSupport.h"

namespace variable_builtins {

namespace {

// A member that holds a value; a cell a read made and left unset is no member.
bool Cell_IsMember(const MemberMap::Cell* cell) { return RValue_Kind(cell->value) != KIND_UNSET; }

int32_t Object_CountMembers(const KVObjectBase* object) {
  int32_t count = 0;
  object->members.ForEach([&count](const MemberMap::Cell* cell) { count += Cell_IsMember(cell) ? 1 : 0; });
  return count;
}

}  // namespace

KV_BUILTIN(F_VariableInstanceGetNames) {
  KVObjectBase* object = Target_FirstObject(args, argc, 0, self, other);
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  array->owner = g_CurrentArrayOwner;
  RValue_FreeIfRef(result);
  result->arr = array;
  result->kind = KIND_ARRAY;
  if (object == nullptr || !object->members.IsCreated()) return;
  array->Reserve(Object_CountMembers(object));
  // Storage order of the map; the new strings allocate nothing in the map, so the walk is safe.
  object->members.ForEach([object, array](const MemberMap::Cell* cell) {
    if (!Cell_IsMember(cell)) return;
    const char* name = Variable_GetName(object, cell->key);
    const int32_t index = array->Length();
    array->Grow(index + 1);  // the new element is a number: nothing to release
    RValue_InitString(array->ElementAt(index), name != nullptr ? name : "");
  });
}

KV_BUILTIN(F_VariableInstanceNamesCount) {
  const KVObjectBase* object = Target_FirstObject(args, argc, 0, self, other);
  int32_t count = -1;
  if (object != nullptr) count = object->members.IsCreated() ? Object_CountMembers(object) : 0;
  RValue_AssignReal(result, count);
}

KV_BUILTIN(F_VariableStructRemove) {
  KVObjectBase* object = Target_FirstObject(args, argc, 0, self, other);
  if (object == nullptr) return;
  const char* name = KVGS(args, 1);
  if (!object->members.IsCreated()) return;
  MemberMap::Cell* cell = nullptr;
  const int32_t builtin = Variable_FindBuiltIn(name);
  if (builtin >= 0) cell = object->members.Find(builtin);
  if (cell == nullptr) {
    const int32_t slot = Variable_FindSlotFor(object, name);
    if (slot >= 0) cell = object->members.Find(slot);
  }
  if (cell == nullptr) return;
  RValue* value = cell->value;
  RValue_FreeIfRef(value);
  RValue_InitUndefined(value);
  value->flags = 0;
  RValuePool_Free(value, nullptr);
  object->members.RemoveCell(cell);
  object->memberStamp = 0;  // the cell may go to another object: hints naming it are void
}

}  // namespace variable_builtins
