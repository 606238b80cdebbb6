// Stand-ins for the modules the object layer calls before they exist: the variable name tables,
// scripts and code entries, the interpreter, the object protocol's hooks and native function
// objects, and the function registry. Each is the smallest behaviour that keeps objects usable;
// the owning modules replace them.
#include <cstring>

#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/Platform/MemoryManager.h"

// --- Variable names: user ids 100000 + n in the order names are first asked for ----------------

namespace {

struct NameList {
  char** names = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
};
NameList g_Names;

int32_t FindName(const char* name) {
  if (name == nullptr) return -1;
  for (int32_t i = 0; i < g_Names.count; ++i) {
    if (std::strcmp(g_Names.names[i], name) == 0) return 100000 + i;
  }
  return -1;
}

}  // namespace

int32_t Variable_FindSlotFor(KVObjectBase*, const char* name) { return FindName(name); }

int32_t Variable_GetSlotForName(const char* name) {
  int32_t id = FindName(name);
  if (id >= 0 || name == nullptr) return id;
  if (g_Names.count == g_Names.capacity) {
    g_Names.capacity += 8;
    g_Names.names = static_cast<char**>(
        KV_REALLOC(g_Names.names, sizeof(char*) * static_cast<uint64_t>(g_Names.capacity)));
  }
  size_t length = std::strlen(name) + 1;
  char* copy = static_cast<char*>(KV_ALLOC(length));
  std::memcpy(copy, name, length);
  g_Names.names[g_Names.count] = copy;
  return 100000 + g_Names.count++;
}

const char* Variable_GetName(KVObjectBase*, int32_t id) {
  int32_t slot = id - 100000;
  return slot >= 0 && slot < g_Names.count ? g_Names.names[slot] : nullptr;
}

int32_t Variable_FindBuiltIn(const char*) { return -1; }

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

// --- Function registry ----------------------------------------------------------------------------

int32_t Function_BuiltinCount() { return 0; }
bool Script_Exists(int32_t) { return false; }
