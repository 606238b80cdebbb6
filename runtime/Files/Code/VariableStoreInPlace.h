// The write to a member that needs none of the general write's work: a value that holds no
// reference over an own member that is set and holds none is one whole copy (no release, no write
// barrier, no property or built-in setter). Inline, for the interpreter's stores and the game
// code's members; everything else, and every write while a rollback session locks its managed
// instances, goes to Variable_SetOnObject, which makes the same copy in this case.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/RollbackLock.h"

// True when the whole value was written; false when the general write must take it.
inline bool Variable_StoreInPlace(KVObjectBase* object, int32_t id, const RValue* source) {
  if (object == nullptr || RValue_IsRefKind(source->kind) || Rollback_CallbackDepth != 0 ||
      (Variable_IsBuiltInId(id) && object->objectKind == OBJECT_KIND_INSTANCE)) {
    return false;
  }
  RValue* cell = object->FindOwnMember(id);
  if (cell == nullptr || RValue_IsRefKind(cell->kind) || RValue_Kind(cell) == KIND_UNSET) return false;
  RValue_CopyWhole(cell, source);
  return true;
}
