/*
 * Writes, reads, pokes, peeks, fills and copies values through the built-ins and checks the bytes,
 * result codes and kinds that come back. One table of typed values serves both the sequential test
 * and the offset test, with ExpectRead comparing each answer. buffer_write and buffer_read share
 * one position in the buffer, while peek, poke and fill take offsets and leave that position
 * alone. A failure can show as a code, as undefined or 0, or as a report, and the tests pin down
 * which.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BufferBuiltinsTestSupport.h"

namespace {

using BufferBuiltinsValuesTest = BufferBuiltinsTest;

// One value of a data type and the answer a read must give. The value is built anew for each call,
// since Call releases it; a null text selects the comparison by number.
struct TypedCase {
  const char* what;
  int32_t type;
  RValue (*value)();
  uint32_t readKind;  // the kind buffer_read answers
  double number;      // for number kinds
  const char* text;   // for string and text
};

// Several rows show a conversion: -1 as u8 keeps 0xFF, which is 255; -7.9 as s32 is cut to -7;
// 4000000000 as u32 passes the int32 maximum 2147483647 and comes back as int64. 1.5 and 0.25 are
// exact in f16 and f32, so they can be compared for equality.
const TypedCase kTypedCases[] = {
    {"u8", buffer_u8, [] { return Real(255); }, KIND_INT32, 255, nullptr},
    {"u8 keeps the low bits", buffer_u8, [] { return Real(-1); }, KIND_INT32, 255, nullptr},
    {"s8", buffer_s8, [] { return Real(-5); }, KIND_INT32, -5, nullptr},
    {"u16", buffer_u16, [] { return Real(65535); }, KIND_INT32, 65535, nullptr},
    {"s16", buffer_s16, [] { return Real(-300); }, KIND_INT32, -300, nullptr},
    {"u32", buffer_u32, [] { return Real(4000000000.0); }, KIND_INT64, 4000000000.0, nullptr},
    {"s32", buffer_s32, [] { return Real(-7.9); }, KIND_INT32, -7, nullptr},
    {"f16", buffer_f16, [] { return Real(1.5); }, KIND_NUMBER, 1.5, nullptr},
    {"f32", buffer_f32, [] { return Real(0.25); }, KIND_NUMBER, 0.25, nullptr},
    {"f64", buffer_f64, [] { return Real(M_PI); }, KIND_NUMBER, M_PI, nullptr},
    {"bool", buffer_bool, [] { return Bool(true); }, KIND_INT32, 1, nullptr},
    {"string", buffer_string, [] { return Text("h\xC3\xA9llo"); }, KIND_STRING, 0, "h\xC3\xA9llo"},
    {"u64", buffer_u64, [] { return Int64(int64_t{1} << 40); }, KIND_INT64, 1099511627776.0, nullptr},
    {"text", buffer_text, [] { return Text("ab"); }, KIND_STRING, 0, "ab"},
};

void ExpectRead(const CallResult& read, const TypedCase& c) {
  ASSERT_EQ(read.Kind(), c.readKind);
  if (c.text) {
    EXPECT_EQ(read.String(), c.text);
  } else {
    EXPECT_EQ(read.Number(), c.number);
  }
}

}  // namespace

TEST_F(BufferBuiltinsValuesTest, EveryTypeWrittenThenReadInOrder) {
  for (int32_t alignment : {1, 4}) {
    SCOPED_TRACE(alignment);
    // Starts with one byte so that the writes have to grow the buffer. With alignment 4 the values
    // are padded apart, and the reads must skip the same padding to meet them.
    const int32_t buffer = Create(1, buffer_grow, alignment);
    for (const TypedCase& c : kTypedCases) {
      if (c.type == buffer_text) continue;  // text has no terminator: it would run into the next
      EXPECT_EQ(Call("buffer_write", {Real(buffer), Real(c.type), c.value()}).Number(), 0) << c.what;
    }
    EXPECT_EQ(Call("buffer_seek", {Real(buffer), Real(0), Real(0)}).Number(), 0);
    for (const TypedCase& c : kTypedCases) {
      if (c.type == buffer_text) continue;
      SCOPED_TRACE(c.what);
      ExpectRead(Call("buffer_read", {Real(buffer), Real(c.type)}), c);
    }
    EXPECT_EQ(Reports(), "");
  }
}

TEST_F(BufferBuiltinsValuesTest, EveryTypePokedThenPeekedWithoutMovingThePosition) {
  const int32_t buffer = Create(32, buffer_fixed, 4);
  for (const TypedCase& c : kTypedCases) {
    SCOPED_TRACE(c.what);
    // Zeroes what the previous row left, which also puts a zero behind the unterminated text.
    Call("buffer_fill", {Real(buffer), Real(0), Real(buffer_u8), Real(0), Real(32)});
    Call("buffer_poke", {Real(buffer), Real(3), Real(c.type), c.value()});  // unaligned on purpose
    ExpectRead(Call("buffer_peek", {Real(buffer), Real(3), Real(c.type)}), c);
    EXPECT_EQ(Call("buffer_tell", {Real(buffer)}).Number(), 0);
  }
}

TEST_F(BufferBuiltinsValuesTest, WriteResultCodes) {
  const int32_t fixed = Create(2, buffer_fixed);
  const int32_t fast = Create(2, buffer_fast);
  struct Case {
    const char* what;
    int32_t buffer;
    int32_t type;
    double result;
  };
  // The order matters: the u16 of the first row uses up both bytes of the fixed buffer, so one
  // more u8 finds no room. The fast buffer has one byte left when its u16 arrives, and the answer
  // is still -4 for the type, not -2 for lack of room.
  const Case cases[] = {
      {"fits", fixed, buffer_u16, 0},
      {"no room", fixed, buffer_u8, -2},
      {"unknown type", Create(4, buffer_grow), 14, -1},
      {"fast takes u8", fast, buffer_u8, 0},
      {"fast refuses other types", fast, buffer_u16, -4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Call("buffer_write", {Real(c.buffer), Real(c.type), Real(1)}).Number(), c.result)
        << c.what;
  }
  EXPECT_EQ(Reports(), "");
}

TEST_F(BufferBuiltinsValuesTest, ReadPastTheEndIsReportedAndAnswersZero) {
  const int32_t fixed = Create(4, buffer_fixed);
  Call("buffer_write", {Real(fixed), Real(buffer_u16), Real(7)});
  // The u16 moved the position to 2, so two of the four bytes remain and a u32 does not fit.
  const CallResult read = Call("buffer_read", {Real(fixed), Real(buffer_u32)});
  EXPECT_EQ(Reports(), "Attempting to read from outside the buffer, returning 0\n");
  EXPECT_EQ(read.Kind(), KIND_NUMBER);
  EXPECT_EQ(read.Number(), 0);

  // buffer_fast answers 0 without a report.
  ErrorCapture::Reports().clear();
  const int32_t fast = Create(1, buffer_fast);
  Call("buffer_write", {Real(fast), Real(buffer_u8), Real(9)});
  EXPECT_EQ(Call("buffer_read", {Real(fast), Real(buffer_u8)}).Number(), 0);
  EXPECT_EQ(Reports(), "");
}

TEST_F(BufferBuiltinsValuesTest, SeekAndTell) {
  const int32_t buffer = Create(16, buffer_fixed);
  struct Case {
    int32_t base, offset;
    double position;
  };
  // Base 0 counts from the start, 1 from the current position and 2 back from the end. Each row
  // starts where the last one stopped: 5 + 3 = 8, 8 - 20 is raised to 0, 16 - 4 = 12, and 16 - 40
  // is raised to 0.
  const Case cases[] = {
      {0, 5, 5}, {1, 3, 8}, {1, -20, 0}, {2, 4, 12}, {2, 40, 0},
      {0, -3, 0}, {0, 100, 100},  // past the end is allowed
      {7, 3, 100},                // an unknown base changes nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Call("buffer_seek", {Real(buffer), Real(c.base), Real(c.offset)}).Number(),
              c.position)
        << c.base << " " << c.offset;
    EXPECT_EQ(Call("buffer_tell", {Real(buffer)}).Number(), c.position);
  }
  // Reading and writing at a position past the end fail as past the end.
  EXPECT_EQ(Call("buffer_write", {Real(buffer), Real(buffer_u8), Real(1)}).Number(), -2);
  EXPECT_EQ(Call("buffer_read", {Real(buffer), Real(buffer_u8)}).Number(), 0);
  EXPECT_EQ(Reports(), "Attempting to read from outside the buffer, returning 0\n");
}

TEST_F(BufferBuiltinsValuesTest, PeekOutsideTheBuffer) {
  const int32_t fixed = Create(4, buffer_fixed);
  // A u16 at offset 3 would need bytes 3 and 4, and the buffer ends after 3.
  EXPECT_TRUE(Call("buffer_peek", {Real(fixed), Real(3), Real(buffer_u16)}).IsUndefined());
  EXPECT_TRUE(Call("buffer_peek", {Real(fixed), Real(-1), Real(buffer_u8)}).IsUndefined());
  // Pokes outside do nothing and never grow the buffer.
  Call("buffer_poke", {Real(fixed), Real(4), Real(buffer_u8), Real(1)});
  EXPECT_EQ(Call("buffer_get_size", {Real(fixed)}).Number(), 4);
  // buffer_fast answers 0 where the others leave undefined.
  const int32_t fast = Create(4, buffer_fast);
  const CallResult peek = Call("buffer_peek", {Real(fast), Real(9), Real(buffer_u8)});
  EXPECT_EQ(peek.Kind(), KIND_NUMBER);
  EXPECT_EQ(peek.Number(), 0);
  // A wrap buffer reduces the offset.
  const int32_t wrap = Create(4, buffer_wrap);
  Call("buffer_poke", {Real(wrap), Real(1), Real(buffer_u8), Real(42)});
  // 5 modulo the size 4 is 1, where the 42 was poked.
  EXPECT_EQ(Call("buffer_peek", {Real(wrap), Real(5), Real(buffer_u8)}).Number(), 42);
  EXPECT_EQ(Reports(), "");
}

TEST_F(BufferBuiltinsValuesTest, FillRepeatsAValueAtAlignedPoints) {
  const int32_t plain = Create(8, buffer_fixed);
  Call("buffer_fill", {Real(plain), Real(2), Real(buffer_u8), Real(7), Real(4)});
  EXPECT_EQ(UsedBytes(plain).substr(2), std::string(4, '\x07'));

  // With alignment 4 a u16 goes to offsets 0 and 4; the gaps are zeroed.
  const int32_t aligned = Create(8, buffer_fixed, 4);
  // Marks the gaps first, so that zeros found there later must come from the fill.
  for (int offset : {2, 3, 6, 7}) {
    Call("buffer_poke", {Real(aligned), Real(offset), Real(buffer_u8), Real(0xFF)});
  }
  Call("buffer_fill", {Real(aligned), Real(0), Real(buffer_u16), Real(0x0102), Real(-1)});
  // The size -1 filled to the end. 0x0102 is stored low byte first, and the explicit length 8
  // keeps the zeros inside the expected string.
  EXPECT_EQ(UsedBytes(aligned), std::string("\x02\x01\0\0\x02\x01\0\0", 8));
  EXPECT_EQ(Call("buffer_tell", {Real(aligned)}).Number(), 0);
}

TEST_F(BufferBuiltinsValuesTest, CopyBetweenBuffers) {
  const int32_t source = Create(8, buffer_fixed);
  WriteBytes(source, "abcdef");
  const int32_t grow = Create(2, buffer_grow);
  EXPECT_EQ(Call("buffer_copy", {Real(source), Real(1), Real(3), Real(grow), Real(4)}).Number(), 0);
  EXPECT_EQ(UsedBytes(grow).substr(4), "bcd");
  const int32_t wrap = Create(4, buffer_wrap);
  Call("buffer_copy", {Real(source), Real(0), Real(6), Real(wrap), Real(2)});
  EXPECT_EQ(UsedBytes(wrap), "cdef");  // "ab" went to 2 and 3, then the rest wrapped over them
  EXPECT_EQ(Reports(), "");

  struct Case {
    int32_t from, to;
    const char* report;
  };
  // The source is checked before the destination, and the source also before the comparison of the
  // two: 9 and 9 are equal, yet the source is reported.
  const Case cases[] = {
      {9, 9, "Illegal Source Buffer Index 9\n"},
      {source, 9, "Illegal Destination Buffer Index 9\n"},
      {source, source, "Source and Destination buffers can't be the same\n"},
  };
  for (const Case& c : cases) {
    ErrorCapture::Reports().clear();
    const CallResult result = Call("buffer_copy", {Real(c.from), Real(0), Real(-1), Real(c.to), Real(0)});
    EXPECT_EQ(Reports(), c.report);
    // A refused copy answers 0 just like a successful one, so the report is the only sign.
    EXPECT_EQ(result.Number(), 0);
  }
  EXPECT_EQ(UsedBytes(source), "abcdef");
}
