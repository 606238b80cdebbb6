// The extended instructions, run one at a time on a small stack: index checks, array element
// references and stores, statics set-up, the undefined test and unknown sub-operations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMBreak.h"
#include "runtime/Files/Code/VM_Exec.h"
#include "tests/runtime/Files/Code/Bytecode/VMTestSupport.h"

namespace {

// Hands single instruction words to VM_DoBreak and checks the stack pointer it returns, the bytes
// found there and the globals it touches. BreakWord keeps the low 16 bits of the sub-operation, so
// -1 becomes 0xFF0FFFFF. The stack grows downwards and the returned pointer is the new top: top +
// 4 means that an int was popped, top - 4 that one was pushed. g_SavedArrayRef links two of the
// instructions, as pushac (-4) sets it and popaf (-3) clears it.
uint32_t BreakWord(int32_t sub) { return 0xFF0F0000u | (uint32_t(sub) & 0xFFFF); }

// A small stack that grows towards lower addresses, so what was pushed first lies highest.
struct Stack {
  alignas(16) uint8_t bytes[256] = {};
  // Starting in the middle leaves 128 bytes below for pushes, including those of the instruction
  // itself, and 128 zeroed bytes above.
  uint8_t* top = bytes + 128;
  void PushInt(int32_t v) {
    top -= 4;
    VM_Write<int32_t>(top, v);
  }
  void PushValue(const RValue& v) {
    top -= 16;
    // A plain copy of the bytes takes no reference. The entry and v then share one count, and an
    // instruction that releases the entry uses up what v held.
    std::memcpy(top, &v, 16);
  }
  RValue* ValueAt(uint8_t* at) { return reinterpret_cast<RValue*>(at); }
};

// Returns a value of KIND_ARRAY around a new array. For length 0 Grow is not called and the array
// stays as it was created.
RValue ArrayOf(int32_t length) {
  RValue v{};
  v.arr = Array_CreateEmpty();
  v.flags = 0;
  v.kind = KIND_ARRAY;
  if (length > 0) v.arr->Grow(length);
  return v;
}

// The valid range is 0 to 31999, and the cases sit on both sides of each bound.
TEST(VMBreak, IndexChecksReportAndLeaveTheIndex) {
  struct IndexCase {
    int32_t index;
    const char* error;  // null: passes
  };
  const IndexCase cases[] = {{0, nullptr}, {31999, nullptr}, {32000, "Array index must be < 32000"},
                             {-1, "Array index must be positive"}};
  VMExec exec;
  for (const IndexCase& c : cases) {
    vmtest::ErrorCapture capture;
    Stack s;
    s.PushInt(c.index);
    if (c.error == nullptr) {
      // The returned top equals the one passed in: the check looks at the index without popping
      // it, so the next instruction can use it.
      EXPECT_EQ(VM_DoBreak(BreakWord(-1), s.top, nullptr, &exec, true), s.top) << c.index;
    } else {
      EXPECT_THROW(VM_DoBreak(BreakWord(-1), s.top, nullptr, &exec, true), std::runtime_error);
      EXPECT_EQ(capture.text, c.error);
      g_ErrorSilenced = true;  // silenced: the invocation ends, the index stays
      vmtest::CodeOfSize code(40);
      // A silenced error ends the invocation by moving pc to the end of the code, which needs a
      // buffer to take the size from. With 40 bytes of code pc becomes 40.
      exec.buffer = &code.buffer;
      EXPECT_EQ(VM_DoBreak(BreakWord(-1), s.top, nullptr, &exec, true), s.top);
      EXPECT_EQ(exec.pc, 40);
      // The buffer belongs to a local of this block while exec lives on, so the pointer must not
      // outlast it.
      exec.buffer = nullptr;
    }
    EXPECT_EQ(VM_Read<int32_t>(s.top), c.index);
  }
}

// Index 5 on an array of length 2 grows it to 6: elements 2 to 4 become real zeros and element 5
// receives the new inner array.
TEST(VMBreak, PushacGrowsWithRealZerosAndReferencesANewInnerArray) {
  VMExec exec;
  RValue holder = ArrayOf(2);
  Stack s;
  s.PushValue(holder);
  s.PushInt(5);
  uint8_t* after = VM_DoBreak(BreakWord(-4), s.top, nullptr, &exec, true);
  // Only the 4-byte index is popped. The reference then takes over the 16 bytes where the holder
  // lay.
  EXPECT_EQ(after, s.top + 4);
  RefDynamicArrayOfRValue* array = holder.arr;
  ASSERT_EQ(array->Length(), 6);
  for (int32_t i = 2; i < 5; ++i) {
    EXPECT_EQ(RValue_Kind(array->ElementAt(i)), uint32_t(KIND_NUMBER)) << i;
    EXPECT_EQ(array->ElementAt(i)->real, 0.0) << i;
  }
  EXPECT_EQ(RValue_Kind(array->ElementAt(5)), uint32_t(KIND_ARRAY));
  RValue* reference = reinterpret_cast<RValue*>(after);
  EXPECT_EQ(reference->kind, uint32_t(KIND_PTR));
  // The flag marks a pointer as an element reference; popaf refuses a pointer value that lacks it.
  EXPECT_EQ(reference->flags, VM_ELEMENT_REFERENCE_FLAG);
  EXPECT_EQ(reference->ptr, array->ElementAt(5));
  // The outer array stays remembered until popaf has stored through the reference.
  EXPECT_EQ(g_SavedArrayRef, array);

  // A second pushac on the element keeps its array; popaf then stores through the reference.
  RefDynamicArrayOfRValue* inner = array->ElementAt(5)->arr;
  RValue seven{};
  RValue_StoreWholeReal(&seven, 7, KIND_NUMBER);
  Stack t;
  t.PushValue(seven);
  RValue ref{};
  // Built by hand with the flag that pushac would set, since otherwise popaf would not accept it.
  RValue_StoreWhole(&ref, uint64_t(uintptr_t(array->ElementAt(5))), VM_ELEMENT_REFERENCE_FLAG, KIND_PTR);
  t.PushValue(ref);
  t.PushInt(1);
  // Index, reference and value are popped together: 4 + 16 + 16 = 36 bytes.
  EXPECT_EQ(VM_DoBreak(BreakWord(-3), t.top, nullptr, &exec, true), t.top + 36);
  // The store goes into the array already held by the element and does not replace it; storing at
  // index 1 makes its length 2.
  EXPECT_EQ(array->ElementAt(5)->arr, inner);
  ASSERT_EQ(inner->Length(), 2);
  EXPECT_EQ(inner->ElementAt(1)->real, 7.0);
  EXPECT_EQ(g_SavedArrayRef, nullptr);
}

TEST(VMBreak, PushafOutOfRangeAndPopafWithoutAReferenceAreReported) {
  VMExec exec;
  {
    vmtest::ErrorCapture capture;
    Stack s;
    s.PushValue(ArrayOf(3));
    // An array of length 3 has indexes 0 to 2, so 3 is the first one refused. The message gives
    // the index and then the length.
    s.PushInt(3);
    EXPECT_THROW(VM_DoBreak(BreakWord(-2), s.top, nullptr, &exec, true), std::runtime_error);
    EXPECT_EQ(capture.text, "Variable Index [3] out of range [3]");
  }
  // Without a reference popaf stores nothing and closes its state, the report raising or not:
  // X released, the saved array dropped, the three items popped. A pointer value that pushac did
  // not make (ptr() makes them from any number) is no reference.
  RValue target = ArrayOf(1);
  for (bool silenced : {false, true}) for (bool pointer : {false, true}) {
    SCOPED_TRACE(pointer ? "a pointer value" : "a number");
    vmtest::ErrorCapture capture;
    g_ErrorSilenced = silenced;
    RValue holder = ArrayOf(1);
    // Set by hand to the state pushac leaves behind, so the test can see that popaf clears it on
    // the error path too.
    g_SavedArrayRef = holder.arr;
    Stack s;
    RValue x{};
    RValue_InitString(&x, "dropped");
    s.PushValue(x);
    RValue notReference{};
    RValue_StoreWholeReal(&notReference, 1, KIND_NUMBER);
    // The pointer names a real element but has flags 0. A store made by mistake would change that
    // element and be caught by the last check of the loop.
    if (pointer) RValue_StoreWhole(&notReference, uint64_t(uintptr_t(target.arr->ElementAt(0))), 0, KIND_PTR);
    s.PushValue(notReference);
    s.PushInt(0);
    if (silenced) {
      EXPECT_EQ(VM_DoBreak(BreakWord(-3), s.top, nullptr, &exec, true), s.top + 36);
      EXPECT_TRUE(g_SilencedErrorOccurred);
    } else {
      EXPECT_THROW(VM_DoBreak(BreakWord(-3), s.top, nullptr, &exec, true), std::runtime_error);
      EXPECT_EQ(capture.text, "Array setup incorrect");
    }
    // X lies above the 4-byte index and the 16-byte second item, at top + 20. The undefined kind
    // shows that its string was given up and the slot cleared.
    EXPECT_EQ(s.ValueAt(s.top + 20)->kind, uint32_t(KIND_UNDEFINED));
    EXPECT_EQ(g_SavedArrayRef, nullptr);
    EXPECT_EQ(target.arr->ElementAt(0)->real, 0.0) << "nothing stored through the pointer";
  }
  RValue_FreeIfRef(&target);
}

// Sub-operation -6 pushes whether the statics are set up, and -7 marks them. Marking twice still
// reads back as 1, so it is a flag and not a counter.
TEST(VMBreak, StaticsAreMarkedOnceAndTheNullTestAndUnknownSubOperations) {
  std::map<std::string, int32_t> none;
  vmtest::TestCode entry("statics", "", none);
  VMExec exec;
  exec.code = entry.code();
  Stack s;
  uint8_t* after = VM_DoBreak(BreakWord(-6), s.top, nullptr, &exec, true);
  EXPECT_EQ(VM_Read<int32_t>(after), 0);
  VM_DoBreak(BreakWord(-7), s.top, nullptr, &exec, true);
  VM_DoBreak(BreakWord(-7), s.top, nullptr, &exec, true);
  after = VM_DoBreak(BreakWord(-6), s.top, nullptr, &exec, true);
  EXPECT_EQ(VM_Read<int32_t>(after), 1);
  exec.code = nullptr;
  // With no code entry there is nothing to look up, and the answer is 0.
  EXPECT_EQ(VM_Read<int32_t>(VM_DoBreak(BreakWord(-6), s.top, nullptr, &exec, true)), 0);

  struct NullCase {
    uint32_t kind;
    uint64_t payload;
    int32_t expected;
  };
  // Only undefined and a pointer with a zero payload count as null; a number 0 and KIND_NULL do
  // not. The payload 8 is not a real address, so that row also shows that the pointer is compared
  // without being followed.
  const NullCase nulls[] = {{KIND_UNDEFINED, 0, 1}, {KIND_PTR, 0, 1}, {KIND_PTR, 8, 0},
                            {KIND_NUMBER, 0, 0},    {KIND_NULL, 0, 0}};
  for (const NullCase& c : nulls) {
    Stack t;
    RValue v{};
    RValue_StoreWhole(&v, c.payload, 0, c.kind);
    t.PushValue(v);
    uint8_t* pushed = VM_DoBreak(BreakWord(-10), t.top, nullptr, &exec, true);
    // The tested value stays on the stack and the int32 answer is pushed below it.
    EXPECT_EQ(pushed, t.top - 4);
    EXPECT_EQ(VM_Read<int32_t>(pushed), c.expected) << c.kind;
  }

  struct UnknownCase {
    int32_t sub;
    const char* text;
  };
  // The message shows the low 16 bits without sign extension: -11 is 0x10000 - 11 = 0xfff5.
  for (const UnknownCase& c : {UnknownCase{5, "Unhandled break instruction 00000005"},
                               UnknownCase{-11, "Unhandled break instruction 0000fff5"}}) {
    vmtest::ErrorCapture capture;
    Stack t;
    EXPECT_THROW(VM_DoBreak(BreakWord(c.sub), t.top, nullptr, &exec, true), std::runtime_error);
    EXPECT_EQ(capture.text, c.text);
  }
  // setowner takes the token sign-extended.
  Stack u;
  u.PushInt(-2);
  // The owner is global state, so it is put back after the check.
  const uintptr_t saved = g_CurrentArrayOwner;
  EXPECT_EQ(VM_DoBreak(BreakWord(-5), u.top, nullptr, &exec, true), u.top + 4);
  // Sign extension gives 0xFFFFFFFFFFFFFFFE; widening without the sign would give
  // 0x00000000FFFFFFFE.
  EXPECT_EQ(g_CurrentArrayOwner, uintptr_t(int64_t(-2)));
  g_CurrentArrayOwner = saved;
}

}  // namespace
