// The fake game's start-up, in the order the runtime's start-up runs it, with the two built-ins
// and the built-in variable its code uses standing in for the runtime's modules.
#include <cmath>

#include "FakeGame.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Script/ScriptTableSeam.h"

namespace {

void MinHandler(RValue* result, KVObjectBase*, KVObjectBase*, int32_t argc, RValue* args) {
  double smallest = argc > 0 ? RValue_ToReal(&args[0]) : 0;
  for (int32_t i = 1; i < argc; ++i) smallest = std::fmin(smallest, RValue_ToReal(&args[i]));
  RValue_FromReal(result, smallest);
}

void FakeLogHandler(RValue*, KVObjectBase*, KVObjectBase*, int32_t argc, RValue* args) {
  FakeGame_Log().emplace_back(argc > 0 ? RValue_AsStringOrEmpty(&args[0]) : "");
}

bool GetX(InstanceHead* instance, int32_t, RValue* out) {
  RValue_FromReal(out, static_cast<CInstance*>(instance)->x);
  return true;
}

bool SetX(InstanceHead* instance, int32_t, const RValue* value) {
  static_cast<CInstance*>(instance)->x = static_cast<float>(RValue_ToReal(value));
  return true;
}

// The script chunk of the fake data file: slot names, with the code index of each.
const char* const kScriptNames[] = {"ksl_Script_add_gold", "ksl_Script_next_ticket", nullptr,
                                    "ksl_Script_make_adder", "ksl_Script_apply_twice",
                                    "ksl_Script_hurt_enemies", "ksl_Script_hurt_everyone"};
constexpr int32_t kScriptCount = sizeof kScriptNames / sizeof kScriptNames[0];

}  // namespace

std::vector<std::string>& FakeGame_Log() {
  static std::vector<std::string> log;
  return log;
}

bool FakeGame_Start() {
  FakeGame_Log().clear();
  // Runtime initialisation: built-in variables, then the built-in function modules.
  Variable_AddBuiltIn("x", GetX, SetX);
  Function_Register("min", MinHandler, -1);
  Function_Register("fake_log", FakeLogHandler, 1);

  // Loading: the compiled-game record, the globals and the global object, the scripts, binding.
  CompiledGameInfo* info = CompiledGame_Create();
  CompiledGame_DeclareGlobals(info, 0, 0);
  g_GlobalObject = KVObjectBase_Alloc(info->globalCount, 0xFFFFFF, OBJECT_KIND_STRUCT, false);
  int32_t codeIndexes[kScriptCount];
  for (int32_t i = 0; i < kScriptCount; ++i) {
    codeIndexes[i] = kScriptNames[i] != nullptr ? CompiledGame_FindCodeIndex(kScriptNames[i]) : -1;
  }
  ScriptTable_Define(kScriptCount, kScriptNames, codeIndexes);
  return CompiledGame_BindNames(info);
}

void FakeGame_Stop() {
  Code_FreeTable();
  Script_Free();
  CompiledGame_Free();
  Function_FreeAll();
  Variable_ClearBuiltIns();
  g_GlobalObject = nullptr;
}

CCode* FakeGame_Code(const char* entryName) {
  return Code_GetCode(Code_Add(CompiledGame_FindCodeIndex(entryName), 0));
}
