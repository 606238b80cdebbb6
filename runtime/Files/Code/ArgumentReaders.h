// The readers through which built-in functions take their arguments. Each accepts the kinds that
// make sense for the wanted C type, converts numeric strings and structs, and otherwise reports one
// fixed message naming the built-in, the argument's position, its kind and what was expected, then
// yields a defined value. A position beyond the arguments passed to the current built-in reads as
// undefined, so a handler never reads past its argument array.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/ArgumentScratch.h"
#include "runtime/Files/Code/RValueLayout.h"

// The built-in being called: its name (every message begins with it) and how many arguments it
// was given. Set for the duration of each built-in call; a negative count means "not known".
struct BuiltinCallState {
  const char* name = nullptr;
  int32_t argumentCount = -1;
};
extern BuiltinCallState g_CurrentBuiltin;

// Sets the current built-in for a scope and restores the previous one afterwards.
class BuiltinCallScope {
 public:
  // Field by field: under AddressSanitizer a copy of the whole struct is a call of its memcpy,
  // made on every built-in call (RValue_CopyWhole).
  BuiltinCallScope(const char* name, int32_t argumentCount)
      : savedName_(g_CurrentBuiltin.name), savedArgumentCount_(g_CurrentBuiltin.argumentCount) {
    g_CurrentBuiltin.name = name;
    g_CurrentBuiltin.argumentCount = argumentCount;
  }
  ~BuiltinCallScope() {
    g_CurrentBuiltin.name = savedName_;
    g_CurrentBuiltin.argumentCount = savedArgumentCount_;
  }
  BuiltinCallScope(const BuiltinCallScope&) = delete;
  BuiltinCallScope& operator=(const BuiltinCallScope&) = delete;

 private:
  const char* savedName_;
  int32_t savedArgumentCount_;
};

bool KVGB(RValue* args, int32_t index);
float KVGF(RValue* args, int32_t index);
int32_t KVGI32(RValue* args, int32_t index);
// KVGI32 with its usual case inline (a real within int32 at a present position: an id or a
// count), for the built-ins every frame calls most.
inline int32_t KVGI32_Inline(RValue* args, int32_t index) {
  const int32_t count = g_CurrentBuiltin.argumentCount;
  if (args != nullptr && index >= 0 && (count < 0 || index < count)) {
    const RValue* arg = &args[index];
    if (arg->kind == KIND_NUMBER && arg->real >= -2147483648.0 && arg->real < 2147483648.0) {
      return static_cast<int32_t>(arg->real);
    }
  }
  return KVGI32(args, index);
}
uint32_t KVGU32(RValue* args, int32_t index);
int64_t Arg_GetInt64(RValue* args, int32_t index);
double KVGR(RValue* args, int32_t index);
// Never null: an empty text after a report. Texts of non-strings live until the end of the tick.
const char* KVGS(RValue* args, int32_t index);
void* Arg_GetPointer(RValue* args, int32_t index);
int64_t Arg_GetPointerOrNumber(RValue* args, int32_t index);
RefDynamicArrayOfRValue* Arg_GetArray(RValue* args, int32_t index, bool writable);
// The argument itself when it is a method value or a function id, else null.
RValue* Arg_GetMethod(RValue* args, int32_t index, bool report);
KVObjectBase* Arg_GetStruct(RValue* args, int32_t index);
