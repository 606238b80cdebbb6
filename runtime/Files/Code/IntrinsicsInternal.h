// The handlers of the intrinsic built-ins, shared between their source files and the
// registration table.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"

// "number", "string", "undefined", "function", "object", "boolean" or "[[unknown]]".
const char* Intrinsics_TypeofName(const RValue* value);

// A method value of built-in `id` or of script id `id` (100000 and up), with no bound self;
// null when the id names neither.
KVObjectBase* Intrinsics_MethodOfFunction(int32_t id);

#define KV_INTRINSIC(name)                                                                  \
  void name([[maybe_unused]] RValue* result, [[maybe_unused]] KVObjectBase* self,           \
            [[maybe_unused]] KVObjectBase* other, [[maybe_unused]] int32_t argc,            \
            [[maybe_unused]] RValue* args)

KV_INTRINSIC(F_NewKSLObject);
KV_INTRINSIC(F_NewKSLArray);
KV_INTRINSIC(F_This);
KV_INTRINSIC(F_Global);
KV_INTRINSIC(F_TryHook);
KV_INTRINSIC(F_TryUnhook);
KV_INTRINSIC(F_Throw);
KV_INTRINSIC(F_FinishCatch);
KV_INTRINSIC(F_FinishFinally);
KV_INTRINSIC(F_Print);
KV_INTRINSIC(F_Fail);
KV_INTRINSIC(F_Typeof);
KV_INTRINSIC(F_New);
KV_INTRINSIC(F_Delete);
KV_INTRINSIC(F_ExceptionUnhandledHandler);
KV_INTRINSIC(F_InstanceOf);
KV_INTRINSIC(F_Null);
KV_INTRINSIC(F_NullObject);
KV_INTRINSIC(F_Other);
KV_INTRINSIC(F_GetInstance);
KV_INTRINSIC(F_GlobalScope);
KV_INTRINSIC(F_NewObject);
KV_INTRINSIC(F_NewProperty);
KV_INTRINSIC(F_CopyStatic);
