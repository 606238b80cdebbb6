// The "DS.." group: the shared built-ins, the result helpers and the group's registration order.
#include <cstring>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Function/FunctionDSSupport.h"
#include "runtime/Files/Function/FunctionDataStructures.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Files/Support/DSValues.h"

namespace {

// Holds what the data structure built-ins share: two functions not tied to one structure, the
// helpers that fill results, and the call that registers the whole group.
KV_BUILTIN(F_DsSetPrecision) { DS_SetPrecision(KVGR(args, 0)); }

KV_BUILTIN(F_DsExists) { DSResult_Real(result, DS_Exists(KVGI32(args, 0), KVGI32(args, 1))); }

constexpr BuiltinTableEntry kSharedBuiltins[] = {
    {"ds_set_precision", F_DsSetPrecision, 1},
    {"ds_exists", F_DsExists, 2},
};

}  // namespace

void DSResult_Copy(RValue* result, const RValue* value) { DS_CopyOutWithoutMarks(result, value); }

// Takes ownership of text, so callers must not free it. Null becomes an empty string.
void DSResult_Text(RValue* result, char* text) {
  if (!text) {
    RValue_SetString(result, "");
    return;
  }
  RValue_FreeIfRef(result);
  result->kind = KIND_STRING;
  result->str = CountedString_Adopt(text, static_cast<int32_t>(std::strlen(text)));
}

// The count is tested first, so args[2] is read only if present: a third argument of 1 gives true,
// 0 gives false.
bool DS_ReadLegacyArgument(int32_t argc, RValue* args) { return argc == 3 && KVGI32(args, 2) > 0; }

void DS_RegisterFunctions() {
  Function_RegisterTable(kSharedBuiltins);
  FunctionDS_RegisterStackAndQueue();
  FunctionDS_RegisterList();
  FunctionDS_RegisterMap();
  FunctionDS_RegisterPriority();
  FunctionDS_RegisterGrid();
}
