/*
 * Exchanges script values with typed buffers and checks what comes back: the kind and number for
 * each element type, the status codes at the end of a buffer, conversion reports, peeks, fills,
 * digests and Base64. Values pass by pointer to the wrapped RValue, so a read or digest replaces
 * what the wrapper held. Most tests keep their buffers on the stack and rewind before reading,
 * because reads and writes share one position. The last test uses the manager's shared table
 * instead, so it empties that table before and after.
 */
#include <gtest/gtest.h>

#include <string>

#include "BufferTestSupport.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Code/RValue.h"

namespace {

// A script value that releases what it holds.
struct Value {
  Value() { RValue_InitUndefined(&v); }
  ~Value() { RValue_FreeIfRef(&v); }
  static Value Real(double number) {
    Value value;
    RValue_FromReal(&value.v, number);
    return value;
  }
  static Value Text(const char* text) {
    Value value;
    RValue_InitString(&value.v, text);
    return value;
  }
  uint32_t Kind() const { return RValue_Kind(&v); }
  std::string Text() const { return RValue_AsStringOrEmpty(&v); }
  RValue v{};
};

}  // namespace

TEST(BufferValues, WritesConvertAndReadsGiveTheTablesKinds) {
  struct Case {
    int32_t type;
    double written;
    uint32_t kind;
    double readBack;
  };
  // A u8 drops the fraction of 3.7 and gives 3. A u32 stores -1 as 4294967295, which is too large
  // for int32 and so comes back as int64, while u64 returns the same bits signed, as -1. The
  // values for f16 and f32 are exact in those formats; 0.1 is not, so only f64 uses it.
  const Case cases[] = {
      {buffer_u8, 3.7, KIND_INT32, 3},
      {buffer_s16, -2, KIND_INT32, -2},
      {buffer_u32, -1, KIND_INT64, 4294967295.0},
      {buffer_s32, -1, KIND_INT32, -1},
      {buffer_f16, 0.25, KIND_NUMBER, 0.25},
      {buffer_f32, 1.5, KIND_NUMBER, 1.5},
      {buffer_f64, 0.1, KIND_NUMBER, 0.1},
      {buffer_bool, 5, KIND_INT32, 1},
      {buffer_u64, -1, KIND_INT64, -1},
  };
  for (const Case& c : cases) {
    Buffer_Standard buffer(0, buffer_grow, 1);
    Value in = Value::Real(c.written);
    ASSERT_EQ(buffer.Write(c.type, &in.v), 0) << c.type;
    buffer.Seek(0, 0);
    Value out = Value::Text("replaced");  // a held string is released, not leaked
    ASSERT_EQ(buffer.Read(c.type, &out.v), 0) << c.type;
    ASSERT_EQ(out.Kind(), c.kind) << c.type;
    // The number sits in a different field for each kind, so the kind is asserted first. Both
    // int64 results in the table convert to double without loss.
    const double got = c.kind == KIND_NUMBER ? out.v.real
                       : c.kind == KIND_INT32 ? out.v.i32
                                              : static_cast<double>(out.v.i64);
    EXPECT_EQ(got, c.readBack) << c.type;
  }
}

TEST(BufferValues, StringsAndNumbersAsText) {
  Buffer_Standard buffer(0, buffer_grow, 1);
  Value text = Value::Text("name");
  Value number = Value::Real(12);
  ASSERT_EQ(buffer.Write(buffer_string, &text.v), 0);
  ASSERT_EQ(buffer.Write(buffer_string, &number.v), 0);  // written as its text form
  buffer.Seek(0, 0);
  Value out;
  buffer.Read(buffer_string, &out.v);
  EXPECT_EQ(out.Kind(), KIND_STRING);
  EXPECT_EQ(out.Text(), "name");
  // Continues after the first string and its terminator, and replaces the "name" that out still
  // holds.
  buffer.Read(buffer_string, &out.v);
  EXPECT_EQ(out.Text(), "12");
}

TEST(BufferValues, ReadPastTheEndGivesMinusThree) {
  Buffer_Standard buffer(2, buffer_fixed, 1);
  Value out = Value::Text("held");
  // A u32 needs four bytes and only two exist. The result still changes: it becomes the real -3,
  // not the int64 that a successful u32 read gives.
  EXPECT_EQ(buffer.Read(buffer_u32, &out.v), -1);
  EXPECT_EQ(out.Kind(), KIND_NUMBER);
  EXPECT_EQ(out.v.real, -3.0);
  // buffer_fast reads a real byte, and 0 past the end.
  Buffer_Fast fast(1, buffer_fast, 1);
  fast.Data()[0] = 200;
  EXPECT_EQ(fast.Read(buffer_u8, &out.v), 0);
  EXPECT_EQ(out.Kind(), KIND_NUMBER);
  EXPECT_EQ(out.v.real, 200.0);
  // The first read used the only byte, so this one fails with -2 and overwrites the 200 with 0.
  EXPECT_EQ(fast.Read(buffer_u8, &out.v), -2);
  EXPECT_EQ(out.v.real, 0.0);
}

// A value of the wrong kind is reported only when the write could happen at all.
TEST(BufferValues, ConversionHappensOnlyWhenThereIsRoom) {
  ErrorCapture errors;
  Value undefined;
  Buffer_Standard full(0, buffer_fixed, 1);
  // With no room, a known type and the unknown type 99 both give -2, so room is tested before the
  // type. With room, type 99 gives -1, still without looking at the value.
  EXPECT_EQ(full.Write(buffer_u8, &undefined.v), -2);
  EXPECT_EQ(full.Write(99, &undefined.v), -2);
  Buffer_Standard roomy(4, buffer_fixed, 1);
  EXPECT_EQ(roomy.Write(99, &undefined.v), -1);
  EXPECT_EQ(ErrorCapture::Reports(), "");
  EXPECT_EQ(roomy.Write(buffer_u8, &undefined.v), 0);  // the report returned: 0 is written
  EXPECT_NE(ErrorCapture::Reports().find("expecting a Number (KVGI32)"), std::string::npos)
      << ErrorCapture::Reports();
}

TEST(BufferValues, PeekLeavesTheResultAloneWhenNothingIsRead) {
  Buffer_Standard buffer(4, buffer_fixed, 1);
  Value poked = Value::Real(0x1234);
  buffer.Poke(2, buffer_u16, &poked.v);
  Value out;
  // Offset 3 leaves one byte of the four, and a u16 needs two. The poke at offset 2 filled bytes 2
  // and 3, so the next peek succeeds.
  EXPECT_FALSE(buffer.Peek(3, buffer_u16, &out.v));
  EXPECT_EQ(out.Kind(), KIND_UNDEFINED);
  ASSERT_TRUE(buffer.Peek(2, buffer_u16, &out.v));
  EXPECT_EQ(out.v.i32, 0x1234);

  Value fill = Value::Real(-1);  // u16 fill through KVGI32: the same low bits
  buffer.Fill(0, 2, buffer_u16, &fill.v, -1, true);
  ASSERT_TRUE(buffer.Peek(0, buffer_u16, &out.v));
  EXPECT_EQ(out.v.i32, 0xFFFF);
}

TEST(BufferValues, DigestsAndBase64IntoValues) {
  Buffer_Standard buffer(3, buffer_fixed, 1);
  Value abc = Value::Text("abc");
  buffer.Write(buffer_text, &abc.v);
  Value out;
  buffer.CRC32(&out.v, 0, -1);
  EXPECT_EQ(out.Kind(), KIND_NUMBER);
  // This is the bitwise complement of the usual CRC-32 of "abc": 0x352441C2 becomes 0xCADBBE3D, or
  // 3403398717. A real holds it because it does not fit a signed 32-bit integer.
  EXPECT_EQ(out.v.real, 3403398717.0);
  buffer.MD5(&out.v, 0, -1);
  EXPECT_EQ(out.Text(), "900150983cd24fb0d6963f7d28e17f72");
  buffer.SHA1(&out.v, 0, -1);
  EXPECT_EQ(out.Text(), "a9993e364706816aba3e25717850c26c9cd0d89d");
  buffer.Base64Encode(&out.v, 0, -1);
  EXPECT_EQ(out.Text(), "YWJj");

  Buffer_Standard empty;
  empty.MD5(&out.v, 0, -1);  // nothing to digest: left as it was
  EXPECT_EQ(out.Text(), "YWJj");
}

TEST(BufferValues, WriteFastNamesAMissingBuffer) {
  // Earlier tests may have left buffers in the shared table; index 3 has to name none for the
  // report below.
  Buffer_DeleteAll();
  ErrorCapture errors;
  Value one = Value::Real(1);
  EXPECT_EQ(Buffer_WriteFast(3, buffer_u8, &one.v), -1);
  EXPECT_EQ(ErrorCapture::Reports(), "Illegal Buffer Index 3\n");
  const int32_t index = Buffer_Create(1, buffer_fixed, 1);
  EXPECT_EQ(Buffer_WriteFast(index, buffer_u8, &one.v), 0);
  // The single byte is already taken. A full buffer gives -2, a missing one -1.
  EXPECT_EQ(Buffer_WriteFast(index, buffer_u8, &one.v), -2);
  Buffer_DeleteAll();
}
