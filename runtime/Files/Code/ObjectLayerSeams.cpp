// Stand-ins for the modules the object layer calls before they exist: scripts' code entries and
// the interpreter. Each is the smallest behaviour that keeps objects usable; the owning modules
// replace them.
#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableNameSeam.h"

// --- Scripts, code entries and the interpreter --------------------------------------------------

KVObjectBase* VM_CreateLocals(int32_t slotCount) {
  KVObjectBase* locals = KVObjectBase_Alloc(slotCount, KIND_UNSET, OBJECT_KIND_STRUCT, false);
  locals->className = "Locals";
  return locals;
}

