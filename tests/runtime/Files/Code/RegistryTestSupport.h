// Fresh tables for the registry, name-table and compiled-code tests. Every test starts from empty
// built-in tables and empty variable name tables, as a new load of a data file does; the shared
// prototypes and cached ids of the object layer are forgotten with the names they were built on.
#pragma once
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/Struct.h"

namespace registry_test {

inline void ResetRuntimeNames() {
  Function_FreeAll();
  Variable_ClearBuiltIns();
  Variable_FreeNameTables();
  Variable_SetNewLayout(true);
  Method_ForgetCachedIds();
  Method_ForgetSharedPrototype();
  Struct_ForgetSharedPrototype();
}

inline void Nothing(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {}

}  // namespace registry_test
