// Stand-ins for the modules the object layer calls before they exist: scripts' code entries, the
// interpreter, and the object protocol's hooks and native function objects. Each is the smallest
// behaviour that keeps objects usable; the owning modules replace them.
#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableNameSeam.h"

// --- Scripts, code entries and the interpreter --------------------------------------------------

CCode* Script_GetCode(CScript*) { return nullptr; }
uint32_t CCode_GetFlags(const CCode*) { return 0; }
int32_t VM_LocalsCount() { return 0; }

KVObjectBase* VM_CreateLocals(int32_t slotCount) {
  KVObjectBase* locals = KVObjectBase_Alloc(slotCount, KIND_UNSET, OBJECT_KIND_STRUCT, false);
  locals->className = "Locals";
  return locals;
}

void VM_ExecCode(CCode*, KVObjectBase*, KVObjectBase*, RValue*, KVObjectBase*, int32_t, RValue*,
                 RValue*) {}
bool VM_IsUnwinding() { return false; }

// --- Object protocol ----------------------------------------------------------------------------

void JS_DefaultGetOwnProperty(KVObjectBase* object, RValue* descriptor, const char* name) {
  const RValue* cell = object->FindMapMember(Variable_GetSlotForName(name));
  if (cell != nullptr) {
    RValue_CopyConstruct(descriptor, cell);
  } else {
    RValue_InitUnset(descriptor);
  }
}

void JS_DefaultDeleteProperty(KVObjectBase* object, RValue* result, const char* name, bool) {
  int32_t id = Variable_FindSlotFor(object, name);
  if (RValue* cell = id >= 0 ? object->FindOwnMember(id) : nullptr) {
    RValue_FreeIfRef(cell);
    RValue_InitUnset(cell);
  }
  RValue_FromBool(result, 1);
}

int32_t JS_DefaultDefineOwnProperty(KVObjectBase* object, const char* name, RValue* descriptor,
                                    bool throwOnRefusal) {
  if (!object->IsExtensible() && object->FindOwnMemberByName(name) == nullptr) {
    return throwOnRefusal ? 2 : 0;
  }
  GCContextScope context(object);
  RValue* cell = object->SlotRefByName(name);
  RValue_Assign(cell, descriptor);
  return 1;
}

KVObjectBase* Function_CreateNative(BuiltinFunctionHandler function, int32_t argc, bool) {
  CScriptRef* method = ScriptRef_Create();
  method->className = "Function";
  method->builtinFunction = function;
  method->SetMemberInt("length", argc, 0);
  return method;
}

void JS_CreateArguments(RValue* result, KVObjectBase*, int32_t, RValue*, bool) {
  RValue_InitUndefined(result);
}
