// Native property objects (object kind 4, class "Property"): a getter and setter pair that a slot
// holds as a struct value. Fixed slots 0, 1 and 2 hold, as pointer values, the owner (null when
// the property serves whoever reads it), the getter and the setter; both have the compiled form
// and receive the index (PROPERTY_WHOLE_VALUE for a plain read) in the count position.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/CodeFunctionTypes.h"
#include "runtime/Files/Code/KVObjectBase.h"

constexpr int32_t PROPERTY_WHOLE_VALUE = INT32_MIN;  // 0x80000000: no index
constexpr int32_t PROPERTY_SLOT_OWNER = 0;
constexpr int32_t PROPERTY_SLOT_GETTER = 1;
constexpr int32_t PROPERTY_SLOT_SETTER = 2;

// A new registered property object with the default hooks of script objects.
KVObjectBase* Property_Create(KVObjectBase* owner, CompiledScriptFunction getter,
                              CompiledScriptFunction setter);

KVObjectBase* Property_GetOwner(KVObjectBase* property);
CompiledScriptFunction Property_GetGetter(KVObjectBase* property);
CompiledScriptFunction Property_GetSetter(KVObjectBase* property);

// True when value is a struct value holding a property object. Inline: every member read asks.
inline bool Value_IsNativeProperty(const RValue* value) {
  return RValue_Kind(value) == KIND_STRUCT && value->obj != nullptr && value->obj->objectKind == OBJECT_KIND_PROPERTY;
}
