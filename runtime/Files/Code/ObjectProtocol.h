// The script object protocol: property descriptors (a value plus member flags 1 enumerable,
// 2 configurable, 4 writable; an unset descriptor is a missing property), the per-object hooks
// and prototype-chain lookups, accessor properties, native function objects, arguments and error
// objects, the pending script exception, and the conversions and comparisons of script values.
// The default hooks, Function_CreateNative and JS_CreateArguments are declared in CodeSeam.h.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/RValueLayout.h"

// Results of the conversions.
constexpr int32_t JS_CONVERT_OK = 0;
constexpr int32_t JS_CONVERT_FAILED = 1;
constexpr int32_t JS_CONVERT_UNWINDING = 2;

// --- Hooks and lookups ---------------------------------------------------------------------------

// The getOwnProperty hook of arguments objects: digit names below the length read the element.
void JS_ArgumentsGetOwnProperty(KVObjectBase* object, RValue* descriptor, const char* name);

// `out` is overwritten (never released first); unset when absent.
void JS_GetOwnProperty(KVObjectBase* object, RValue* out, const char* name);
void JS_GetProperty(KVObjectBase* object, RValue* out, const char* name);
bool JS_HasProperty(KVObjectBase* object, const char* name);
// As JS_GetProperty, with an accessor's getter run on the object.
void JS_GetValue(KVObjectBase* object, RValue* out, const char* name);
// Run the getter (slot 0) or setter (slot 1) of an accessor value. Return 2 while unwinding.
int32_t JS_CallGetter(KVObjectBase* self, RValue* result, const RValue* accessor);
int32_t JS_CallSetter(KVObjectBase* self, const RValue* value, const RValue* accessor);
bool JS_CanPut(KVObjectBase* object, const char* name);
void JS_Put(KVObjectBase* object, const RValue* value, const char* name, bool throwOnRefusal);
// `out` is overwritten; false when value is no struct or has no such member.
bool JS_GetIndexedOrNamed(const RValue* value, const RValue* key, RValue* out);

// --- Objects -------------------------------------------------------------------------------------

// 1: the value's prototype chain holds the function's member 0; 0: it does not (or the value is
// no struct); 2: member 0 holds no object.
int32_t Function_HasInstance(KVObjectBase* function, const RValue* value);
void JS_NewObject(RValue* result);
void JS_NewError(const char* name, KVObjectBase* prototype, RValue* result, int32_t argc,
                 RValue* args);
// The element holder of an "Array" or "Arguments" object, or null.
KVObjectBase* JS_ElementHolder(KVObjectBase* object);

// --- Exceptions ----------------------------------------------------------------------------------

// The pending exception: the value being thrown and the pending flag.
RValue* JS_PendingException();
bool JS_IsExceptionPending();
void JS_ClearPendingException();
void JS_ThrowReferenceError(const char* message);
void JS_ThrowValue(const RValue* value);
void JS_Throw();

// --- Conversions (0 ok, 1 failed, 2 unwinding); `out` is overwritten --------------------------

int32_t JS_ToPrimitive(RValue* out, const RValue* value, uint32_t hintKind);
int32_t JS_DefaultValue(KVObjectBase* object, RValue* out, uint32_t hintKind);
int32_t JS_ToNumber(RValue* out, const RValue* value, bool wide);
int32_t JS_ToString(RValue* out, const RValue* value);
bool JS_ToBoolean(const RValue* value);
int32_t JS_ToInt32(RValue* out, const RValue* value);
int32_t JS_ToUint32(RValue* out, const RValue* value);
bool JS_IsCallable(const RValue* value);

// --- Comparisons ---------------------------------------------------------------------------------

bool JS_StrictEquals(const RValue* a, const RValue* b);
bool JS_SameValue(const RValue* a, const RValue* b);
// `out` becomes 1.0 or 0.0; returns 0 or the failed conversion's code.
int32_t JS_AbstractEquals(RValue* out, const RValue* a, const RValue* b);
// `out` becomes a bool, or undefined when either side is NaN.
int32_t JS_LessThan(RValue* out, const RValue* x, const RValue* y, bool leftFirst);

// The value layer's number conversion of structs and texts (the seam's toNumber).
bool ValueProtocol_ToNumber(RValue* out, const RValue* value, bool wide);
