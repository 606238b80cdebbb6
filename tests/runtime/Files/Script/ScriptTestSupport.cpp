/*
 * Supplies native functions that the script runtime can run and that tests can observe. Static
 * registration objects enter each function under its entry name, and the compiled-code record then
 * turns those names into the indexes that script tables and data files use. Each function first
 * appends to one shared log and then has its effect, so a call is on record even if it ends in an
 * exception. The log outlives single tests, which clear it themselves.
 */
#include "ScriptTestSupport.h"

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Script/ScriptChunk.h"

namespace script_test {

// Built on first use and kept until the program ends. Callers get the vector itself, so a
// reference to one of its elements may dangle after the next logged call.
std::vector<Call>& Calls() {
  static std::vector<Call> calls;
  return calls;
}

// Makes the record on demand, so a test can ask for an index before anything is loaded.
int32_t CodeIndex(const char* entryName) {
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  return CompiledGame_FindCodeIndex(entryName);
}

int32_t CodeEntryCount() {
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  return g_CompiledGame->codeEntryCount;
}

}  // namespace script_test

namespace {

using script_test::Calls;

// args is read only when argc is positive; a call without arguments logs 0 as its first one.
void Record(const char* function, KVObjectBase* self, KVObjectBase* other, int32_t argc, RValue** args) {
  Calls().push_back({function, self, other, argc, argc > 0 ? RValue_ToReal(args[0]) : 0.0});
}

// The tens carry the argument count and the ones the first argument, so one number checks both as
// long as that argument is a single digit: two arguments starting with 7 give 27.
RValue* Roll(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc, RValue** args) {
  Record("roll", self, other, argc, args);
  RValue_AssignReal(result, argc * 10 + (argc > 0 ? RValue_ToReal(args[0]) : 0.0));
  return result;
}

RValue* Hit(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc, RValue** args) {
  Record("hit", self, other, argc, args);
  return result;
}

RValue* Throw(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc, RValue** args) {
  Record("throw", self, other, argc, args);
  // Under the script error handler this call throws, and the return below is reached only with a
  // handler that returns.
  Error_Report("script_test_throw :: it went wrong");
  return result;
}

RValue* Nested(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc, RValue** args) {
  Record("nested", self, other, argc, args);
  RValue inner[2]{};
  RValue_FromReal(&inner[0], 7);
  RValue_FromReal(&inner[1], 8);
  ScriptArgumentList list{2, inner};
  // Without an argument the slot is -1, which no script has. The inner values live in this frame,
  // which lasts for the whole call, and result is passed on so that the inner answer becomes this
  // function's own.
  Script_Perform(argc > 0 ? RValue_ToInt32(args[0]) : -1, self, other, 2, result, &list);
  return result;
}

RValue* GlobalFirst(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc, RValue** args) {
  Record("first", self, other, argc, args);
  return result;
}

RValue* GlobalEnds(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc, RValue** args) {
  Record("ends", self, other, argc, args);
  // Only leaves the request; this function returns normally, and it is the loop over the global
  // code that has to notice it.
  g_PendingRoom = -100;  // game_end
  return result;
}

RValue* GlobalLast(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc, RValue** args) {
  Record("last", self, other, argc, args);
  return result;
}

CompiledFunctionRegistration g_Roll(script_test::kRoll, Roll, nullptr);
CompiledFunctionRegistration g_Hit(script_test::kHit, Hit, nullptr);
CompiledFunctionRegistration g_Throw(script_test::kThrow, Throw, nullptr);
CompiledFunctionRegistration g_Nested(script_test::kNested, Nested, nullptr);
CompiledFunctionRegistration g_First(script_test::kGlobalFirst, GlobalFirst, nullptr);
CompiledFunctionRegistration g_Ends(script_test::kGlobalEnds, GlobalEnds, nullptr);
CompiledFunctionRegistration g_Last(script_test::kGlobalLast, GlobalLast, nullptr);

}  // namespace
