// Compiled functions for the script tests, each registered in the compiled-function table of the
// test program, and a log of what they saw.
#pragma once
#include <string>
#include <vector>

#include "runtime/Files/Code/RValue.h"

namespace script_test {

struct Call {
  std::string function;
  KVObjectBase* self;
  KVObjectBase* other;
  int32_t argc;
  double firstArgument;  // 0 when there is none
};
std::vector<Call>& Calls();

// The entry names of the test program's compiled functions.
constexpr const char* kRoll = "ksl_Script_script_test_roll";  // answers argc * 10 + first argument
constexpr const char* kHit = "ksl_Script_script_test_hit";
constexpr const char* kThrow = "ksl_Script_script_test_throw";  // reports a runtime error
// Runs kRoll through Script_Perform (slot in its first argument) with two arguments of its own.
constexpr const char* kNested = "ksl_Script_script_test_nested";
constexpr const char* kGlobalFirst = "ksl_GlobalScript_script_test_first";
constexpr const char* kGlobalEnds = "ksl_GlobalScript_script_test_ends";  // requests game end
constexpr const char* kGlobalLast = "ksl_GlobalScript_script_test_last";

// The code index of a compiled function, and the number of entries (the record is made first
// when needed).
int32_t CodeIndex(const char* entryName);
int32_t CodeEntryCount();

}  // namespace script_test
