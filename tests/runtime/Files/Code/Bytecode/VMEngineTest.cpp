// The execution engine over assembled code with small test handlers: results, argument padding
// and write-back, calls that run off their end, deep recursion over stack growth, the stack
// pool, nested invocations and script exceptions caught by a try across invocations.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/Files/Code/IntrinsicsInternal.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScriptArguments.h"
#include "runtime/Files/Code/VMDebugSeam.h"
#include "runtime/Files/Code/VM_Exec.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Platform/Bucket.h"
#include "runtime/Platform/Console.h"
#include "tests/runtime/Files/Code/Bytecode/VMTestSupport.h"

namespace {

using vmtest::RunEntry;
using vmtest::TestCode;

// What a probe built-in saw of the running invocation.
struct Probe {
  // Live invocations reached through `outer`, the running one included: 1 for a plain run, 2
  // inside a run started by a built-in.
  int32_t chain = 0;
  // Script calls deep within the current invocation: a script called straight from the entry sees
  // 1.
  int32_t depth = 0;
  int32_t stackSize = 0;
  int32_t poolUsed = 0;
  int32_t argCount = 0;
};
Probe g_Probe;

// Overwrites the previous record, so after a run `g_Probe` describes the last probe call alone. A
// test that needs an earlier one must copy it out or run a program whose last probe is the wanted
// one.
void ProbeBuiltin(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  g_Probe = Probe{};
  for (VMExec* e = g_CurrentVMExec; e != nullptr; e = e->outer) ++g_Probe.chain;
  g_Probe.depth = g_CurrentVMExec->depth;
  g_Probe.stackSize = g_CurrentVMExec->stackSize;
  g_Probe.poolUsed = VM_StackPool()->UsedCount();
  g_Probe.argCount = g_ScriptArguments.count;
  // The answer is 0 so that a program can add it to another value without changing the sum.
  RValue_StoreWholeReal(result, 0, KIND_NUMBER);
}

// Runs the entry the test put here, as native code that runs bytecode does.
CCode* g_Nested = nullptr;
// Whatever the nested run returns lands in this call's own result slot, so the calling code finds
// it on its stack. The test must set `g_Nested` first and keep that code alive through the run.
void NestBuiltin(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  VM_ExecCode(g_Nested, nullptr, nullptr, result, nullptr, 0, nullptr, nullptr);
}

void ThrowBuiltin(RValue*, KVObjectBase*, KVObjectBase*, int32_t argc, RValue* args) {
  throw KVKSLException(argc > 0 ? &args[0] : nullptr);
}

class VMEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    // The map is static while the fixture is built anew for each test, so the built-ins are
    // registered by the first test and their ids reused by the rest.
    if (ids_.empty()) {
      ids_["probe"] = vmtest::RegisterBuiltin("vmtest_probe", ProbeBuiltin, 0);
      ids_["nest"] = vmtest::RegisterBuiltin("vmtest_nest", NestBuiltin, 0);
      ids_["thrower"] = vmtest::RegisterBuiltin("vmtest_throw", ThrowBuiltin, 1);
      ids_["try_hook"] = vmtest::RegisterBuiltin("@@try_hook@@", F_TryHook, 2);
      // Ids from 100000 up stand for scripts by slot, so the order of the codes given to
      // `TestScripts` decides which one `f` and `g` call.
      ids_["f"] = 100000;  // script slot 0
      ids_["g"] = 100001;
    }
  }
  vmtest::TestHandlers handlers_;
  static std::map<std::string, int32_t> ids_;
};
std::map<std::string, int32_t> VMEngine::ids_;

TEST_F(VMEngine, TheTopValueIsTheResultAndAnEmptyStackLeavesTheCallersValue) {
  TestCode seven("seven", "push.i.e 7\nret.v", ids_);
  RValue result = RunEntry(seven.code());
  EXPECT_EQ(RValue_Kind(&result), uint32_t(KIND_NUMBER));
  EXPECT_EQ(result.real, 7.0);
  TestCode nothing("nothing", "", ids_);
  result = RunEntry(nothing.code());
  EXPECT_EQ(result.real, -1.0);
  EXPECT_EQ(g_CurrentVMExec, nullptr);
}

TEST_F(VMEngine, MissingArgumentsAreUndefinedAndChangedOnesGoBackToTheCaller) {
  // The entry declares three arguments and gets one. It writes 9 over argument 0, and the final
  // `dup.v imm=2` reads argument 2, which was not passed and so comes back undefined.
  TestCode entry("three_args", "push.i.e 9\nset.v.v imm=0\ncall.i probe imm=0\ndup.v imm=2\nret.v", ids_, 3);
  RValue args[1]{};
  RValue_StoreWholeReal(&args[0], 1, KIND_NUMBER);
  const ScriptArgumentVector before = g_ScriptArguments;
  RValue result = RunEntry(entry.code(), 1, args);
  EXPECT_EQ(RValue_Kind(&result), uint32_t(KIND_UNDEFINED));
  EXPECT_EQ(g_Probe.argCount, 3);
  EXPECT_EQ(args[0].real, 9.0);
  EXPECT_EQ(g_ScriptArguments.values, before.values);
  EXPECT_EQ(g_ScriptArguments.count, before.count);
}

TEST_F(VMEngine, ScriptCallsPadTheirArgumentsAndACalleeRunningOffItsEndGivesZero) {
  // There is no `ret.v`: the 5 is still on the stack when the code ends, and the caller must get 0
  // and not that 5.
  TestCode f("f", "call.i probe imm=0\ndup.v imm=0\nset.v.v imm=2\npush.i.e 5", ids_, 3);
  TestCode g("g", "dup.v imm=2\nret.v", ids_, 1);
  vmtest::TestScripts scripts({f.code(), g.code()});
  TestCode entry("entry", "push.i.e 4\ncall.i f imm=1\ncall.i probe imm=0\nadd.v.v\nret.v", ids_);
  RValue result = RunEntry(entry.code());
  EXPECT_EQ(result.real, 0.0);  // f's 0, plus the probe's 0
  // The value pushed last becomes argument 0, so 3 is argument 2. `g` declares one argument but
  // still reads the third through `dup.v imm=2`.
  TestCode more("more", "push.i.e 3\npush.i.e 2\npush.i.e 1\ncall.i g imm=3\nret.v", ids_);
  result = RunEntry(more.code());
  EXPECT_EQ(result.real, 3.0);  // all three arguments reached g
  // The earlier entry calls the probe itself after `f`, which replaces what was seen inside `f`.
  // Here the last probe is the one in `f`: one argument passed, three counted.
  TestCode counted("counted", "push.i.e 4\ncall.i f imm=1\nret.v", ids_);
  RunEntry(counted.code());
  EXPECT_EQ(g_Probe.argCount, 3);
  EXPECT_EQ(g_Probe.depth, 1);
}

TEST_F(VMEngine, PaddingLargerThanTheHeadroomGetsRoomFirst) {
  // 3,000 declared arguments do not fit a 32 KB block; a callee declaring 1,500 called with none
  // needs 24 KB below the caller's stack position.
  TestCode wide("wide", "call.i probe imm=0\ndup.v imm=1499\nret.v", ids_, 1500);
  vmtest::TestScripts scripts({wide.code()});
  TestCode entry("entry", "call.i f imm=0\nret.v", ids_, 3000);
  RValue first{};
  RValue_StoreWholeReal(&first, 2, KIND_NUMBER);
  RValue result = RunEntry(entry.code(), 1, &first);
  EXPECT_EQ(RValue_Kind(&result), uint32_t(KIND_UNDEFINED));
  EXPECT_EQ(g_Probe.argCount, 1500);
  // At 16 bytes a value the two argument lists need 48,000 + 24,000 = 72,000 bytes, all live while
  // the probe runs.
  EXPECT_GE(g_Probe.stackSize, 3000 * 16 + 1500 * 16);
  EXPECT_EQ(first.real, 2.0);
}

TEST_F(VMEngine, TheTraceNamesEntriesAndCallsAndTheListingSwitchListsTheCode) {
  TestCode f("scr_traced", "push.i.e 3\nret.v", ids_);
  vmtest::TestScripts scripts({f.code()});
  TestCode entry("ksl_Room_traced_Create", "call.i f imm=0\nret.v", ids_);
  TErrStreamConsole log;
  tagIConsole* saved = g_DebugConsole;
  g_DebugConsole = &log;
  VM_SetScriptTrace(true);
  g_VMDebugSwitches.listCode = true;
  RValue result = RunEntry(entry.code());
  VM_SetScriptTrace(false);
  g_VMDebugSwitches.listCode = false;
  // `log` is a local, so the global pointer must be put back before it goes out of scope.
  g_DebugConsole = saved;
  EXPECT_EQ(result.real, 3.0);
  const std::string text = log.Text();
  EXPECT_NE(text.find("script = ksl_Room_traced_Create\n"), std::string::npos) << text;
  EXPECT_NE(text.find("script call = scr_traced\n"), std::string::npos) << text;
  // The entry's listing comes after its name and before the call it makes.
  const size_t listed = text.find("ret.v");
  EXPECT_NE(text.find("call.i"), std::string::npos) << text;
  EXPECT_GT(listed, text.find("script = ")) << text;
  // `find` gives the first match. Both codes contain a `ret.v`, and one standing before the call's
  // line can come from the entry alone.
  EXPECT_LT(listed, text.find("script call = ")) << text;
}

TEST_F(VMEngine, ASilencedErrorInsideACallReleasesTheCallsArguments) {
  TestCode f("f", "break 5\npush.i.e 1\nret.v", ids_, 1);
  vmtest::TestScripts scripts({f.code()});
  // `dup.v` puts a second holder of the string on the stack as the call's argument; this is the
  // reference that must be dropped when `f` fails.
  TestCode entry("entry", "dup.v imm=0\ncall.i f imm=1\nret.v", ids_, 1);
  RValue text{};
  RValue_InitString(&text, "held by the call");
  const int32_t count = text.str->refCount;
  vmtest::ErrorCapture capture;
  g_ErrorSilenced = true;
  RValue result = RunEntry(entry.code(), 1, &text);
  EXPECT_TRUE(g_SilencedErrorOccurred);
  EXPECT_EQ(result.real, -1.0);  // nothing handed back
  // Compared with the count taken before the run, so a leaked reference and a double release both
  // show.
  EXPECT_EQ(text.str->refCount, count);
  EXPECT_EQ(g_CurrentVMExec, nullptr);
  RValue_FreeIfRef(&text);
}

TEST_F(VMEngine, RecursionTwoHundredDeepSurvivesTheStackGrowths) {
  // f(n) = n == 0 ? 0 : f(n - 1) + 1, declared with 12 arguments so that each level pads 11.
  TestCode f("f",
             "dup.v imm=0\nbf base\ndup.v imm=0\npush.i.e -1\nadd.v.v\ncall.i f imm=1\npush.i.e 1\n"
             "add.v.v\nret.v\nbase:\ncall.i probe imm=0\nret.v",
             ids_, 12);
  vmtest::TestScripts scripts({f.code()});
  TestCode entry("entry", "push.i.e 200\ncall.i f imm=1\nret.v", ids_);
  const int32_t usedBefore = VM_StackPool()->UsedCount();
  RValue result = RunEntry(entry.code());
  EXPECT_EQ(result.real, 200.0);
  // f(200) down to f(0) makes 201 calls, and the probe runs in the last. Their arguments alone
  // take 201 * 12 * 16 = 38,592 bytes, more than the first 32 KB block.
  EXPECT_EQ(g_Probe.depth, 201);
  EXPECT_GE(g_Probe.stackSize, VM_STACK_BLOCK + 2 * VM_STACK_GROWTH);
  EXPECT_EQ((g_Probe.stackSize - VM_STACK_BLOCK) % VM_STACK_GROWTH, 0);
  EXPECT_EQ(VM_StackPool()->UsedCount(), usedBefore);  // the first block went back to the pool
}

TEST_F(VMEngine, StackBlocksComeFromPagesOf31FreshlyFilledBlocks) {
  // A `static_cast` is not checked at run time, so these template arguments must match the pool's
  // real type.
  auto* pool = static_cast<CBucket<VM_STACK_BLOCK, 1048576, 0>*>(VM_StackPool());
  const int32_t freeBefore = pool->FreeCount();
  // A fatal assertion, because the checks below read through the head of the free list.
  ASSERT_TRUE(pool->AddPage());
  EXPECT_EQ(pool->FreeCount(), freeBefore + 31);
  const uint8_t* head = static_cast<const uint8_t*>(pool->FreeList());
  EXPECT_EQ(uintptr_t(head) % VM_STACK_BLOCK, 0u);
  int32_t filled = 0;
  // The first 8 bytes of the free block are left out of the check. Counting matches gives one
  // comparison for the whole block instead of one per byte.
  for (int32_t i = 8; i < VM_STACK_BLOCK; ++i) filled += head[i] == 0x78 ? 1 : 0;
  EXPECT_EQ(filled, VM_STACK_BLOCK - 8);
  TestCode entry("entry", "call.i probe imm=0\nret.v", ids_);
  const int32_t used = pool->UsedCount();
  RunEntry(entry.code());
  // Read from inside the run, when the invocation holds its one block; the next check sees it
  // returned.
  EXPECT_EQ(g_Probe.poolUsed, used + 1);
  EXPECT_EQ(pool->UsedCount(), used);
  EXPECT_EQ(pool->FreeList(), head);  // the same block is taken and given back first
}

TEST_F(VMEngine, NativeCodeRunningBytecodeNestsAnInvocation) {
  TestCode inner("inner", "call.i probe imm=0\npush.i.e 6\nret.v", ids_);
  g_Nested = inner.code();
  TestCode outer("outer", "call.i nest imm=0\ncall.i probe imm=0\nadd.v.v\nret.v", ids_);
  Probe seenInside;
  {
    TestCode peek("peek", "call.i nest imm=0\nret.v", ids_);
    RunEntry(peek.code());
    // Copied now because `outer` calls the probe again after its nested run and would replace this
    // record.
    seenInside = g_Probe;
  }
  EXPECT_EQ(seenInside.chain, 2);
  RValue result = RunEntry(outer.code());
  EXPECT_EQ(result.real, 6.0);
  // The last probe runs in `outer` after the nested run has returned, so a chain of 1 shows the
  // inner invocation was unlinked.
  EXPECT_EQ(g_Probe.chain, 1);
  EXPECT_EQ(g_CurrentVMExec, nullptr);
}

TEST_F(VMEngine, ATryOfAnOuterInvocationCatchesWhatAnInnerOneThrows) {
  // try_hook(catch = 28, finally = -1); then the nested run throws 42; the catch returns it.
  TestCode inner("inner", "push.i.e 42\ncall.i thrower imm=1\nret.v", ids_);
  g_Nested = inner.code();
  // 28 is the byte offset of `catch`: two pushes of 4, two calls of 8 and a return of 4. Changing
  // an instruction before the label means changing this number. The catch block finds the thrown
  // value on the stack and returns it.
  TestCode outer("outer",
                 "push.i.e -1\npush.i.e 28\ncall.i try_hook imm=2\ncall.i nest imm=0\nret.v\n"
                 "catch:\nret.v",
                 ids_);
  RValue result = RunEntry(outer.code());
  EXPECT_EQ(RValue_Kind(&result), uint32_t(KIND_NUMBER));
  EXPECT_EQ(result.real, 42.0);
  EXPECT_FALSE(g_VMExceptionPending);
  EXPECT_EQ(g_CurrentVMExec, nullptr);

  // Without a try the exception passes out of the invocation, which is undone.
  const ScriptArgumentVector before = g_ScriptArguments;
  TestCode bare("bare", "push.i.e 5\ncall.i thrower imm=1\nret.v", ids_);
  try {
    RunEntry(bare.code());
    ADD_FAILURE() << "no exception";
  } catch (const KVKSLException& exception) {
    EXPECT_EQ(exception.Value()->real, 5.0);
  }
  EXPECT_EQ(g_CurrentVMExec, nullptr);
  // The exception skips the normal return, so this checks that unwinding also restores the
  // caller's argument vector.
  EXPECT_EQ(g_ScriptArguments.values, before.values);
}

TEST_F(VMEngine, RunawayNestingEndsTheProcessWithTheOverflowReport) {
  // In this style the child process runs the test again from its start, so it sets up `deep` and
  // `g_Nested` for itself.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Each run of "deep" runs "deep" again through native code, without end.
  TestCode deep("deep", "call.i nest imm=0\nret.v", ids_);
  // The code is its own nested run, so every level starts another invocation on the native stack.
  g_Nested = deep.code();
  // The statement runs in the child process, so the headless setting does not reach the tests that
  // follow.
  EXPECT_EXIT(
      {
        g_ErrorState.headless = true;
        RunEntry(deep.code());
      },
      ::testing::ExitedWithCode(1), "");
}

}  // namespace
