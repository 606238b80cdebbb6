// The registration of the event, alarm and variable built-ins: two blocks of the miscellaneous
// module, whose table order fixes their ids. The instance and struct names of each pair share a
// handler.
#include "runtime/Files/Function/FunctionEvent.h"
#include "runtime/Files/Function/FunctionVariable.h"

namespace {

using namespace event_builtins;
using namespace variable_builtins;

constexpr BuiltinTableEntry kEventBuiltins[] = {
    {"event_inherited", F_EventInherited, 0},
    {"event_perform", F_EventPerform, 2},
    {"event_perform_async", F_EventPerformAsync, 2},
    {"event_user", F_EventUser, 1},
    {"event_perform_object", F_EventPerformObject, 3},
};

constexpr BuiltinTableEntry kVariableBuiltins[] = {
    {"alarm_set", F_AlarmSet, 2},
    {"alarm_get", F_AlarmGet, 1},
    {"variable_global_exists", F_VariableGlobalExists, 1},
    {"variable_global_get", F_VariableGlobalGet, 1},
    {"variable_global_set", F_VariableGlobalSet, 2},
    {"variable_instance_exists", F_VariableInstanceExists, 2},
    {"variable_instance_get", F_VariableInstanceGet, 2},
    {"variable_instance_set", F_VariableInstanceSet, 3},
    {"variable_instance_get_names", F_VariableInstanceGetNames, 1},
    {"variable_instance_names_count", F_VariableInstanceNamesCount, 1},
    {"variable_struct_exists", F_VariableInstanceExists, 2},
    {"variable_struct_get", F_VariableInstanceGet, 2},
    {"variable_struct_set", F_VariableInstanceSet, 3},
    {"variable_struct_set_pre", F_VariableStructSetPre, 3},
    {"variable_struct_set_post", F_VariableStructSetPost, 3},
    {"variable_struct_get_names", F_VariableInstanceGetNames, 1},
    {"variable_struct_names_count", F_VariableInstanceNamesCount, 1},
    {"variable_struct_remove", F_VariableStructRemove, 2},
    {"static_get", F_StaticGet, 1},
    {"static_set", F_StaticSet, 2},
};

}  // namespace

void FunctionEvent_Register() { Function_RegisterTable(kEventBuiltins); }

void FunctionVariable_Register() { Function_RegisterTable(kVariableBuiltins); }
