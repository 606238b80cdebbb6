/*
 * Sets native objects up for scripts: each gets the default property hooks, a class name and, when
 * a holder is given, a prototype shared through it, whose slots hold getter and setter pairs. The
 * first object set up through a holder builds the prototype; later ones reuse it. The object
 * container keeps prototypes alive, so holders must be emptied when a run drops the container, or
 * later objects would link to freed prototypes.
 */
#include "runtime/Files/Code/NativeClass.h"

#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/ObjectText.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableNameSeam.h"

namespace {

constexpr int32_t kMaxHolders = 64;
KVObjectBase** g_PrototypeHolders[kMaxHolders];
// Zero before any static constructor runs, so holders in other source files can register in any
// order.
int32_t g_PrototypeHolderCount = 0;

void NativeClassToStringHandler(RValue* result, KVObjectBase* self, KVObjectBase*, int32_t,
                                RValue*) {
  NativeClass_ToString(result, self);
}

// A built-in variable's name keeps its built-in index, so instances and native classes agree.
int32_t AccessorSlotId(const char* name) {
  int32_t id = Variable_FindBuiltIn(name);
  return id >= 0 ? id : Variable_GetSlotForName(name);
}

KVObjectBase* BuildPrototype(const char* prototypeName, const NativeAccessorEntry* accessors,
                             int32_t accessorCount) {
  KVObjectBase* prototype = Struct_Create();
  prototype->className = prototypeName;
  prototype->SetMemberObject("toString",
                             Function_CreateNative(NativeClassToStringHandler, 0, false),
                             RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE);
  prototype->getOwnProperty = JS_DefaultGetOwnProperty;
  for (int32_t i = 0; i < accessorCount; ++i) {
    KVObjectBase* property = Property_Create(nullptr, accessors[i].getter, accessors[i].setter);
    RValue* cell = prototype->SlotRef(AccessorSlotId(accessors[i].name));
    RValue_FreeIfRef(cell);
    RValue_FromObject(cell, property);
    // With no flag set, the accessor member is neither writable, configurable nor enumerable;
    // toString above is writable and configurable.
    cell->flags = 0;
    GC_WriteBarrier(prototype, property);
  }
  GC_AddToObjectContainer(prototype);
  return prototype;
}

}  // namespace

void KVObjectBase::InitNativeClass(KVObjectBase** prototypeHolder, const char* name,
                                   const char* prototypeName, const NativeAccessorEntry* accessors,
                                   int32_t accessorCount) {
  flags |= OBJECT_FLAG_EXTENSIBLE;
  getOwnProperty = JS_DefaultGetOwnProperty;
  deleteProperty = JS_DefaultDeleteProperty;
  defineOwnProperty = JS_DefaultDefineOwnProperty;
  className = name;
  if (prototypeHolder == nullptr) return;
  // Only the call that finds the holder empty uses prototypeName and the accessor table, so two
  // classes must not share a holder.
  if (*prototypeHolder == nullptr) {
    *prototypeHolder = BuildPrototype(prototypeName, accessors, accessorCount);
  }
  prototype = *prototypeHolder;
  GC_WriteBarrier(this, prototype);
}

void NativeClass_RegisterPrototypeHolder(KVObjectBase** holder) {
  if (g_PrototypeHolderCount < kMaxHolders) g_PrototypeHolders[g_PrototypeHolderCount++] = holder;
}

// Clears the pointers and frees nothing; the count stays, because holders register once and serve
// the next run too.
void NativeClass_ForgetPrototypes() {
  for (int32_t i = 0; i < g_PrototypeHolderCount; ++i) *g_PrototypeHolders[i] = nullptr;
}
