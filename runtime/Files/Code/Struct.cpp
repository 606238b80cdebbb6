/*
 * Makes objects into plain structs that share one lazily made prototype. Struct_NewPlain creates
 * the struct and hands it to Struct_InitPlainObject, which sets the hooks and links the prototype.
 * After Struct_ForgetSharedPrototype, the next request makes a new prototype.
 */
#include "runtime/Files/Code/Struct.h"

#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/ObjectText.h"
#include "runtime/Files/Code/RValue.h"

namespace {

KVObjectBase* g_ObjectPrototype = nullptr;

void StructToStringHandler(RValue* result, KVObjectBase* self, KVObjectBase*, int32_t, RValue*) {
  Struct_DefaultToString(result, self);
}

}  // namespace

KVObjectBase* Struct_SharedPrototype() {
  if (g_ObjectPrototype != nullptr) return g_ObjectPrototype;
  KVObjectBase* prototype = Struct_Create();
  prototype->className = "[[Object]]";
  prototype->getOwnProperty = JS_DefaultGetOwnProperty;
  // Stored before toString is added, so a request for the prototype during that step gets this
  // object instead of starting a second one.
  g_ObjectPrototype = prototype;
  prototype->SetMemberObject("toString", Function_CreateNative(StructToStringHandler, 0, false),
                             RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE);
  GC_AddToObjectContainer(prototype);
  return prototype;
}

KVObjectBase* Struct_SharedPrototypeIfMade() { return g_ObjectPrototype; }

void Struct_ForgetSharedPrototype() { g_ObjectPrototype = nullptr; }

void Struct_InitPlainObject(RValue* value) {
  KVObjectBase* object = RValue_AsObject(value);
  // A value that holds no object is left unchanged.
  if (object == nullptr) return;
  object->flags |= OBJECT_FLAG_EXTENSIBLE;
  object->className = "Object";
  object->getOwnProperty = JS_DefaultGetOwnProperty;
  object->deleteProperty = JS_DefaultDeleteProperty;
  object->defineOwnProperty = JS_DefaultDefineOwnProperty;
  object->prototype = Struct_SharedPrototype();
  // Tells the collector about the reference just stored in the object.
  GC_WriteBarrier(object, object->prototype);
}

KVObjectBase* Struct_NewPlain(RValue* value) {
  RValue_FreeIfRef(value);
  KVObjectBase* object = RValue_NewStruct(value);
  Struct_InitPlainObject(value);
  return object;
}
