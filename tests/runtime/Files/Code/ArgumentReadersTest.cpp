/*
 * Passes script values of many kinds to the readers that built-ins use for their arguments, and
 * checks the result and the exact error text. A call scope supplies the built-in's name and the
 * number of arguments passed, and the readers depend on both for their messages and for ignoring
 * positions that were not passed. A failed read reports and returns a neutral value such as 0,
 * false, empty text or null, so the test can go on and read the last message. Texts made from
 * other kinds live in shared scratch memory until it is reset, which the last test measures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MethodValue.h"
#include "ValueTestSupport.h"

using namespace value_test;

namespace {

// One argument, read by a built-in called "probe".
class ArgumentReadersTest : public ::testing::Test {
 protected:
  template <typename Read>
  auto ReadOne(Value arg, Read read) {
    // The scope must be open while the reader runs. It covers one argument, so index 0 is valid
    // and most messages call it argument 1.
    BuiltinCallScope call("probe", 1);
    return read(&arg.v, 0);
  }
  ErrorCapture errors;
};

TEST_F(ArgumentReadersTest, NumericReadersAcceptNumberKindsAndNumericStrings) {
  // The integer reader takes the text "12", but a sign is accepted only by the floating-point
  // reader here; the next test shows "-12" refused by KVGI32.
  EXPECT_EQ(ReadOne(String("12"), KVGI32), 12);
  EXPECT_EQ(ReadOne(String("-12"), KVGF), -12.0f);
  EXPECT_EQ(ReadOne(Number(-1), KVGU32), 4294967295u);
  // Only the low 32 bits are kept, so 2^32 + 5 reads as 5 and the int64 0x100000007 as 7. There is
  // no clamping and no report.
  EXPECT_EQ(ReadOne(Number(4294967296.0 + 5), KVGI32), 5);
  EXPECT_EQ(ReadOne(Number(3.9), KVGU32), 3u);
  EXPECT_EQ(ReadOne(Int64(0x100000007LL), KVGI32), 7);
  // Reals in and just past int32 read as the 64-bit truncation's low half.
  const struct {
    double real;
    int32_t read;
  } reals[] = {{-3.9, -3},
               {2147483647.9, 2147483647},
               {-2147483648.0, INT32_MIN},
               {-2147483648.5, INT32_MIN},
               {2147483648.0, INT32_MIN},
               {-2147483649.0, 2147483647},
               {std::nan(""), 0}};
  // 2147483648 is 0x80000000 in 64 bits, and its low half read as signed is INT32_MIN. -2147483649
  // has the low half 0x7FFFFFFF, so it comes out positive. NaN gives 0.
  for (const auto& c : reals) EXPECT_EQ(ReadOne(Number(c.real), KVGI32), c.read) << c.real;
  EXPECT_EQ(ReadOne(Ref(100002), KVGR), 100002.0);
  EXPECT_EQ(ReadOne(Bool(1), KVGR), 1.0);
  EXPECT_EQ(ReadOne(Number(-2.7), Arg_GetInt64), -2);
  EXPECT_EQ(ReadOne(Int32(-3), Arg_GetInt64), -3);
  EXPECT_EQ(errors.Count(), 0u) << errors.Last();
}

TEST_F(ArgumentReadersTest, NumericReadersReportTheirFixedMessages) {
  EXPECT_EQ(ReadOne(String("-12"), KVGI32), 0);
  EXPECT_EQ(errors.Last(), "probe argument 1 incorrect type (string) expecting a Number (KVGI32)");
  EXPECT_EQ(ReadOne(String("abc"), KVGR), 0.0);
  EXPECT_EQ(errors.Last(), "probe argument 1 incorrect type (string) expecting a Number (KVGR)");
  EXPECT_EQ(ReadOne(Undefined(), KVGF), 0.0f);
  EXPECT_EQ(errors.Last(), "probe argument 1 incorrect type (undefined) expecting a Number (KVGF)");
  EXPECT_EQ(ReadOne(NewArray(), KVGU32), 0u);
  EXPECT_EQ(errors.Last(), "probe argument 1 incorrect type (array) expecting a Number (KVGU32)");
  EXPECT_EQ(ReadOne(Pointer(nullptr), Arg_GetInt64), 0);
  EXPECT_EQ(errors.Last(), "probe argument 1 incorrect type (ptr) expecting a Number");
  // This reader fails with -1 where the other numeric ones give 0, so a caller can tell the
  // failure from a null pointer or zero.
  EXPECT_EQ(ReadOne(String("x"), Arg_GetPointerOrNumber), -1);
  EXPECT_EQ(errors.Last(), "probe argument 1 incorrect type (string) expecting a Number or Pointer");
  EXPECT_EQ(ReadOne(Number(1), Arg_GetPointer), nullptr);
  EXPECT_EQ(errors.Last(), "probe argument 1 incorrect type (number) expecting a Pointer");
}

TEST_F(ArgumentReadersTest, BoolReader) {
  // An undefined value that was really passed is simply false, with no report. A position that was
  // not passed gives false as well, but is reported, as a later test shows.
  EXPECT_FALSE(ReadOne(Undefined(), KVGB));
  EXPECT_TRUE(ReadOne(Number(0.6), KVGB));
  // The limit is above one half, not above zero: 0.5 is false and 0.6 is true.
  EXPECT_FALSE(ReadOne(Number(0.5), KVGB));
  EXPECT_TRUE(ReadOne(Bool(1), KVGB));
  EXPECT_TRUE(ReadOne(NewStruct(), KVGB));
  EXPECT_EQ(errors.Count(), 0u);
  EXPECT_FALSE(ReadOne(String("true"), KVGB));
  EXPECT_EQ(errors.Last(), "probe argument 1 incorrect type (string) expecting a Boolean (KVGB)");
}

TEST_F(ArgumentReadersTest, StringReaderGivesTextFormsThatLastTheTick) {
  EXPECT_STREQ(ReadOne(String("name"), KVGS), "name");
  EXPECT_STREQ(ReadOne(String(nullptr), KVGS), "");
  // The pointer is kept across many later reads, so the text must not move or be reused before the
  // scratch memory is reset.
  const char* number = ReadOne(Number(2.5), KVGS);
  Value array = NewArray();
  RValue_Assign(Array_WriteElement(&array, 0), &String("a"));
  const char* list = ReadOne(array, KVGS);
  // Many more texts in the same tick overflow the main block; the first ones stay readable.
  for (int i = 0; i < 20; ++i) ReadOne(Number(i + 0.5), KVGS);
  for (int i = 0; i < 8; ++i) ReadOne(Int64(i), KVGS);
  EXPECT_STREQ(number, "2.50");
  EXPECT_STREQ(list, "[ \"a\" ]");
  EXPECT_EQ(errors.Count(), 0u);
  EXPECT_STREQ(ReadOne(Pointer(nullptr), KVGS), "");
  EXPECT_EQ(errors.Last(), "probe argument 1 incorrect type (ptr) expecting a String (KVGS)");
  // Comes after the last use of number and list, whose text does not outlive the reset.
  ArgScratch_Reset();
}

TEST_F(ArgumentReadersTest, ArrayAndMethodReadersShowTheZeroBasedPosition) {
  // The lambda is needed for the extra flag of the array reader. Its messages count from 0, unlike
  // the numeric readers, which would call the same position argument 1.
  EXPECT_EQ(ReadOne(Number(1), [](RValue* a, int32_t i) { return Arg_GetArray(a, i, false); }),
            nullptr);
  EXPECT_EQ(errors.Last(), "probe :: argument 0 is not an array");
  Value immutable = NewArray();
  immutable->arr->arrayFlags |= ARRAY_FLAG_IMMUTABLE;
  // The flag asks for an array that may be changed. The same immutable array is accepted when the
  // flag is false.
  EXPECT_EQ(ReadOne(immutable, [](RValue* a, int32_t i) { return Arg_GetArray(a, i, true); }),
            nullptr);
  EXPECT_EQ(errors.Last(), "probe :: argument 0 cannot be an immutable array");
  EXPECT_NE(ReadOne(immutable, [](RValue* a, int32_t i) { return Arg_GetArray(a, i, false); }),
            nullptr);

  errors.Clear();
  // With the flag false a value that is no method gives null quietly, so a caller can try it
  // first. With true the same value is also reported.
  EXPECT_EQ(ReadOne(String("f"), [](RValue* a, int32_t i) { return Arg_GetMethod(a, i, false); }),
            nullptr);
  EXPECT_EQ(errors.Count(), 0u);
  ReadOne(String("f"), [](RValue* a, int32_t i) { return Arg_GetMethod(a, i, true); });
  EXPECT_EQ(errors.Last(), "probe :: argument 0 is neither a method or a function");
  Value method;
  RValue_NewScriptRef(&method);
  EXPECT_NE(ReadOne(method, [](RValue* a, int32_t i) { return Arg_GetMethod(a, i, true); }),
            nullptr);
  // A plain integer is accepted as well as a method value.
  EXPECT_NE(ReadOne(Int32(3), [](RValue* a, int32_t i) { return Arg_GetMethod(a, i, true); }),
            nullptr);
}

TEST_F(ArgumentReadersTest, StructReaderRefusesInstancesAndOtherKinds) {
  Value plain = NewStruct();
  EXPECT_EQ(ReadOne(plain, Arg_GetStruct), plain->obj);
  // Differs from a plain struct only in its object kind. Both are called "struct" in the message,
  // so the kind of the value alone cannot tell them apart.
  KVObjectBase* instanceLike = KVObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_INSTANCE, false);
  Value instance;
  RValue_FromObject(&instance, instanceLike);
  EXPECT_EQ(ReadOne(instance, Arg_GetStruct), nullptr);
  EXPECT_EQ(errors.Last(), "probe argument 1 incorrect type (struct) needs to be a struct");
  EXPECT_EQ(ReadOne(Number(3), Arg_GetStruct), nullptr);
  EXPECT_EQ(errors.Last(), "probe argument 1 incorrect type (number) needs to be a struct");
}

TEST_F(ArgumentReadersTest, PositionsBeyondThePassedArgumentsAreNeverRead) {
  RValue args[2]{};
  RValue_FromReal(&args[0], 1.0);
  // args[1] holds a number but was not passed: the reader must not see it.
  RValue_FromReal(&args[1], 7.0);
  // The array has two elements but the scope declares one argument. The count in the scope decides
  // what may be read, not the contents of the array.
  BuiltinCallScope call("draw_thing", 1);
  EXPECT_EQ(KVGR(args, 0), 1.0);
  EXPECT_EQ(KVGR(args, 1), 0.0);
  EXPECT_EQ(errors.Last(), "draw_thing argument 2 incorrect type (undefined) expecting a Number (KVGR)");
  EXPECT_FALSE(KVGB(args, 1));
  EXPECT_EQ(errors.Last(), "draw_thing argument 2 incorrect type (undefined) expecting a Boolean (KVGB)");
  // Index 3 lies outside the array itself, so the count has to be checked before the element is
  // touched.
  EXPECT_STREQ(KVGS(args, 3), "");
  EXPECT_EQ(errors.Last(), "draw_thing argument 4 incorrect type (undefined) expecting a String (KVGS)");
  EXPECT_EQ(Arg_GetArray(args, 1, false), nullptr);
  EXPECT_EQ(errors.Last(), "draw_thing :: argument 1 is not an array");
  // Position 0 is within the count, but there is no array at all; the reader gives 0 and does not
  // follow the null pointer.
  EXPECT_EQ(KVGI32(nullptr, 0), 0);
}

TEST(ArgumentScratch, ResetKeepsOneBlockOfTheNewestSize) {
  // One small request and a reset make sure that a main block exists, whatever earlier tests left
  // behind.
  ArgScratch_Alloc(1);
  ArgScratch_Reset();
  uint64_t before = ArgScratch_MainBlockSize();
  ASSERT_GT(before, 0u);
  void* first = ArgScratch_Alloc(64);
  memset(first, 1, 64);
  void* big = ArgScratch_Alloc(before * 2);  // does not fit: an overflow block
  memset(big, 2, before * 2);
  // The large request gets a block of its own and must not move or overwrite the memory handed out
  // before it.
  EXPECT_EQ(static_cast<uint8_t*>(first)[63], 1);
  ArgScratch_Reset();
  uint64_t grown = ArgScratch_MainBlockSize();
  // The request for twice the old size, grown by half, comes to three times the old size. The next
  // round of the same size then fits in one block.
  EXPECT_GE(grown, before * 3);  // 1.5 times the request
  ArgScratch_Alloc(16);
  ArgScratch_Reset();
  EXPECT_EQ(ArgScratch_MainBlockSize(), grown);  // steady state: one block, no overflow
}

}  // namespace
