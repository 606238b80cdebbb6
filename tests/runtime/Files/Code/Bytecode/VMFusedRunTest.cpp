// Runs of pushes, an operator and a store, push or branch that the translation fuses into one
// handler, and the locals' frame array: every program answers, reports, counts its branches and
// leaves the locals as the same program run one instruction at a time (the instructions going on into
// one another) and by the run loop alone, whatever the operands hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/IntrinsicsInternal.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/ScriptArguments.h"
#include "runtime/Files/Code/StackTrace.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VMDebugSeam.h"
#include "runtime/Files/Code/VMFusedHandlers.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VMWatchdog.h"
#include "runtime/Files/Code/VM_Exec.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/ProfilerSections.h"
#include "runtime/Platform/ProfilerTree.h"
#include "tests/runtime/Files/Code/Bytecode/VMWorld.h"

namespace {

using vmworld::VMWorld;

// What a run shows: its result and the report it raised.
struct Outcome {
  RValue result{};
  std::string error;
  int32_t errorPc = -1;  // the instruction the report names (its line, with debug information)
  int32_t branches = 0;  // branches counted (the watchdog and the message pump go by them)
  bool fused = false;    // the first instruction took a fused handler
};

// `flags` false leaves the flags word out: a conversion to a number leaves it as the stack held it.
std::string Describe(const RValue& v, bool flags = true) {
  const uint32_t kind = RValue_Kind(&v);
  if (kind == KIND_STRING) return std::string("string ") + RValue_AsStringOrEmpty(&v);
  char text[96];
  std::snprintf(text, sizeof text, "kind %u flags %u bits %016llx", kind, flags ? v.flags : 0u,
                static_cast<unsigned long long>(v.i64));
  return text;
}

// A debugger that is offered every instruction and never stops one: while it is there, the run
// loop runs each instruction itself, none going on into the next.
int32_t g_Offered = 0;
bool CountOffer(VMExec*, uint32_t) {
  ++g_Offered;
  return false;
}
uint8_t* NeverTrap(VMExec*, uint8_t* top, VMHandlerFn) { return top; }
class WatchingDebugger {
 public:
  WatchingDebugger() : saved_(g_VMDebugHooks) {
    g_VMDebugHooks.shouldTrap = CountOffer;
    g_VMDebugHooks.trap = NeverTrap;
  }
  ~WatchingDebugger() { g_VMDebugHooks = saved_; }
  WatchingDebugger(const WatchingDebugger&) = delete;
  WatchingDebugger& operator=(const WatchingDebugger&) = delete;

 private:
  VMDebugHooks saved_;
};

class VMFusedRun : public VMWorld {
 protected:
  void SetUp() override {
    VMWorld::SetUp();
    ids_["scr"] = 100000;
  }
  void TearDown() override {
    scripts_.reset();
    script_.reset();
    VMWorld::TearDown();
  }

  // Runs the text as an entry with four locals; `at` is the offset of the instruction whose
  // handler is reported as fused or not.
  Outcome RunOnce(const std::string& text, std::vector<RValue> args, int32_t at = 0) {
    Outcome out;
    vmtest::ErrorCapture::text.clear();
    vmtest::ErrorCapture::pc = -1;
    vmtest::TestCode code("entry", text, ids_, int32_t(args.size()), 4, Slot);
    VM_SetLocalsCount(4);
    RValue_StoreWholeReal(&out.result, -1, KIND_NUMBER);
    const int32_t branchesBefore = g_VMBranchCount;
    try {
      VM_ExecCode(code.code(), nullptr, nullptr, &out.result, nullptr, int32_t(args.size()), args.data(), nullptr);
    } catch (const std::exception&) {
    }
    out.branches = int32_t(uint32_t(g_VMBranchCount) - uint32_t(branchesBefore));
    out.error = vmtest::ErrorCapture::text;
    out.errorPc = vmtest::ErrorCapture::pc;
    const VMBuffer* buffer = code.code()->code;
    if (buffer->handlers != nullptr) {
      const uint8_t* word = buffer->codeWords + at;
      const VMHandler handler = buffer->handlers[buffer->indexTable[at / 4]];
      const uint32_t first = VM_Read<uint32_t>(word);
      // Not fused: the general handler, or a single instruction's form the translation installs.
      out.fused = handler != VMHandlerTable[VM_Operation(first)] && handler != VM_ChooseFastPush(first, word) &&
                  handler != VM_ChooseFastArithmetic(first) && handler != VM_ChooseFastCompare(first) &&
                  handler != VM_ChooseFastBranch(first);
    }
    return out;
  }

  // The same program fused, one by one (its instructions going on into one another) and by the
  // run loop alone (a debugger watching); answers whether the fused run took a fused handler.
  bool Agree(const std::string& text, const std::vector<RValue>& args = {}, int32_t at = -1) {
    std::vector<int32_t> references;  // a string argument's, which every run gives back
    for (const RValue& arg : args) references.push_back(RValue_Kind(&arg) == KIND_STRING ? arg.str->refCount : 0);
    Outcome fused = RunOnce(text, args, at < 0 ? 0 : at);
    Outcome plain;
    Outcome alone;
    {
      VMFusionOff off;
      plain = RunOnce(text, args, at < 0 ? 0 : at);
      WatchingDebugger watching;
      alone = RunOnce(text, args, at < 0 ? 0 : at);
    }
    EXPECT_FALSE(plain.fused) << text;
    for (const Outcome* other : {&plain, &alone}) {
      // The run loop alone runs over other stack contents than the two before it.
      const bool same = other == &plain;
      const char* const way = same ? "one by one" : "the run loop alone";
      EXPECT_EQ(Describe(fused.result, same), Describe(other->result, same)) << way << ":\n" << text;
      EXPECT_EQ(fused.error, other->error) << way << ":\n" << text;
      EXPECT_EQ(fused.errorPc, other->errorPc) << way << ":\n" << text;
      EXPECT_EQ(fused.branches, other->branches) << way << ":\n" << text;
    }
    RValue_FreeIfRef(&fused.result);
    RValue_FreeIfRef(&plain.result);
    RValue_FreeIfRef(&alone.result);
    for (size_t i = 0; i < args.size(); ++i) {
      if (RValue_Kind(&args[i]) == KIND_STRING) {
        EXPECT_EQ(args[i].str->refCount, references[i]) << text;
      }
    }
    return fused.fused;
  }

  // Script slot 0 ("scr") runs `text`, declaring one argument.
  void Script(const std::string& text, int32_t locals = 4) {
    scripts_.reset();
    script_ = std::make_unique<vmtest::TestCode>("scr", text, ids_, 1, locals, Slot);
    scripts_ = std::make_unique<vmtest::TestScripts>(std::vector<CCode*>{script_->code()});
  }

  std::unique_ptr<vmtest::TestCode> script_;
  std::unique_ptr<vmtest::TestScripts> scripts_;
};

RValue Real(double n) {
  RValue v{};
  RValue_StoreWholeReal(&v, n, KIND_NUMBER);
  return v;
}

// The answer of a branch: 1 when it was taken, 0 when not.
constexpr const char* kAnswer =
    "  push.i.e 0\n  conv.i.v\n  ret.v\nyes:\n  push.i.e 1\n  conv.i.v\n  ret.v\n";

std::string Text(double n) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", n);
  return text;
}

// Stores the two numbers into locals 0 and 1: 40 bytes of code.
constexpr int32_t kAfterLocals = 40;
std::string Locals(double left, double right) {
  return "  push.d " + Text(left) + "\n  pop.v.d local.n0\n  push.d " + Text(right) + "\n  pop.v.d local.n1\n";
}

TEST_F(VMFusedRun, ComparisonsBranchAsOneByOneInEveryModeAndForm) {
  struct Pair {
    double left;
    double right;
  };
  // Less, greater, equal, a difference inside the compare epsilon, and infinities and NaNs (only
  // against a whole value: an integer constant is none of them).
  const double inf = INFINITY;
  const Pair pairs[] = {{1, 2}, {3, 2}, {2, 2}, {2.0000001, 2}, {-7.5, -7}, {inf, inf}, {-inf, inf}, {NAN, NAN}, {NAN, 1}};
  const char* rights[][2] = {{"push.l.v local.n1", "v.v"}, {"push.i.e R", "i.v"}, {"push.i R", "i.v"}};
  int32_t fusedRuns = 0;
  for (int32_t mode = 1; mode <= 6; ++mode) {
    for (const char* branch : {"bt", "bf"}) {
      for (const Pair& p : pairs) {
        for (const auto& right : rights) {
          for (const bool fromArgument : {false, true}) {
            std::string push = right[0];
            const size_t r = push.find(" R");
            if (r != std::string::npos) {
              if (!std::isfinite(p.right) || !std::isfinite(p.left)) continue;
              push.replace(r, 2, " " + std::to_string(int32_t(p.right)));
            }
            const std::string left = fromArgument ? "  push.v arg.argument0\n" : "  push.l.v local.n0\n";
            const std::string setup = Locals(p.left, p.right);
            const std::string text = setup + left + "  " + push + "\n  set." + right[1] + " mode=" +
                                     std::to_string(mode) + "\n  " + branch + " yes\n" + kAnswer;
            fusedRuns += Agree(text, {Real(p.left)}, kAfterLocals) ? 1 : 0;
          }
        }
      }
    }
  }
  EXPECT_EQ(fusedRuns, 6 * 2 * (9 + 5 * 2) * 2);  // every one of them took the fused handler
}

TEST_F(VMFusedRun, AdditionsAndSubtractionsStoreOrPushAsOneByOne) {
  const char* ops[] = {"add", "sub"};
  const char* rights[][2] = {{"push.l.v local.n1", "v.v"}, {"push.v arg.argument0", "v.v"},
                             {"push.i.e -3", "i.v"},       {"push.i 70000", "i.v"}};
  const char* sinks[] = {"  pop.v.v local.n2\n  push.l.v local.n2\n  ret.v\n", "  ret.v\n"};
  int32_t fusedRuns = 0;
  for (const char* op : ops) {
    for (const auto& right : rights) {
      for (const char* sink : sinks) {
        for (const double left : {0.25, -1e300, 12345678.5}) {
          const std::string text = Locals(left, 0.5) + "  push.l.v local.n0\n  " + right[0] + "\n  " + op + "." +
                                   right[1] + "\n" + sink;
          fusedRuns += Agree(text, {Real(4.125)}, kAfterLocals) ? 1 : 0;
        }
      }
    }
  }
  EXPECT_EQ(fusedRuns, 2 * 4 * 2 * 3);
}

TEST_F(VMFusedRun, OperandsThatAreNoNumberTakeTheOneByOneWay) {
  RValue boolean{}, int64{}, int32{}, undefined{}, text{};
  RValue_StoreWholeReal(&boolean, 1, KIND_BOOL);
  RValue_StoreWhole(&int64, 5, 0, KIND_INT64);
  RValue_StoreWhole(&int32, 7, 0, KIND_INT32);
  RValue_StoreWhole(&undefined, 0, 0, KIND_UNDEFINED);
  RValue_SetString(&text, "ab");
  const char* programs[] = {
      "  push.v arg.argument0\n  push.i.e 1\n  add.i.v\n  ret.v\n",
      "  push.v arg.argument0\n  push.v arg.argument0\n  add.v.v\n  ret.v\n",
      "  push.v arg.argument0\n  pop.v.v local.n0\n  push.l.v local.n0\n  push.i.e 2\n  sub.i.v\n  ret.v\n",
      "  push.v arg.argument0\n  pop.v.v local.n0\n  push.l.v local.n0\n  push.i.e 7\n  set.i.v mode=3\n"
      "  bt yes\n",
      // Two whole values on the stack into a local.
      "  push.v arg.argument0\n  dup.v imm=0\n  add.v.v\n  pop.v.v local.n2\n  push.l.v local.n2\n  ret.v\n",
      "  push.v arg.argument0\n  push.i.e 3\n  conv.i.v\n  sub.v.v\n  pop.v.v local.n2\n  push.l.v local.n2\n"
      "  ret.v\n",
      // A local and an argument returned at once.
      "  push.v arg.argument0\n  pop.v.v local.n1\n  push.l.v local.n1\n  ret.v\n",
      "  push.v arg.argument0\n  ret.v\n",
      "  push.l.v local.n2\n  ret.v\n",
      // A local never stored: the read's report.
      "  push.l.v local.n3\n  push.i.e 1\n  add.i.v\n  ret.v\n",
      // An argument past those passed reads undefined.
      "  push.v arg.argument3\n  push.i.e 1\n  set.i.v mode=1\n  bt yes\n",
  };
  for (const RValue& value : {boolean, int64, int32, undefined, text, Real(7)}) {
    for (const char* program : programs) {
      const std::string body = std::string(program) + (std::strstr(program, "yes") != nullptr ? kAnswer : "");
      Agree(body, {value});
    }
  }
  RValue_FreeIfRef(&text);
}

TEST_F(VMFusedRun, LoopsAnswerAsOneByOneWhereverTheyEnterARun) {
  // A sum loop; then the same loop after a string made the locals' object (the runs take the
  // object's way); then a loop whose first pass branches into the middle of a fused run.
  const std::string sum =
      "  push.i.e 0\n  pop.v.i local.n0\n  push.i.e 0\n  pop.v.i local.n1\nloop:\n"
      "  push.l.v local.n1\n  push.i 200\n  set.i.v mode=1\n  bf done\n"
      "  push.l.v local.n0\n  push.l.v local.n1\n  add.v.v\n  pop.v.v local.n0\n"
      "  push.l.v local.n1\n  push.i.e 1\n  add.i.v\n  pop.v.v local.n1\n  b loop\ndone:\n  push.l.v local.n0\n  ret.v\n";
  RValue text{};
  RValue_SetString(&text, "made");
  const std::string made = "  push.v arg.argument0\n  pop.v.v local.n3\n" + sum;
  const std::string middle =
      "  push.i.e 5\n  pop.v.i local.n0\n  push.l.v local.n0\n  b mid\nagain:\n  push.l.v local.n0\nmid:\n"
      "  push.i.e 3\n  add.i.v\n  pop.v.v local.n0\n  push.l.v local.n0\n  push.i.e 40\n  set.i.v mode=1\n"
      "  bt again\n  push.l.v local.n0\n  ret.v\n";
  // Long enough that the branch count reaches its turns (messages, the watchdog) inside the loop.
  std::string longer = sum;
  longer.replace(longer.find("push.i 200"), 10, "push.i 5000");
  for (const std::string& program : {sum, made, middle, longer}) {
    Agree(program, {text});
  }
  Outcome result = RunOnce(sum, {text});
  EXPECT_EQ(result.result.real, 199.0 * 200 / 2);
  Outcome afterMade = RunOnce(made, {text});
  EXPECT_EQ(afterMade.result.real, 199.0 * 200 / 2);
  Outcome counted = RunOnce(longer, {text});
  EXPECT_EQ(counted.result.real, 4999.0 * 5000 / 2);
  EXPECT_GE(counted.branches, 10000);
  Outcome entered = RunOnce(middle, {text});
  EXPECT_EQ(entered.result.real, 41.0);  // 5 + 3 * 12
  RValue_FreeIfRef(&text);
}

// A store that runs the loop's step right after it at once, where the step's counter starts as a
// number (both the fused way) or as a 32-bit integer (the store fused, the step one by one): a
// run stored into a local, and two whole values on the stack added into one.
TEST_F(VMFusedRun, AStoreRunsTheLoopStepAfterItAsOneByOne) {
  const std::string start = "  push.v arg.argument0\n  pop.v.v local.n1\n  push.i.e 0\n  pop.v.i local.n0\n";
  const std::string loop =
      "loop:\n  push.l.v local.n1\n  push.i 20\n  set.i.v mode=1\n  bf done\n";
  const std::string step =
      "  push.l.v local.n1\n  push.i.e 1\n  add.i.v\n  pop.v.v local.n1\n  b loop\ndone:\n  push.l.v local.n0\n"
      "  ret.v\n";
  const struct {
    std::string text;
    int32_t at;       // the store's first instruction
    double answer;    // from a counter of 7: thirteen passes
  } programs[] = {
      {start + "  push.d 0.5\n  pop.v.d local.n2\n" + loop +
           "  push.l.v local.n0\n  push.l.v local.n2\n  add.v.v\n  pop.v.v local.n0\n" + step,
       72, 6.5},
      {start + "  push.d 0.5\n  pop.v.d local.n0\n" + loop +
           "  push.l.v local.n0\n  dup.v imm=0\n  add.v.v\n  pop.v.v local.n0\n" + step,
       84, 4096},
  };
  RValue int32{};
  RValue_StoreWhole(&int32, 7, 0, KIND_INT32);
  for (const auto& program : programs) {
    for (const RValue& counter : {Real(7), int32}) EXPECT_TRUE(Agree(program.text, {counter}, program.at));
    EXPECT_EQ(RunOnce(program.text, {Real(7)}).result.real, program.answer);
  }
}

// A loop's step whose jump back lands on the loop's fused test runs the test at once: counting
// down past the branch count's turns (messages and the watchdog, which take the test back to the
// run loop), and counting up to an argument, which the test reads as a number or, as a 32-bit
// integer, one by one.
TEST_F(VMFusedRun, ALoopsStepRunsItsTestAtOnceAsOneByOne) {
  const std::string down =
      "  push.v arg.argument0\n  pop.v.v local.n0\nloop:\n  push.l.v local.n0\n  push.i.e 0\n  set.i.v mode=6\n"
      "  bf done\n  push.l.v local.n0\n  push.i.e 1\n  sub.i.v\n  pop.v.v local.n0\n  b loop\ndone:\n"
      "  push.l.v local.n0\n  ret.v\n";
  const std::string up =
      "  push.i.e 0\n  pop.v.i local.n0\nloop:\n  push.l.v local.n0\n  push.v arg.argument0\n  set.v.v mode=1\n"
      "  bf done\n  push.l.v local.n0\n  push.i.e 1\n  add.i.v\n  pop.v.v local.n0\n  b loop\ndone:\n"
      "  push.l.v local.n0\n  ret.v\n";
  constexpr int32_t kStep = 36;  // the step's first instruction in both
  RValue int32{};
  RValue_StoreWhole(&int32, 4500, 0, KIND_INT32);
  EXPECT_TRUE(Agree(down, {Real(9000)}, kStep));
  EXPECT_EQ(RunOnce(down, {Real(9000)}).result.real, 0.0);
  EXPECT_EQ(RunOnce(down, {Real(9000)}).branches, 18001);
  for (const RValue& limit : {Real(4500), int32}) EXPECT_TRUE(Agree(up, {limit}, kStep));
  EXPECT_EQ(RunOnce(up, {Real(4500)}).result.real, 4500.0);
}

// Loops whose tests and steps go on into one another without storing their place: each answers,
// reports (naming the same instruction), counts its branches and leaves its locals as one by one
// and as the run loop alone, where a turn leaves the chain: a test falling through or branching
// away, a step into another local, the step's left an argument, the locals' object made halfway
// (the forms then take the object's way), a report right after a step or a test, and the branch
// count's turns (messages, the watchdog) inside the loop.
TEST_F(VMFusedRun, LoopsOfTestsAndStepsAnswerAndReportAsOneByOne) {
  // n0 counts from argument0 down to 0, n1 sums what n0 was; n2 holds 0; argument1 is a string.
  const std::string down =
      "  push.v arg.argument0\n  pop.v.v local.n0\n  push.d 0\n  pop.v.d local.n1\n  push.d 0\n  pop.v.d local.n2\n"
      "loop:\n  push.l.v local.n0\n  push.i.e 0\n  set.i.v mode=6\n  bf done\n"
      "  push.l.v local.n1\n  push.l.v local.n0\n  add.v.v\n  pop.v.v local.n1\n"
      "  push.l.v local.n0\n  push.i.e 1\n  sub.i.v\n  pop.v.v local.n0\n  b loop\n"
      "done:\n  push.l.v local.n1\n  ret.v\n";
  constexpr int32_t kTest = 56;  // the loop's test
  const auto with = [&](const std::string& from, const std::string& to) {
    std::string text = down;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  constexpr double kReport = -12345;  // no answer but a report
  const struct {
    std::string program;
    double count;   // argument0
    double answer;  // or kReport
  } cases[] = {
      {down, 40, 820},
      {down, 0.5, 0.5},
      {down, -3, 0},
      // The test's sense and mode turned about: bt on <=, and on == (the mode read from the word).
      {with("set.i.v mode=6\n  bf done\n", "set.i.v mode=2\n  bt done\n"), 12, 78},
      {with("set.i.v mode=6\n  bf done\n", "set.i.v mode=3\n  bt done\n"), 9, 45},
      // Against a local; the step into another local and back, by an int32 constant.
      {with("push.i.e 0\n  set.i.v mode=6", "push.l.v local.n2\n  set.v.v mode=6"), 10, 55},
      {with("push.i.e 1\n  sub.i.v\n  pop.v.v local.n0\n",
            "push.i 70001\n  sub.i.v\n  pop.v.v local.n3\n  push.l.v local.n3\n  push.i 70000\n  add.i.v\n"
            "  pop.v.v local.n0\n"),
       10, 55},
      // The step's left an argument: the first pass stores it less 100, which ends the loop.
      {with("push.l.v local.n0\n  push.i.e 1\n  sub.i.v", "push.v arg.argument0\n  push.i.e 100\n  sub.i.v"), 7, 7},
      // At n0 == 3 the string goes into n2: the locals' object is made, and the loop goes on its way.
      {with("  push.l.v local.n0\n  push.i.e 1\n  sub.i.v",
            "  push.l.v local.n0\n  push.i.e 3\n  set.i.v mode=3\n  bf keep\n  push.v arg.argument1\n"
            "  pop.v.v local.n2\nkeep:\n  push.l.v local.n0\n  push.i.e 1\n  sub.i.v"),
       10, 55},
      // A report right after a step, and right after a test that fell through.
      {with("  b loop\n", "  push.l.v local.n0\n  push.v arg.argument1\n  sub.v.v\n  ret.v\n"), 5, kReport},
      {with("  bf done\n", "  bf done\n  push.v arg.argument1\n  push.i.e 1\n  sub.i.v\n  ret.v\n"), 5, kReport},
      // Past the branch count's turns.
      {down, 9000, 9000.0 * 9001 / 2},
      // The step's jump to the code's end: the run ends after one pass, its result untouched.
      {with("  b loop\ndone:\n  push.l.v local.n1\n  ret.v\n", "  b end\ndone:\n  push.l.v local.n1\n  ret.v\nend:\n"),
       5, -1},
  };
  RValue text{};
  RValue_SetString(&text, "made");
  for (const auto& c : cases) {
    EXPECT_TRUE(Agree(c.program, {Real(c.count), text}, kTest)) << c.program;
    Outcome out = RunOnce(c.program, {Real(c.count), text});
    if (c.answer == kReport) {
      EXPECT_NE(out.error, "") << c.program;
      EXPECT_GT(out.errorPc, kTest) << c.program;
    } else {
      EXPECT_EQ(out.error, "") << c.program;
      EXPECT_EQ(Describe(out.result), Describe(Real(c.answer))) << c.program;
    }
    RValue_FreeIfRef(&out.result);
  }
  RValue_FreeIfRef(&text);
}

// The watchdog stops an endless loop of a test and a step in the entry itself as one by one and as
// the run loop alone, its report naming one of the loop's two branches.
TEST_F(VMFusedRun, TheWatchdogStopsAnEndlessLoopOfTestsAndStepsAsOneByOne) {
  const std::string endless =
      "  push.d 1\n  pop.v.d local.n0\nloop:\n  push.l.v local.n0\n  push.i.e 0\n  set.i.v mode=6\n  bf done\n"
      "  push.l.v local.n0\n  push.i.e 1\n  add.i.v\n  pop.v.v local.n0\n  b loop\ndone:\n  push.l.v local.n0\n  ret.v\n";
  constexpr int32_t kTest = 36;  // the bf
  constexpr int32_t kJump = 64;  // the b
  const int32_t savedSeconds = VM_WatchdogSeconds();
  VM_SetWatchdogSeconds(1);
  for (const int32_t way : {0, 1, 2}) {  // fused, one by one, the run loop alone
    std::unique_ptr<VMFusionOff> off(way == 0 ? nullptr : new VMFusionOff);
    std::unique_ptr<WatchingDebugger> watching(way == 2 ? new WatchingDebugger : nullptr);
    Outcome out = RunOnce(endless, {});
    EXPECT_EQ(out.error, "Code ran for 1 seconds without finishing") << way;
    EXPECT_TRUE(out.errorPc == kTest || out.errorPc == kJump) << way << ": " << out.errorPc;
  }
  VM_SetWatchdogSeconds(savedSeconds);
}

// An integer constant stored into a variable of self: on an instance, with no self, into a
// built-in, and read back.
TEST_F(VMFusedRun, ConstantsStoredIntoSelfAsOneByOne) {
  const char* programs[] = {
      "  push.i.e 7\n  pop.v.i self.v\n  push.v self.v\n  ret.v\n",
      "  push.i 70000\n  pop.v.i self.v\n  push.v self.v\n  ret.v\n",
      "  push.i.e 7\n  pop.v.i self.fps\n  push.i.e 1\n  conv.i.v\n  ret.v\n",
  };
  for (const char* program : programs) {
    for (KVObjectBase* self : {static_cast<KVObjectBase*>(a_[0]), static_cast<KVObjectBase*>(nullptr)}) {
      std::string answers[2];
      for (int32_t fused = 0; fused < 2; ++fused) {
        SetNumber(a_[0], "v", 0);
        std::unique_ptr<VMFusionOff> off(fused == 0 ? new VMFusionOff : nullptr);
        vmtest::ErrorCapture::text.clear();
        RValue result{};
        try {
          result = Run(program, self);
        } catch (const std::exception&) {
          RValue_StoreWhole(&result, 0, 0, KIND_UNSET);
        }
        answers[fused] = Describe(result) + " | " + vmtest::ErrorCapture::text + " | " +
                         std::to_string(Number(a_[0], "v"));
      }
      EXPECT_EQ(answers[1], answers[0]) << program;
    }
  }
  EXPECT_EQ(Run(programs[1], a_[0]).real, 70000.0);
}

// A constant stored into self as a with-statement's last step runs the closing instruction at once,
// and the pass's next turns with it: every instance is visited and written as one by one, whatever
// its member held (a number is written in place, an absent member or a string takes the general
// write; every member a number: turns in place one after another), and a body that leaves the
// statement after the store writes the first instance alone.
TEST_F(VMFusedRun, AConstantStoredAtAWithBodysEndVisitsEveryInstanceAsOneByOne) {
  const std::string pass = "  push.i.e 0\n  pushenv end\nbody:\n  push.i.e 7\n  pop.v.i self.v\nend:\n  popenv body\n"
                           "  push.v self.w\n  ret.v\n";
  const struct {
    std::string program;
    bool numbers;         // every instance's member a number
    const char* members;  // v of a_[0], a_[1], a_[2] after the run
  } cases[] = {
      {pass, false, " 7.000000 7.000000 7.000000"},
      {pass, true, " 7.000000 7.000000 7.000000"},
      {"  push.i.e 0\n  pushenv end\nbody:\n  push.i.e 7\n  pop.v.i self.v\n  .word 0xBBF00000\n  b after\n"
       "end:\n  popenv body\nafter:\n  push.v self.w\n  ret.v\n",
       false, " 1.000000 -12345.000000 7.000000"},  // an absent member reads as the world's marker
  };
  const int32_t store = 8;  // the body's push
  KVObjectBase* self = b_;
  for (const auto& c : cases) {
    std::string answers[2];
    for (int32_t fused = 0; fused < 2; ++fused) {
      SetNumber(self, "w", 3);
      SetNumber(a_[0], "v", 1);  // a number, written in place
      if (RValue* cell = a_[1]->FindOwnMember(Slot("v"))) RValue_StoreWhole(cell, 0, 0, KIND_UNSET);  // absent
      RValue text{};
      RValue_SetString(&text, "held");
      Variable_SetOnObject(a_[2], Slot("v"), ARRAY_NO_INDEX, &text);
      RValue_FreeIfRef(&text);
      if (c.numbers) {
        for (CInstance* instance : a_) SetNumber(instance, "v", 1);
      }
      std::unique_ptr<VMFusionOff> off(fused == 0 ? new VMFusionOff : nullptr);
      vmtest::ErrorCapture::text.clear();
      vmtest::TestCode code("entry", c.program, ids_, 0, 4, Slot);
      RValue result{};
      RValue_StoreWholeReal(&result, -1, KIND_NUMBER);
      VM_ExecCode(code.code(), self, self, &result, nullptr, 0, nullptr, nullptr);
      const VMBuffer* buffer = code.code()->code;
      const bool took = buffer->handlers[buffer->indexTable[store / 4]] !=
                        VMHandlerTable[VM_Operation(VM_Read<uint32_t>(buffer->codeWords + store))];
      EXPECT_EQ(took, fused == 1) << c.program;
      answers[fused] = Describe(result) + " | " + vmtest::ErrorCapture::text;
      for (CInstance* instance : a_) answers[fused] += " " + std::to_string(Number(instance, "v"));
      RValue_FreeIfRef(&result);
    }
    EXPECT_EQ(answers[1], answers[0]) << c.program;
    const std::string members = c.members;
    EXPECT_EQ(answers[1].substr(answers[1].size() - members.size()), members) << c.program;
  }
}

// A with-statement's turn to its next instance goes on into the body's first run at once: a body
// that adds to a local, and one whose first run is a test and a branch, count every instance as
// one by one, their branches included.
TEST_F(VMFusedRun, AWithStatementsTurnGoesOnIntoItsBodyAsOneByOne) {
  const std::string sum = Locals(0, 0) +
                          "  push.i.e 0\n  pushenv end\nbody:\n  push.l.v local.n0\n  push.i.e 1\n  add.i.v\n"
                          "  pop.v.v local.n0\nend:\n  popenv body\n  push.l.v local.n0\n  ret.v\n";
  const std::string tested = Locals(0, 0) +
                             "  push.i.e 0\n  pushenv end\nbody:\n  push.l.v local.n0\n  push.i.e 2\n"
                             "  set.i.v mode=1\n  bf end\n  push.l.v local.n0\n  push.i.e 1\n  add.i.v\n"
                             "  pop.v.v local.n0\nend:\n  popenv body\n  push.l.v local.n0\n  ret.v\n";
  for (const auto& [text, answer] : {std::pair{sum, 3.0}, std::pair{tested, 2.0}}) {
    EXPECT_TRUE(Agree(text, {}, 48)) << text;  // the body's first run (at 48) is fused
    EXPECT_EQ(RunOnce(text, {}).result.real, answer) << text;
  }
}

// Recursion deep enough that the frame arrays of the calls fill several chunks: every call keeps
// its own locals while those it makes run and return.
TEST_F(VMFusedRun, EveryCallKeepsItsOwnLocalsThroughDeepRecursion) {
  Script(
      "  push.v arg.argument0\n  pop.v.v local.n0\n  push.l.v local.n0\n  push.i.e 0\n  set.i.v mode=6\n"
      "  bf base\n  push.l.v local.n0\n  push.i.e 1\n  sub.i.v\n  call.i scr imm=1\n  push.l.v local.n0\n"
      "  add.v.v\n  ret.v\nbase:\n  push.i.e 0\n  conv.i.v\n  ret.v\n");
  for (const int32_t depth : {1, 10, 3000}) {
    const std::string entry = "  push.i " + std::to_string(depth) + "\n  conv.i.v\n  call.i scr imm=1\n  ret.v\n";
    Outcome out = RunOnce(entry, {});
    EXPECT_EQ(out.error, "");
    EXPECT_EQ(out.result.real, double(depth) * (depth + 1) / 2) << depth;
  }
}

// A script whose last run returns its result at once: the caller gets it and goes on, for a
// number (the fused way) and for a string (one by one), as with the script run one by one.
TEST_F(VMFusedRun, ARunThatEndsInAReturnHandsTheCallerItsResult) {
  RValue text{};
  RValue_SetString(&text, "4");
  std::string answers[2];
  for (const bool fused : {true, false}) {
    std::unique_ptr<VMFusionOff> off(fused ? nullptr : new VMFusionOff);
    Script("  push.v arg.argument0\n  push.i.e 1\n  add.i.v\n  ret.v\n");
    const std::string entry =
        "  push.v arg.argument0\n  call.i scr imm=1\n  pop.v.v local.n0\n  push.l.v local.n0\n  push.i.e 2\n"
        "  add.i.v\n  ret.v\n";
    Outcome number = RunOnce(entry, {Real(4)});
    EXPECT_EQ(Describe(number.result), Describe(Real(7))) << fused;
    Outcome string = RunOnce(entry, {text});
    answers[fused ? 1 : 0] = Describe(number.result) + " | " + Describe(string.result) + " | " + string.error;
    RValue_FreeIfRef(&string.result);
  }
  EXPECT_EQ(answers[1], answers[0]);
  RValue_FreeIfRef(&text);
}

// Two whole values added or subtracted and returned at once, also where the return is the code's
// last word: for numbers the fused way, for a string the operator's own.
TEST_F(VMFusedRun, TwoValuesAddedAndReturnedAtTheCodesEndAsOneByOne) {
  RValue text{};
  RValue_SetString(&text, "ab");
  for (const char* op : {"add", "sub"}) {
    const std::string program = std::string("  push.v arg.argument0\n  dup.v imm=0\n  ") + op + ".v.v\n  ret.v\n";
    EXPECT_TRUE(Agree(program, {Real(4.5)}, 12)) << op;
    Agree(program, {text}, 12);
  }
  RValue_FreeIfRef(&text);
}

// A run left on the stack, or a local's or an argument's push (or two locals' pushes), and the
// script call after it run at once: the script gets the value as its argument and the caller goes
// on after the call (the first of two locals still below it), as one by one, for numbers (the
// fused way), for a string and an unset local (the run's own way), and for a script that is not
// there (the call's report).
TEST_F(VMFusedRun, ARunOrAPushFollowedByAScriptCallHandsTheScriptItsArgument) {
  RValue text{};
  RValue_SetString(&text, "ab");
  const std::string after = "  call.i scr imm=1\n  push.i.e 3\n  add.i.v\n  ret.v\n";
  const std::string locals = Locals(1.5, 0);
  const struct {
    std::string text;
    int32_t at;  // the first instruction of the fused run
  } programs[] = {
      {"  push.v arg.argument0\n  push.i.e 2\n  sub.i.v\n" + after, 0},
      {locals + "  push.l.v local.n0\n  push.v arg.argument0\n  add.v.v\n" + after, kAfterLocals},
      {"  push.l.v local.n3\n  push.i 70000\n  add.i.v\n" + after, 0},
      {"  push.v arg.argument0\n" + after, 0},
      {locals + "  push.l.v local.n0\n" + after, kAfterLocals},
      {"  push.l.v local.n3\n" + after, 0},
      {locals + "  push.l.v local.n0\n  push.l.v local.n1\n  call.i scr imm=1\n  add.v.v\n  ret.v\n", kAfterLocals},
      {locals + "  push.l.v local.n0\n  push.l.v local.n3\n  call.i scr imm=1\n  add.v.v\n  ret.v\n", kAfterLocals},
      {locals + "  push.l.v local.n3\n  push.l.v local.n0\n  call.i scr imm=1\n  add.v.v\n  ret.v\n", kAfterLocals},
  };
  int32_t fusedRuns = 0;
  for (const bool scriptThere : {true, false}) {
    if (scriptThere) Script("  push.v arg.argument0\n  push.i.e 10\n  sub.i.v\n  ret.v\n");
    else scripts_.reset();
    for (const RValue& value : {Real(4), text}) {
      for (const auto& program : programs) fusedRuns += Agree(program.text, {value}, program.at) ? 1 : 0;
    }
  }
  EXPECT_EQ(fusedRuns, 2 * 2 * int32_t(std::size(programs)));
  Script("  push.v arg.argument0\n  push.i.e 10\n  sub.i.v\n  ret.v\n");
  Outcome number = RunOnce(programs[0].text, {Real(4)});
  EXPECT_EQ(number.error, "");
  EXPECT_EQ(number.result.real, 4.0 - 2 - 10 + 3);
  // Names that changed since the argument variables were found: the fused reads leave them to the
  // general read, which finds them again, and the answer stays the same.
  Variable_NamesChanged();
  Outcome afterNames = RunOnce(programs[0].text, {Real(4)});
  EXPECT_EQ(afterNames.error, "");
  EXPECT_EQ(afterNames.result.real, 4.0 - 2 - 10 + 3);
  EXPECT_EQ(VM_CachedArgumentRelativeIndex(), VM_ArgumentRelativeIndex());
  RValue_FreeIfRef(&text);
}

// The locals' object is made from the frame array when something asks for it: a built-in that
// reads the running function's locals sees the numbers stored before, and the run goes on.
void ReadLocalOne(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  KVObjectBase* locals = VM_Locals(g_CurrentVMExec);
  const RValue* member = locals != nullptr ? locals->FindOwnMember(1) : nullptr;
  RValue_StoreWholeReal(result, member != nullptr && RValue_Kind(member) == KIND_NUMBER ? member->real : -1,
                        KIND_NUMBER);
}

TEST_F(VMFusedRun, TheLocalsObjectIsMadeFromTheFrameArrayOnDemand) {
  ids_["readlocal"] = vmtest::RegisterBuiltin("readlocal", ReadLocalOne, 0);
  const std::string text =
      "  push.d 6.5\n  pop.v.d local.n1\n  call.i readlocal imm=0\n  pop.v.v local.n2\n"
      "  push.l.v local.n1\n  push.l.v local.n2\n  add.v.v\n  ret.v\n";
  Outcome out = RunOnce(text, {});
  EXPECT_EQ(out.error, "");
  EXPECT_EQ(out.result.real, 13.0);
}

// The debugger's frame dumps make a caller's locals object from the caller's frame array: a
// built-in called from a script sees the number its caller (the entry) stored, and the entry goes
// on with it after the call returns.
void ReadCallersLocalOne(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  KVObjectBase* locals = VM_MakeLocalsObject(&g_CurrentVMExec->frame->locals);
  const RValue* member = locals != nullptr ? locals->FindOwnMember(1) : nullptr;
  RValue_StoreWholeReal(result, member != nullptr && RValue_Kind(member) == KIND_NUMBER ? member->real : -1,
                        KIND_NUMBER);
}

TEST_F(VMFusedRun, ACallersLocalsObjectIsMadeFromItsFrameArray) {
  ids_["readcaller"] = vmtest::RegisterBuiltin("readcaller", ReadCallersLocalOne, 0);
  Script("  call.i readcaller imm=0\n  ret.v\n");
  const std::string text =
      "  push.d 2.5\n  pop.v.d local.n1\n  push.i.e 0\n  conv.i.v\n  call.i scr imm=1\n  pop.v.v local.n2\n"
      "  push.l.v local.n1\n  push.l.v local.n2\n  add.v.v\n  ret.v\n";
  Outcome out = RunOnce(text, {});
  EXPECT_EQ(out.error, "");
  EXPECT_EQ(out.result.real, 5.0);
}

// What a called script sees of its call: its argument count and its locals object.
void ReadArgumentCount(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  RValue_StoreWholeReal(result, g_ScriptArguments.count, KIND_NUMBER);
}

void ReadArenaTop(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  RValue_StoreWholeReal(result, double(g_VMLocalArenaTop), KIND_NUMBER);
}

// A call runs the called script's first run in its own turn, and a return the caller's next run,
// when those start no call of their own: every script answers, reports and counts its branches as
// one by one, for every argument count, a script that recurses deep, one whose first run fails on
// its argument, and one that reads its argument count and its locals object.
TEST_F(VMFusedRun, ACallAndAReturnRunTheNextRunAtOnceAsOneByOne) {
  ids_["argcount"] = vmtest::RegisterBuiltin("argcount", ReadArgumentCount, 0);
  ids_["readlocal"] = vmtest::RegisterBuiltin("readlocal", ReadLocalOne, 0);
  RValue text{};
  RValue_SetString(&text, "ab");
  // Each script in parentheses: one element, however many lines its literal takes.
  const char* const scripts[] = {
      // fib: the first run a comparison and its branch, two calls in the body
      ("  push.v arg.argument0\n  push.i.e 2\n  set.i.v mode=1\n  bf recurse\n  push.v arg.argument0\n  ret.v\n"
       "recurse:\n  push.v arg.argument0\n  push.i.e 1\n  sub.i.v\n  call.i scr imm=1\n  push.v arg.argument0\n"
       "  push.i.e 2\n  sub.i.v\n  call.i scr imm=1\n  add.v.v\n  ret.v\n"),
      // the sum down to 0, one call deep for each
      ("  push.v arg.argument0\n  push.i.e 1\n  set.i.v mode=1\n  bf more\n  push.i.e 0\n  conv.i.v\n  ret.v\n"
       "more:\n  push.v arg.argument0\n  push.i.e 1\n  sub.i.v\n  call.i scr imm=1\n  push.v arg.argument0\n"
       "  add.v.v\n  ret.v\n"),
      // the first run ends in the return (a string fails there)
      "  push.v arg.argument0\n  push.i.e 1\n  sub.i.v\n  ret.v\n",
      // the first run stores into a local that the locals object must then hold
      ("  push.v arg.argument0\n  push.i.e 1\n  add.i.v\n  pop.v.v local.n1\n  call.i readlocal imm=0\n"
       "  call.i argcount imm=0\n  add.v.v\n  ret.v\n"),
  };
  const std::string loop =
      "  push.i.e 0\n  pop.v.i local.n0\n  push.i.e 0\n  pop.v.i local.n1\nloop:\n  push.l.v local.n1\n  push.i.e 4\n"
      "  set.i.v mode=1\n  bf done\n  push.l.v local.n0\n  push.l.v local.n1\n  call.i scr imm=1\n  add.v.v\n"
      "  pop.v.v local.n0\n  push.l.v local.n1\n  push.i.e 1\n  add.i.v\n  pop.v.v local.n1\n  b loop\n"
      "done:\n  push.l.v local.n0\n  ret.v\n";
  const std::string entries[] = {
      "  push.v arg.argument0\n  call.i scr imm=1\n  ret.v\n",
      "  call.i scr imm=0\n  ret.v\n",
      "  push.i.e 5\n  conv.i.v\n  push.v arg.argument0\n  call.i scr imm=2\n  ret.v\n",
      // the return goes on into the caller's comparison at once
      "  push.v arg.argument0\n  call.i scr imm=1\n  push.v arg.argument0\n  push.i.e 2\n  set.i.v mode=1\n"
      "  bt yes\n" + std::string(kAnswer),
      // the return goes on into the caller's sum and the loop's step at once
      loop,
  };
  // With no locals cells to take, the call and the return run straight through.
  const struct {
    const char* script;
    int32_t locals;
  } callees[] = {{scripts[0], 4}, {scripts[0], 0}, {scripts[1], 0}, {scripts[2], 4}, {scripts[2], 0}, {scripts[3], 4}};
  for (const auto& callee : callees) {
    Script(callee.script, callee.locals);
    VMBuffer* buffer = script_->code()->code;
    ASSERT_TRUE(buffer->PrepareThreadedCode("scr")) << callee.script;
    EXPECT_NE(VM_JoinKind(buffer->joins[buffer->indexTable[0]]), VM_JOIN_NONE) << callee.script;
    for (const std::string& entry : entries) {
      // Reported at the entry's last word, a return either way.
      const int32_t last = int32_t(bytecode::Assemble(entry).words.size()) * 4 - 4;
      for (const RValue& value : {Real(6), Real(0), Real(-2.5), Real(12), text}) Agree(entry, {value}, last);
    }
  }
  // Every return gives its locals cells back: the arena's top after the calling loop is where it
  // was before it.
  ids_["arenatop"] = vmtest::RegisterBuiltin("arenatop", ReadArenaTop, 0);
  for (const auto& callee : callees) {
    Script(callee.script, callee.locals);
    const std::string marked = "  call.i arenatop imm=0\n  pop.v.v local.n2\n" +
                               loop.substr(0, loop.find("done:\n")) +
                               "done:\n  call.i arenatop imm=0\n  push.l.v local.n2\n  sub.v.v\n  ret.v\n";
    Outcome out = RunOnce(marked, {});
    EXPECT_EQ(out.error, "") << callee.script;
    EXPECT_EQ(Describe(out.result), Describe(Real(0))) << callee.script;
  }
  Script(scripts[0], 0);
  Outcome fib = RunOnce(entries[0], {Real(20)});
  EXPECT_EQ(fib.error, "");
  EXPECT_EQ(fib.result.real, 6765.0);
  Script(scripts[1], 0);
  Outcome deep = RunOnce(entries[0], {Real(3000)});
  EXPECT_EQ(deep.error, "");
  EXPECT_EQ(deep.result.real, 3000.0 * 3001 / 2);
  Script(scripts[3]);
  Outcome counts = RunOnce(entries[2], {Real(6)});
  EXPECT_EQ(counts.error, "");
  EXPECT_EQ(counts.result.real, 6.0 + 1 + 2);
  Script(scripts[2]);
  Outcome failed = RunOnce(entries[0], {text});
  EXPECT_NE(failed.error, "");
  RValue_FreeIfRef(&failed.result);
  RValue_FreeIfRef(&text);
}

// Runs that go on into one another (a loop's test into its body's call, the call into the
// script, its return into the caller's sum and step, a return into its caller's return) seldom
// come back to the run loop here. Where the compiler does not turn those calls into jumps, each
// run nests in the one before it until the invocation's floor sends the chain back to the run
// loop: a loop of 200,000 calls and a recursion of 10,000 answer as one by one either way.
TEST_F(VMFusedRun, LongChainsOfRunsStayWithinTheNativeStack) {
  const struct {
    const char* script;
    std::string entry;
    RValue argument{};
    double answer;
  } cases[] = {
      {"  push.v arg.argument0\n  push.i.e 1\n  add.i.v\n  ret.v\n",
       "  push.i.e 0\n  pop.v.i local.n0\n  push.i.e 0\n  pop.v.i local.n1\nloop:\n  push.l.v local.n1\n"
       "  push.i 200000\n  set.i.v mode=1\n  bf done\n  push.l.v local.n0\n  push.l.v local.n1\n  call.i scr imm=1\n"
       "  add.v.v\n  pop.v.v local.n0\n  push.l.v local.n1\n  push.i.e 1\n  add.i.v\n  pop.v.v local.n1\n  b loop\n"
       "done:\n  push.l.v local.n0\n  ret.v\n",
       Real(0), 200000.0 * 200001 / 2},
      // n + f(n - 1): each return goes on into its caller's sum and return
      {("  push.v arg.argument0\n  push.i.e 1\n  set.i.v mode=1\n  bf more\n  push.i.e 0\n  conv.i.v\n  ret.v\n"
        "more:\n  push.v arg.argument0\n  push.v arg.argument0\n  push.i.e 1\n  sub.i.v\n  call.i scr imm=1\n"
        "  add.v.v\n  ret.v\n"),
       "  push.v arg.argument0\n  call.i scr imm=1\n  ret.v\n", Real(10000), 10000.0 * 10001 / 2},
  };
  for (const auto& c : cases) {
    Script(c.script, 0);
    Outcome out = RunOnce(c.entry, {c.argument});
    EXPECT_EQ(out.error, "") << c.entry;
    EXPECT_EQ(out.result.real, c.answer) << c.entry;
    Agree(c.entry, {c.argument});
  }
}

// Single instructions go on into one another, fused or not, only with the stack's headroom to
// spare: pushes far past the first block's room (the loop grows it between them, as the built-in
// called after them sees), then summed.
int32_t g_StackSize = 0;
void SeeStackSize(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  g_StackSize = g_CurrentVMExec->stackSize;
  RValue_StoreWholeReal(result, 0, KIND_NUMBER);
}

TEST_F(VMFusedRun, InstructionsGoOnIntoOneAnotherOnlyWithTheHeadroom) {
  static const int32_t seeStackSize = vmtest::RegisterBuiltin("vmtest_stack_size", SeeStackSize, 0);
  ids_["stack_size"] = seeStackSize;
  // 32,000 bytes of values below 1,600 of arguments: more than the first block of 32 KB holds.
  constexpr int32_t kPushes = 2000;
  const std::vector<RValue> arguments(100, Real(0));
  std::string text = "  push.d 2\n  pop.v.d local.n0\n";
  for (int32_t i = 0; i < kPushes; ++i) text += "  push.l.v local.n0\n";
  text += "  call.i stack_size imm=0\n  popz.v\n";
  for (int32_t i = 1; i < kPushes; ++i) text += "  add.v.v\n";
  text += "  ret.v\n";
  for (const bool fused : {true, false}) {
    std::unique_ptr<VMFusionOff> off(fused ? nullptr : new VMFusionOff);
    g_StackSize = 0;
    Outcome out = RunOnce(text, arguments);
    EXPECT_EQ(out.error, "");
    EXPECT_EQ(out.result.real, 2.0 * kPushes);
    EXPECT_GT(g_StackSize, VM_STACK_BLOCK) << (fused ? "fused" : "one by one");
  }
}

// A raise out of a run a return went on into (a sum of a string and the script's answer) releases
// the entries it finds as that run finds them, once each: the caller's string operand is released
// by the failing sum alone, and its count comes back to where it was, as one by one.
TEST_F(VMFusedRun, ARaiseInTheRunAfterAReturnReleasesEachEntryOnce) {
  Script("  push.v arg.argument0\n  push.i.e 1\n  add.i.v\n  ret.v\n", 0);
  const char* const tails[] = {
      "  add.v.v\n  pop.v.v local.n0\n  push.l.v local.n0\n  ret.v\n",  // the sum stored into a local
      "  add.v.v\n  ret.v\n",                                           // the sum returned
  };
  RValue text{};
  RValue_SetString(&text, "ab");
  for (const char* tail : tails) {
    const std::string entry = "  push.v arg.argument0\n  push.v arg.argument1\n  call.i scr imm=1\n" + std::string(tail);
    Agree(entry, {text, Real(1)});
    Outcome out = RunOnce(entry, {text, Real(1)});
    EXPECT_NE(out.error, "") << tail;
    RValue_FreeIfRef(&out.result);
  }
  RValue_FreeIfRef(&text);
}

// A debugger is offered every instruction: the fused runs step one by one while it is there.
TEST_F(VMFusedRun, ADebuggerIsOfferedEveryInstructionOfAFusedRun) {
  const VMDebugHooks saved = g_VMDebugHooks;
  g_VMDebugHooks.shouldTrap = CountOffer;
  g_VMDebugHooks.trap = NeverTrap;
  const std::string text = Locals(1, 2) + "  push.l.v local.n0\n  push.l.v local.n1\n  add.v.v\n  pop.v.v local.n2\n"
                                          "  push.l.v local.n2\n  push.i.e 3\n  set.i.v mode=3\n  bt yes\n" + kAnswer;
  g_Offered = 0;
  Outcome fused = RunOnce(text, {});
  const int32_t fusedOffers = g_Offered;
  g_Offered = 0;
  Outcome plain;
  {
    VMFusionOff off;
    plain = RunOnce(text, {});
  }
  g_VMDebugHooks = saved;
  EXPECT_EQ(fusedOffers, g_Offered);
  EXPECT_EQ(g_Offered, 15);  // the four stores, the eight of the test and the three of the answer
  EXPECT_EQ(fused.result.real, 1.0);
  EXPECT_EQ(plain.result.real, 1.0);
}

// Nor does a call or a return run the next run at once while a debugger is there.
// A callee with locals cells and one without (which the plain call enters at once, its first run
// a fused test), and their returns into a fused run of the caller.
TEST_F(VMFusedRun, ADebuggerIsOfferedEveryInstructionOfACallAndItsReturn) {
  const std::string script =
      "  push.v arg.argument0\n  push.i.e 1\n  set.i.v mode=1\n  bf more\n  push.v arg.argument0\n  ret.v\n"
      "more:\n  push.v arg.argument0\n  push.i.e 1\n  sub.i.v\n  call.i scr imm=1\n  push.v arg.argument0\n"
      "  push.i.e 1\n  set.i.v mode=1\n  bt yes\n" + std::string(kAnswer);
  const VMDebugHooks saved = g_VMDebugHooks;
  const std::string entry =
      "  push.v arg.argument0\n  call.i scr imm=1\n  pop.v.v local.n0\n  push.l.v local.n0\n  push.i.e 1\n"
      "  add.i.v\n  ret.v\n";
  for (const int32_t locals : {4, 0}) {
    int32_t offers[2] = {0, 0};
    std::string results[2];
    for (const bool fused : {true, false}) {
      std::unique_ptr<VMFusionOff> off(fused ? nullptr : new VMFusionOff);
      Script(script, locals);
      g_VMDebugHooks.shouldTrap = CountOffer;
      g_VMDebugHooks.trap = NeverTrap;
      g_Offered = 0;
      const Outcome out = RunOnce(entry, {Real(5)});
      g_VMDebugHooks = saved;
      offers[fused ? 1 : 0] = g_Offered;
      results[fused ? 1 : 0] = Describe(out.result) + " | " + out.error;
    }
    EXPECT_EQ(offers[1], offers[0]) << locals << " locals";
    EXPECT_GT(offers[0], 30) << locals << " locals";
    EXPECT_EQ(results[1], results[0]) << locals << " locals";
  }
}

// --- The plain script call and its return ------------------------------------------------------

void ThrowFirstArgument(RValue*, KVObjectBase*, KVObjectBase*, int32_t argc, RValue* args) {
  throw KVKSLException(argc > 0 ? &args[0] : nullptr);
}
void ReadSecondArgument(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  const bool passed = g_ScriptArguments.count > 1;
  RValue_StoreWholeReal(result, passed ? g_ScriptArguments.values[1].real * 100 : -1, KIND_NUMBER);
}

// What the plain call can get wrong, each as one by one and by the run loop alone: a raise inside
// the callee caught by the caller's try (the caller's arguments and a string's count back as they
// were), the branch count's turns (messages, the watchdog's look at the clock) reached inside the
// callee's loop, and fewer or more arguments than the callee declares (padding, the count and
// the extra argument it sees).
TEST_F(VMFusedRun, ThePlainCallRaisesCountsAndPassesArgumentsAsOneByOne) {
  ids_["thrower"] = vmtest::RegisterBuiltin("vmtest_fast_throw", ThrowFirstArgument, 1);
  ids_["try_hook"] = vmtest::RegisterBuiltin("@@try_hook@@", F_TryHook, 2);
  ids_["argcount"] = vmtest::RegisterBuiltin("argcount", ReadArgumentCount, 0);
  ids_["second"] = vmtest::RegisterBuiltin("second", ReadSecondArgument, 0);
  RValue text{};
  RValue_SetString(&text, "held");
  // try (catch at 52) { return scr(argument0) + 1 } catch (e) { return e }
  const std::string guarded =
      "  push.i.e -1\n  conv.i.v\n  push.i.e 52\n  conv.i.v\n  call.i try_hook imm=2\n  push.v arg.argument0\n"
      "  call.i scr imm=1\n  push.i.e 1\n  add.i.v\n  ret.v\ncatch:\n  ret.v\n";
  const struct {
    const char* script;
    std::string entry;
    std::vector<RValue> args;
  } cases[] = {
      // the callee raises its argument plus one from its first run's result
      {"  push.v arg.argument0\n  push.i.e 1\n  add.i.v\n  call.i thrower imm=1\n  ret.v\n", guarded, {Real(4)}},
      {"  push.v arg.argument0\n  push.i.e 1\n  add.i.v\n  call.i thrower imm=1\n  ret.v\n", guarded, {text}},
      // a raise one call further in: the frames between go
      {("  push.v arg.argument0\n  push.i.e 1\n  set.i.v mode=1\n  bf deeper\n  push.v arg.argument0\n"
        "  call.i thrower imm=1\n  ret.v\ndeeper:\n  push.v arg.argument0\n  push.i.e 1\n  sub.i.v\n"
        "  call.i scr imm=1\n  ret.v\n"),
       guarded, {Real(3)}},
      // the callee's loop passes the count's turns: 70,000 branches
      {("  push.v arg.argument0\n  pop.v.v local.n0\nloop:\n  push.l.v local.n0\n  push.i.e 0\n  set.i.v mode=6\n"
        "  bf done\n  push.l.v local.n0\n  push.i.e 1\n  sub.i.v\n  pop.v.v local.n0\n  b loop\ndone:\n"
        "  push.v arg.argument0\n  ret.v\n"),
       "  push.v arg.argument0\n  call.i scr imm=1\n  push.v arg.argument0\n  call.i scr imm=1\n  add.v.v\n  ret.v\n",
       {Real(35000)}},
      // fewer: the callee's missing argument is undefined and its count the declared one
      {"  call.i argcount imm=0\n  ret.v\n", "  call.i scr imm=0\n  push.v arg.argument0\n  add.v.v\n  ret.v\n",
       {Real(2)}},
      {"  push.v arg.argument0\n  ret.v\n", "  call.i scr imm=0\n  ret.v\n", {Real(2)}},
      // more: the callee sees them all (the first pushed is its second), the caller its own after the return
      {"  call.i second imm=0\n  call.i argcount imm=0\n  add.v.v\n  ret.v\n",
       "  push.i.e 7\n  conv.i.v\n  push.v arg.argument0\n  call.i scr imm=2\n  push.v arg.argument0\n  add.v.v\n"
       "  ret.v\n",
       {Real(2)}},
  };
  for (const auto& c : cases) {
    for (const int32_t locals : {0, 4}) {
      Script(c.script, locals);
      // Reported at the entry's last word, a return (its first may be the call).
      Agree(c.entry, c.args, int32_t(bytecode::Assemble(c.entry).words.size()) * 4 - 4);
    }
  }
  const double answers[] = {5, -1, 0, 70000, 3, -1, 7 * 100 + 2 + 2};
  for (size_t i = 0; i < std::size(cases); ++i) {
    if (i == 1 || i == 5) continue;  // a string's sum, an undefined answer
    Script(cases[i].script);
    Outcome out = RunOnce(cases[i].entry, cases[i].args);
    EXPECT_EQ(out.error, "") << cases[i].script;
    EXPECT_EQ(out.result.real, answers[i]) << cases[i].script;
  }
  Script(cases[3].script);
  EXPECT_EQ(RunOnce(cases[3].entry, {Real(35000)}).branches, 2 * (2 * 35000 + 1));  // the test and the jump back
  Script(cases[5].script, 0);
  const Outcome undefined = RunOnce(cases[5].entry, {Real(2)});
  EXPECT_EQ(RValue_Kind(&undefined.result), uint32_t(KIND_UNDEFINED));
  RValue_FreeIfRef(&text);
}

// A built-in whose error, silenced, ends the run.
void FailSilenced(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  RValue_StoreWholeReal(result, 9, KIND_NUMBER);
  g_ErrorSilenced = true;
  VM_Error(g_CurrentVMExec, "the built-in failed");
  g_ErrorSilenced = false;
}

// A plain call, a return and a built-in call whose next instruction is a single one (no fused run)
// go on into it at once: a loop calling a script or a built-in each turn and storing its answer
// answers, reports and counts as one by one, whatever the callee's first instruction, with the
// callee failing on its argument, and with a built-in that raises or ends the run.
TEST_F(VMFusedRun, ASingleInstructionAfterACallOrAReturnRunsAtOnceAsOneByOne) {
  ids_["thrower"] = vmtest::RegisterBuiltin("vmtest_fast_throw", ThrowFirstArgument, 1);
  ids_["try_hook"] = vmtest::RegisterBuiltin("@@try_hook@@", F_TryHook, 2);
  ids_["argcount"] = vmtest::RegisterBuiltin("argcount", ReadArgumentCount, 0);
  ids_["silenced"] = vmtest::RegisterBuiltin("silenced", FailSilenced, 0);
  RValue text{};
  RValue_SetString(&text, "ab");
  const char* const scripts[] = {
      "  push.i.e 1\n  conv.i.v\n  ret.v\n",
      "  call.i argcount imm=0\n  push.i.e 2\n  add.i.v\n  ret.v\n",
      // fails on a string argument
      "  push.i.e 3\n  conv.i.v\n  push.v arg.argument0\n  add.v.v\n  ret.v\n",
  };
  // n0 = argument0; while (n0 > 0) { n1 = CALL; n0 = n0 - 1 } return n1
  const auto loop = [](const std::string& call) {
    return "  push.v arg.argument0\n  pop.v.v local.n0\n  push.i.e 0\n  pop.v.i local.n1\nloop:\n"
           "  push.l.v local.n0\n  push.i.e 0\n  set.i.v mode=6\n  bf done\n" +
           call + "  pop.v.v local.n1\n  push.l.v local.n0\n  push.i.e 1\n  sub.i.v\n  pop.v.v local.n0\n  b loop\n"
                  "done:\n  push.l.v local.n1\n  ret.v\n";
  };
  const std::string entries[] = {
      loop("  push.v arg.argument0\n  call.i scr imm=1\n"),
      loop("  call.i argcount imm=0\n"),
      loop("  call.i silenced imm=0\n"),
      // the built-in raises, caught by the caller's try
      "  push.i.e -1\n  conv.i.v\n  push.i.e 52\n  conv.i.v\n  call.i try_hook imm=2\n  push.v arg.argument0\n"
      "  call.i thrower imm=1\n  push.i.e 1\n  add.i.v\n  ret.v\ncatch:\n  ret.v\n",
  };
  for (const char* script : scripts) {
    for (const int32_t locals : {0, 4}) {
      Script(script, locals);
      for (const std::string& entry : entries) {
        const int32_t last = int32_t(bytecode::Assemble(entry).words.size()) * 4 - 4;
        for (const RValue& value : {Real(3), Real(0), text}) Agree(entry, {value}, last);
      }
    }
  }
  const struct {
    const char* script;
    const std::string& entry;
    double answer;
  } answers[] = {{scripts[0], entries[0], 1}, {scripts[1], entries[0], 1 + 2}, {scripts[2], entries[0], 3 + 5},
                 {scripts[0], entries[3], 5}};
  for (const auto& a : answers) {
    Script(a.script);
    Outcome out = RunOnce(a.entry, {Real(5)});
    EXPECT_EQ(out.error, "") << a.script << a.entry;
    EXPECT_EQ(out.result.real, a.answer) << a.script << a.entry;
  }
  Script(scripts[2]);
  Outcome failed = RunOnce(entries[0], {text});
  EXPECT_NE(failed.error, "");
  RValue_FreeIfRef(&failed.result);
  RValue_FreeIfRef(&text);
  // A constant returned is one run, from a callee and as the run's own last return.
  for (const char* constant : {"0", "1", "-7", "32767", "-32768"}) {
    const std::string returned = std::string("  push.i.e ") + constant + "\n  conv.i.v\n  ret.v\n";
    EXPECT_TRUE(Agree(returned, {Real(1)})) << constant;
    Script(returned.c_str(), 0);
    Agree(entries[0], {Real(3)});
  }
}

// What a built-in sees of its own call, however the call reaches it: its name and argument count
// (the readers' messages name them), the stack trace's innermost frame, and its arguments lying
// aligned.
std::string g_BuiltinSaw;
void LookAtTheCall(RValue* result, KVObjectBase*, KVObjectBase*, int32_t argc, RValue* args) {
  char* trace = StackTrace_BuildText();
  g_BuiltinSaw += std::string(g_CurrentBuiltin.name) + "/" + std::to_string(g_CurrentBuiltin.argumentCount) + "/" +
                  std::to_string(argc) + (reinterpret_cast<uintptr_t>(args) & 7 ? " misaligned " : " ") + trace;
  KV_FREE(trace);
  RValue_StoreWholeReal(result, KVGR(args, 0) + 10, KIND_NUMBER);
}

// The built-in call by id as its handler runs it and the full way: from a run that ends in the call,
// after a branch in a loop storing its answer, above a 4-byte entry (its arguments moved down),
// from inside a script the caller called, and with the profiler on. Each answers, reports (a
// string where the built-in reads a number: the reader's message names it) and sees its call as
// one by one, and the state it set is put back after it.
TEST_F(VMFusedRun, ABuiltinSeesItsOwnCallWhicheverWayItIsCalledAsOneByOne) {
  ids_["look"] = vmtest::RegisterBuiltin("vmtest_look", LookAtTheCall, 1);
  RValue text{};
  RValue_SetString(&text, "ab");
  Script("  push.v arg.argument0\n  call.i look imm=1\n  push.i.e 1\n  add.i.v\n  ret.v\n", 0);
  const struct {
    const char* name;
    std::string entry;
    double answer;  // of the argument 5
  } cases[] = {
      {"a run ending in the call", "  push.v arg.argument0\n  call.i look imm=1\n  ret.v\n", 15},
      {"a loop's call after its test",
       "  push.i.e 2\n  pop.v.i local.n0\n  push.i.e 0\n  pop.v.i local.n1\nloop:\n"
       "  push.l.v local.n0\n  push.i.e 0\n  set.i.v mode=6\n  bf done\n  push.v arg.argument0\n  call.i look imm=1\n"
       "  pop.v.v local.n1\n  push.l.v local.n0\n  push.i.e 1\n  sub.i.v\n  pop.v.v local.n0\n  b loop\n"
       "done:\n  push.l.v local.n1\n  ret.v\n",
       15},
      {"above a 4-byte entry",
       "  push.i.e 7\n  push.v arg.argument0\n  call.i look imm=1\n  pop.v.v local.n1\n  conv.i.v\n  push.l.v local.n1\n"
       "  add.v.v\n  ret.v\n",
       22},
      {"inside a called script", "  push.v arg.argument0\n  call.i scr imm=1\n  ret.v\n", 16},
  };
  const BuiltinCallState before = g_CurrentBuiltin;
  const StackTraceFrame* const traceBefore = g_StackTraceHead;
  const int32_t contextsBefore = g_GCContextStack.count;
  for (const auto& c : cases) {
    for (const bool profiled : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (profiled ? ", profiled" : ""));
      if (profiled) Profiler_StartTree();
      g_ProfilerActive = profiled;
      for (const RValue& value : {Real(5), text}) {
        g_BuiltinSaw.clear();
        Outcome once = RunOnce(c.entry, {value});
        const std::string fused = g_BuiltinSaw;
        g_BuiltinSaw.clear();
        {
          VMFusionOff off;
          Outcome plain = RunOnce(c.entry, {value});
          EXPECT_EQ(plain.error, once.error);
          RValue_FreeIfRef(&plain.result);
        }
        EXPECT_EQ(g_BuiltinSaw, fused);
        if (RValue_Kind(&value) == KIND_NUMBER) {
          EXPECT_EQ(once.error, "");
          EXPECT_EQ(once.result.real, c.answer);
          EXPECT_EQ(fused.substr(0, fused.find('\n') + 1), "vmtest_look/1/1 vmtest_look\n");
        } else {
          EXPECT_NE(once.error.find("vmtest_look argument 1 incorrect type"), std::string::npos) << once.error;
        }
        RValue_FreeIfRef(&once.result);
        EXPECT_EQ(g_CurrentBuiltin.name, before.name);
        EXPECT_EQ(g_CurrentBuiltin.argumentCount, before.argumentCount);
        EXPECT_EQ(g_StackTraceHead, traceBefore);
        EXPECT_EQ(g_GCContextStack.count, contextsBefore);
      }
      g_ProfilerActive = false;
      if (profiled) Profiler_FreeTree();
    }
  }
  RValue_FreeIfRef(&text);
}

// A callee entered by the plain call goes on into its first instruction, and its return into the
// caller's next, by their register forms where they have one (a push, a branch, a store into a
// local) and by their handlers where they have none (a fused run, a return): each pair answers,
// reports and counts its branches as one by one and by the run loop alone, with an argument the
// callee's first instruction refuses too.
TEST_F(VMFusedRun, ACalleesFirstInstructionAndItsCallersNextRunAtOnceWhateverTheirFormAsOneByOne) {
  RValue text{};
  RValue_SetString(&text, "ab");
  const char* const firsts[] = {
      "  push.v arg.argument0\n  push.i.e 2\n  mul.i.v\n  ret.v\n",
      "  b start\n  push.i.e 9\n  conv.i.v\n  ret.v\nstart:\n  push.v arg.argument0\n  ret.v\n",
      "  push.l.v local.n0\n  pop.v.v local.n1\n  push.v arg.argument0\n  push.i.e 3\n  add.i.v\n  ret.v\n",
      ("  push.v arg.argument0\n  push.i.e 1\n  set.i.v mode=1\n  bf no\n  push.i.e 1\n  conv.i.v\n  ret.v\n"
       "no:\n  push.i.e 0\n  conv.i.v\n  ret.v\n"),
      "  push.i.e 4\n  conv.i.v\n  ret.v\n",
  };
  const char* const nexts[] = {
      "  pop.v.v local.n1\n  push.l.v local.n1\n  ret.v\n",
      "  push.i.e 1\n  add.i.v\n  ret.v\n",
      "  ret.v\n",
      "  push.v arg.argument0\n  add.v.v\n  ret.v\n",
      "  bf zero\n  push.i.e 1\n  conv.i.v\n  ret.v\nzero:\n  push.i.e 0\n  conv.i.v\n  ret.v\n",
  };
  for (const char* first : firsts) {
    for (const int32_t locals : {0, 4}) {
      Script(first, locals);
      for (const char* next : nexts) {
        const std::string entry = std::string("  push.v arg.argument0\n  call.i scr imm=1\n") + next;
        for (const RValue& value : {Real(3), Real(0), text}) Agree(entry, {value});
      }
    }
  }
  Script(firsts[0]);
  Outcome doubled = RunOnce(std::string("  push.v arg.argument0\n  call.i scr imm=1\n") + nexts[1], {Real(3)});
  EXPECT_EQ(doubled.error, "");
  EXPECT_EQ(doubled.result.real, 7);
  Script(firsts[1]);
  Outcome branched = RunOnce(std::string("  push.v arg.argument0\n  call.i scr imm=1\n") + nexts[3], {Real(3)});
  EXPECT_EQ(branched.result.real, 6);
  Script(firsts[0]);
  Outcome refused = RunOnce(std::string("  push.v arg.argument0\n  call.i scr imm=1\n") + nexts[0], {text});
  EXPECT_NE(refused.error, "");
  RValue_FreeIfRef(&refused.result);
  RValue_FreeIfRef(&text);
}

// The watchdog's report reached inside a callee entered by the plain call: the run ends with it,
// its calls undone, as one by one (a run of a little over a second each way).
TEST_F(VMFusedRun, TheWatchdogStopsACalleesEndlessLoopAsOneByOne) {
  const std::string entry = "  push.v arg.argument0\n  call.i scr imm=1\n  push.i.e 1\n  add.i.v\n  ret.v\n";
  const int32_t savedSeconds = VM_WatchdogSeconds();
  VM_SetWatchdogSeconds(1);
  std::string seen[2];
  for (const bool fused : {true, false}) {
    std::unique_ptr<VMFusionOff> off(fused ? nullptr : new VMFusionOff);
    Script("loop:\n  push.v arg.argument0\n  push.i.e 0\n  set.i.v mode=6\n  bt loop\n  push.v arg.argument0\n  ret.v\n", 0);
    const int64_t arenaTop = g_VMLocalArenaTop;
    Outcome out = RunOnce(entry, {Real(1)});
    seen[fused ? 1 : 0] = Describe(out.result) + " | " + out.error;
    EXPECT_EQ(out.error, "Code ran for 1 seconds without finishing") << fused;
    EXPECT_EQ(g_CurrentVMExec, nullptr);
    EXPECT_EQ(g_VMLocalArenaTop, arenaTop);
  }
  VM_SetWatchdogSeconds(savedSeconds);
  EXPECT_EQ(seen[1], seen[0]);
}

// A debugger that stops at one instruction of a callee entered by the plain call sees the frames
// as the run loop alone leaves them: the callee's name, depth and arguments, each caller's
// position (just after its call) and arguments.
struct CalleeStop {
  std::string name;
  int32_t depth = -1;
  std::vector<int32_t> callerPcs;
  std::vector<double> arguments;  // the callee's, then each caller's first
};
CalleeStop g_CalleeStop;
const uint8_t* g_CalleeStopAt = nullptr;
bool StopAtTheMark(VMExec* e, uint32_t) { return e->buffer->codeWords + e->instrPc == g_CalleeStopAt && g_CalleeStop.depth < 0; }
uint8_t* RecordTheStop(VMExec* e, uint8_t* top, VMHandlerFn handler) {
  g_CalleeStop.name = VM_NameOf(e);
  g_CalleeStop.depth = e->depth;
  g_CalleeStop.arguments.push_back(g_ScriptArguments.count > 0 ? g_ScriptArguments.values[0].real : -1);
  for (const VMFrame* frame = e->frame; frame->caller != nullptr; frame = frame->caller) {
    g_CalleeStop.callerPcs.push_back(frame->pc);
    g_CalleeStop.arguments.push_back(frame->argCount > 0 ? VM_CallerArguments(frame)[0].real : -1);
  }
  const uint8_t* at = e->buffer->codeWords + e->instrPc;
  return handler(VM_Read<uint32_t>(at), top, at + 4, e);
}

TEST_F(VMFusedRun, ADebuggerStoppedInsideACalleeSeesItsFramesAsOneByOne) {
  // n <= 1 ? n : f(n - 1): the stop is at the base case's push.
  const std::string script =
      "  push.v arg.argument0\n  push.i.e 1\n  set.i.v mode=2\n  bf more\n  push.v arg.argument0\n  ret.v\n"
      "more:\n  push.v arg.argument0\n  push.i.e 1\n  sub.i.v\n  call.i scr imm=1\n  ret.v\n";
  const std::string entry = "  push.v arg.argument0\n  call.i scr imm=1\n  ret.v\n";
  const VMDebugHooks saved = g_VMDebugHooks;
  std::string seen[2];
  for (const bool fused : {true, false}) {
    std::unique_ptr<VMFusionOff> off(fused ? nullptr : new VMFusionOff);
    Script(script, 0);
    g_CalleeStop = CalleeStop{};
    g_CalleeStopAt = script_->code()->code->codeWords + 20;
    g_VMDebugHooks.shouldTrap = StopAtTheMark;
    g_VMDebugHooks.trap = RecordTheStop;
    Outcome out = RunOnce(entry, {Real(3)});
    g_VMDebugHooks = saved;
    EXPECT_EQ(out.result.real, 1.0);
    std::string text = g_CalleeStop.name + " depth " + std::to_string(g_CalleeStop.depth) + " at";
    for (const int32_t pc : g_CalleeStop.callerPcs) text += " " + std::to_string(pc);
    text += " arguments";
    for (const double argument : g_CalleeStop.arguments) text += " " + Text(argument);
    seen[fused ? 1 : 0] = text;
  }
  EXPECT_EQ(seen[1], "scr depth 3 at 56 56 16 arguments 1 2 3 3");
  EXPECT_EQ(seen[1], seen[0]);
}

// Recursion through native code that runs bytecode, each level entered by the plain call, ends
// the process with the overflow report naming the code, as one by one.
CCode* g_PlainCallNested = nullptr;
void RunPlainCallNested(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  VM_ExecCode(g_PlainCallNested, nullptr, nullptr, result, nullptr, 0, nullptr, nullptr);
}

TEST_F(VMFusedRun, RunawayNestingThroughThePlainCallEndsWithTheOverflowReport) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ids_["nest"] = vmtest::RegisterBuiltin("vmtest_fast_nest", RunPlainCallNested, 0);
  for (const bool fused : {true, false}) {
    std::unique_ptr<VMFusionOff> off(fused ? nullptr : new VMFusionOff);
    Script("  push.v arg.argument0\n  push.i.e 1\n  add.i.v\n  pop.v.v local.n0\n  call.i nest imm=0\n  ret.v\n");
    vmtest::TestCode deep("deep", "  push.i.e 1\n  conv.i.v\n  call.i scr imm=1\n  ret.v\n", ids_, 0, 4, Slot);
    g_PlainCallNested = deep.code();
    EXPECT_EXIT(
        {
          g_ErrorState.headless = true;
          Error_SetFatalHandlers([](const char* text) { std::fprintf(stderr, "%s\n", text); }, nullptr);
          VM_ExecCode(deep.code(), nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr);
        },
        ::testing::ExitedWithCode(1), "Stack overflow detected - (deep|scr)")
        << fused;
  }
}

}  // namespace
