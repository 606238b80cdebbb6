// The handler contract: word fields, operand entries, narrowing, result placement, the handler
// table and the interpreter's error report.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMHandler.h"
#include "tests/runtime/Files/Code/Bytecode/VMTestSupport.h"
#include "tests/support/bytecode/Assembler.h"

namespace {

uint32_t Word(const char* text) {
  bytecode::Module m = bytecode::Assemble(text);
  EXPECT_TRUE(m.ok()) << m.error;
  return m.words.at(0);
}

// Errors reach this handler, which throws so that VM_Error returns to nobody.
std::string g_reported;
void Capture(const char* text) {
  g_reported = text;
  throw std::runtime_error(text);
}

struct ErrorCapture {
  ErrorCapture() { Error_SetHandler(Capture); g_reported.clear(); g_SilencedErrorOccurred = false; }
  ~ErrorCapture() { Error_SetHandler(nullptr); g_ErrorSilenced = false; g_SilencedErrorOccurred = false; }
};

TEST(VMHandlerContract, WordFieldsDecode) {
  const uint32_t add = Word("add.i.v mode=2");
  EXPECT_EQ(VM_Operation(add), 12);
  EXPECT_EQ(VM_FirstType(add), VM_TYPE_INT32);
  EXPECT_EQ(VM_SecondType(add), VM_TYPE_VARIABLE);
  EXPECT_EQ(VM_TypeByte(add), 0x52);
  EXPECT_EQ(VM_Mode(add), 2);
  EXPECT_FALSE(VM_HasOperand(add));
  const uint32_t push = Word("push.i.e -7");
  EXPECT_EQ(VM_Operation(push), 4);
  EXPECT_EQ(VM_Immediate(push), -7);
  EXPECT_EQ(VM_Operation(Word("push.v self.x")), 0);
  EXPECT_TRUE(VM_HasOperand(Word("push.v self.x")));
  EXPECT_EQ(VM_InstructionSize(Word("push.d 2")), 12);
  EXPECT_EQ(VM_InstructionSize(Word("push.e 2")), 4);  // operand flag, but no operand bytes
  EXPECT_EQ(VM_BranchOffset(Word("b -1")), -1);
  EXPECT_EQ(VM_BranchOffset(Word("b +1")), 1);
  EXPECT_EQ(VM_Operation(Word("b +1")), 22);
  EXPECT_EQ(VM_Operation(Word("call.i 5")), 25);
  EXPECT_EQ(VM_Operation(Word("ret.v")), 28);
}

TEST(VMHandlerContract, BreakWordIsNotADiscardingPop) {
  const uint32_t brk = Word("break 0");
  EXPECT_EQ(VM_Operation(brk), 31);
  EXPECT_TRUE(VM_IsBreak(brk));
  EXPECT_TRUE(VM_IsBreak(Word("chkindex")));
  for (uint32_t pop : {0x1F050000u, 0x9F050000u, 0xDF050000u, 0xBF050000u}) {
    EXPECT_EQ(VM_Operation(pop), 31);
    EXPECT_FALSE(VM_IsBreak(pop)) << std::hex << pop;
  }
  EXPECT_EQ(VMHandlerTable[30], VMHandlerTable[31]);
  EXPECT_STREQ(VM_HandlerName(30), "DoPopNull");
  EXPECT_STREQ(VM_HandlerName(31), "DoPopNull");
}

TEST(VMHandlerContract, StackEntriesOfEveryTypeWalkAndLoad) {
  alignas(16) uint8_t stack[64] = {};
  struct LoadCase {
    int32_t type;
    int32_t width;
    uint32_t kind;
    double real;
  };
  VM_Write<double>(stack, 2.5);
  const LoadCase cases[] = {
      {VM_TYPE_DOUBLE, 8, KIND_NUMBER, 2.5},
      {VM_TYPE_UNDEFINED, 0, KIND_UNDEFINED, 0},
  };
  for (const LoadCase& c : cases) {
    RValue value{};
    value.kind = KIND_UNSET;
    EXPECT_EQ(VM_LoadOperand(stack, c.type, &value) - stack, c.width);
    EXPECT_EQ(RValue_Kind(&value), c.kind);
    if (c.kind == KIND_NUMBER) {
      EXPECT_EQ(value.real, c.real);
    }
  }
  // Entries are packed at 4-byte places: an int64 at offset 4, a float, an int32, a bool.
  VM_Write<int64_t>(stack + 4, -3);
  RValue v{};
  EXPECT_EQ(VM_LoadOperand(stack + 4, VM_TYPE_INT64, &v), stack + 12);
  EXPECT_EQ(v.real, -3.0);
  VM_Write<float>(stack, 0.5f);
  EXPECT_EQ(VM_LoadOperand(stack, VM_TYPE_FLOAT, &v), stack + 4);
  EXPECT_EQ(v.real, 0.5);
  VM_Write<int32_t>(stack, -9);
  EXPECT_EQ(VM_LoadOperand(stack, VM_TYPE_INT32, &v), stack + 4);
  EXPECT_EQ(v.real, -9.0);
  VM_Write<int32_t>(stack, 7);
  EXPECT_EQ(VM_LoadOperand(stack, VM_TYPE_BOOL, &v), stack + 4);
  EXPECT_EQ(RValue_Kind(&v), uint32_t(KIND_BOOL));
  EXPECT_EQ(v.real, 7.0);  // not made 0 or 1
  VM_Write<uint64_t>(stack, 0);
  EXPECT_EQ(VM_LoadOperand(stack, VM_TYPE_STRING, &v), stack + 8);
  EXPECT_EQ(RValue_Kind(&v), uint32_t(KIND_STRING));
  RValue whole{};
  RValue_StoreWholeReal(&whole, 4.0, KIND_INT32);
  std::memcpy(stack + 4, &whole, 16);
  EXPECT_EQ(VM_LoadOperand(stack + 4, VM_TYPE_VARIABLE, &v), stack + 20);
  EXPECT_EQ(v.kind, uint32_t(KIND_INT32));
  for (int32_t type : {7, 8, 10, 11, 12, 13, 14, 15}) {
    v.kind = 99;
    EXPECT_EQ(VM_LoadOperand(stack, type, &v), stack) << type;
    EXPECT_EQ(v.kind, 99u) << type;
  }
  const int32_t widths[16] = {8, 4, 4, 8, 4, 16, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int32_t type = 0; type < 16; ++type) EXPECT_EQ(VM_StackEntrySize(type), widths[type]) << type;
}

TEST(VMHandlerContract, VariableKindsNarrow) {
  struct NarrowCase {
    uint32_t kind;
    int32_t type;
    const char* error;
  };
  const NarrowCase cases[] = {
      {KIND_NUMBER, VM_TYPE_DOUBLE, nullptr},  {KIND_BOOL, VM_TYPE_DOUBLE, nullptr},
      {KIND_INT32, VM_TYPE_INT32, nullptr},    {KIND_INT64, VM_TYPE_INT64, nullptr},
      {KIND_STRING, VM_TYPE_STRING, nullptr},  {KIND_ARRAY, -1, "illegal array use"},
      {KIND_PTR, -1, "illegal pointer use"},   {KIND_UNDEFINED, -1, "undefined value"},
      {KIND_STRUCT, -1, "Malformed variable"}, {KIND_UNSET, -1, "Malformed variable"},
      {0x01000007u, -1, "Malformed variable"},  // a flag bit above the kind: all 32 bits count
  };
  for (const NarrowCase& c : cases) {
    const char* error = nullptr;
    EXPECT_EQ(VM_NarrowKind(c.kind, &error), c.type) << c.kind;
    if (c.error) {
      EXPECT_STREQ(error, c.error) << c.kind;
    }
  }
}

TEST(VMHandlerContract, TypedOperandsNarrowTopFirstAndPlaceTheResult) {
  alignas(16) uint8_t stack[64] = {};
  RValue left{}, right{};
  RValue_StoreWholeReal(&right, 0, KIND_INT32);
  RValue_StoreWholeReal(&left, 1.0, KIND_BOOL);
  std::memcpy(stack, &right, 16);
  std::memcpy(stack + 16, &left, 16);
  VMExec exec;
  const uint32_t mul = Word("mul.v.v");
  VMOperands ops = VM_NarrowOperands(mul, stack, "DoMul", &exec);
  EXPECT_EQ(ops.narrowed, 0x02);  // bool narrows to a double, int32 to int32
  EXPECT_EQ(ops.end, stack + 32);
  EXPECT_EQ(VM_ResultPlace(VM_TypeByte(mul), 4, ops.end), stack + 16);
  // Two raw int32 entries: a raw 4-byte result where they ended.
  ops = VM_NarrowOperands(Word("mul.i.i"), stack, "DoMul", &exec);
  EXPECT_EQ(ops.end, stack + 8);
  EXPECT_EQ(VM_ResultPlace(0x22, 4, ops.end), stack + 4);
  // An int32 entry on top of a variable: a whole value.
  ops = VM_NarrowOperands(Word("mul.i.v"), stack, "DoMul", &exec);
  EXPECT_EQ(ops.end, stack + 20);
  EXPECT_EQ(VM_ResultPlace(0x52, 4, ops.end), stack + 4);

  // A refused operand is reported with its side; the top entry first.
  RValue unset{};
  RValue_StoreWhole(&unset, 0, 0, KIND_UNSET);
  std::memcpy(stack, &unset, 16);
  ErrorCapture capture;
  EXPECT_THROW(VM_NarrowOperands(Word("add.v.v"), stack, "DoAdd", &exec), std::runtime_error);
  EXPECT_EQ(g_reported, "DoAdd :1: Malformed variable");
  g_ErrorSilenced = true;
  vmtest::CodeOfSize code(40);
  exec.buffer = &code.buffer;
  exec.depth = 2;
  ops = VM_NarrowOperands(Word("add.v.v"), stack, "DoAdd", &exec);
  EXPECT_EQ(ops.narrowed, 0x05);  // the refused side stays a variable
  EXPECT_EQ(exec.pc, 40);
  EXPECT_EQ(exec.depth, 0);
  EXPECT_TRUE(g_SilencedErrorOccurred);
}

TEST(VMHandlerContract, EverySlotHasAHandler) {
  ErrorCapture capture;
  alignas(16) uint8_t stack[32] = {};
  VMExec exec;
  for (int32_t slot = 0; slot < 32; ++slot) ASSERT_NE(VMHandlerTable[slot], nullptr) << slot;
  // Silenced: a failing operator (two bools have no sum) ends the running code.
  g_ErrorSilenced = true;
  vmtest::CodeOfSize code(12);
  exec.buffer = &code.buffer;
  EXPECT_EQ(VMHandlerTable[12](0x0C440000u, stack + 16, stack, &exec), stack + 24);
  EXPECT_EQ(exec.pc, 12);
  EXPECT_TRUE(g_SilencedErrorOccurred);
}

TEST(VMHandlerContract, ReportedTextIsNeverAFormat) {
  ErrorCapture capture;
  VMExec exec;
  const char* message = "Could not convert left-hand-side of '%' operator to a number %s %n";
  EXPECT_THROW(VM_Error(&exec, "%s", message), std::runtime_error);
  EXPECT_EQ(g_reported, message);
}

}  // namespace
