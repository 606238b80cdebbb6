// EffectInstance: creation from a definition, its life under the collector, and how parameter
// values are written into and read from its host.
#include <cstring>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/GCState.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ObjectText.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "runtime/Files/Shader/EffectObjects.h"
#include "runtime/Files/Shader/EffectsManager.h"
#include "runtime/Files/Shader/ShaderRecord.h"
#include "runtime/Files/Shader/Shader_Main.h"
#include "runtime/Files/Sprite/Sprite.h"

namespace {

int32_t g_NextSerial = 0;
constexpr const char* kSingleLayerMember = "kwAffectsSingleLayerOnly";

// Linear search by exact, case-sensitive name, where the first match wins. A null definition or
// name yields null, so SetParameter and GetParameter refuse both with one test.
const EffectParameterDef* Declared(const FilterEffectInfo* d, const char* name) {
  if (d == nullptr || name == nullptr) return nullptr;
  for (int32_t i = 0; i < d->parameterCount; ++i) {
    if (d->parameters[i].name != nullptr && std::strcmp(d->parameters[i].name, name) == 0) return &d->parameters[i];
  }
  return nullptr;
}

// Overwrites the cell without releasing what it held, so callers pass a cleared or freshly made
// one. An unknown type writes nothing.
void WriteRaw(RValue* out, int32_t type, const void* values, int32_t i) {
  switch (type) {
    case kEffectParamFloat: RValue_FromReal(out, static_cast<const float*>(values)[i]); break;
    case kEffectParamInt: RValue_FromInt(out, static_cast<const int32_t*>(values)[i]); break;
    case kEffectParamBool: RValue_FromInt(out, static_cast<const uint8_t*>(values)[i] != 0 ? 1 : 0); break;
    case kEffectParamSampler: {
      const char* name = static_cast<char* const*>(values)[i];
      RValue_FromInt(out, name != nullptr ? Sprite_Find(name) : -1);
      break;
    }
    default: break;
  }
}

// Turns the cell into an array of count elements and returns the first, for callers to index from.
// The cell's old value is not released here: SetParameterRaw assigns undefined first and
// GetParameterNames frees its result first.
RValue* NewArrayIn(RValue* cell, int32_t count) {
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  array->Grow(count);
  cell->arr = array;
  cell->kind = KIND_ARRAY;
  return array->ElementAt(0);
}

// The effect struct's "@@Dispose@@": its own "cleanup" when that is a method.
void EffectStruct_Dispose(RValue* result, KVObjectBase* self, KVObjectBase*, int32_t, RValue*) {
  if (self == nullptr) return;
  // Looked up when the struct is disposed rather than when it is built, so a cleanup the script
  // assigns late is still found.
  if (RValue* cleanup = self->FindOwnMemberByName("cleanup")) Method_CallIfCallable(self, result, cleanup, 0, nullptr);
}

void ParameterObjectToString(RValue* result, KVObjectBase* self, KVObjectBase*, int32_t, RValue*) {
  Struct_DefaultToString(result, self);
}

// Calls the runtime's constructor builtin with the script index as its one argument. The manager's
// dummy self serves as both self and other, so EffectsManager::Init creates it before it attaches
// any effect. Null means the builtin is missing or the result was not a struct.
KVObjectBase* ConstructEffectStruct(int32_t script) {
  int32_t id = -1;
  if (!Function_FindByName("@@NewKSLObject@@", &id)) return nullptr;
  BuiltinFunctionHandler construct = nullptr;
  Function_GetEntry(id, nullptr, &construct, nullptr);
  if (construct == nullptr) return nullptr;
  RValue argument, made;
  argument.flags = made.flags = 0;
  RValue_FromInt(&argument, script);
  RValue_InitUndefined(&made);
  KVObjectBase* self = EffectsManager::DummySelf();
  construct(&made, self, self, 1, &argument);
  if (RValue_Kind(&made) != KIND_STRUCT || made.obj == nullptr) {
    RValue_FreeIfRef(&made);
    return nullptr;
  }
  KVObjectBase* host = made.obj;
  host->SetMemberObject("@@Dispose@@", Function_CreateNative(EffectStruct_Dispose, 0, false), 0);
  return host;
}

}  // namespace

bool Effect_IsEffectValue(const RValue* value) {
  return RValue_Kind(value) == KIND_STRUCT && value->obj != nullptr &&
         value->obj->objectKind == OBJECT_KIND_EFFECT_INSTANCE;
}

EffectInstance* Effect_FromValue(const RValue* value) {
  return Effect_IsEffectValue(value) ? static_cast<EffectInstance*>(value->obj) : nullptr;
}

void Effect_SetSingleLayer(KVObjectBase* host, bool single) {
  if (host != nullptr) host->SetMemberInt(kSingleLayerMember, single ? 1 : 0, 0);
}

EffectInstance::EffectInstance(KVObjectBase* hostObject, FilterEffectInfo* d)
    : KVObjectBase(0, KIND_UNSET), host(hostObject), definition(d) {
  // Effect_IsEffectValue goes by this tag, and the static_cast in Effect_FromValue relies on it.
  objectKind = OBJECT_KIND_EFFECT_INSTANCE;
  serial = g_NextSerial;
  // Wraps from 2147483647 to 0, which avoids signed overflow and keeps serials non-negative; after
  // a wrap a number can come round again.
  g_NextSerial = g_NextSerial == INT32_MAX ? 0 : g_NextSerial + 1;
  RegisterWithCollector();
  // host is a plain field rather than a script member, so the reference is reported to the
  // collector by hand.
  GC_WriteBarrier(this, host);
}

bool EffectInstance::Mark(uint32_t* markBits, int32_t bitCount) {
  if (!KVObjectBase::Mark(markBits, bitCount)) return false;
  // The base knows nothing of the host field; without this the host could be collected while the
  // instance still points at it.
  if (host != nullptr) GCMark_Queue(host, false);
  return true;
}

void EffectInstance::Free(bool keepSmallMap) {
  PreFree();
  FreeMembers(keepSmallMap, nullptr);
  delete this;
}

// The same teardown without PreFree, with the defer list handed to FreeMembers. The delete comes
// last because nothing may touch the object after it.
void EffectInstance::ThreadFree(bool keepSmallMap, GCDeferList* deferList) {
  FreeMembers(keepSmallMap, deferList);
  delete this;
}

void EffectInstance::PreFree() {
  // Dropped before the base runs; from here on the parameter methods, which test host, write and
  // return nothing.
  host = nullptr;
  KVObjectBase::PreFree();
}

// The name is not checked against the definition, unlike in SetParameter, so a layer property can
// create a host member the definition does not declare.
void EffectInstance::SetParameterRaw(const char* name, int32_t type, int32_t count, const void* values) {
  if (host == nullptr || name == nullptr || values == nullptr) return;
  RValue* cell = host->SlotRefByName(name);
  if (cell == nullptr) return;
  GCContextScope context(host);
  // Clears the old value, since WriteRaw and NewArrayIn overwrite the cell. It also means an
  // unknown type leaves the member undefined rather than at its earlier value.
  RValue_AssignUndefined(cell);
  if (type < kEffectParamFloat || type > kEffectParamSampler) return;
  // One value becomes a plain scalar, more become a flat array: with elements 2 and arraySize 3,
  // ValueCount() gives 6 and the member is an array of six, not three pairs.
  if (count < 2) {
    WriteRaw(cell, type, values, 0);
    return;
  }
  RValue* elements = NewArrayIn(cell, count);
  for (int32_t i = 0; i < count; ++i) WriteRaw(&elements[i], type, values, i);
  GC_WriteBarrier(host, cell->arr);
}

void EffectInstance::ApplyDefaults() {
  if (definition == nullptr) return;
  for (int32_t i = 0; i < definition->parameterCount; ++i) {
    const EffectParameterDef& p = definition->parameters[i];
    if (p.name != nullptr && p.defaults != nullptr) SetParameterRaw(p.name, p.type, p.ValueCount(), p.defaults);
  }
}

bool EffectInstance::SetParameter(const char* name, const RValue* value) {
  if (host == nullptr || Declared(definition, name) == nullptr) return false;
  host->SetMemberValue(name, value, 0);
  return true;
}

// Walks the declared parameters, not the struct's members, so extra members are ignored and
// declared names the struct lacks keep their current value. An unset member is skipped, but an
// undefined one is copied. True does not mean that something was written.
bool EffectInstance::SetParameters(KVObjectBase* parameters) {
  if (definition == nullptr || parameters == nullptr) return false;
  for (int32_t i = 0; i < definition->parameterCount; ++i) {
    const char* name = definition->parameters[i].name;
    if (name == nullptr) continue;
    if (const RValue* v = parameters->FindOwnMemberByName(name); v != nullptr && RValue_Kind(v) != KIND_UNSET) {
      SetParameter(name, v);
    }
  }
  return true;
}

RValue* EffectInstance::GetParameter(const char* name) {
  if (host == nullptr || Declared(definition, name) == nullptr) return nullptr;
  return host->SlotRefByName(name);
}

// Leaves result untouched when there is nothing to list. An unnamed parameter still takes its
// slot, so element i stays parameter i.
void EffectInstance::GetParameterNames(RValue* result) {
  if (host == nullptr || definition == nullptr || definition->parameterCount == 0) return;
  RValue_FreeIfRef(result);
  RValue* elements = NewArrayIn(result, definition->parameterCount);
  for (int32_t i = 0; i < definition->parameterCount; ++i) {
    RValue_InitString(&elements[i], definition->parameters[i].name ? definition->parameters[i].name : "");
  }
}

KVObjectBase* EffectInstance::GetParameters() {
  if (host == nullptr || definition == nullptr || definition->parameterCount == 0) return nullptr;
  KVObjectBase* object = Struct_Create();
  object->className = "EffectParameterObject";
  KVObjectBase* prototype = Struct_Create();
  prototype->className = "[[EffectParameterObject]]";
  prototype->SetMemberObject("toString", Function_CreateNative(ParameterObjectToString, 0, false), 0);
  object->prototype = prototype;
  GC_WriteBarrier(object, prototype);
  for (int32_t i = 0; i < definition->parameterCount; ++i) {
    const char* name = definition->parameters[i].name;
    if (name == nullptr) continue;
    const RValue* v = host->SlotRefByName(name);
    object->SetMemberValue(name, v, 0);
  }
  return object;
}

bool EffectInstance::IsSingleLayer() const {
  if (host == nullptr) return false;
  // Reads with a find instead of SlotRefByName, which would create the member; absent or unset
  // counts as false.
  const RValue* v = host->FindOwnMemberByName(kSingleLayerMember);
  return v != nullptr && RValue_Kind(v) != KIND_UNSET && RValue_ToBool(v);
}

namespace EffectsManager {

EffectInstance* CreateEffect(const char* name) {
  if (name == nullptr) return nullptr;
  FilterEffectInfo* d = GetInfo(name);
  KVObjectBase* host = nullptr;
  if (d->kind == kEffectKindEffect) {
    const int32_t script = d->programName != nullptr ? Script_FindByName(d->programName) : -1;
    if (script == -1) return nullptr;
    host = ConstructEffectStruct(script);
  } else if (d->kind == kEffectKindFilter) {
    ShaderRecord* shader = nullptr;
    for (int32_t i = 0; i < Shader_Count() && shader == nullptr && d->programName != nullptr; ++i) {
      ShaderRecord* r = Shader_Get(i);
      if (r != nullptr && r->name != nullptr && std::strcmp(r->name, d->programName) == 0) shader = r;
    }
    if (shader == nullptr) return nullptr;
    host = new FilterHost(shader, d);
  }
  if (host == nullptr) return nullptr;
  auto* instance = new EffectInstance(host, d);
  // Runs after the constructor script, so a declared default overwrites a member of that name the
  // script set. The single-layer flag follows and starts false; AttachLayerEffect may change it
  // afterwards.
  instance->ApplyDefaults();
  Effect_SetSingleLayer(host, false);
  return instance;
}

}  // namespace EffectsManager
