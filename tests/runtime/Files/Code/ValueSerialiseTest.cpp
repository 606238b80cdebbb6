/*
 * Writes values into a byte buffer, reads them back and compares kind, content and the position
 * where the reader stopped. Serialise and ReadBack wrap the two directions, and Append builds the
 * arrays sent through them. Other tests pass hand-made or shortened bytes straight to the reader,
 * which must return false and report an error, caught by ErrorCapture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/ValueConversions.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Code/ValueSerialise.h"
#include "ValueTestSupport.h"

using namespace value_test;

namespace {

// EXPECT_TRUE does not stop the test, so after a failed write the bytes written so far are still
// returned.
std::vector<uint8_t> Serialise(const RValue* value) {
  ValueByteBuffer buffer;
  EXPECT_TRUE(RValue_WriteSerialised(value, &buffer));
  return std::vector<uint8_t>(buffer.Data(), buffer.Data() + buffer.Length());
}

// The reader borrows the vector's memory for this call, so a temporary vector may be passed. The
// end position is stored on failure too.
bool ReadBack(const std::vector<uint8_t>& bytes, RValue* out, uint32_t* end = nullptr) {
  ValueByteReader reader{bytes.data(), static_cast<uint32_t>(bytes.size()), 0};
  bool ok = RValue_ReadSerialised(out, &reader);
  if (end) *end = reader.position;
  return ok;
}

// Writing at the current length adds one element: an array of length 2 is written at index 2. A
// value that holds no array yet is written at index 0.
void Append(RValue* array, const RValue* element) {
  int32_t index = RValue_Kind(array) == KIND_ARRAY && array->arr ? array->arr->Length() : 0;
  RValue_Assign(Array_WriteElement(array, index), element);
}

TEST(ValueSerialise, RoundTripOfEveryStoredKind) {
  std::vector<Value> values;
  values.push_back(Number(-2.25));
  values.push_back(Bool(1));
  values.push_back(String("text"));
  values.push_back(String(""));
  values.push_back(Int32(-9));
  // The value needs more than 32 bits, so losing the upper half would show.
  values.push_back(Int64(-(1LL << 50)));
  values.push_back(Ref(100007));
  values.push_back(Undefined());
  for (Value& value : values) {
    SCOPED_TRACE(RValue_KindName(&value));
    std::vector<uint8_t> bytes = Serialise(&value);
    Value back;
    uint32_t end = 0;
    ASSERT_TRUE(ReadBack(bytes, &back, &end));
    // The reader must consume exactly what the writer produced; equal values alone would not
    // reveal leftover bytes.
    EXPECT_EQ(end, bytes.size());
    EXPECT_EQ(RValue_Kind(&back), RValue_Kind(&value));
    EXPECT_TRUE(RValue_Equal(&back, &value));
  }
}

TEST(ValueSerialise, ArrayOfNumberStringAndInt64) {
  Value inner = NewArray();
  // Value overloads operator&, which makes it possible to take the address of a temporary. The
  // temporary lives until the whole statement ends, after the assignment is done.
  Append(&inner, &Int32(3));
  Value array = NewArray();
  Append(&array, &Number(1.5));
  Append(&array, &String("two"));
  Append(&array, &Int64(3));
  Append(&array, &inner);
  std::vector<uint8_t> bytes = Serialise(&array);
  Value back;
  ASSERT_TRUE(ReadBack(bytes, &back));
  ASSERT_EQ(RValue_Kind(&back), KIND_ARRAY);
  ASSERT_EQ(back->arr->Length(), 4);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(RValue_Equal(back->arr->ElementAt(i), array->arr->ElementAt(i))) << i;
  }
  RValue* nested = back->arr->ElementAt(3);
  ASSERT_EQ(RValue_Kind(nested), KIND_ARRAY);
  EXPECT_EQ(nested->arr->ElementAt(0)->i32, 3);
}

TEST(ValueSerialise, LayoutIsKindThenPayloadLittleEndian) {
  // Four different bytes make the order visible: kind 7 becomes 7, 0, 0, 0 and the payload becomes
  // 4, 3, 2, 1.
  std::vector<uint8_t> bytes = Serialise(&Int32(0x01020304));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{7, 0, 0, 0, 4, 3, 2, 1}));
  bytes = Serialise(&String(nullptr));
  // A null text is stored as the single byte 4 plus the terminator, so the reader can tell it from
  // real text.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 0, 0, 0, 4, 0}));
  Value back;
  ASSERT_TRUE(ReadBack(bytes, &back));
  EXPECT_EQ(RValue_AsString(&back), nullptr);  // the missing text comes back missing
}

TEST(ValueSerialise, StructComesBackAsARealEmptyStruct) {
  Value original = NewStruct();
  original->obj->SetMemberReal("hp", 3, 7);
  Value back;
  ASSERT_TRUE(ReadBack(Serialise(&original), &back));
  ASSERT_EQ(RValue_Kind(&back), KIND_STRUCT);
  ASSERT_NE(back->obj, nullptr);
  // A struct is read as a new object, and its members do not travel with it.
  EXPECT_NE(back->obj, original->obj);
  EXPECT_FALSE(back->obj->HasMember("hp"));
}

TEST(ValueSerialise, MissingArrayIsWrittenAsAnEmptyOne) {
  Value missing;
  missing->arr = nullptr;
  missing->kind = KIND_ARRAY;
  std::vector<uint8_t> bytes = Serialise(&missing);
  bytes.push_back(0xAB);  // something after the value stays unread
  Value back;
  uint32_t end = 0;
  ASSERT_TRUE(ReadBack(bytes, &back, &end));
  // Four bytes of kind and four of a zero count make 8, which leaves the added byte unread.
  EXPECT_EQ(end, 8u);
  ASSERT_EQ(RValue_Kind(&back), KIND_ARRAY);
  EXPECT_EQ(back->arr->Length(), 0);
}

TEST(ValueSerialise, BadOrCutFormsAreRefused) {
  Value array = NewArray();
  Append(&array, &String("abc"));
  Append(&array, &Number(1));
  std::vector<uint8_t> good = Serialise(&array);

  // Every cut of a good form is refused.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    // A new capture in each round clears the shared report list, so the count below belongs to
    // this cut alone.
    ErrorCapture errors;
    std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<long>(cut));
    Value back;
    EXPECT_FALSE(ReadBack(bytes, &back)) << cut;
    // A failure inside an element must not leave a half-filled array in the result.
    EXPECT_EQ(RValue_Kind(&back), KIND_UNDEFINED);
    // One report per cut means an enclosing array does not report its element's failure a second
    // time.
    EXPECT_EQ(errors.Count(), 1u) << cut;
  }

  struct Case {
    const char* label;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  // Positions in the messages count from the start of the bytes: the unterminated text starts at
  // byte 4, right after its kind. The count 0x40000000 is 1073741824, while 4 bytes remain after
  // kind and count.
  std::vector<Case> cases = {
      {"unknown kind", {16, 0, 0, 0}, "Serialised value: unknown kind 16 at byte 0"},
      {"negative count", {2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
       "Serialised value: array count -1 does not fit the 0 bytes left"},
      {"count beyond the bytes", {2, 0, 0, 0, 0x00, 0x00, 0x00, 0x40, 5, 0, 0, 0},
       "Serialised value: array count 1073741824 does not fit the 4 bytes left"},
      {"text without terminator", {1, 0, 0, 0, 'a', 'b'},
       "Serialised value: text without terminator at byte 4"},
  };
  for (const Case& test : cases) {
    ErrorCapture errors;
    Value back;
    EXPECT_FALSE(ReadBack(test.bytes, &back)) << test.label;
    EXPECT_EQ(errors.Last(), test.error) << test.label;
  }
}

TEST(ValueSerialise, DeepOrSelfHoldingArraysAreRefusedNotOverflowed) {
  ErrorCapture errors;
  Value array = NewArray();
  // The array now contains itself, so a writer without a depth limit would never finish.
  Append(&array, &array);
  ValueByteBuffer buffer;
  EXPECT_FALSE(RValue_WriteSerialised(&array, &buffer));
  EXPECT_EQ(errors.Last(), "Serialised value: arrays nested deeper than 1000 levels");

  // A forged form nesting 100,000 arrays.
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 100000; ++i) {
    // Each level is an array header of kind 2 and count 1, so every count fits the bytes left and
    // the depth limit is what has to stop the reader.
    const uint8_t level[] = {2, 0, 0, 0, 1, 0, 0, 0};
    bytes.insert(bytes.end(), level, level + 8);
  }
  const uint8_t last[] = {5, 0, 0, 0};
  bytes.insert(bytes.end(), last, last + 4);
  Value back;
  EXPECT_FALSE(ReadBack(bytes, &back));
  EXPECT_EQ(errors.Last(), "Serialised value: arrays nested deeper than 1000 levels");
}

}  // namespace
