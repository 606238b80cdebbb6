// The variable built-ins of the miscellaneous module: variables reached by name at run time on
// instances and structs (variable_instance_*, variable_struct_*, one handler per pair), on the
// global object (variable_global_*), and the static structs of constructors (static_get,
// static_set).
//
// A target is a struct value (its object, whatever kind) or a number read as a target id
// (-1 self, -2 other, -3 all, -5 global, an object index, an instance id); the single-object forms
// act on the first object the id names. Names are read with KVGS, target ids with KVGI32.
#pragma once

#include "runtime/Files/Function/FunctionTable.h"

namespace variable_builtins {

// instances and structs (FunctionVariable.cpp)
KV_BUILTIN(F_VariableInstanceExists);
KV_BUILTIN(F_VariableInstanceGet);
KV_BUILTIN(F_VariableInstanceSet);
KV_BUILTIN(F_VariableStructSetPre);
KV_BUILTIN(F_VariableStructSetPost);

// member lists (FunctionVariableNames.cpp)
KV_BUILTIN(F_VariableInstanceGetNames);
KV_BUILTIN(F_VariableInstanceNamesCount);
KV_BUILTIN(F_VariableStructRemove);

// the global object (FunctionVariableGlobal.cpp)
KV_BUILTIN(F_VariableGlobalExists);
KV_BUILTIN(F_VariableGlobalGet);
KV_BUILTIN(F_VariableGlobalSet);

// static structs (FunctionVariableStatic.cpp)
KV_BUILTIN(F_StaticGet);
KV_BUILTIN(F_StaticSet);

}  // namespace variable_builtins

// variable_instance_set for compiled code: the three values as the built-in's arguments.
void KVC_VariableInstanceSet(KVObjectBase* self, KVObjectBase* other, const RValue* target,
                             const RValue* name, const RValue* value);

// The fifth block of the miscellaneous module (its ids follow that order): alarm_set and
// alarm_get (FunctionEvent.h), then the variable and static-struct built-ins.
void FunctionVariable_Register();
