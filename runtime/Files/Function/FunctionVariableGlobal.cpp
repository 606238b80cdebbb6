// Global variables by name. A name that is a per-instance built-in variable (x, alarm ...) names
// no global: reads give undefined and writes do nothing. The global built-in variables (room,
// score ...) are served by their getters and setters, as everywhere else; every other name is a
// member of the global object.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Function/FunctionVariable.h"
#include "runtime/Files/Function/FunctionVariableSupport.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Variable/Variable_BuiltIn.h"

namespace variable_builtins {

namespace {

bool Slot_IsInstanceBuiltIn(int32_t slot) { return slot >= 0 && slot < g_BuiltinInstanceBoundary; }
bool Slot_IsGlobalBuiltIn(int32_t slot) {
  return slot >= g_BuiltinInstanceBoundary && Variable_IsBuiltInId(slot);
}

// Reads a global variable into out (left unset when there is none). The global object is no
// instance, so its members would never reach the built-in getters: those are called here, with
// the running instance that getters of global variables ignore.
bool Global_Read(KVObjectBase* self, int32_t slot, RValue* out) {
  if (Slot_IsGlobalBuiltIn(slot)) return Variable_GetBuiltIn(Instance_FromObject(self), slot, ARRAY_NO_INDEX, out);
  return Variable_GetOnObject(g_GlobalObject, slot, ARRAY_NO_INDEX, out, false, false);
}

}  // namespace

KV_BUILTIN(F_VariableGlobalExists) {
  RValue_AssignBool(result, 0);
  const int32_t slot = Slot_ForRead(g_GlobalObject, KVGS(args, 0));
  if (slot < 0) return;
  RValue read;
  read.flags = 0;
  const bool found = Global_Read(self, slot, &read) && RValue_Kind(&read) != KIND_UNSET;
  RValue_FreeIfRef(&read);
  if (found) RValue_AssignBool(result, 1);
}

KV_BUILTIN(F_VariableGlobalGet) {
  const int32_t slot = Slot_ForRead(g_GlobalObject, KVGS(args, 0));
  if (slot >= 0 && !Slot_IsInstanceBuiltIn(slot)) Global_Read(self, slot, result);
  Result_UnsetToUndefined(result);
}

KV_BUILTIN(F_VariableGlobalSet) {
  const char* name = KVGS(args, 0);
  const RValue* value = BuiltinArg(args, argc, 1);
  const int32_t builtin = Variable_FindBuiltIn(name);
  if (builtin < 0) {
    Variable_SetGlobalSlot(Variable_GetSlotForName(name), ARRAY_NO_INDEX, value);
    return;
  }
  if (Slot_IsInstanceBuiltIn(builtin)) return;
  const BuiltinVariableEntry& entry = g_BuiltinVariables[builtin];
  if (entry.setter == nullptr) {
    Error_Report("unable to set built in variable %s\n", entry.name);
    return;
  }
  entry.setter(Instance_FromObject(self), ARRAY_NO_INDEX, value);
}

}  // namespace variable_builtins
