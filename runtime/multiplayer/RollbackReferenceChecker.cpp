/*
 * Walks the variables of instances, through nested arrays and structs, and warns of references to
 * ids outside the list given at construction. Each find is added to m_Text and shown on the debug
 * console when there is one. The values themselves are left unchanged.
 */
#include "runtime/multiplayer/RollbackReferenceChecker.h"

#include <cstdio>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Platform/Console.h"

namespace {

const char* VariableName(CInstance* root, int32_t slotId) {
  const char* name = Variable_GetName(root, slotId);
  return name != nullptr ? name : "<unknown>";
}

}  // namespace

RollbackReferenceChecker::RollbackReferenceChecker(const std::vector<CInstance*>& instances) {
  for (const CInstance* instance : instances) m_Ids.insert(instance->id);
}

// Marks the address as well as testing it, which ends cycles and checks shared data once. The cast
// matters because a base class can lie at another address than the whole object.
bool RollbackReferenceChecker::IsVisited(CInstance* root, const void* address) {
  if (address == static_cast<const KVObjectBase*>(root)) return true;
  return !m_Visited.insert(address).second;
}

void RollbackReferenceChecker::CheckInstance(CInstance* instance) { CheckMembers(instance, instance); }

void RollbackReferenceChecker::CheckMembers(CInstance* root, const KVObjectBase* object) {
  if (!object->members.IsCreated()) return;
  object->members.ForEach([&](const MemberMap::Cell* cell) {
    if (RValue_Kind(cell->value) != KIND_UNSET) CheckValue(root, cell->key, cell->value);
  });
}

// Array elements keep the slot of the variable holding the array, so a bad reference in a nested
// array is reported under that variable's name. Struct members are reported under their own.
void RollbackReferenceChecker::CheckValue(CInstance* root, int32_t slotId, const RValue* value) {
  switch (RValue_Kind(value)) {
    case KIND_ARRAY: {
      RefDynamicArrayOfRValue* array = value->arr;
      if (array == nullptr || IsVisited(root, array)) return;
      for (int32_t i = 0; i < array->Length(); ++i) CheckValue(root, slotId, array->ElementAt(i));
      return;
    }
    case KIND_STRUCT: {
      const KVObjectBase* object = value->obj;
      // Instances are not entered from here; CheckInstance takes each one as its own root.
      if (object == nullptr || object->objectKind == OBJECT_KIND_INSTANCE || IsVisited(root, object)) return;
      CheckMembers(root, object);
      return;
    }
    case KIND_REF: {
      if (m_Ids.count(value->i32) != 0) return;
      // A very long variable name is cut to fit the 512 bytes.
      char line[512];
      std::snprintf(line, sizeof line,
                    "Warning! Object referenced in variable '%s' does not exist in the current room. Likely "
                    "caused by creating the object in a different room. This reference will be replaced with "
                    "'undefined' in Rollback state.\n",
                    VariableName(root, slotId));
      m_Text += line;
      if (g_DebugConsole != nullptr) g_DebugConsole->Output("%s", line);
      return;
    }
    default:
      return;
  }
}
