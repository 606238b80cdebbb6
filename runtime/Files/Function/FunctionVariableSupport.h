// What the variable built-ins share: the object a target argument names, and the slot id of a
// name for reading (never adds a name) and for writing (adds it).
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

class KVObjectBase;

namespace variable_builtins {

// The struct a struct argument holds, else the first object of the target id (KVGI32); null when
// the target names nothing.
KVObjectBase* Target_FirstObject(RValue* args, int32_t argc, int32_t index, KVObjectBase* self,
                                 KVObjectBase* other);
// A built-in variable's index, else the user-variable id the name already has; -1 when unknown.
int32_t Slot_ForRead(KVObjectBase* object, const char* name);
// A built-in variable's index, else the user-variable id, given out when the name has none. `name`
// is the text of argument `index`; a string argument remembers the id for the next write.
int32_t Slot_ForWrite(RValue* args, int32_t argc, int32_t index, const char* name);
// The report that scripts may not write the runtime's internal names.
void Name_ReportInternal();
// True for the runtime's internal names ("@@..."), after reporting that scripts may not write them.
inline bool Name_RefuseInternal(const char* name) {
  if (name[0] != '@' || name[1] != '@') return false;
  Name_ReportInternal();
  return true;
}
// An object's own storage of slot, when it holds a value (a cell made by a read that found
// nothing stays unset and does not count); null otherwise.
RValue* Object_FindSetMember(const KVObjectBase* object, int32_t slot);
// A result the operation left unset reads as undefined.
inline void Result_UnsetToUndefined(RValue* result) {
  if ((result->kind & RVALUE_KIND_MASK) == KIND_UNSET) {
    result->i64 = 0;
    result->kind = KIND_UNDEFINED;
  }
}

}  // namespace variable_builtins
