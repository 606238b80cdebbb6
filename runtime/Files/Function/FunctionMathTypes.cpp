// The type built-ins: kind tests (numbers 0 or 1, never bools), class tests, the conversions
// to number, bool, int64 and pointer, and character codes to and from one-character strings.
// The kind tests never fail: any value, unset included, answers 0 or 1.
#include <cmath>
#include <cstring>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/SharedStrings.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "runtime/Files/Code/UTF8.h"
#include "runtime/Files/Code/ValueConversions.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"

namespace math_builtins {

namespace {

constexpr int32_t kScriptPrefixLength = 10;  // "ksl_Script"
constexpr int32_t kScriptPrefixDropped = 11;  // with the "_" after it
constexpr const char kAnonymousStructPrefix[] = "___struct___";

void SetTruth(RValue* result, bool truth) { RValue_AssignReal(result, truth ? 1.0 : 0.0); }

// The one-kind tests compare the whole kind word.
void SetKindTest(RValue* result, int32_t argc, RValue* args, uint32_t kind) {
  SetTruth(result, BuiltinArg(args, argc, 0)->kind == kind);
}

// The object a value of kind 6 (by its low 24 bits) holds, or null.
KVObjectBase* ObjectOf(const RValue* value) {
  return RValue_Kind(value) == KIND_STRUCT ? value->obj : nullptr;
}

bool IsMatrixElement(const RValue* element) {
  uint32_t kind = RValue_Kind(element);
  return kind == KIND_NUMBER || kind == KIND_INT32 || kind == KIND_INT64;
}

// Reads the number with every report silenced, then puts the error state back as it was, so
// that a value without a number reads as 0 and raises nothing.
double ReadNumberSilently(RValue* args) {
  bool wasSilenced = g_ErrorSilenced;
  bool hadOccurred = g_SilencedErrorOccurred;
  g_ErrorSilenced = true;
  double number = KVGR(args, 0);
  g_ErrorSilenced = wasSilenced;
  g_SilencedErrorOccurred = hadOccurred;
  return number;
}

// The class name instanceof shows for a struct: without the compiled-constructor prefix, and
// "struct" for an anonymous struct.
const char* StructClassName(const KVObjectBase* object) {
  const char* name = object->className;
  if (name == nullptr) return object == g_GlobalObject ? "global" : "<unknown>";
  if (std::strncmp(name, "ksl_Script", kScriptPrefixLength) == 0) {
    size_t length = std::strlen(name);
    name += length < kScriptPrefixDropped ? length : kScriptPrefixDropped;
  }
  if (std::strncmp(name, kAnonymousStructPrefix, sizeof(kAnonymousStructPrefix) - 1) == 0) return "struct";
  return name;
}

// The name a constructor argument stands for: a method value's script, or a function id (a
// built-in, a script by code index below 100000, a script id from 100000); null for none.
const char* ConstructorName(RValue* args, int32_t argc) {
  const RValue* constructor = BuiltinArg(args, argc, 1);
  if (RValue_Kind(constructor) == KIND_STRUCT) {
    KVObjectBase* object = constructor->obj;
    if (object == nullptr || object->objectKind != OBJECT_KIND_METHOD) return nullptr;
    auto* method = static_cast<CScriptRef*>(object);
    CScript* script = method->script;
    if (script == nullptr) script = Script_FindByNativeFunction(method->compiledFunction);
    return script != nullptr ? script->name : nullptr;
  }
  int32_t number = KVGI32(args, 1);
  if (number == -1) return nullptr;
  int32_t index = number & 0xFFFFFF;
  if (index < Function_BuiltinCount()) return Function_Entry(index).name;
  if ((number & 0x1000000) != 0) return nullptr;
  CScript* script = index < FUNCTION_ID_SCRIPT_BASE ? Script_FindByCodeIndex(index)
                                                    : Script_Get(index - FUNCTION_ID_SCRIPT_BASE);
  return script != nullptr ? script->name : nullptr;
}

bool PrototypeChainHasClass(const KVObjectBase* object, const char* name) {
  for (const KVObjectBase* p = object->prototype; p != nullptr; p = p->prototype) {
    if (p->className != nullptr && std::strcmp(p->className, name) == 0) return true;
  }
  return false;
}

}  // namespace

// --- Kind tests ----------------------------------------------------------------------------------

KV_BUILTIN(F_IsReal) { SetKindTest(result, argc, args, KIND_NUMBER); }
KV_BUILTIN(F_IsString) { SetKindTest(result, argc, args, KIND_STRING); }
KV_BUILTIN(F_IsArray) { SetKindTest(result, argc, args, KIND_ARRAY); }
KV_BUILTIN(F_IsPtr) { SetKindTest(result, argc, args, KIND_PTR); }
KV_BUILTIN(F_IsVec3) { SetKindTest(result, argc, args, KIND_VEC3); }
KV_BUILTIN(F_IsUndefined) { SetKindTest(result, argc, args, KIND_UNDEFINED); }
KV_BUILTIN(F_IsInt32) { SetKindTest(result, argc, args, KIND_INT32); }
KV_BUILTIN(F_IsVec4) { SetKindTest(result, argc, args, KIND_VEC4); }
KV_BUILTIN(F_IsInt64) { SetKindTest(result, argc, args, KIND_INT64); }
KV_BUILTIN(F_IsBool) { SetKindTest(result, argc, args, KIND_BOOL); }

KV_BUILTIN(F_IsNumeric) {
  uint32_t kind = RValue_Kind(BuiltinArg(args, argc, 0));
  SetTruth(result, kind == KIND_NUMBER || kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_BOOL ||
                       kind == KIND_REF);
}

// Method values and weak references count as structs; instances do not.
KV_BUILTIN(F_IsStruct) {
  const RValue* value = BuiltinArg(args, argc, 0);
  SetTruth(result, value->kind == KIND_STRUCT && value->obj != nullptr &&
                       value->obj->objectKind != OBJECT_KIND_INSTANCE);
}

KV_BUILTIN(F_IsMethod) {
  const RValue* value = BuiltinArg(args, argc, 0);
  SetTruth(result, value->kind == KIND_STRUCT && JS_IsCallable(value));
}

// A vec44, or an array of exactly 16 numbers (number, int32 or int64 elements).
KV_BUILTIN(F_IsMatrix) {
  const RValue* value = BuiltinArg(args, argc, 0);
  uint32_t kind = RValue_Kind(value);
  bool matrix = kind == KIND_VEC44;
  if (kind == KIND_ARRAY && value->arr != nullptr && value->arr->Length() == 16) {
    matrix = true;
    for (int32_t i = 0; i < 16 && matrix; ++i) matrix = IsMatrixElement(value->arr->ElementAt(i));
  }
  SetTruth(result, matrix);
}

KV_BUILTIN(F_IsNan) { SetTruth(result, std::isnan(ReadNumberSilently(args))); }
KV_BUILTIN(F_IsInfinity) { SetTruth(result, std::isinf(ReadNumberSilently(args))); }

KV_BUILTIN(F_Typeof) {
  const RValue* value = BuiltinArg(args, argc, 0);
  if (RValue_Kind(value) == KIND_UNSET) {
    Error_Report("typeof : argument is unset");
    return;
  }
  RValue_InitLiteral(result, RValue_KindName(value));
}

// --- Class tests ---------------------------------------------------------------------------------

KV_BUILTIN(F_Instanceof) {
  if (argc != 1) Error_Report("too many arguments to instanceof");
  KVObjectBase* object = ObjectOf(BuiltinArg(args, argc, 0));
  if (object == nullptr) return;
  switch (object->objectKind) {
    case OBJECT_KIND_STRUCT:
      RValue_InitString(result, StructClassName(object));
      return;
    case OBJECT_KIND_INSTANCE:
      RValue_InitLiteral(result, "instance");
      return;
    case OBJECT_KIND_ACCESSOR:
      RValue_InitLiteral(result, "accessor");
      return;
    case OBJECT_KIND_METHOD:
      RValue_InitLiteral(result, "function");
      return;
    case OBJECT_KIND_WEAKREF:
      RValue_InitLiteral(result, "weakref");
      return;
    default:
      return;
  }
}

KV_BUILTIN(F_IsInstanceof) {
  RValue_FromBool(result, 0);
  const char* name = ConstructorName(args, argc);
  KVObjectBase* object = ObjectOf(BuiltinArg(args, argc, 0));
  if (name == nullptr || object == nullptr) return;
  bool answer = false;
  switch (object->objectKind) {
    case OBJECT_KIND_STRUCT:
      answer = PrototypeChainHasClass(object, name);
      break;
    case OBJECT_KIND_INSTANCE:
      answer = std::strcmp(Object_GetName(static_cast<CInstance*>(object)->object_index), name) == 0;
      break;
    case OBJECT_KIND_ACCESSOR:
      answer = std::strcmp(name, "accessor") == 0;
      break;
    case OBJECT_KIND_METHOD:
      answer = std::strcmp(name, "function") == 0;
      break;
    case OBJECT_KIND_WEAKREF:
      answer = std::strcmp(name, "weakref") == 0;
      break;
    default:
      break;
  }
  RValue_FromBool(result, answer ? 1 : 0);
}

// --- Conversions ---------------------------------------------------------------------------------

KV_BUILTIN(F_Real) {
  const RValue* value = BuiltinArg(args, argc, 0);
  RValue_AssignReal(result, RValue_Kind(value) == KIND_NUMBER ? value->real : RValue_ToReal(value));
}

KV_BUILTIN(F_Bool) { RValue_FromBool(result, RValue_ToBool(BuiltinArg(args, argc, 0)) ? 1 : 0); }
KV_BUILTIN(F_Int64) { RValue_FromInt64(result, RValue_ToInt64(BuiltinArg(args, argc, 0))); }
KV_BUILTIN(F_Ptr) {
  RValue_FromPointer(result, reinterpret_cast<void*>(RValue_ToPointer(BuiltinArg(args, argc, 0))));
}

// --- Character codes -----------------------------------------------------------------------------

// The code as UTF-8 without validation (surrogates and codes past 0x10FFFF are encoded from their
// low bits); code 0 gives the empty string.
KV_BUILTIN(F_Chr) {
  uint32_t code = static_cast<uint32_t>(KVGI32(args, 0));
  char bytes[5] = {};
  char* cursor = bytes;
  if (code != 0) UTF8_PutChar(&cursor, code);
  RValue_SetShortBytes(result, bytes, static_cast<int32_t>(std::strlen(bytes)));
}

// The low byte as a one-byte string, not UTF-8 encoded; 0 gives the empty string.
KV_BUILTIN(F_AnsiChar) {
  const char byte = static_cast<char>(KVGI32(args, 0) & 0xFF);
  RValue_SetShortBytes(result, &byte, byte != 0 ? 1 : 0);
}

KV_BUILTIN(F_Ord) { RValue_AssignReal(result, UTF8_PeekChar(KVGS(args, 0))); }

}  // namespace math_builtins
