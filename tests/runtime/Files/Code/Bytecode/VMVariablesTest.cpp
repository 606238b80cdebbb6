// Variable pushes and pops over every instance scope and pop form, their messages, deletes, the
// rotation of entries, the discarding pop and the switch that lets bad references pass.
#include <gtest/gtest.h>

#include <cstdio>

#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RollbackLock.h"
#include "runtime/Files/Code/VMDebugSeam.h"
#include "runtime/Files/Code/VMVerifier.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/runtime/Files/Code/Bytecode/VMWorld.h"

namespace {

using vmworld::VMWorld;

// The instances a_ and b_ and the helpers that run code and reach variables by name come from the
// base class.
class VMVariables : public VMWorld {};

// Where a scope's variable lives, for checking a store.
enum class Home { Self, Other, ObjectA, Instance2, Global, None };

struct ScopeCase {
  const char* scope;   // the operand's scope
  int32_t number;      // the same as a scope number
  const char* target;  // code that pushes the target entries of the stack-top scope, or ""
  Home home;
};

// A value-first pop of a real into `slot` of scope `number` (the listing has no text for it).
std::string ValueFirstPop(int32_t number, int32_t slot, const char* push = "push.d 7", uint32_t valueType = 0) {
  // The low bits of the reference carry the slot. An instance id such as 100002 is too large for
  // the 16-bit scope field of the pop word, so a flag bit in the reference marks it and only the
  // distance from 100000, here 2, goes into the field.
  uint32_t reference = 0xA0000000u | uint32_t(slot);
  if (number >= 100000) {
    reference |= 0x40000000u;
    number -= 100000;
  }
  char text[96];
  // The cast keeps a negative scope inside the low half, where its sign bits cannot overwrite the
  // opcode and types: scope -5 becomes 0xFFFB, which gives 0x4502FFFB for value type 0 and
  // 0x4532FFFB for value type 3.
  std::snprintf(text, sizeof text, "%s\n.word 0x%08X\n.word 0x%08X\n", push,
                0x45020000u | valueType << 20 | uint16_t(number), reference);
  return text;
}

// Each of the eleven cases runs in all three forms. One piece of code stores 7 and reads it back
// through the same reference, so the returned value checks the pair; the switch on the home then
// checks from outside that the store reached the right place.
TEST_F(VMVariables, EveryScopeStoresInEachFormAndReadsBack) {
  SetNumber(g_GlobalObject, "tid", 100002);  // an instance id, for the stack-top scope
  // The holder refers to a_[1] by pointer while tid names it by id, so the two stack-top cases
  // reach the same instance by different kinds of target.
  RValue holder{};
  RValue_StoreWhole(&holder, reinterpret_cast<uintptr_t>(a_[1]), 0, KIND_STRUCT);
  g_GlobalObject->SlotRef(Slot("holder"))[0] = holder;
  const ScopeCase cases[] = {
      {"self", -1, "", Home::Self},
      {"other", -2, "", Home::Other},
      {"0", 0, "", Home::ObjectA},
      {"100002", 100002, "", Home::Instance2},
      {"global", -5, "", Home::Global},
      {"local", -7, "", Home::None},
      {"localself", -8, "", Home::Self},
      {"stacktop", -9, "push.v global.tid\n", Home::Instance2},
      {"stacktop", -9, "push.v global.holder\n", Home::Instance2},
      {"static", -16, "", Home::None},
      {"arg", -15, "", Home::None},
  };
  // value last (value below the reference), value first (value on top), and a whole value.
  const char* forms[][2] = {{"push.d 7\n", "pop.v.d"}, {"push.v global.seven\n", "pop.v.v"}, {"", ""}};
  SetNumber(g_GlobalObject, "seven", 7);
  for (const ScopeCase& c : cases) {
    for (const auto& form : forms) {
      const std::string scope = c.scope;
      const std::string name = scope == "arg" ? "argument0" : scope == "local" ? "n1" : "v";
      const std::string ref = std::string(c.scope) + "." + name;
      // The third form has no mnemonic of its own; its empty text selects the hand-built word.
      const bool valueFirst = form[1][0] == '\0';
      // All possible homes go back to 0 first, otherwise a 7 left by the previous form would pass
      // for this one's store.
      for (CInstance* a : a_) SetNumber(a, "v", 0);
      SetNumber(b_, "v", 0);
      SetNumber(g_GlobalObject, "v", 0);
      // The forms differ in the order of the pushes. Value first puts the target below and the
      // value on top; the others push the value and then the target. For scopes other than the
      // stack top the target text is empty and only the value is pushed.
      const std::string store = valueFirst ? std::string(c.target) + ValueFirstPop(c.number, Slot(name))
                                           : std::string(form[0]) + c.target + form[1] + " " + ref + "\n";
      // The target is pushed a second time for the read, because the store has already taken the
      // first one off the stack.
      const std::string code = store + c.target + "push.v " + ref + "\nret.v\n";
      RValue arg{};
      RValue_StoreWholeReal(&arg, 0, KIND_NUMBER);
      RValue result = Run(code, a_[0], b_, 1, &arg);
      SCOPED_TRACE(code);
      EXPECT_EQ(RValue_Kind(&result), uint32_t(KIND_NUMBER));
      EXPECT_EQ(result.real, 7.0);
      switch (c.home) {
        case Home::Self: EXPECT_EQ(Number(a_[0], "v"), 7.0); break;
        case Home::Other: EXPECT_EQ(Number(b_, "v"), 7.0); break;
        case Home::ObjectA:
          // Scope 0 is an object index, so one store reaches all the instances in a_, not just the
          // running one.
          for (CInstance* a : a_) EXPECT_EQ(Number(a, "v"), 7.0);
          break;
        case Home::Instance2:
          EXPECT_EQ(Number(a_[1], "v"), 7.0);
          // a_[0] is self in this run; its 0 shows that the store followed the target and did not
          // fall back to self.
          EXPECT_EQ(Number(a_[0], "v"), 0.0);
          break;
        case Home::Global: EXPECT_EQ(Number(g_GlobalObject, "v"), 7.0); break;
        // These variables live outside the instances, so self's variable of the same name must
        // stay at 0.
        case Home::None: EXPECT_EQ(Number(a_[0], "v"), 0.0); break;
      }
      if (std::string(c.scope) == "arg") {
        EXPECT_EQ(arg.real, 7.0);  // the argument went back to the caller
      }
    }
  }
}

TEST_F(VMVariables, AnInt64AndABoolConvertByForm) {
  // Value first stores an int64 entry as a real, value last keeps the int64; a bool of 7 is 1.
  RValue first = Run(ValueFirstPop(-5, Slot("v"), "push.l 5", 3) + "push.v global.v\nret.v", nullptr);
  EXPECT_EQ(RValue_Kind(&first), uint32_t(KIND_NUMBER));
  EXPECT_EQ(first.real, 5.0);
  RValue last = Run("push.l 5\npop.v.l global.v\npush.v global.v\nret.v", nullptr);
  EXPECT_EQ(RValue_Kind(&last), uint32_t(KIND_INT64));
  // Compared through i64, since an int64 entry does not hold a double. The bool below does keep
  // its truth as a real.
  EXPECT_EQ(last.i64, 5);
  RValue truth = Run("push.b 7\npop.v.b global.v\npush.v global.v\nret.v", nullptr);
  EXPECT_EQ(RValue_Kind(&truth), uint32_t(KIND_BOOL));
  EXPECT_EQ(truth.real, 1.0);
  // Value type 9 takes no entry and stores the unset value.
  EXPECT_NE(Fails("pop.v.u global.v\npush.v global.v\nret.v").find("not set before reading it."), std::string::npos);
}

TEST_F(VMVariables, ArgumentsPadToUndefinedAndTheArgumentVariableTakesItsIndex) {
  RValue args[2]{};
  RValue_StoreWholeReal(&args[0], 4, KIND_NUMBER);
  RValue_StoreWholeReal(&args[1], 5, KIND_NUMBER);
  // Only two arguments are passed, so argument3 lies past them and reads as undefined without an
  // error.
  RValue beyond = Run("push.v arg.argument3\nret.v", nullptr, nullptr, 2, args);
  EXPECT_EQ(RValue_Kind(&beyond), uint32_t(KIND_UNDEFINED));
  // The index is pushed before the variable and taken by it: 1 selects the second argument, 5.
  RValue indexed = Run("push.i.e 1\npush.v arg.argument[]\nret.v", nullptr, nullptr, 2, args);
  EXPECT_EQ(indexed.real, 5.0);
  RValue enclosing = Run("push.v enclosingarg.n1\nret.v", nullptr, nullptr, 2, args);
  EXPECT_EQ(enclosing.real, 5.0);
  // A store in the enclosing arguments writes the caller's own array, so args[0] goes from 4 to 9.
  Run("push.d 9\npop.v.d enclosingarg.n0", nullptr, nullptr, 2, args);
  EXPECT_EQ(args[0].real, 9.0);
}

TEST_F(VMVariables, MessagesNameWhatWasNotFound) {
  // With the load-time check on, code such as a pop from an empty stack would be refused before it
  // ran, and the messages expected here would not be reached.
  VMVerifierOff runTimeChecks;  // the handlers' own checks, behind the load-time stack check
  struct Case {
    const char* code;
    const char* message;
  };
  // Each message is a fragment looked for anywhere in the report, so it can stop before a part
  // that may vary, as "obj_a.missing(" does. In the stack messages a whole value counts 16 bytes
  // and a double 8: the swap of two values wants 32 and finds the 8 of the one double pushed.
  const Case cases[] = {
      {"push.v self.missing\nret.v", "Variable obj_a.missing("},
      {"push.v self.missing\nret.v", "not set before reading it."},
      {"push.v noone.v\nret.v", "not set before reading it."},
      {"push.v unset.v\nret.v", "not set before reading it."},
      {"push.v arg.argument_relative\nret.v", "not set before reading it."},
      {"push.v 2.v\nret.v", "Unable to find any instance for object index '2' name 'obj_empty'"},
      {"push.d 1\npop.v.d noone.v", "Pop :: Execution Error - Variable references invalid object (-4).v"},
      {"push.d 1\npop.v.d builtin.fps", "unable to set built in variable fps\n"},
      {"push.d 1\npush.i.e 5\npop.v.d arg.argument[]", "Pop :: Execution Error - Variable set failed argument - read only variable?"},
      {"push.l.v local.n2\nret.v", "local variable argument0(2) not set before reading it."},
      {"push.g.v global.nothere\nret.v", "global variable name 'nothere' index ("},
      {"push.v stack.v\nret.v", "Push :: Execution Error - 4 bytes of stack entries wanted, 0 there in entry"},
      {"push.d 1\npop.e.v 4", "Pop :: Execution Error - 32 bytes of stack entries wanted, 8 there"},
      {"pop.v.v self.v", "Pop :: Execution Error - 16 bytes of stack entries wanted, 0 there"},
      {"pop.v.v local.n1", "Pop :: Execution Error - 16 bytes of stack entries wanted, 0 there"},
      {"push.d 3\n.word 0x05000000", "Pop :: Execution Error - Instruction malformed"},
      {"push.d 3\npop.v.f self.v", "Pop :: Execution Engine"},
      {"push.v stacktop.v\nret.v", "Push :: Execution Error - 16 bytes of stack entries wanted"},
  };
  for (const Case& c : cases) {
    // Self is a_[0], which is why the report on a missing self variable names obj_a.
    EXPECT_NE(Fails(c.code, a_[0]).find(c.message), std::string::npos) << c.code << "\n" << vmtest::ErrorCapture::text;
  }
}

TEST_F(VMVariables, AFailedStoreQuotesTheManagedObjectLock) {
  const char* savedText = Rollback_StatusText;
  // A depth above zero makes the failed store quote the status text. The same code at depth 0 ends
  // with the "read only variable?" wording instead.
  Rollback_CallbackDepth = 1;
  Rollback_StatusText = "the session is drawing";
  const std::string message = Fails("push.d 1\npush.i.e 5\npop.v.d arg.argument[]");
  // Both globals are put back before the check, since they would change the messages of later
  // tests.
  Rollback_CallbackDepth = 0;
  Rollback_StatusText = savedText;
  EXPECT_NE(message.find("Pop :: Execution Error - Variable set failed argument. the session is drawing"), std::string::npos)
      << message;
}

TEST_F(VMVariables, BadStackTopTargetsRaiseUnlessTheSwitchLetsThemPass) {
  // An undefined target: the switch off reports, the switch on reads undefined.
  const char* code = "push.v global.nothing\npush.v stacktop.v\nret.v";
  // The slot is given an explicit undefined value. A global never set would already raise when it
  // is pushed, and the stack-top target would not be tried.
  RValue undefined{};
  RValue_StoreWhole(&undefined, 0, 0, KIND_UNDEFINED);
  g_GlobalObject->SlotRef(Slot("nothing"))[0] = undefined;
  EXPECT_NE(Fails(code).find("cannot be resolved."), std::string::npos) << vmtest::ErrorCapture::text;
  g_VMDebugSwitches.ignoreBadReferences = true;
  RValue read = Run(code, nullptr);
  EXPECT_EQ(RValue_Kind(&read), uint32_t(KIND_UNDEFINED));
  // A store through such a target is dropped.
  vmtest::ErrorCapture::text.clear();
  // The value and its target are both taken off the stack. The text still held the report of the
  // failing run, so it had to be cleared before an empty one could show that this store raised
  // nothing.
  Run("push.d 4\npush.v global.nothing\npop.v.d stacktop.v", nullptr);
  EXPECT_EQ(vmtest::ErrorCapture::text, "");
}

TEST_F(VMVariables, DeletesAnswerABool) {
  RValue undefined{};
  RValue_StoreWhole(&undefined, 0, 0, KIND_UNDEFINED);
  g_GlobalObject->SlotRef(Slot("nothing"))[0] = undefined;
  // The delete leaves its answer on the stack for ret.v to return. It is true for a local that
  // holds undefined, and false for the local and the argument below that hold numbers. The
  // undefined value reaches the local by way of a global, whose slot the test can fill directly.
  RValue undefinedLocal = Run("push.v global.nothing\npop.v.v local.n1\npop.v.~ local.n1\nret.v", nullptr);
  EXPECT_EQ(RValue_Kind(&undefinedLocal), uint32_t(KIND_BOOL));
  EXPECT_EQ(undefinedLocal.real, 1.0);
  RValue numberLocal = Run("push.d 3\npop.v.d local.n1\npop.v.~ local.n1\nret.v", nullptr);
  EXPECT_EQ(numberLocal.real, 0.0);
  RValue args[1]{};
  RValue_StoreWholeReal(&args[0], 4, KIND_NUMBER);
  RValue argument = Run("pop.v.~ enclosingarg.n0\nret.v", nullptr, nullptr, 1, args);
  EXPECT_EQ(RValue_Kind(&argument), uint32_t(KIND_BOOL));
  EXPECT_EQ(argument.real, 0.0);
}

TEST_F(VMVariables, RotationSwapsTheTopTwoValuesAndTheDiscardingPopReleasesOneReference) {
  SetNumber(g_GlobalObject, "one", 1);
  SetNumber(g_GlobalObject, "two", 2);
  // Top first: two, one; the rotation moves two below one, so one is on top.
  RValue top = Run("push.v global.one\npush.v global.two\npop.e.v 4\nret.v", nullptr);
  EXPECT_EQ(top.real, 1.0);
  // Discarding the top after the rotation uncovers the other value, so the two runs together show
  // that both survived and changed places.
  RValue below = Run("push.v global.one\npush.v global.two\npop.e.v 4\npopz.v\nret.v", nullptr);
  EXPECT_EQ(below.real, 2.0);
  RValue text{};
  RValue_InitString(&text, "shared");
  g_GlobalObject->SlotRef(Slot("text"))[0] = text;
  // Counted once the text is in its slot, so that only what the run takes and releases can alter
  // the number.
  const int32_t before = text.str->refCount;
  // Three pushes are matched by three discarding pops, first singly and then two deep. Each push
  // takes one reference and each pop gives one back, so the count ends where it began; a pop that
  // released none would leave it higher.
  Run("push.v global.text\npopz.v\npush.v global.text\npush.v global.text\npopz.v\npopz.v", nullptr);
  EXPECT_EQ(text.str->refCount, before);
}

TEST_F(VMVariables, ConstantsAndImmediatesPushTheirEntries) {
  // push.e and push.i.e of 0xFFFF give the int32 -1; pops of a real store the number.
  RValue minus = Run("push.i.e -1\npop.v.i global.v\npush.v global.v\nret.v", nullptr);
  // The 16-bit operand has to be sign-extended, otherwise 65535 would come back. The pop then
  // stores the int32 as a real, which is why the real field is compared.
  EXPECT_EQ(minus.real, -1.0);
  RValue immediate = Run("push.e -1\npop.v.i global.v\npush.v global.v\nret.v", nullptr);
  EXPECT_EQ(immediate.real, -1.0);
  // The low part of the second word, 0x7D, is the variable index 125. It lies past the last valid
  // index, 19, so the push has to raise before it reads anything.
  EXPECT_NE(Fails(".word 0xC3000000\n.word 0x8000007D\nret.v").find(
                "DoPushBuiltin :: variable index is out of range 125 max is 19"),
            std::string::npos)
      << vmtest::ErrorCapture::text;
}

}  // namespace
