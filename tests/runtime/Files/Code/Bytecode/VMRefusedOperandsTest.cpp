// An operator that refuses its operands (a string where it wants a number) gives their references
// back, whether its report ends the run or a script's catch resumes it: a string that went through
// one is freed when its last owner lets it go.
#include <gtest/gtest.h>

#include <string>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/IntrinsicsInternal.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Script/ScriptError.h"
#include "tests/runtime/Files/Code/Bytecode/VMWorld.h"

namespace {

using vmworld::VMWorld;

// Reports become script exceptions carrying their text, as the game's error handler raises them.
std::string g_Raised;
void RaiseAsScriptException(const char* text) {
  g_Raised = text;
  RValue value{};
  RValue_SetString(&value, text);
  KVKSLException exception(&value);
  RValue_FreeIfRef(&value);
  throw exception;
}

class VMRefusedOperands : public VMWorld {
 protected:
  void SetUp() override {
    VMWorld::SetUp();
    ids_["try_hook"] = vmtest::RegisterBuiltin("@@try_hook@@", F_TryHook, 2);
    Error_SetHandler(RaiseAsScriptException);  // the fixture's capture puts its own back after
  }

  // Runs `body` with the string as its one argument, bare or inside a try whose catch returns
  // what was thrown; answers the report.
  std::string RunWith(RValue* text, const std::string& body, bool caught) {
    g_Raised.clear();
    std::string program = body;
    if (caught) {
      // try_hook(catch, finally = -1); the catch follows the body.
      const auto setUp = [](int32_t catchAt) {
        return "  push.i.e -1\n  conv.i.v\n  push.i.e " + std::to_string(catchAt) + "\n  conv.i.v\n  call.i try_hook imm=2\n";
      };
      vmtest::TestCode sized("sized", setUp(0) + body, ids_, 1, 4, Slot);
      program = setUp(sized.code()->code->codeSize) + body + "catch:\n  ret.v\n";
    }
    try {
      RValue result = Run(program, nullptr, nullptr, 1, text);
      EXPECT_TRUE(!caught || RValue_Kind(&result) == KIND_STRING) << body;  // the catch's answer
      RValue_FreeIfRef(&result);
    } catch (const KVKSLException&) {
      EXPECT_FALSE(caught) << body << g_Raised;  // only a bare run lets the report out
    }
    return g_Raised;
  }
};

TEST_F(VMRefusedOperands, ARefusedStringIsReleasedWhetherTheReportEndsTheRunOrIsCaught) {
  // A string variable below an int32 each operator refuses, by its own report or the string's
  // conversion.
  const char* operators[] = {"add.i.v", "sub.i.v", "mul.i.v", "div.i.v",        "rem.i.v",
                             "and.i.v", "shl.i.v", "shr.i.v", "set.i.v mode=1\n  conv.b.v"};
  for (const char* op : operators) {
    for (const bool caught : {false, true}) {
      RValue text{};
      RValue_SetString(&text, "ab");
      const std::string body = std::string("  push.v arg.argument0\n  push.i.e 1\n  ") + op + "\n  ret.v\n";
      const std::string report = RunWith(&text, body, caught);
      EXPECT_NE(report, "") << op << " raised nothing";
      EXPECT_EQ(text.str->refCount, 1) << op << (caught ? " (caught)" : "") << ": " << report;
      RValue_FreeIfRef(&text);
    }
  }
}

}  // namespace
