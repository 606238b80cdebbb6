// Threaded code of a bytecode buffer: the handler and index tables, the specialised handlers by
// instruction form, the shared translations and their cache, and the buffers that are refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/VMBuffer.h"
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
  std::vector<uint32_t> words = Words("popz.v\npush.d 2\npopz.v");
  ASSERT_EQ(words.size(), 5u);
  auto buffer = BufferOver(words);
  ASSERT_TRUE(buffer->PrepareThreadedCode("three"));
  const int32_t expected[] = {0, 1, -1, -1, 2, 0};
  for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(buffer->indexTable[k], expected[k]) << k;
  for (int32_t n = 0; n < 3; ++n) EXPECT_NE(buffer->handlers[n], nullptr) << n;
  EXPECT_EQ(buffer->handlers[3], nullptr);
  const VMHandler* first = buffer->handlers;
  EXPECT_TRUE(buffer->PrepareThreadedCode("three"));  // prepared once
  EXPECT_EQ(buffer->handlers, first);

  std::vector<uint32_t> none = {0};
  VMBuffer empty(reinterpret_cast<const uint8_t*>(none.data()), 0, 0, 0, false);
  ASSERT_TRUE(empty.PrepareThreadedCode("empty"));
  EXPECT_EQ(empty.handlers[0], nullptr);
  EXPECT_EQ(empty.indexTable[0], 0);
}

TEST(VMThreadedCode, FourFormsGetTheirSpecialisedHandlers) {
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
      {"conv.i.d", nullptr},                         {"pop.v.v local.x", VM_FastPopLocal},
      {"pop.v.v self.x", nullptr},                   {"pop.v.i local.x", nullptr},
  };
  for (const FormCase& c : cases) {
    std::vector<uint32_t> words = Words(c.text);
    auto buffer = BufferOver(words);
    ASSERT_TRUE(buffer->PrepareThreadedCode(c.text)) << c.text;
    const VMHandler general = VMHandlerTable[VM_Operation(words[0])];
    EXPECT_EQ(buffer->handlers[0], c.handler != nullptr ? c.handler : general) << c.text;
  }
}

TEST(VMThreadedCode, CacheDoublesAtTheSixthAndTheEleventhTranslation) {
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
  // A branch to the end of the code and a with-statement's early exit are fine.
  for (const char* text : {"b +1", ".word 0xBBF00005"}) {
    std::vector<uint32_t> words = Words(text);
    auto buffer = BufferOver(words);
    EXPECT_TRUE(buffer->PrepareThreadedCode("scr_good")) << text;
  }
}

}  // namespace
