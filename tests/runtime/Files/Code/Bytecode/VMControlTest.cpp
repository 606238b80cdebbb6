// Calls of every form, duplication and swapping, with-statements, return and exit, and the refusal
// of bytecode that names what does not exist or reaches past its own stack entries.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/Files/Code/CodeSource.h"
#include "runtime/Files/Code/IntrinsicsInternal.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VMStringConstants.h"
#include "runtime/Files/Code/VMVerifier.h"
#include "runtime/Files/Code/VM_Exec.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/runtime/Files/Code/Bytecode/VMWorld.h"

namespace {

using vmworld::g_ProbeCalls;
using vmworld::VMWorld;

CInstance* g_Victim = nullptr;

// Destroys the victim when it runs for the instance after it.
void Destroyer(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  if (g_Victim != nullptr) g_Victim->instanceFlags |= INSTANCE_DESTROYED;
  RValue_StoreWhole(result, 0, 0, KIND_UNDEFINED);
}

// The prototypes of self that the running calls saw.
std::vector<KVObjectBase*> g_SeenPrototypes;
void SeePrototype(RValue* result, KVObjectBase* self, KVObjectBase*, int32_t, RValue*) {
  g_SeenPrototypes.push_back(self != nullptr ? self->prototype : nullptr);
  RValue_StoreWhole(result, 0, 0, KIND_UNDEFINED);
}

// Breaks the marker of the running call's frame.
void Smash(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue*) {
  g_CurrentVMExec->frame->marker = 0;
  RValue_StoreWhole(result, 0, 0, KIND_UNDEFINED);
}

class VMControl : public VMWorld {
 protected:
  void SetUp() override {
    VMWorld::SetUp();
    for (int32_t i = 1; i <= 3; ++i) SetNumber(g_GlobalObject, "g" + std::to_string(i), i);
    ids_["destroyer"] = vmtest::RegisterBuiltin("destroyer", Destroyer, 0);
    ids_["smash"] = vmtest::RegisterBuiltin("smash", Smash, 0);
    ids_["see_prototype"] = vmtest::RegisterBuiltin("see_prototype", SeePrototype, 0);
    ids_["thrower"] = vmtest::RegisterBuiltin("vmtest_throw", F_Throw, 1);
    ids_["try_hook"] = vmtest::RegisterBuiltin("@@try_hook@@", F_TryHook, 2);
    ids_["scr"] = 100000;
    g_Victim = nullptr;
    self_ = Struct_Create();
  }
  // Script slot 0 runs `text` (declaring `args` arguments) for the rest of the test.
  void Script(const std::string& text, int32_t args = 0) {
    scripts_.reset();  // the table goes back before the next one is taken
    script_ = std::make_unique<vmtest::TestCode>("scr", text, ids_, args, 4, Slot);
    scripts_ = std::make_unique<vmtest::TestScripts>(std::vector<CCode*>{script_->code()});
  }
  void Store(const std::string& name, const RValue& value) { g_GlobalObject->SlotRef(Slot(name))[0] = value; }
  // A string held by the global `name` alone (its count one), for tests that watch the count.
  CountedString* StoreCountedString(const std::string& name, const char* words) {
    RValue text{};
    text.flags = 0;
    RValue_SetString(&text, words);
    Store(name, text);
    return text.str;
  }
  std::vector<double> ProbeArgs(size_t call) {
    std::vector<double> out;
    for (const RValue& v : g_ProbeCalls.at(call).args) out.push_back(RValue_Kind(&v) == KIND_UNDEFINED ? -99 : v.real);
    return out;
  }
  std::vector<KVObjectBase*> ProbeSelves() {
    std::vector<KVObjectBase*> out;
    for (const auto& call : g_ProbeCalls) out.push_back(call.self);
    return out;
  }
  void TearDown() override {
    scripts_.reset();
    script_.reset();
    VMWorld::TearDown();
  }
  KVObjectBase* self_ = nullptr;
  std::unique_ptr<vmtest::TestCode> script_;
  std::unique_ptr<vmtest::TestScripts> scripts_;
};

constexpr const char* kPushThree = "push.v global.g3\npush.v global.g2\npush.v global.g1\n";

TEST_F(VMControl, BuiltinScriptStackIdAndExtensionCalls) {
  RValue builtin = Run(std::string(kPushThree) + "call.i probe imm=3\nret.v", self_);
  EXPECT_EQ(builtin.real, 3.0);
  EXPECT_EQ(ProbeArgs(0), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(g_ProbeCalls[0].self, self_);

  Script("push.v arg.argument1\nret.v", 2);
  RValue script = Run("push.v global.g2\npush.v global.g1\ncall.i scr imm=2\nret.v", self_);
  EXPECT_EQ(script.real, 2.0);
  SetNumber(g_GlobalObject, "sid", 100000);
  RValue byId = Run("push.v global.g2\npush.v global.g1\npush.v global.sid\ncall.i 499999 imm=3\nret.v", self_);
  EXPECT_EQ(byId.real, 2.0);
  // No extension is bound: the call answers undefined and consumes its argument.
  RValue extension = Run("push.v global.g3\npush.v global.g1\ncall.i 500000 imm=1\npopz.v\nret.v", self_);
  EXPECT_EQ(extension.real, 3.0);
}

// A call by id goes the plain way only as far as its code's set-up (made by the code's first
// call) allows: a later call that passes fewer arguments than declared is padded, code prepared
// afresh is set up afresh, and every call of a constructor, not only the first, replaces self's
// prototype while it runs.
TEST_F(VMControl, CallsByIdFollowTheirCodesSetUp) {
  Script("push.v arg.argument2\npush.v arg.argument1\npush.v arg.argument0\ncall.i probe imm=3\nret.v", 3);
  const std::string calls = std::string(kPushThree) + "call.i scr imm=3\npopz.v\npush.v global.g1\ncall.i scr imm=1\n" +
                            "popz.v\n" + kPushThree + "call.i scr imm=3\nret.v";
  VMBuffer* const buffer = script_->code()->code;
  for (int32_t run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first prepared" : "prepared again");
    g_ProbeCalls.clear();
    Run(calls, self_);
    ASSERT_EQ(g_ProbeCalls.size(), 3u);
    EXPECT_EQ(ProbeArgs(0), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(ProbeArgs(1), (std::vector<double>{1, -99, -99}));
    EXPECT_EQ(ProbeArgs(2), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(buffer->plainCallArgs, 3);
    buffer->ReleaseThreadedCode();
    EXPECT_EQ(buffer->plainCallArgs, INT32_MAX);
  }

  Script("call.i see_prototype imm=0\nret.v");
  script_->code()->bytecodeFlags |= 0x4;  // a constructor
  KVObjectBase* const prototype = Struct_Create();
  self_->prototype = prototype;
  g_SeenPrototypes.clear();
  Run("call.i scr imm=0\npopz.v\ncall.i scr imm=0\nret.v", self_);
  KVObjectBase* const statics = script_->code()->GetStatics();
  EXPECT_NE(statics, prototype);
  EXPECT_EQ(g_SeenPrototypes, (std::vector<KVObjectBase*>{statics, statics}));
  EXPECT_EQ(self_->prototype, prototype);
}

TEST_F(VMControl, CallvOfABoundMethodPassesBoundArgumentsFirstAndPadsToLength) {
  Script("push.v arg.argument3\npush.v arg.argument2\npush.v arg.argument1\npush.v arg.argument0\n"
         "call.i probe imm=4\nret.v");
  KVObjectBase* bound = Struct_Create();
  RValue method{};
  RValue_NewScriptRef(&method);
  auto* ref = static_cast<CScriptRef*>(method.obj);
  ref->script = g_Scripts.scripts[0];
  RValue_StoreWhole(&ref->boundSelf, reinterpret_cast<uintptr_t>(bound), 0, KIND_STRUCT);
  KVObjectBase* holder = KVObjectBase_Alloc(2, KIND_UNSET, OBJECT_KIND_STRUCT, true);
  RValue_StoreWholeReal(&holder->slots[0], 10, KIND_NUMBER);
  RValue_StoreWholeReal(&holder->slots[1], 11, KIND_NUMBER);
  KVObjectBase* boundArgs = Struct_Create();
  RValue_StoreWhole(boundArgs->SlotRef(1), reinterpret_cast<uintptr_t>(holder), 0, KIND_STRUCT);
  RValue_StoreWhole(ref->SlotRefByName("[[BoundArgs]]"), reinterpret_cast<uintptr_t>(boundArgs), 0, KIND_STRUCT);
  RValue_StoreWholeReal(ref->SlotRefByName("length"), 4.5, KIND_NUMBER);
  Store("m", method);
  RValue result = Run("push.v global.g3\npush.v global.g1\npush.v global.g2\npush.v global.m\ncall.v imm=1\nret.v", self_);
  EXPECT_EQ(result.real, 4.0);
  ASSERT_EQ(g_ProbeCalls.size(), 1u);
  EXPECT_EQ(ProbeArgs(0), (std::vector<double>{10, 11, 1, -99}));  // bound ones first, then padding
  EXPECT_EQ(g_ProbeCalls[0].self, bound);
  // The call's result replaced callee, receiver and argument: g3 is below it.
  RValue below = Run("push.v global.g3\npush.v global.g1\npush.v global.g2\npush.v global.m\ncall.v imm=1\npopz.v\nret.v",
                     self_);
  EXPECT_EQ(below.real, 3.0);
}

TEST_F(VMControl, CallvOfAFunctionNumberRunsForTheReceiver) {
  SetNumber(g_GlobalObject, "fn", ids_["probe"] + 0.7);
  RValue receiver{};
  RValue_StoreWhole(&receiver, reinterpret_cast<uintptr_t>(a_[1]), 0, KIND_STRUCT);
  Store("recv", receiver);
  RValue result = Run("push.v global.g1\npush.v global.recv\npush.v global.fn\ncall.v imm=1\nret.v", self_);
  EXPECT_EQ(result.real, 1.0);
  EXPECT_EQ(g_ProbeCalls.at(0).self, a_[1]);
  // Bad callees are refused; silenced, the call still leaves one undefined result.
  SetNumber(g_GlobalObject, "bad", 99999);
  EXPECT_NE(Fails("push.v global.g1\npush.v global.recv\npush.v global.bad\ncall.v imm=1\nret.v")
                .find("attempting to call invalid function with script index 99999"),
            std::string::npos);
  g_ErrorSilenced = true;
  RValue silenced = Run("push.v global.g2\npush.v global.g1\npush.v global.recv\npush.v global.bad\ncall.v imm=1\n"
                        "popz.v\nret.v",
                        self_);
  EXPECT_EQ(silenced.real, 2.0);
  // A native method for a receiver number that names nothing gets no null self.
  SetNumber(g_GlobalObject, "nobody", 123456);
  g_ProbeCalls.clear();
  Run("push.v global.g1\npush.v global.nobody\npush.v global.fn\ncall.v imm=1\nret.v", nullptr);
  EXPECT_TRUE(g_ProbeCalls.empty());
  EXPECT_TRUE(g_SilencedErrorOccurred);
}

TEST_F(VMControl, DuplicateAndSwapForms) {
  Run("push.v global.g2\npush.v global.g1\ndup.v imm=1\ncall.i probe imm=4\nret.v", self_);
  EXPECT_EQ(ProbeArgs(0), (std::vector<double>{1, 2, 1, 2}));
  // a = 1 entry on top, b = 2 below it: X, Y, Z (top first) become Y, Z, X.
  Run(std::string(kPushThree) + "dup.v imm=-28671\ncall.i probe imm=3\nret.v", self_);
  EXPECT_EQ(ProbeArgs(1), (std::vector<double>{2, 3, 1}));
  {
    VMVerifierOff runTimeChecks;  // ret.v of a raw entry is refused at load
    EXPECT_NE(Fails("push.d 1\npush.d 2\ndup.d imm=-32767\nret.v").find("Argument type 0 currently unhandled by DoDup swap mode"),
              std::string::npos);
  }
  // A duplicated string value holds its own reference.
  RValue text{};
  RValue_InitString(&text, "t");
  Store("text", text);
  const int32_t before = text.str->refCount;
  Run("push.v global.text\ndup.v imm=0\npop.v.v global.copy\npopz.v", self_);
  EXPECT_EQ(text.str->refCount, before + 1);  // the copy in global.copy
}

constexpr const char* kWithObject =
    "  pushenv end\n"
    "body:\n"
    "  call.i probe imm=0\n"
    "  popz.v\n"
    "end:\n"
    "  popenv body\n"
    "  call.i probe imm=0\n"
    "  popz.v\n";

TEST_F(VMControl, WithVisitsInReverseGatherOrderAndRestoresSelfAndOther) {
  KVObjectBase* other = Struct_Create();
  struct Case {
    const char* target;
    std::vector<KVObjectBase*> selves;  // then the restored self
  };
  CInstance* b2 = Make(100005, vmworld::kObjB);
  KVObjectBase* structTarget = Struct_Create();
  RValue structValue{};
  RValue_StoreWhole(&structValue, reinterpret_cast<uintptr_t>(structTarget), 0, KIND_STRUCT);
  Store("st", structValue);
  SetNumber(g_GlobalObject, "tid", 100002);
  const Case cases[] = {
      {"push.i.e 0\n", {a_[2], a_[1], a_[0], self_}},
      {"push.i.e 1\n", {b_, b2, self_}},
      {"push.i 100002\n", {a_[1], self_}},
      {"push.i.e 2\n", {self_}},
      {"push.i.e -3\n", {b2, b_, a_[2], a_[1], a_[0], self_}},
      {"push.i.e -2\n", {other, self_}},
      {"push.i.e -4\n", {self_}},
      {"push.v global.tid\npush.i.e -9\n", {a_[1], self_}},
      {"push.v global.st\npush.i.e -9\n", {structTarget, self_}},
  };
  for (const Case& c : cases) {
    g_ProbeCalls.clear();
    Run(std::string(c.target) + kWithObject, self_, other);
    SCOPED_TRACE(c.target);
    EXPECT_EQ(ProbeSelves(), c.selves);
    ASSERT_FALSE(g_ProbeCalls.empty());
    EXPECT_EQ(g_ProbeCalls.back().other, other);
    if (g_ProbeCalls.size() > 1 && c.selves.front() != other) {
      EXPECT_EQ(g_ProbeCalls.front().other, self_);
    }
  }
  // The struct form takes the value itself.
  g_ProbeCalls.clear();
  Run("push.v global.st\npushenv end struct\nbody:\ncall.i probe imm=0\npopz.v\nend:\npopenv body\n", self_);
  EXPECT_EQ(ProbeSelves(), (std::vector<KVObjectBase*>{structTarget}));
  EXPECT_NE(Fails("push.v global.g1\npushenv end struct\nend:\npopenv end\n").find("FOo"), std::string::npos);
  EXPECT_NE(Fails("push.i.e -5\npushenv end\nend:\npopenv end\n").find("Cannot use global in with statement"),
            std::string::npos);
  EXPECT_NE(Fails("push.i.e -7\npushenv end\nend:\npopenv end\n").find("Cannot use local in with statement"),
            std::string::npos);
}

// A with-statement over instances inside another: each gathers into an array of its own, and the
// second run, which reuses the arrays the first gave back, visits the same.
TEST_F(VMControl, NestedWithsOverInstancesKeepTheirOwnGathering) {
  const std::string script =
      "push.i.e 0\npushenv outerEnd\nouter:\ncall.i probe imm=0\npopz.v\n"
      "push.i.e 1\npushenv innerEnd\ninner:\ncall.i probe imm=0\npopz.v\ninnerEnd:\npopenv inner\n"
      "outerEnd:\npopenv outer\ncall.i probe imm=0\npopz.v\n";
  CInstance* b2 = Make(100005, vmworld::kObjB);
  CInstance* b3 = Make(100006, vmworld::kObjB);
  std::vector<KVObjectBase*> expected;
  for (KVObjectBase* outer : {a_[2], a_[1], a_[0]}) {
    expected.insert(expected.end(), {outer, b3, b2, b_});
  }
  expected.push_back(self_);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    g_ProbeCalls.clear();
    Run(script, self_);
    EXPECT_EQ(ProbeSelves(), expected);
  }
}

TEST_F(VMControl, WithLeftEarlyOrOverADestroyedInstance) {
  g_ProbeCalls.clear();
  Run("push.i.e 0\npushenv end\nbody:\ncall.i probe imm=0\npopz.v\n.word 0xBBF00000\nb after\nend:\npopenv body\n"
      "after:\ncall.i probe imm=0\npopz.v\n",
      self_);
  EXPECT_EQ(ProbeSelves(), (std::vector<KVObjectBase*>{a_[2], self_}));
  // The second pass destroys the instance the third would visit: that pass is skipped.
  g_Victim = a_[0];
  g_ProbeCalls.clear();
  Run("push.i.e 0\npushenv end\nbody:\ncall.i probe imm=0\npopz.v\ncall.i destroyer imm=0\npopz.v\nend:\npopenv body\n",
      self_);
  EXPECT_EQ(ProbeSelves(), (std::vector<KVObjectBase*>{a_[2], a_[1]}));
}

// A constructor's run gives self the code's statics as prototype; its return puts back the
// prototype of the self it was called for, also when it returns from inside a with-statement
// (self is then the visited instance, whose prototype stays as it was).
TEST_F(VMControl, AConstructorsReturnPutsBackOnlyTheCallersSelfsPrototype) {
  KVObjectBase* prototype = Struct_Create();
  KVObjectBase* visitedPrototype = Struct_Create();
  KVObjectBase* const instancePrototype = a_[2]->prototype;
  struct Case {
    const char* script;
    bool withSelf;
  };
  const Case cases[] = {
      // Inside a with-statement over the third instance of A.
      {"push.i 100003\npushenv end\nbody:\npush.v global.g1\nret.v\nend:\npopenv body\npush.v global.g2\nret.v", false},
      {"push.i 100003\npushenv end\nbody:\npush.v global.g1\nret.v\nend:\npopenv body\npush.v global.g2\nret.v", true},
      {"push.v global.g2\nret.v", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + (c.withSelf ? " (self)" : " (no self)"));
    Script(c.script);
    script_->code()->bytecodeFlags |= 0x4;  // a constructor
    a_[2]->prototype = visitedPrototype;
    self_->prototype = prototype;
    Run("call.i scr imm=0\nret.v", c.withSelf ? self_ : nullptr);
    EXPECT_EQ(a_[2]->prototype, visitedPrototype);
    EXPECT_EQ(self_->prototype, prototype);
  }
  a_[2]->prototype = instancePrototype;
  // Any other call leaves self's prototype alone, also when its function enters a try block (its
  // return is then the full one) in the frame a constructor's call used in the run before.
  Script("b start\ncatch:\nret.v\nstart:\npush.i.e -1\nconv.i.v\npush.i.e 4\nconv.i.v\ncall.i try_hook imm=2\n"
         "push.v global.g2\nret.v");
  KVObjectBase* const later = Struct_Create();
  self_->prototype = later;
  const RValue result = Run("call.i scr imm=0\nret.v", self_);
  EXPECT_EQ(result.real, 2);
  EXPECT_EQ(self_->prototype, later);
}

// A function that leaves a with-statement over three instances by a return or a throw ends the
// passes there: self and other are the caller's again and the gathered list is given back (the
// sanitizer pass's leak check sees it otherwise).
TEST_F(VMControl, LeavingAWithOverInstancesByAReturnOrAThrowEndsItsPasses) {
  KVObjectBase* other = Struct_Create();
  constexpr const char* kFirstVisit = "push.i.e 0\npushenv end\nbody:\ncall.i probe imm=0\npopz.v\n";
  constexpr const char* kRest = "end:\npopenv body\npush.v global.g2\nret.v";
  // The entry's try (its catch at offset 4) answers the thrown value after a probe of its own.
  constexpr const char* kTry = "b start\ncatch:\ncall.i probe imm=0\npopz.v\nret.v\nstart:\n"
                               "push.i.e -1\nconv.i.v\npush.i.e 4\nconv.i.v\ncall.i try_hook imm=2\n";
  struct Case {
    const char* name;
    std::string script;  // scr, called by the entry
    std::string entry;
    double result;       // -99: undefined
    bool unverified;     // refused at load (a with-statement's record would be on top); still run
  };
  const Case cases[] = {
      {"return of a value", std::string(kFirstVisit) + "push.v global.g1\nret.v\n" + kRest,
       "call.i scr imm=0\ncall.i probe imm=0\npopz.v\nret.v", 1, false},
      // The function's frame also has a try record: both of its marks are on the frame.
      {"return after a try was entered", std::string(kTry) + kFirstVisit + "push.v global.g1\nret.v\n" + kRest,
       "call.i scr imm=0\ncall.i probe imm=0\npopz.v\nret.v", 1, false},
      {"return of nothing", std::string(kFirstVisit) + "ret.e\n" + kRest,
       "call.i scr imm=0\ncall.i probe imm=0\npopz.v\nret.v", -99, true},
      {"exit", std::string(kFirstVisit) + "exit.v\n" + kRest, "call.i scr imm=0\ncall.i probe imm=0\npopz.v\nret.v",
       -99, true},
      {"throw to the caller's try", std::string(kFirstVisit) + "push.i.e 42\nconv.i.v\ncall.i thrower imm=1\npopz.v\n" + kRest,
       std::string(kTry) + "call.i scr imm=0\nret.v", 42, false},
      {"throw to the same function's try", "push.v global.g3\nret.v",
       std::string(kTry) + kFirstVisit + "push.i.e 42\nconv.i.v\ncall.i thrower imm=1\npopz.v\n" + kRest, 42, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<VMVerifierOff> unverified;
    if (c.unverified) unverified.emplace();
    Script(c.script);
    g_ProbeCalls.clear();
    const RValue result = Run(c.entry, self_, other);
    EXPECT_EQ(RValue_Kind(&result) == KIND_UNDEFINED ? -99 : result.real, c.result);
    // The first visit, then the caller's probe after the with was left.
    EXPECT_EQ(ProbeSelves(), (std::vector<KVObjectBase*>{a_[2], self_}));
    ASSERT_EQ(g_ProbeCalls.size(), 2u);
    EXPECT_EQ(g_ProbeCalls[0].other, self_);
    EXPECT_EQ(g_ProbeCalls[1].other, other);
  }
}

// Whole values that a raise or the end of a run leaves on the value stack are released, in the
// frame that raised and in its callers: the string's count is back at one after every way out
// (a leak otherwise; a second release would take it below).
TEST_F(VMControl, ValuesLeftOnTheStackByARaiseOrTheEndOfTheRunAreReleased) {
  CountedString* block = StoreCountedString("s", "left on the stack");
  constexpr const char* kTry = "b start\ncatch:\ncall.i probe imm=0\npopz.v\nret.v\nstart:\n"
                               "push.i.e -1\nconv.i.v\npush.i.e 4\nconv.i.v\ncall.i try_hook imm=2\n";
  constexpr const char* kThrow = "push.i.e 42\nconv.i.v\ncall.i thrower imm=1\npopz.v\n";
  const std::string throwingScript = std::string("push.v global.s\n") + kThrow + "popz.v\npush.v global.g1\nret.v";
  const std::string callingEntry = "push.v global.s\npush.d 1.5\npush.v global.s\ncall.i scr imm=0\npopz.v\npopz.v\n"
                                   "popz.d\npopz.v\npush.v global.g1\nret.v";
  struct Case {
    const char* name;
    std::string script;
    std::string entry;
    bool escapes;  // the raise leaves the run
  };
  const Case cases[] = {
      {"a throw out of a call", throwingScript, callingEntry, true},
      {"an error out of the entry", "ret.e", "push.v global.s\npush.i.e 3\npush.v global.nope\nret.v", true},
      {"a throw from a call to the entry's try", throwingScript, std::string(kTry) + callingEntry, false},
      {"a throw to the same function's try", "ret.e",
       std::string(kTry) + "push.v global.s\n" + kThrow + "popz.v\npush.v global.g1\nret.v", false},
      {"a throw inside a with over instances", "ret.e",
       std::string("push.v global.s\npush.i.e 0\npushenv end\nbody:\npush.v global.s\n") + kThrow +
           "popz.v\nend:\npopenv body\npopz.v\npush.v global.g2\nret.v",
       true},
      {"values under the returned one", "ret.e", "push.v global.s\npush.v global.s\npush.v global.g1\nret.v", false},
      {"values under an exit's", "ret.e", "push.v global.s\npush.i.e 2\npush.v global.g1\nexit.v", false},
      // A string entry (a conversion's block) is freed too (the fuzz target's leak check saw it).
      {"a string entry under a throw", "ret.e", std::string("push.v global.s\npush.i.e 5\nconv.i.s\n") + kThrow +
       "popz.s\npopz.v\npush.v global.g1\nret.v", true},
      // The built-in's argument and the values under its call, in the invocation the try is in.
      {"a throw from a built-in's callback to the entry's try", throwingScript,
       std::string(kTry) + "push.v global.s\npush.d 1.5\npush.v global.s\npush.v global.s\n"
       "call.i call_back imm=1\npopz.v\npopz.v\npopz.d\npopz.v\npush.v global.g1\nret.v", false},
      {"a throw from a built-in's callback out of the run", throwingScript,
       "push.v global.s\npush.d 1.5\npush.v global.s\ncall.i call_back imm=1\npopz.v\npopz.d\npopz.v\n"
       "push.v global.g1\nret.v", true},
  };
  static CCode* callback = nullptr;
  ids_["call_back"] = vmtest::RegisterBuiltin(
      "call_back", [](RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t, RValue*) {
        VM_ExecCode(callback, self, other, result, nullptr, 0, nullptr, nullptr);
      },
      1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script(c.script);
    callback = script_->code();
    vmtest::ErrorCapture::text.clear();
    bool escaped = false;
    try {
      RValue result = Run(c.entry, self_);
      RValue_FreeIfRef(&result);
    } catch (...) {
      escaped = true;
    }
    EXPECT_EQ(escaped, c.escapes);
    // Only the error case reports: every other code is accepted and runs to its raise or end.
    EXPECT_EQ(vmtest::ErrorCapture::text.find("nope") != std::string::npos, c.entry.find("nope") != std::string::npos)
        << vmtest::ErrorCapture::text;
    EXPECT_EQ(vmtest::ErrorCapture::text.find("refused"), std::string::npos) << vmtest::ErrorCapture::text;
    EXPECT_EQ(block->refCount, 1);
  }
  RValue_FreeIfRef(g_GlobalObject->SlotRef(Slot("s")));
}

// A raising instruction's own operands are released with the entries under them, whether the
// raise leaves the entry or a script called from it; an operator's, which it releases itself, only
// once.
TEST_F(VMControl, ARaisingInstructionsOwnOperandsAreReleased) {
  CountedString* block = StoreCountedString("s", "an operand");
  struct Case {
    const char* name;
    const char* raising;  // takes what it pushes, over the one value under it
    const char* error;
  };
  const Case cases[] = {
      {"a subtraction of strings", "push.v global.s\npush.v global.s\nsub.v.v\npopz.v\n", "unable to convert"},
      {"a string converted to an integer", "push.v global.s\nconv.v.i\npopz.i\n", "unable to convert"},
      {"a string as the instance of a read", "push.v global.s\npush.v stacktop.x\npopz.v\n", "unable to convert"},
      {"a string as the instance of a store", "push.v global.s\npush.v global.s\npop.v.v stacktop.x\n",
       "cannot be resolved"},
      {"a string stored at a negative index", "push.v global.s\npush.i.e -1\npop.v.v self.arr[]\n", "out of range"},
      {"a call of a string", "push.v global.s\npush.v global.s\ncall.v imm=0\npopz.v\n", "Invalid callv target"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string raising = std::string("push.v global.s\n") + c.raising + "popz.v\npush.v global.g1\nret.v";
    Script(raising);
    for (const std::string& entry :
         {raising, std::string("push.v global.s\ncall.i scr imm=0\npopz.v\npopz.v\npush.v global.g1\nret.v")}) {
      vmtest::ErrorCapture::text.clear();
      bool escaped = false;
      try {
        RValue result = Run(entry, self_);
        RValue_FreeIfRef(&result);
      } catch (...) {
        escaped = true;
      }
      EXPECT_TRUE(escaped);
      EXPECT_NE(vmtest::ErrorCapture::text.find(c.error), std::string::npos) << vmtest::ErrorCapture::text;
      EXPECT_EQ(block->refCount, 1);
    }
  }
  RValue_FreeIfRef(g_GlobalObject->SlotRef(Slot("s")));
}

// Arguments pushed above a 4-byte entry lie at an odd 4-byte step: a built-in (called directly
// or from a script, whose frame moves them) gets them aligned and whole, and the entry below and
// the caller's other values are where they were after the call.
TEST_F(VMControl, CallsTakeArgumentsAlignedAboveAFourByteEntry) {
  static std::vector<uintptr_t> misaligned;
  static std::vector<double> seen;
  const int32_t look = vmtest::RegisterBuiltin(
      "look", [](RValue* result, KVObjectBase*, KVObjectBase*, int32_t argc, RValue* args) {
        misaligned.push_back(reinterpret_cast<uintptr_t>(args) & 7);
        for (int32_t i = 0; i < argc; ++i) seen.push_back(args[i].real);
        RValue_StoreWholeReal(result, 10, KIND_NUMBER);
      },
      2);
  ids_["look"] = look;
  Script("push.v arg.argument1\npush.v arg.argument0\ncall.i look imm=2\nret.v", 2);
  // Under the calls: a value, then the 4-byte entry 7; the answers add up with both.
  constexpr const char* kBelow = "push.v global.g3\npush.i.e 7\npush.v global.g2\npush.v global.g1\n";
  constexpr const char* kAfter = "pop.v.v global.r\nconv.i.v\npush.v global.r\nadd.v.v\nadd.v.v\nret.v";
  for (const char* call : {"call.i look imm=2\n", "call.i scr imm=2\n"}) {
    SCOPED_TRACE(call);
    misaligned.clear();
    seen.clear();
    const RValue result = Run(std::string(kBelow) + call + kAfter, self_);
    EXPECT_EQ(result.real, 3 + 7 + 10);
    EXPECT_EQ(misaligned, std::vector<uintptr_t>{0});
    EXPECT_EQ(seen, (std::vector<double>{1, 2}));
  }
}

TEST_F(VMControl, ReturnOfEachTypeAndExit) {
  VMVerifierOff narrowReturns;  // refused at load; the handlers still run them as they are
  struct Case {
    const char* script;
    const char* take;  // the caller's pop of the returned entry
    uint32_t kind;
    double real;
  };
  const Case cases[] = {
      // A narrower value fills the start of the result slot; the caller drops the slot's rest.
      {"push.d 2.5\nret.d", "pop.v.d global.r\npop.e.u 512", KIND_NUMBER, 2.5},
      {"push.i.e 4\nret.i", "pop.v.i global.r\npop.e.u 768", KIND_NUMBER, 4},
      {"push.b 1\nret.b", "pop.v.b global.r\npop.e.u 768", KIND_BOOL, 1},
      {"push.v global.g2\nret.v", "pop.v.v global.r", KIND_NUMBER, 2},
      {"ret.e", "pop.v.v global.r", KIND_UNDEFINED, 0},
      {"exit.v", "pop.v.v global.r", KIND_UNDEFINED, 0},
  };
  for (const Case& c : cases) {
    Script(c.script, 2);
    // A sentinel below two arguments: the result takes their place.
    RValue result = Run(std::string("push.v global.g3\npush.v global.g2\npush.v global.g1\ncall.i scr imm=2\n") + c.take +
                            "\npush.v global.r\ncall.i probe imm=2\nret.v",
                        self_);
    SCOPED_TRACE(c.script);
    EXPECT_EQ(result.real, 2.0);
    const RValue& returned = g_ProbeCalls.back().args[0];
    EXPECT_EQ(RValue_Kind(&returned), c.kind);
    if (c.kind != KIND_UNDEFINED) {
      EXPECT_EQ(returned.real, c.real);
    }
    EXPECT_EQ(g_ProbeCalls.back().args[1].real, 3.0);
  }
  Script("push.l 9\nret.l");
  RValue wide = Run("call.i scr imm=0\npop.v.l global.r\npop.e.u 512\npush.v global.r\nret.v", self_);
  EXPECT_EQ(RValue_Kind(&wide), uint32_t(KIND_INT64));
  EXPECT_EQ(wide.i64, 9);
  // At depth 0 the return ends the run with the value on top.
  EXPECT_EQ(Run("push.v global.g2\nret.v\npush.v global.g3\nret.v", self_).real, 2.0);
  EXPECT_EQ(Run("push.v global.g2\nexit.v\npush.v global.g3\nret.v", self_).real, 2.0);
}

TEST_F(VMControl, FaultyBytecodeIsRefusedWithItsMessage) {
  VMVerifierOff runTimeChecks;  // the handlers' own checks, behind the load-time stack check
  RValue one{};
  RValue_StoreWholeReal(&one, 1, KIND_NUMBER);
  struct Case {
    const char* code;
    const char* message;
  };
  const Case cases[] = {
      {"call.i 99999 imm=0\nret.v", "it calls function id 99999, which does not exist"},
      {"push.s \"x\"\nret.v", "DoPush :: Execution Error - string index 0 is outside the string table of 0 in entry"},
      {"push.ds 3\nret.v", "DoPush :: Execution Error - debugger string index 3 is outside its table of 0 in entry"},
      {"push.v global.g1\ndup.v imm=32767\nret.v", "DoDup :: Execution Error - 524288 bytes of stack entries wanted, 16 there"},
      {"push.v global.g1\ndup.v imm=-1\nret.v", "DoDup :: Execution Error - 32992 bytes of stack entries wanted, 16 there"},
      {"call.v imm=-1\nret.v", "DoCall :: Execution Error - 1048592 bytes of stack entries wanted, 0 there"},
      {"call.i probe imm=4\nret.v", "DoCall :: Execution Error - 64 bytes of stack entries wanted, 0 there"},
      {"call.i 499999 imm=0\nret.v", "DoCall :: Execution Error - the script id of a call by id is missing in entry"},
      {"push.v enclosingarg.n7\nret.v", "Push :: Execution Error - argument 7 of 0 arguments read in entry"},
      {"push.v global.g1\npop.v.v enclosingarg.n7", "Pop :: Execution Error - argument 7 of 0 arguments written in entry"},
      {"popenv +1\n", "DoPopEnv :: Execution Error - no with-statement is open at this place in entry"},
      {"push.l -1\npush.l 0\npush.l 0\npush.l 0\npush.l -1\npopenv +1\n", "no with-statement is open"},
      {"call.i scr imm=0\nret.v", "DoRet :: Execution Error - 16 bytes of stack entries wanted, 0 there in scr"},
      {"popz.v\n", "DoPopNull :: Execution Error - 16 bytes of stack entries wanted, 0 there"},
      {".word 0x99070000\n", "DoCall :: Execution Engine type error"},
      {".word 0x00000000\nret.v", "the instruction at offset 0: its operand is missing"},
      {"push.l.v local.n9\nret.v", "the instruction at offset 0: it names local slot 9 of 4"},
  };
  Script("ret.v");
  for (const Case& c : cases) {
    EXPECT_NE(Fails(c.code, self_).find(c.message), std::string::npos) << c.code << "\n" << vmtest::ErrorCapture::text;
  }
  // A call whose frame was overwritten stops with an error instead of trusting the frame.
  Script("call.i smash imm=0\npopz.v\npush.v global.g1\nret.v");
  EXPECT_NE(Fails("call.i scr imm=0\nret.v", self_).find("DoRet :: Execution Error - the call frame of scr is corrupt"),
            std::string::npos)
      << vmtest::ErrorCapture::text;
  g_ErrorSilenced = true;
  RValue silenced = Run("call.i scr imm=0\nret.v", self_);
  EXPECT_EQ(silenced.real, -1.0);  // nothing is handed back
  EXPECT_TRUE(g_SilencedErrorOccurred);
}

TEST_F(VMControl, StringPushesReadTheDataFilesTableAndRefuseIndicesOutsideIt) {
  // A string table of one entry in a small image: a 32-bit length, then the text.
  alignas(4) uint8_t image[16] = {0, 0, 0, 0, 5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0, 0, 0};
  const uint32_t offsets[1] = {4};
  const DataStringTable saved = g_DataStrings;
  uint8_t* savedImage = DataFileImage;
  const uint32_t savedSize = DataFileSize;
  g_DataStrings.count = 1;
  g_DataStrings.offsets = reinterpret_cast<const uint8_t*>(offsets);
  DataFileImage = image;
  DataFileSize = sizeof image;
  RValue text = Run("push.s \"x\"\ndup.s imm=0\npop.v.s global.t\npop.v.s global.u\npush.v global.t\nret.v", self_);
  ASSERT_EQ(RValue_Kind(&text), uint32_t(KIND_STRING));
  EXPECT_STREQ(text.str->text, "hello");
  const RValue* other = g_GlobalObject->FindOwnMember(Slot("u"));
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other->str, text.str);  // the duplicate is a block of its own
  RValue_FreeIfRef(&text);
  // Every push of the constant holds its one string; a join of it is a new string and leaves
  // the constant as it was.
  RValue joined = Run("push.s \"x\"\npop.v.s global.t\npush.s \"x\"\npop.v.s global.u\npush.v global.t\n"
                      "push.v global.u\nadd.v.v\nret.v",
                      self_);
  ASSERT_EQ(RValue_Kind(&joined), uint32_t(KIND_STRING));
  EXPECT_STREQ(joined.str->text, "hellohello");
  RValue_FreeIfRef(&joined);
  const RValue* first = g_GlobalObject->FindOwnMember(Slot("t"));
  const RValue* second = g_GlobalObject->FindOwnMember(Slot("u"));
  ASSERT_TRUE(first != nullptr && second != nullptr);
  EXPECT_EQ(first->str, second->str);
  EXPECT_STREQ(first->str->text, "hello");
  EXPECT_EQ(first->str->length, 5);
  const std::string refused = Fails("push.s \"x\"\npush.s \"y\"\nret.v", self_);
  g_DataStrings = saved;
  DataFileImage = savedImage;
  DataFileSize = savedSize;
  VM_ForgetStringConstants();  // the table set here by hand is gone
  EXPECT_NE(refused.find("the instruction at offset 8: it pushes string 1 of 1"), std::string::npos) << refused;
}

}  // namespace
