// Threaded code of a bytecode buffer: the handler and index tables, the specialised handlers by
// instruction form, the shared translations and their cache, and the buffers that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/IntrinsicsInternal.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VMFusedHandlers.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VMVerifier.h"
#include "tests/runtime/Files/Code/Bytecode/VMOperatorStack.h"
#include "tests/runtime/Files/Code/Bytecode/VMTestSupport.h"
#include "tests/support/bytecode/Assembler.h"

namespace {

std::vector<uint32_t> Words(const std::string& text) {
  bytecode::Module m = bytecode::Assemble(text);
  EXPECT_TRUE(m.ok()) << text << ": " << m.error;
  bytecode::Link(&m, [](const std::string&) { return 3; }, [](const std::string& name) { return std::stoi(name.substr(2)); });
  return m.words;
}

std::unique_ptr<VMBuffer> BufferOver(const std::vector<uint32_t>& words, int32_t locals = 0) {
  return std::make_unique<VMBuffer>(reinterpret_cast<const uint8_t*>(words.data()), int32_t(words.size() * 4),
                                    locals, 0, false);
}

// A registry of 100,000 empty entries, so that every id below 100000 names a built-in.
class WideRegistry {
 public:
  WideRegistry() : saved_(g_BuiltinFunctions), entries_(100000) {
    g_BuiltinFunctions.entries = entries_.data();
    g_BuiltinFunctions.count = g_BuiltinFunctions.capacity = int32_t(entries_.size());
  }
  ~WideRegistry() { g_BuiltinFunctions = saved_; }

 private:
  BuiltinFunctionTable saved_;
  std::vector<BuiltinFunctionEntry> entries_;
};

TEST(VMThreadedCode, TablesNumberEveryInstructionAndMarkOperandWords) {
  VMVerifierOff tablesOnly;  // about the tables: the words' stack use does not matter
  std::vector<uint32_t> words = Words("popz.v\npush.d 2\npopz.v");
  ASSERT_EQ(words.size(), 5u);
  auto buffer = BufferOver(words);
  ASSERT_TRUE(buffer->PrepareThreadedCode("three"));
  const int32_t expected[] = {0, 1, -1, -1, 2, 3};  // the end's own number, one past the last
  for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(buffer->indexTable[k], expected[k]) << k;
  for (int32_t n = 0; n < 3; ++n) EXPECT_NE(buffer->handlers[n], nullptr) << n;
  EXPECT_EQ(buffer->handlers[3], nullptr);
  // Runs at once step by the join bytes' sizes: each instruction's bytes, none at the end.
  const int32_t sizes[] = {4, 12, 4, 0};
  for (int32_t n = 0; n < 4; ++n) EXPECT_EQ(VM_JoinSize(buffer->joins[n]), sizes[n]) << n;
  const VMHandler* first = buffer->handlers;
  EXPECT_TRUE(buffer->PrepareThreadedCode("three"));  // prepared once
  EXPECT_EQ(buffer->handlers, first);

  std::vector<uint32_t> none = {0};
  VMBuffer empty(reinterpret_cast<const uint8_t*>(none.data()), 0, 0, 0, false);
  ASSERT_TRUE(empty.PrepareThreadedCode("empty"));
  EXPECT_EQ(empty.handlers[0], nullptr);
  EXPECT_EQ(empty.indexTable[0], 0);
}

// The run goes from each instruction to the next by its size, on the engine's handlers one by one
// and fused: operands of 8 and 4 bytes, and the operand flag with a type that has no bytes.
TEST(VMThreadedCode, TheRunStepsOverEveryOperandSize) {
  const struct {
    const char* text;
    double result;
  } cases[] = {
      {"push.d 1.5\npush.e 2\nadd.i.d\npush.i 40\nadd.i.d\nconv.d.v\nret.v", 43.5},
      {"push.l 7\nconv.l.d\npush.e -3\nconv.i.d\nmul.d.d\nconv.d.v\nret.v", -21},
      {"push.i 5\npush.i 6\nset.i.i mode=1\nbt yes\npush.d 1\nconv.d.v\nret.v\nyes:\npush.d 2.25\nconv.d.v\nret.v", 2.25},
      // A branch to the code's end ends the run there, the value on top its result.
      {"push.i.e 7\nconv.i.v\npush.i.e 1\nbt end\npush.i.e 8\nconv.i.v\nret.v\nend:", 7},
  };
  for (const bool fused : {false, true}) {
    for (const auto& c : cases) {
      vmtest::TestCode entry(fused ? "fused" : "one by one", c.text, {});
      if (!fused) {
        VMFusionOff off;
        ASSERT_TRUE(entry.code()->code->PrepareThreadedCode("one by one")) << c.text;
      }
      RValue result = vmtest::RunEntry(entry.code());
      EXPECT_EQ(RValue_Kind(&result), KIND_NUMBER) << c.text;
      EXPECT_EQ(result.real, c.result) << c.text << (fused ? ", fused" : ", one by one");
    }
  }
}

TEST(VMThreadedCode, FourFormsGetTheirSpecialisedHandlers) {
  VMVerifierOff tablesOnly;  // about the tables: the words' stack use does not matter
  WideRegistry registry;
  struct FormCase {
    const char* text;
    VMHandler handler;  // null: the opcode's general handler
  };
  const FormCase cases[] = {
      {"call.i id0 imm=1", VM_FastCallBuiltin},      {"call.i id99999 imm=0", VM_FastCallBuiltin},
      {"call.i id100000 imm=0", VM_FastCallScript},  {"call.i id499998 imm=2", VM_FastCallScript},
      {"call.i id499999 imm=1", nullptr},            {"call.i id500000 imm=0", nullptr},
      {"conv.i.v", VM_FastConvIntToVar},             {"conv.i.v mode=1", nullptr},
      {"conv.i.d", nullptr},                         {"pop.v.v local.x", VM_FastPopPlainLocal},
      {"pop.v.v local.x[]", VM_FastPopLocal},        {"pop.v.v local.x+", VM_FastPopPlainLocal},
      {"pop.v.v self.x", VM_FastPopSelf},            {"pop.v.i local.x", nullptr},
  };
  for (const FormCase& c : cases) {
    std::vector<uint32_t> words = Words(c.text);
    auto buffer = BufferOver(words);
    ASSERT_TRUE(buffer->PrepareThreadedCode(c.text)) << c.text;
    const VMHandler general = VMHandlerTable[VM_Operation(words[0])];
    EXPECT_EQ(buffer->handlers[0], c.handler != nullptr ? c.handler : general) << c.text;
  }
}

// The comparisons, adds and subs of two whole values or an int32 on a whole value, and the branch
// words without an operand, get a form of their own; other modes and types keep the general one.
TEST(VMThreadedCode, OperatorsAndBranchesGetTheirFormsOnlyForTheirOperands) {
  VMVerifierOff tablesOnly;
  const struct {
    const char* text;
    bool own;
  } cases[] = {
      {"set.v.v mode=1", true},  {"set.i.v mode=6", true},  {"set.v.v mode=3", true},  {"set.v.v mode=0", false},
      {"set.v.v mode=7", false}, {"set.d.v mode=1", false}, {"set.v.i mode=1", false}, {"add.v.v", true},
      {"add.i.v", true},         {"add.v.v mode=1", false}, {"add.v.v mode=2", false}, {"sub.v.v mode=2", true},
      {"sub.i.v", true},         {"sub.v.v mode=1", false}, {"sub.d.v", false},        {"mul.v.v", false},
      {"b next\nnext:", true},  {"bf next\nnext:", true}, {"bt next\nnext:", true},
  };
  for (const auto& c : cases) {
    std::vector<uint32_t> words = Words(c.text);
    auto buffer = BufferOver(words);
    ASSERT_TRUE(buffer->PrepareThreadedCode(c.text)) << c.text;
    EXPECT_EQ(buffer->handlers[0] != VMHandlerTable[VM_Operation(words[0])], c.own) << c.text;
  }
}

// Each operator form answers as the general handler on the same stack: the same entries left, the
// same bytes in them and the same report, for numbers and for the kinds it leaves to that handler.
TEST(VMThreadedCode, OperatorFormsAnswerAsTheGeneralHandler) {
  vmtest::ErrorCapture capture;
  struct Entry {
    double number;
    uint32_t kind;
  };
  const Entry entries[] = {{1, KIND_NUMBER},        {1.000001, KIND_NUMBER}, {3, KIND_NUMBER},
                           {-2.5, KIND_NUMBER},     {NAN, KIND_NUMBER},      {INFINITY, KIND_NUMBER},
                           {-INFINITY, KIND_NUMBER}, {1, KIND_BOOL},         {0, KIND_UNDEFINED}};
  const int32_t int32s[] = {1, 3, -7};
  constexpr int32_t kAdd = 12, kSub = 13, kSet = 21;
  std::vector<uint32_t> words;
  for (int32_t types : {VM_TYPE_VARIABLE, VM_TYPE_INT32}) {
    for (int32_t op : {kAdd, kSub}) words.push_back(vmops::Word(op, types, VM_TYPE_VARIABLE));
    for (int32_t mode = 1; mode <= 6; ++mode) words.push_back(vmops::Word(kSet, types, VM_TYPE_VARIABLE, mode));
  }
  for (const uint32_t word : words) {
    const VMHandler form = VM_ChooseFastCompare(word) != nullptr ? VM_ChooseFastCompare(word) : VM_ChooseFastArithmetic(word);
    ASSERT_NE(form, nullptr) << std::hex << word;
    const bool wholeOnTop = VM_FirstType(word) == VM_TYPE_VARIABLE;
    for (const Entry& left : entries) {
      for (size_t r = 0; r < (wholeOnTop ? std::size(entries) : std::size(int32s)); ++r) {
        vmops::OpStack general, own;
        for (vmops::OpStack* s : {&general, &own}) {
          s->PushReal(left.number, left.kind);
          if (wholeOnTop) {
            s->PushReal(entries[r].number, entries[r].kind);
          } else {
            s->Push(int32s[r]);
          }
        }
        // A refusal raises: its text stands for what the handler left.
        const auto run = [word](vmops::OpStack* s, VMHandler handler) {
          vmtest::ErrorCapture::text.clear();
          try {
            VMExec exec;
            s->top = handler(word, s->top, nullptr, &exec);
          } catch (const std::exception& raised) {
            vmtest::ErrorCapture::text += raised.what();
          }
          return vmtest::ErrorCapture::text;
        };
        const std::string generalReport = run(&general, VMHandlerTable[VM_Operation(word)]);
        const std::string ownReport = run(&own, form);
        const std::string what = std::to_string(word >> 8) + " on " + std::to_string(left.number) + ", case " +
                                 std::to_string(r);
        EXPECT_EQ(ownReport, generalReport) << what;
        ASSERT_EQ(own.Width(), general.Width()) << what;
        EXPECT_EQ(std::memcmp(own.top, general.top, size_t(own.Width())), 0) << what;
      }
    }
  }
}

TEST(VMThreadedCode, CacheDoublesAtTheSixthAndTheEleventhTranslation) {
  VMVerifierOff tablesOnly;  // about the tables: the words' stack use does not matter
  ThreadedCodeCache_Free();
  std::vector<std::vector<uint32_t>> blocks(11, Words("popz.v"));
  std::vector<std::unique_ptr<VMBuffer>> buffers;
  const int32_t capacities[11] = {8, 8, 8, 8, 8, 16, 16, 16, 16, 16, 32};
  for (size_t i = 0; i < blocks.size(); ++i) {
    buffers.push_back(BufferOver(blocks[i]));
    ASSERT_TRUE(buffers.back()->PrepareThreadedCode("block"));
    EXPECT_EQ(ThreadedCodeCache_Capacity(), capacities[i]) << i;
    EXPECT_EQ(ThreadedCodeCache_Count(), int32_t(i + 1));
  }
  // Every translation is still found after the moves of two doublings and is freed with its buffer.
  for (size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(ThreadedCodeCache_Users(reinterpret_cast<const uint8_t*>(blocks[i].data())), 1) << i;
  }
  buffers.clear();
  EXPECT_EQ(ThreadedCodeCache_Count(), 0);
}

TEST(VMThreadedCode, ASharerKeepsTheTranslationAfterItsOwnerIsGone) {
  VMVerifierOff tablesOnly;  // about the tables: the words' stack use does not matter
  std::vector<uint32_t> words = Words("popz.v\npush.d 2\npopz.v");
  const uint8_t* at = reinterpret_cast<const uint8_t*>(words.data());
  const int32_t before = ThreadedCodeCache_Count();
  auto owner = BufferOver(words);
  auto sharer = BufferOver(words);
  ASSERT_TRUE(owner->PrepareThreadedCode("owner"));
  ASSERT_TRUE(sharer->PrepareThreadedCode("sharer"));
  EXPECT_EQ(sharer->handlers, owner->handlers);
  EXPECT_EQ(sharer->indexTable, owner->indexTable);
  EXPECT_EQ(ThreadedCodeCache_Count(), before + 1);
  EXPECT_EQ(ThreadedCodeCache_Users(at), 2);
  owner.reset();
  EXPECT_EQ(ThreadedCodeCache_Users(at), 1);
  EXPECT_EQ(sharer->indexTable[4], 2);  // still readable: the last user frees the tables
  EXPECT_NE(sharer->handlers[2], nullptr);
  sharer->ReleaseThreadedCode();
  EXPECT_EQ(sharer->handlers, nullptr);
  EXPECT_EQ(ThreadedCodeCache_Users(at), 0);
  EXPECT_EQ(ThreadedCodeCache_Count(), before);
  auto again = BufferOver(words);
  ASSERT_TRUE(again->PrepareThreadedCode("again"));  // translated afresh
  EXPECT_EQ(ThreadedCodeCache_Users(at), 1);
}

TEST(VMThreadedCode, BadBuffersAreRefusedWithTheEntryNamed) {
  struct BadCase {
    std::vector<uint32_t> words;
    int32_t locals;
    const char* fault;
  };
  const int32_t unknownBuiltin = Function_BuiltinCount() + 5;
  std::vector<uint32_t> operandCut = Words("push.d 2");
  operandCut.pop_back();
  const BadCase cases[] = {
      {operandCut, 0, "its operand runs past the end of the code"},
      {Words("b +2"), 0, "its branch target 8 is not an instruction"},
      {Words("b -1"), 0, "its branch target -4 is not an instruction"},
      {Words("push.d 2\nb -2"), 0, "its branch target 4 is not an instruction"},  // into the operand
      {Words("bf +3\npush.d 1"), 0, "its branch target 12 is not an instruction"},
      {Words("pushenv +3\npush.d 1"), 0, "its branch target 12 is not an instruction"},
      {Words("call.i id-1 imm=0"), 0, "it calls function id -1"},
      {Words("call.i id" + std::to_string(unknownBuiltin) + " imm=0"), 0, "which does not exist"},
      {Words("pop.v.v local.x"), 2, "it names local slot 3 of 2"},
      // A global's push with the operand flag but a type that gives the operand no bytes.
      {{0xC2090000u}, 0, "its operand is missing"},
      {{0xE1191919u}, 4, "its operand is missing"},
  };
  for (const BadCase& c : cases) {
    vmtest::ErrorCapture capture;
    auto buffer = BufferOver(c.words, c.locals);
    EXPECT_THROW(buffer->PrepareThreadedCode("scr_bad"), std::runtime_error);
    EXPECT_NE(capture.text.find("Bytecode of scr_bad refused"), std::string::npos) << capture.text;
    EXPECT_NE(capture.text.find(c.fault), std::string::npos) << capture.text;
    EXPECT_EQ(buffer->handlers, nullptr);
    EXPECT_EQ(ThreadedCodeCache_Users(buffer->codeWords), 0);
  }
  // A branch to the end of the code and a with-statement's early exit pass the word checks.
  VMVerifierOff wordChecksOnly;
  for (const char* text : {"b +1", ".word 0xBBF00005"}) {
    std::vector<uint32_t> words = Words(text);
    auto buffer = BufferOver(words);
    EXPECT_TRUE(buffer->PrepareThreadedCode("scr_good")) << text;
  }
}

// The load-time stack check: every path's entries, by depth and kind, from the first word.
TEST(VMThreadedCode, TheStackCheckRefusesCodeThatTakesEntriesItDidNotPush) {
  struct Case {
    const char* code;
    const char* fault;  // null: accepted
  };
  const Case cases[] = {
      // Below the frame, one operator of each family, both branch forms and the break forms.
      {"add.s.s\nexit.v", "it takes a string entry below its function's frame"},
      {"mul.v.v\nexit.v", "it takes a value entry below"},
      {"div.d.d\nexit.v", "it takes a 8-byte number entry below"},
      {"rem.i.i\nexit.v", "it takes a 4-byte number entry below"},
      {"mod.v.v\nexit.v", "below its function's frame"},
      {"sub.v.v\nexit.v", "below its function's frame"},
      {"and.i.i\nexit.v", "below its function's frame"},
      {"or.v.v\nexit.v", "below its function's frame"},
      {"xor.v.v\nexit.v", "below its function's frame"},
      {"shl.v.v\nexit.v", "below its function's frame"},
      {"shr.v.v\nexit.v", "below its function's frame"},
      {"set.v.v mode=3\nexit.v", "below its function's frame"},
      {"neg.v.v\nexit.v", "below its function's frame"},
      {"not.b.b\nexit.v", "below its function's frame"},
      {"conv.i.v\nexit.v", "it takes a 4-byte number entry below"},
      {"bt +1\nexit.v", "it takes a 4-byte number entry below"},
      {"bf +1\nexit.v", "it takes a 4-byte number entry below"},
      {"dup.v imm=0\nexit.v", "it takes 16 bytes of entries, 0 there"},
      {"popz.v\nexit.v", "below its function's frame"},
      {"ret.v", "it takes a value entry below"},
      {"call.i id0 imm=2\nexit.v", "it takes a value entry below"},
      {"chkindex\nexit.v", "below its function's frame"},
      {"push.i.e 0\npushaf\nexit.v", "it takes a value entry below"},
      {"push.v global.a\npush.i.e 0\npopaf\nexit.v", "it takes a value entry below"},
      {"push.i.e 0\npushac\nexit.v", "it takes a value entry below"},
      {"setowner\nexit.v", "below its function's frame"},
      {".word 0xFFFFFFF6\nexit.v", "below its function's frame"},  // isnullval
      {"push.v stack.v\nret.v", "it takes a 4-byte number entry below"},
      {"pop.v.v self.v", "it takes a value entry below"},
      // Entries of another kind: an int64 or two doubles read as a string or a value.
      {"push.l 4096\nconv.s.v\nret.v", "it reads a string entry where a 8-byte number entry lies"},
      {"push.d 1\npush.d 2\npopz.v\nexit.v", "it reads a value entry where a 8-byte number entry lies"},
      {"push.l 1\npush.l 2\npush.i.e 0\npushaf\nexit.v", "it reads a value entry where a 8-byte number"},
      {"push.v global.a\ndup.d imm=1\nexit.v", "it duplicates a value entry as type 0"},
      {"push.d 1\npop.e.v 4", "it takes 16 bytes of entries, 8 there"},
      {"push.d 3\npop.v.f self.v", "it stores a value of type 1"},
      // What is handed back, and paths that meet.
      {"push.d 2.5\nret.d", "it returns a 8-byte number entry, which its caller cannot take"},
      {"push.d 1\npush.d 2", "the code ends with a 8-byte number entry on top"},
      {"push.v global.c\nconv.v.b\nbt skip\npush.d 1\nskip:\nexit.v", "the paths that meet at offset"},
      {"loop:\npush.v global.a\nb loop", "the paths that meet at offset 0"},
      {"push.v global.a\nconv.v.i\npushenv end\nend:\npopenv end", "its with-statement target is not a constant"},
      {".word 0xBBF00000", "it closes a with-statement that is not open here"},
      // Accepted: loops, joins of constants, with-statements, swaps and rotations, returns.
      {"push.i.e 3\nloop:\npush.i.e 1\nsub.i.i\ndup.i imm=0\nbt loop\npopz.i\nexit.v", nullptr},
      {"push.v global.c\nconv.v.b\nbf other\npush.i.e 1\nb done\nother:\npush.i.e 2\ndone:\nconv.i.v\nret.v", nullptr},
      {"push.i.e 0\npushenv end\nbody:\npush.i.e 7\npop.v.i self.hp\nend:\npopenv body\nexit.v", nullptr},
      {"push.v global.s\npush.i.e -9\npushenv end\nbody:\n.word 0xBBF00000\nb out\nend:\npopenv body\nout:\nexit.v", nullptr},
      {"push.v global.a\npush.v global.b\ndup.v imm=-30719\nadd.v.v\nret.v", nullptr},
      {"push.v global.a\npush.v global.b\npop.e.v 4\npopz.v\npopz.v\nexit.v", nullptr},
      {"push.v global.a\npush.i.e 2\npush.v global.b\npush.v global.c\npop.v.v stacktop.x\npop.v.i self.n\nret.v", nullptr},
      {"push.i.e 1\nconv.i.v\nret.v", nullptr},
      {"push.d 1\nexit.v", nullptr},  // 8 bytes: nothing is handed back
  };
  WideRegistry registry;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::vector<uint32_t> words = Words(c.code);
    auto buffer = BufferOver(words);
    vmtest::ErrorCapture capture;
    if (c.fault == nullptr) {
      EXPECT_TRUE(buffer->PrepareThreadedCode("scr_checked")) << capture.text;
      continue;
    }
    EXPECT_THROW(buffer->PrepareThreadedCode("scr_checked"), std::runtime_error);
    EXPECT_NE(capture.text.find("Bytecode of scr_checked refused: the instruction at offset "), std::string::npos)
        << capture.text;
    EXPECT_NE(capture.text.find(c.fault), std::string::npos) << capture.text;
  }
}

// A branch word with an operand goes where the load check looked: its target counts from the
// word, whatever operand follows it.
TEST(VMThreadedCode, ABranchWithAnOperandTargetsTheInstructionTheCheckSaw) {
  const std::vector<uint32_t> words = {0xF6000003u, 0, 0, 0xC0000000u, 0, 0, 0x9E000000u, 0x9D000000u};
  auto buffer = BufferOver(words);
  ASSERT_TRUE(buffer->PrepareThreadedCode("scr_branch"));
  VMExec e;
  e.buffer = buffer.get();
  e.pc = 12;  // past the word and its operand
  VM_TakeBranch(words[0], &e);
  EXPECT_EQ(e.pc, 12);
  EXPECT_EQ(e.threadIndex, buffer->indexTable[3]);
}

// A try block's handlers are checked from the hook's call, with the thrown value on the stack as
// it was before the hook's two arguments.
TEST(VMThreadedCode, TryHandlersAreCheckedFromTheHooksConstantPositions) {
  const int32_t hook = vmtest::RegisterBuiltin("@@try_hook@@", F_TryHook, 2);
  const std::string call = "call.i id" + std::to_string(hook) + " imm=2\n";
  // 0 push, 4 conv, 8 push, 12 conv, 16 call (8 bytes), 24 popz, 28 b, 32 the catch, 36 after.
  const auto code = [&](const std::string& catchPush) {
    return "push.i.e -1\nconv.i.v\n" + catchPush + "conv.i.v\n" + call + "popz.v\nb after\npopz.v\nafter:\nexit.v";
  };
  struct Case {
    std::string code;
    const char* fault;
  };
  const Case cases[] = {
      {code("push.i.e 32\n"), nullptr},
      {code("push.i.e 34\n"), "whose handler at 34 is not an instruction of the code"},
      {code("push.v global.at\nconv.v.i\n"), "whose handler positions are not constants"},
      {"push.d 1\n" + code("push.i.e 44\n"), nullptr},  // the handler keeps the double below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::vector<uint32_t> words = Words(c.code);
    auto buffer = BufferOver(words);
    vmtest::ErrorCapture capture;
    if (c.fault == nullptr) {
      EXPECT_TRUE(buffer->PrepareThreadedCode("scr_try")) << capture.text;
      continue;
    }
    EXPECT_THROW(buffer->PrepareThreadedCode("scr_try"), std::runtime_error);
    EXPECT_NE(capture.text.find(c.fault), std::string::npos) << capture.text;
  }
}

}  // namespace
