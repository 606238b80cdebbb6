// The objects the protocol makes: plain objects, native function objects, arguments objects and
// error objects, and the instance test of function objects. Objects of class "Object" made here
// have no prototype; native function objects share the method prototype.
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/ObjectProtocolInternal.h"
#include "runtime/Files/Code/StackTrace.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The extensible flag matters because JS_DefaultDefineOwnProperty refuses to add properties
// without it. The hooks go on the object itself, so they work without a prototype to supply them.
void InitPlainObject(KVObjectBase* object, const char* className) {
  object->className = className;
  object->flags |= OBJECT_FLAG_EXTENSIBLE;
  object->getOwnProperty = JS_DefaultGetOwnProperty;
  object->deleteProperty = JS_DefaultDeleteProperty;
  object->defineOwnProperty = JS_DefaultDefineOwnProperty;
}

// The function's declared argument count, read through its hooks and prototypes.
int32_t DeclaredLength(KVObjectBase* function) {
  // JS_CreateArguments may be called without a function, which counts as no declared arguments.
  if (function == nullptr) return 0;
  RValue length;
  JS_GetProperty(function, &length, "length");
  DescriptorGuard guard(&length);
  uint32_t kind = RValue_Kind(&length);
  if (kind == KIND_UNSET || kind == KIND_UNDEFINED || kind == KIND_STRING) return 0;
  double number = RValue_ToReal(&length);
  // The limits keep the cast in range and bound the holder allocated from this number. NaN,
  // negative values and anything from one million up give 0, while 2.9 gives 2.
  return number > 0 && number < 1e6 ? static_cast<int32_t>(number) : 0;
}

}  // namespace

void JS_NewObject(RValue* result) {
  KVObjectBase* object = Struct_Create();
  InitPlainObject(object, "Object");
  RValue_FromObject(result, object);
}

KVObjectBase* Function_CreateNative(BuiltinFunctionHandler function, int32_t argc,
                                    bool isConstructor) {
  CScriptRef* method = ScriptRef_Create();
  method->className = "Function";
  method->builtinFunction = function;
  method->prototype = Method_SharedPrototypeIfMade();
  GC_WriteBarrier(method, method->prototype);
  // Flags of 0 make the length neither enumerable, configurable nor writable. DeclaredLength reads
  // this member when an arguments object is built.
  method->SetMemberInt("length", argc, 0);
  method->hasInstance = Function_HasInstance;
  // Constructing through such a function starts from a plain "Object" with no prototype.
  if (isConstructor) method->construct = JS_NewObject;
  return method;
}

int32_t Function_HasInstance(KVObjectBase* function, const RValue* value) {
  const RValue* held = function->FindOwnMember(0);
  // Checked before the value, so a function without an object in member 0 answers 2 even when the
  // value is no struct.
  if (held == nullptr || RValue_Kind(held) != KIND_STRUCT || held->obj == nullptr) return 2;
  if (RValue_Kind(value) != KIND_STRUCT || value->obj == nullptr) return 0;
  KVObjectBase* target = held->obj;
  KVObjectBase* object = value->obj;
  // Starts at the prototype, so the target object is not an instance merely by being the target.
  for (KVObjectBase* link = object->prototype; link != nullptr; link = link->prototype) {
    GC_WriteBarrier(object, link);
    if (link == target) return 1;
  }
  return 0;
}

void JS_CreateArguments(RValue* result, KVObjectBase* function, int32_t argc, RValue* args,
                        bool noCallee) {
  if (argc < 0) argc = 0;
  KVObjectBase* arguments = Struct_Create();
  InitPlainObject(arguments, "Arguments");
  // Must follow InitPlainObject, which installs the default hook that knows nothing of the element
  // holder.
  arguments->getOwnProperty = JS_ArgumentsGetOwnProperty;
  RValue_FromObject(result, arguments);
  GCContextScope context(arguments);
  arguments->SetMemberReal("length", argc, RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE);

  int32_t holderSize = DeclaredLength(function);
  // The holder covers the declared parameters as well as the passed arguments, while "length"
  // counts only the latter. With 3 declared and 1 passed, the holder has 3 cells, the last two
  // undefined, and "length" is 1.
  if (holderSize < argc) holderSize = argc;
  KVObjectBase* holder = KVObjectBase_Alloc(holderSize, KIND_UNDEFINED, OBJECT_KIND_STRUCT, false);
  // Slot 1 is where JS_ElementHolder looks, so indexed reads work only once the holder is stored
  // here.
  RValue* holderCell = arguments->SlotRef(1);
  RValue_FreeIfRef(holderCell);
  RValue_FromObject(holderCell, holder);
  GC_WriteBarrier(arguments, holder);
  for (int32_t i = argc - 1; i >= 0; --i) {
    GCContextScope holderContext(holder);
    RValue* element = holder->SlotRef(i);
    RValue_Assign(element, &args[i]);
    // Elements are enumerable, unlike "length" and "callee".
    element->flags = RVALUE_FLAG_ENUMERABLE | RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE;
  }
  if (!noCallee && function != nullptr) {
    RValue callee;
    // The define hook takes the member flags from the descriptor, so they must be set before the
    // call.
    callee.flags = RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE;
    RValue_FromObject(&callee, function);
    Protocol_FirstDefineHook(arguments)(arguments, "callee", &callee, false);
  }
}

void JS_NewError(const char* name, KVObjectBase* prototype, RValue* result, int32_t argc,
                 RValue* args) {
  KVObjectBase* error = Struct_Create();
  InitPlainObject(error, "Error");
  error->prototype = prototype;
  GC_WriteBarrier(error, prototype);
  RValue_FromObject(result, error);
  GCContextScope context(error);
  RValue message;
  message.flags = 0;
  if (argc > 0) {
    JS_ToString(&message, &args[0]);
  } else {
    // An error made without arguments still gets a "message" member, holding empty text.
    RValue_InitLiteral(&message, "");
  }
  error->SetMemberValue("message", &message, RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE);
  RValue_FreeIfRef(&message);
  error->SetMemberString("name", name, RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE);
  // The returned text belongs to this function and is freed once the member has been set. JS_Throw
  // reads "callstack" when it reports an exception that no try handles.
  char* callstack = StackTrace_BuildText();
  error->SetMemberString("callstack", callstack, RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE);
  KV_FREE(callstack);

  KVObjectBase* constructorHolder = Struct_Create();
  InitPlainObject(constructorHolder, "Object");
  constructorHolder->SetMemberObject("constructor", error, RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE);
  // Slot 0 gets an object whose "constructor" refers back to the error, so the two form a
  // reference cycle. The old content is released before the slot is overwritten.
  RValue* slot0 = error->SlotRef(0);
  RValue_FreeIfRef(slot0);
  RValue_FromObject(slot0, constructorHolder);
  slot0->flags = RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE;
  GC_WriteBarrier(error, constructorHolder);
}
