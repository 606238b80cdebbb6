// The static struct of a constructor: read from a struct it made (its prototype) or from the
// function id, and replaced on a struct.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionVariable.h"

namespace variable_builtins {

namespace {

// Prototype chains are short; a longer one is a cycle already.
constexpr int32_t kMaxPrototypeDepth = 1024;

// True when `object` is `prototype` or on its prototype chain: linking it would close a loop that
// member lookups along the chain never leave.
bool Prototype_WouldCycle(const KVObjectBase* object, const KVObjectBase* prototype) {
  for (int32_t depth = 0; prototype != nullptr; ++depth, prototype = prototype->prototype) {
    if (prototype == object || depth >= kMaxPrototypeDepth) return true;
  }
  return false;
}

}  // namespace

KV_BUILTIN(F_StaticGet) {
  const RValue* value = BuiltinArg(args, argc, 0);
  KVObjectBase* statics = nullptr;
  if (RValue_Kind(value) == KIND_STRUCT && value->obj != nullptr &&
      value->obj->objectKind != OBJECT_KIND_INSTANCE) {
    statics = value->obj->prototype;
  } else {
    statics = KVC_GetStaticObject(KVGI32(args, 0));
  }
  if (statics != nullptr) RValue_FromObject(result, statics);
}

KV_BUILTIN(F_StaticSet) {
  KVObjectBase* object = Arg_GetStruct(args, 0);
  KVObjectBase* statics = Arg_GetStruct(args, 1);
  if (object == nullptr) return;
  if (Prototype_WouldCycle(object, statics)) {
    Error_Report("static_set :: a struct cannot be its own static struct");
    return;
  }
  object->prototype = statics;
  if (statics != nullptr) GC_WriteBarrier(object, statics);
}

}  // namespace variable_builtins
