/*
 * Builds property objects that carry an owner and two accessors as raw pointer values in fixed
 * slots, and reads them back through the same slot constants. A pointer stored as null, such as
 * the setter of a read-only member, comes back as null.
 */
#include "runtime/Files/Code/NativeProperty.h"

#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/RValue.h"

namespace {

// An absent slot, a value of another kind and a stored null all give null, so callers cannot tell
// them apart.
void* PointerInSlot(KVObjectBase* property, int32_t slot) {
  const RValue* cell = property->FindOwnMember(slot);
  return cell != nullptr && RValue_Kind(cell) == KIND_PTR ? cell->ptr : nullptr;
}

void StorePointer(KVObjectBase* property, int32_t slot, void* pointer) {
  // The old value is not released first: the slots written here belong to a newly allocated object
  // and hold no reference.
  RValue* cell = property->SlotRef(slot);
  RValue_FromPointer(cell, pointer);
  cell->flags = 0;
}

}  // namespace

KVObjectBase* Property_Create(KVObjectBase* owner, CompiledScriptFunction getter,
                              CompiledScriptFunction setter) {
  KVObjectBase* property = KVObjectBase_Alloc(3, KIND_UNSET, OBJECT_KIND_PROPERTY, true);
  property->flags |= OBJECT_FLAG_EXTENSIBLE;
  property->className = "Property";
  property->getOwnProperty = JS_DefaultGetOwnProperty;
  property->deleteProperty = JS_DefaultDeleteProperty;
  property->defineOwnProperty = JS_DefaultDefineOwnProperty;
  StorePointer(property, PROPERTY_SLOT_OWNER, owner);
  StorePointer(property, PROPERTY_SLOT_GETTER, reinterpret_cast<void*>(getter));
  StorePointer(property, PROPERTY_SLOT_SETTER, reinterpret_cast<void*>(setter));
  return property;
}

KVObjectBase* Property_GetOwner(KVObjectBase* property) {
  return static_cast<KVObjectBase*>(PointerInSlot(property, PROPERTY_SLOT_OWNER));
}

CompiledScriptFunction Property_GetGetter(KVObjectBase* property) {
  return reinterpret_cast<CompiledScriptFunction>(PointerInSlot(property, PROPERTY_SLOT_GETTER));
}

CompiledScriptFunction Property_GetSetter(KVObjectBase* property) {
  return reinterpret_cast<CompiledScriptFunction>(PointerInSlot(property, PROPERTY_SLOT_SETTER));
}

