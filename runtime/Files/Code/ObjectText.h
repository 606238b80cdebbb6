// The text forms that the "toString" members of plain structs and native classes give:
// "{ name : value, ... }" over the members that are set.
#pragma once

#include "runtime/Files/Code/RValueLayout.h"

// The object's own members.
void Struct_DefaultToString(RValue* result, KVObjectBase* object);
// The object's members and then those of each prototype in turn.
void NativeClass_ToString(RValue* result, KVObjectBase* object);
