// "@@typeof@@": the kind name scripts see.
#include "runtime/Files/Code/IntrinsicsInternal.h"

// Script null answers "object", while a null pointer, standing for a missing argument, answers
// "undefined".
const char* Intrinsics_TypeofName(const RValue* value) {
  if (value == nullptr) return "undefined";
  switch (RValue_Kind(value)) {
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_REF:
      return "number";
    case KIND_STRING:
      return "string";
    case KIND_UNDEFINED:
    case KIND_UNSET:
      return "undefined";
    case KIND_STRUCT:
      // The null test must come first because objectKind is read through the pointer; a struct
      // value without an object still answers "object".
      return value->obj != nullptr && value->obj->objectKind == OBJECT_KIND_METHOD ? "function"
                                                                                  : "object";
    case KIND_NULL:
      return "object";
    case KIND_BOOL:
      return "boolean";
    default:
      return "[[unknown]]";
  }
}

KV_INTRINSIC(F_Typeof) {
  RValue_InitLiteral(result, Intrinsics_TypeofName(argc > 0 ? &args[0] : nullptr));
}
