/*
 * Writes and reads typed values, texts and raw bytes on very small buffers, so that the end of the
 * block is reached after a few calls. Write and Read move the buffer's position, which is why
 * tests seek back before reading; Peek, Poke and Fill take offsets and leave the position alone.
 * At the end a fixed buffer refuses a value, a wrap buffer continues at offset 0, and a grow
 * buffer enlarges its block. Typed calls answer 0 or a negative code, while the raw byte calls
 * answer a byte count. The stored layout is checked through Data().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "BufferTestSupport.h"

// Copies the bytes out because the offset need not be aligned for a direct uint32_t read. The
// result is in the host's byte order.
static uint32_t LoadU32(const IBuffer& buffer, int offset) {
  uint32_t value;
  std::memcpy(&value, buffer.Data() + offset, 4);
  return value;
}

TEST(BufferGrowth, DoublesFromFourUntilTheValueFits) {
  Buffer_Standard buffer(0, buffer_grow, 1);
  ASSERT_EQ(WriteInt(buffer, buffer_u32, 1), 0);
  EXPECT_EQ(buffer.Size(), 4);
  ASSERT_EQ(WriteInt(buffer, buffer_u32, 2), 0);
  EXPECT_EQ(buffer.Size(), 8);
  // The text takes 4 bytes with its terminator, so 12 are needed, and doubling 8 gives 16.
  ASSERT_EQ(buffer.WriteString("abc"), 0);
  EXPECT_EQ(buffer.Size(), 16);  // 12 would not be a doubling
  EXPECT_EQ(buffer.UsedSize(), 12);
  EXPECT_EQ(LoadU32(buffer, 4), 2u);
  EXPECT_STREQ(reinterpret_cast<const char*>(buffer.Data() + 8), "abc");
}

TEST(BufferGrowth, SingleBytesGrowAnEmptyBuffer) {
  Buffer_Standard buffer;  // empty: no block at all
  // The first byte makes a block of 4, and the fifth doubles it to 8.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(WriteInt(buffer, buffer_u8, i), 0);
  EXPECT_EQ(buffer.Size(), 8);
  EXPECT_EQ(buffer.UsedSize(), 5);
}

TEST(BufferFixed, WritesAndReadsStopAtTheEnd) {
  Buffer_Standard buffer(4, buffer_fixed, 1);
  EXPECT_EQ(WriteInt(buffer, buffer_u32, 7), 0);
  EXPECT_EQ(buffer.Position(), 4);
  // A full buffer answers -2 and keeps its position, so a failed write can be followed by other
  // calls without a seek.
  EXPECT_EQ(WriteInt(buffer, buffer_u8, 1), -2);
  EXPECT_EQ(buffer.Position(), 4);
  int result = 0;
  BufferValue value = ReadValue(buffer, buffer_u8, &result);
  EXPECT_EQ(result, -1);
  // The real -3 marks a read out of range; the code -1 alone does not, since an unknown type
  // answers it too.
  EXPECT_EQ(value.real, -3.0);
  // A value that straddles the end is refused and nothing is written.
  buffer.Seek(0, 2);
  // From position 2 the value would cover offsets 2 to 5, beyond the size of 4. The old value 7
  // must survive whole, with no partial write.
  EXPECT_EQ(WriteInt(buffer, buffer_u32, 0x11223344), -2);
  EXPECT_EQ(LoadU32(buffer, 0), 7u);
}

// Every read of every type checks the end: one byte short of the value fails.
TEST(BufferFixed, EveryTypeRefusesAReadPastTheEnd) {
  // The loop relies on the type constants being consecutive. Text types are skipped because they
  // have no fixed size.
  for (int32_t type = buffer_u8; type <= buffer_u64; ++type) {
    if (Buffer_IsTextType(type)) continue;
    const int32_t size = Buffer_DataTypeSize(type);
    // Position 4 in a block of size + 3 leaves size - 1 bytes: a u32 gets 7 bytes with 3 left, a
    // u8 gets 4 with none left.
    Buffer_Standard buffer(size + 3, buffer_fixed, 1);
    std::memset(buffer.Data(), 0x55, size + 3);
    buffer.Seek(0, 4);
    int result = 0;
    BufferValue value = ReadValue(buffer, type, &result);
    EXPECT_EQ(result, -1) << type;
    EXPECT_EQ(value.real, -3.0) << type;
    BufferValue peeked;
    // The 99 shows that a failed Peek leaves the caller's value untouched, unlike a failed Read,
    // which stores -3.
    peeked.SetReal(99.0);
    EXPECT_FALSE(buffer.Peek(4, type, &peeked)) << type;
    EXPECT_EQ(peeked.real, 99.0) << type;
  }
}

TEST(BufferAlignment, ValuesStartAtAlignedOffsets) {
  Buffer_Standard buffer(16, buffer_fixed, 4);
  std::memset(buffer.Data(), 0xEE, 16);
  ASSERT_EQ(WriteInt(buffer, buffer_u8, 1), 0);
  // After one byte the position is 1, which is rounded up to 4. The gap counts as used, so the
  // used size becomes 8.
  ASSERT_EQ(WriteInt(buffer, buffer_u32, 0x01020304), 0);
  EXPECT_EQ(LoadU32(buffer, 4), 0x01020304u);
  EXPECT_EQ(buffer.Data()[1], 0xEE);  // the skipped bytes are left alone
  EXPECT_EQ(buffer.Data()[3], 0xEE);
  EXPECT_EQ(buffer.UsedSize(), 8);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.Data()) % 4, 0u);
}

TEST(BufferAlignment, RequestsBecomePowersOfTwo) {
  struct Case {
    int32_t requested;
    int32_t alignment;
  };
  // Requests are rounded up to a power of two, as 3 to 4 and 300 to 512, while asking for 512 or
  // more gives 1.
  const Case cases[] = {{0, 1}, {1, 1}, {3, 4}, {8, 8}, {300, 512}, {512, 1}, {1024, 1}};
  for (const Case& c : cases) {
    Buffer_Standard buffer(8, buffer_fixed, c.requested);
    EXPECT_EQ(buffer.Alignment(), c.alignment) << c.requested;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.Data()) % c.alignment, 0u) << c.requested;
  }
}

TEST(BufferWrap, ValuesStraddleTheEndAndShiftThePhase) {
  Buffer_Standard buffer(6, buffer_wrap, 4);
  ASSERT_EQ(WriteInt(buffer, buffer_u32, 0x04030201), 0);
  ASSERT_EQ(WriteInt(buffer, buffer_u32, 0x08070605), 0);
  const uint8_t expected[6] = {7, 8, 3, 4, 5, 6};  // bytes 4, 5, 0, 1 hold the second value
  EXPECT_EQ(std::memcmp(buffer.Data(), expected, 6), 0);
  EXPECT_EQ(buffer.Position(), 2);
  // The phase is the length of the completed laps modulo the alignment, here 6 % 4 = 2. Alignment
  // is judged on position plus phase: 2 + 2 = 4 is a multiple of 4, so no padding is added.
  EXPECT_EQ(buffer.WrapPhase(), 2);
  EXPECT_EQ(buffer.UsedSize(), 6);
  // The next value aligns to stream offset 8, which is position 2.
  ASSERT_EQ(WriteInt(buffer, buffer_u8, 9), 0);
  EXPECT_EQ(buffer.Data()[2], 9);
  // Reading wraps the same way.
  buffer.Seek(0, 4);
  // The absolute seek has to drop the phase as well. With the phase still 2, position 4 would
  // count as 6 and be padded before the read.
  EXPECT_EQ(ReadValue(buffer, buffer_u32).integer, 0x08070605);
}

TEST(BufferWrap, RelativeSeekBackwardsMovesThePhase) {
  Buffer_Standard buffer(6, buffer_wrap, 4);
  // One step back from 0 enters the previous lap, so the phase is -6 modulo 4, kept non-negative
  // as 2.
  EXPECT_EQ(buffer.Seek(1, -1), 5);
  EXPECT_EQ(buffer.WrapPhase(), 2);
  EXPECT_EQ(buffer.Seek(1, 13), 0);  // 5 + 13 = 18: three laps forward
  EXPECT_EQ(buffer.WrapPhase(), (2 + 3 * 6) % 4);
}

// A wrap buffer of size 0 has no room: nothing loops and nothing divides by zero.
TEST(BufferWrap, SizeZeroHasNoRoom) {
  // Reducing an offset by the size would divide by zero here, so each call has to notice the empty
  // block first. Typed writes answer -2, raw bytes count 0, and the memory copy answers -1.
  Buffer_Standard buffer(0, buffer_wrap, 4);
  EXPECT_EQ(WriteInt(buffer, buffer_u32, 1), -2);
  EXPECT_EQ(buffer.WriteString("text"), -2);
  int result = 0;
  EXPECT_EQ(ReadValue(buffer, buffer_u16, &result).real, -3.0);
  EXPECT_EQ(result, -1);
  BufferValue value;
  EXPECT_FALSE(buffer.Peek(3, buffer_u8, &value));
  buffer.Poke(3, buffer_u8, Buffer_EncodeInteger(buffer_u8, 1));
  buffer.Fill(0, 10, buffer_u8, Buffer_EncodeInteger(buffer_u8, 1), -1, true);
  EXPECT_EQ(buffer.Seek(1, -5), 0);
  // With no size to reduce by, a forward seek keeps its offset, while a negative result is clamped
  // to 0.
  EXPECT_EQ(buffer.Seek(1, 7), 7);
  EXPECT_EQ(buffer.WriteBytes("abc", 3, 1), 0);
  char out[4];
  EXPECT_EQ(buffer.ReadBytes(out, 3, 1), 0);
  EXPECT_EQ(IBuffer::CopyFromMemory(&buffer, "abc", 3, 0, -1, 0, false, true, false), -1);
  // An MD5 digest is 32 hex digits plus the terminator. A refused call must leave the text as it
  // was.
  char hex[33] = "unchanged";
  EXPECT_FALSE(buffer.MD5(hex, 0, -1));
  EXPECT_STREQ(hex, "unchanged");
  EXPECT_EQ(buffer.UsedSize(), 0);
}

TEST(BufferSeek, BasesAndLimits) {
  Buffer_Standard buffer(10, buffer_fixed, 1);
  EXPECT_EQ(buffer.Seek(2, 0), 10);
  // Base 2 counts backwards from the end, 10 - 3 = 7, so the -5 below would give 15 and is clamped
  // to 10.
  EXPECT_EQ(buffer.Seek(2, 3), 7);
  EXPECT_EQ(buffer.Seek(2, -5), 10);
  EXPECT_EQ(buffer.Seek(0, -4), 0);
  EXPECT_EQ(buffer.Seek(0, 50), 50);  // past the end is allowed
  // Base 1 starts at the current position: 50 - 60 = -10 is clamped to 0.
  EXPECT_EQ(buffer.Seek(1, -60), 0);
  EXPECT_EQ(buffer.Seek(7, 3), 0);  // unknown base: nothing changes
  // Past the end, a write fails and a read reports out of range.
  buffer.Seek(0, 50);
  EXPECT_EQ(WriteInt(buffer, buffer_u8, 1), -2);
  int result = 0;
  ReadValue(buffer, buffer_u8, &result);
  EXPECT_EQ(result, -1);
}

// Each type written and read back, with the kind of number the read gives.
TEST(BufferTypes, RoundTripEveryNumericType) {
  struct Case {
    int32_t type;
    double written;
    BufferValueKind kind;
    double readBack;
  };
  // Fractions are cut towards zero, so -2.9 gives -2, and integers too large for the type keep
  // their low bits, so 200 as s8 is 200 - 256 = -56. A u32 is read as Int64 because 4294967295
  // does not fit an Int32. 65504 is the largest finite half float, and 0.1 as f32 comes back with
  // float precision. For bool, 0.4 counts as false.
  const Case cases[] = {
      {buffer_u8, 3.7, BufferValueKind::Int32, 3},
      {buffer_u8, -1, BufferValueKind::Int32, 255},
      {buffer_s8, -100, BufferValueKind::Int32, -100},
      {buffer_s8, 200, BufferValueKind::Int32, -56},
      {buffer_u16, 65535, BufferValueKind::Int32, 65535},
      {buffer_u16, -1, BufferValueKind::Int32, 65535},
      {buffer_s16, -32768, BufferValueKind::Int32, -32768},
      {buffer_u32, 4294967295.0, BufferValueKind::Int64, 4294967295.0},
      {buffer_u32, -1, BufferValueKind::Int64, 4294967295.0},
      {buffer_s32, -1, BufferValueKind::Int32, -1},
      {buffer_s32, -2.9, BufferValueKind::Int32, -2},
      {buffer_f16, 0.5, BufferValueKind::Real, 0.5},
      {buffer_f16, 65504, BufferValueKind::Real, 65504},
      {buffer_f32, 0.1, BufferValueKind::Real, static_cast<float>(0.1)},
      {buffer_f64, 0.1, BufferValueKind::Real, 0.1},
      {buffer_bool, 5, BufferValueKind::Int32, 1},
      {buffer_bool, 0.4, BufferValueKind::Int32, 0},
      {buffer_u64, -1, BufferValueKind::Int64, -1},
  };
  for (const Case& c : cases) {
    Buffer_Standard buffer(0, buffer_grow, 1);
    ASSERT_EQ(WriteReal(buffer, c.type, c.written), 0) << c.type;
    EXPECT_EQ(buffer.UsedSize(), Buffer_DataTypeSize(c.type)) << c.type;
    buffer.Seek(0, 0);
    const BufferValue value = ReadValue(buffer, c.type);
    EXPECT_EQ(value.kind, c.kind) << c.type << " " << c.written;
    // The kind decides which member holds the number, so the reader must check it before picking
    // real or integer.
    const double got = value.kind == BufferValueKind::Real ? value.real
                                                           : static_cast<double>(value.integer);
    EXPECT_EQ(got, c.readBack) << c.type << " " << c.written;
  }
}

TEST(BufferTypes, BytesAreLittleEndianAndExact) {
  Buffer_Standard buffer(0, buffer_grow, 1);
  WriteInt(buffer, buffer_u64, INT64_MIN + 5);
  WriteReal(buffer, buffer_f16, 1.0);
  WriteInt(buffer, buffer_u16, 0x1234);
  // INT64_MIN + 5 is 0x8000000000000005, stored low byte first. The half float 1.0 is 0x3C00,
  // giving 00 3C. Alignment 1 leaves no gaps, so the three values take 8 + 2 + 2 = 12 bytes.
  const uint8_t expected[] = {5, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x3C, 0x34, 0x12};
  ASSERT_EQ(buffer.UsedSize(), static_cast<int32_t>(sizeof expected));
  EXPECT_EQ(std::memcmp(buffer.Data(), expected, sizeof expected), 0);
  buffer.Seek(0, 0);
  EXPECT_EQ(ReadValue(buffer, buffer_u64).integer, INT64_MIN + 5);  // from 2^63 up reads negative
  // The bool byte is read back as stored.
  buffer.Poke(0, buffer_u8, Buffer_EncodeInteger(buffer_u8, 7));
  BufferValue value;
  // Writing as buffer_bool would have stored 1, so the 7 was put in as a u8 to show that reading
  // does not normalize it.
  ASSERT_TRUE(buffer.Peek(0, buffer_bool, &value));
  EXPECT_EQ(value.integer, 7);
}

TEST(BufferTypes, UnknownTypes) {
  Buffer_Standard buffer(8, buffer_fixed, 1);
  EXPECT_EQ(WriteInt(buffer, 14, 1), -1);
  EXPECT_EQ(WriteInt(buffer, 0, 1), -1);
  int result = 0;
  // An unknown type reads as the real 0 with code -1, which tells it apart from the -3 of a read
  // past the end.
  EXPECT_EQ(ReadValue(buffer, 99, &result).real, 0.0);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(Buffer_DataTypeSize(buffer_string), 0);
  EXPECT_EQ(Buffer_DataTypeSize(99), 0);
  EXPECT_EQ(Buffer_DataTypeSize(-3), 0);
}

TEST(BufferStrings, StringAndTextRoundTrip) {
  Buffer_Standard buffer(0, buffer_grow, 1);
  ASSERT_EQ(buffer.Write(buffer_string, Buffer_EncodeText(buffer_string, "héllo")), 0);
  ASSERT_EQ(buffer.Write(buffer_text, Buffer_EncodeText(buffer_text, "ab")), 0);
  ASSERT_EQ(buffer.WriteString(nullptr), 0);  // written as the text "\x04"
  // In UTF-8 the é takes two bytes, so the string needs 6 plus a terminator. The text adds 2
  // without one, and the null string adds one byte and a terminator.
  EXPECT_EQ(buffer.UsedSize(), 7 + 2 + 2);
  buffer.Seek(0, 0);
  EXPECT_EQ(TextOf(ReadValue(buffer, buffer_string)), "héllo");
  // text has no terminator: it reads on into the next value
  EXPECT_EQ(TextOf(ReadValue(buffer, buffer_text)), "ab\x04");
  // Past the end there is no string to copy.
  buffer.Seek(2, 0);
  EXPECT_EQ(buffer.ReadStringCopy(), nullptr);
}

TEST(BufferStrings, UnterminatedTextEndsAtTheSize) {
  Buffer_Standard buffer(4, buffer_fixed, 1);
  std::memcpy(buffer.Data(), "wxyz", 4);
  EXPECT_EQ(TextOf(ReadValue(buffer, buffer_string)), "wxyz");
  // The read steps over a terminator that is not there: 4 characters plus 1 gives 5, past the
  // size, so the next read fails.
  EXPECT_EQ(buffer.Position(), 5);
  int result = 0;
  ReadValue(buffer, buffer_string, &result);
  EXPECT_EQ(result, -1);
  // A wrap buffer starts over instead.
  Buffer_Standard wrap(4, buffer_wrap, 1);
  std::memcpy(wrap.Data(), "wx\0z", 4);
  wrap.Seek(0, 3);
  // The text stops at the size even in a wrap buffer and does not run on into "wx". The position
  // then goes from 3 to 5, and the next read starts at 5 - 4 = 1.
  EXPECT_EQ(TextOf(ReadValue(wrap, buffer_string)), "z");
  EXPECT_EQ(TextOf(ReadValue(wrap, buffer_string)), "x");  // position 5 wraps to 1
}

TEST(BufferStrings, ReadStringCopyGivesAnOwnedText) {
  Buffer_Standard buffer(0, buffer_grow, 1);
  buffer.WriteString("saved");
  buffer.Seek(0, 0);
  // The copy belongs to the caller, who releases it with KV_FREE; it does not point into the
  // buffer.
  char* copy = buffer.ReadStringCopy();
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "saved");
  EXPECT_NE(copy, reinterpret_cast<char*>(buffer.Data()));
  KV_FREE(copy);
}

TEST(BufferPeekPoke, OffsetsWithoutMovingThePosition) {
  Buffer_Standard buffer(8, buffer_fixed, 4);
  // Poke writes at offsets 1 to 4 although the alignment is 4, and raises the used size to the end
  // of the value, 5.
  buffer.Poke(1, buffer_u32, Buffer_EncodeInteger(buffer_u32, 0xA1B2C3D4));  // no alignment
  EXPECT_EQ(buffer.Position(), 0);
  EXPECT_EQ(buffer.UsedSize(), 5);
  BufferValue value;
  ASSERT_TRUE(buffer.Peek(1, buffer_u32, &value));
  EXPECT_EQ(value.integer, 0xA1B2C3D4);
  // At the very end: a u32 at 4 fits, at 5 does not; a u8 fits up to 7.
  buffer.Poke(5, buffer_u32, Buffer_EncodeInteger(buffer_u32, 1));
  EXPECT_EQ(buffer.UsedSize(), 5);
  buffer.Poke(7, buffer_u8, Buffer_EncodeInteger(buffer_u8, 9));
  EXPECT_EQ(buffer.UsedSize(), 8);
  buffer.Poke(8, buffer_u8, Buffer_EncodeInteger(buffer_u8, 9));
  buffer.Poke(-1, buffer_u8, Buffer_EncodeInteger(buffer_u8, 9));
  EXPECT_FALSE(buffer.Peek(5, buffer_u32, &value));
  EXPECT_FALSE(buffer.Peek(-1, buffer_u8, &value));
  // Texts may be peeked at an offset equal to the size, where a number would be refused; one
  // further is refused for both.
  ASSERT_TRUE(buffer.Peek(8, buffer_string, &value));  // at the size: the empty text
  EXPECT_EQ(value.length, 0);
  EXPECT_FALSE(buffer.Peek(9, buffer_string, &value));
  EXPECT_TRUE(buffer.Peek(0, 42, &value));  // unknown type: the real 0
  EXPECT_EQ(value.real, 0.0);
}

TEST(BufferPeekPoke, WrapBuffersReduceOffsets) {
  Buffer_Standard buffer(6, buffer_wrap, 1);
  // Offset 10 becomes 10 % 6 = 4, so 11 and 22 go to offsets 4 and 5, and 33 and 44 continue at 0
  // and 1. Offset 16 below reduces to 4 as well.
  buffer.Poke(10, buffer_u32, Buffer_EncodeInteger(buffer_u32, 0x44332211));  // offset 4
  const uint8_t expected[6] = {0x33, 0x44, 0, 0, 0x11, 0x22};
  // Puts known bytes at offsets 2 and 3, which the wrapped value did not touch.
  buffer.Poke(2, buffer_u16, Buffer_EncodeInteger(buffer_u16, 0));
  EXPECT_EQ(std::memcmp(buffer.Data(), expected, 6), 0);
  EXPECT_EQ(buffer.UsedSize(), 6);
  BufferValue value;
  ASSERT_TRUE(buffer.Peek(16, buffer_u32, &value));
  EXPECT_EQ(value.integer, 0x44332211);
}

TEST(BufferFast, BytesOnly) {
  Buffer_Fast buffer(2, buffer_fast, 8);
  // The fast buffer answers -4 for a type other than a byte, before looking at the room left.
  EXPECT_EQ(WriteInt(buffer, buffer_s16, 1), -4);
  // Only the low byte is kept, so 0x1FF is stored as 255.
  EXPECT_EQ(WriteInt(buffer, buffer_u8, 0x1FF), 0);
  EXPECT_EQ(WriteInt(buffer, buffer_u8, 2), 0);  // no alignment
  EXPECT_EQ(WriteInt(buffer, buffer_u8, 3), -2);
  EXPECT_EQ(buffer.UsedSize(), 2);
  buffer.Seek(0, 0);
  BufferValue value = ReadValue(buffer, buffer_u8);
  EXPECT_EQ(value.kind, BufferValueKind::Real);
  EXPECT_EQ(value.real, 255.0);
  int result = 0;
  ReadValue(buffer, buffer_s16, &result);
  EXPECT_EQ(result, -4);
  ReadValue(buffer, buffer_u8);
  value = ReadValue(buffer, buffer_u8, &result);
  // Running out of bytes answers -2 with the value 0 here, where the standard buffer answers -1
  // with -3.
  EXPECT_EQ(result, -2);
  EXPECT_EQ(value.real, 0.0);
  ASSERT_TRUE(buffer.Peek(5, buffer_u8, &value));  // out of range still gives 0
  EXPECT_EQ(value.real, 0.0);
}

TEST(BufferFill, GapsFollowTheAlignment) {
  Buffer_Standard buffer(8, buffer_fixed, 2);
  std::memset(buffer.Data(), 0xEE, 8);
  // The range is 5 bytes from offset 1, so offsets 1 to 5. Alignment 2 moves the first value to 2
  // and the second to 4, and the skipped byte at 1 is zeroed. Offsets 0, 6 and 7 lie outside the
  // range and keep 0xEE.
  buffer.Fill(1, 5, buffer_u16, Buffer_EncodeInteger(buffer_u16, 0x0102), -1, true);
  const uint8_t expected[8] = {0xEE, 0, 2, 1, 2, 1, 0xEE, 0xEE};
  EXPECT_EQ(std::memcmp(buffer.Data(), expected, 8), 0);
  EXPECT_EQ(buffer.UsedSize(), 6);
  EXPECT_EQ(buffer.Position(), 0);
}

TEST(BufferFill, StridesTextsAndWholeBuffers) {
  Buffer_Standard strided(10, buffer_fixed, 1);
  std::memset(strided.Data(), 0xEE, 10);
  // "ab" takes 3 bytes with its terminator, and stride 4 adds one zeroed byte. Elements start at 0
  // and 4; a third at 8 would end at 11, past the size of 10.
  strided.Fill(0, -1, buffer_string, Buffer_EncodeText(buffer_string, "ab"), 4, true);
  const uint8_t expected[10] = {'a', 'b', 0, 0, 'a', 'b', 0, 0, 'a', 'b'};
  EXPECT_EQ(std::memcmp(strided.Data(), expected, 8), 0);
  EXPECT_EQ(strided.Data()[8], 0xEE);  // too short for one more element: left as it was
  EXPECT_EQ(strided.UsedSize(), 8);

  Buffer_Standard bytes(1000, buffer_fixed, 1);
  bytes.Fill(0, -1, buffer_u8, Buffer_EncodeInteger(buffer_u8, 7), -1, true);
  EXPECT_EQ(bytes.UsedSize(), 1000);
  EXPECT_EQ(bytes.Data()[999], 7);

  // An empty text has nothing to repeat: the fill ends at once.
  Buffer_Standard empty(8, buffer_wrap, 1);
  // A step of zero bytes would never use up the range, so the fill must stop even where wrapping
  // leaves endless room.
  empty.Fill(0, 100, buffer_text, Buffer_EncodeText(buffer_text, ""), -1, true);
  EXPECT_EQ(empty.UsedSize(), 0);
}

TEST(BufferFill, WrapBuffersContinueAtTheStart) {
  Buffer_Standard buffer(6, buffer_wrap, 1);
  std::memset(buffer.Data(), 0, 6);
  // Four bytes from offset 4 cover 4, 5, 0 and 1. Crossing the end makes the whole block count as
  // used.
  buffer.Fill(4, 4, buffer_u8, Buffer_EncodeInteger(buffer_u8, 5), -1, true);
  const uint8_t expected[6] = {5, 5, 0, 0, 5, 5};
  EXPECT_EQ(std::memcmp(buffer.Data(), expected, 6), 0);
  EXPECT_EQ(buffer.UsedSize(), 6);
}

TEST(BufferRawBytes, WriteBytesAndReadBytes) {
  Buffer_Standard grow(4, buffer_grow, 1);
  grow.Seek(2, 0);
  // Three bytes repeated twice give 6. Starting at position 4 this needs 10, while a typed write
  // would have doubled the size.
  EXPECT_EQ(grow.WriteBytes("abcdef", 3, 2), 6);
  EXPECT_EQ(grow.Size(), 10);  // grown to exactly what is needed
  EXPECT_EQ(grow.Position(), 10);

  Buffer_Standard fixed(4, buffer_fixed, 1);
  fixed.Seek(0, 4);
  EXPECT_EQ(fixed.WriteBytes("abcdef", 6, 1), 0);  // at the end: nothing
  fixed.Seek(2, 2);
  // Raw bytes are cut to the room left, whereas a typed value that does not fit is refused whole.
  EXPECT_EQ(fixed.WriteBytes("abcdef", 6, 1), 2);  // clipped
  fixed.Seek(0, 0);
  char out[8] = {};
  EXPECT_EQ(fixed.ReadBytes(out, 8, 1), 4);
  EXPECT_EQ(fixed.ReadBytes(out, 1, 1), 0);

  Buffer_Standard wrap(4, buffer_wrap, 1);
  wrap.Seek(0, 3);
  EXPECT_EQ(wrap.WriteBytes("xyz", 3, 1), 3);
  // The x lands at 3 and the y and z at 0 and 1, so the position is 3 + 3 - 4 = 2.
  EXPECT_EQ(wrap.Position(), 2);
  EXPECT_EQ(std::memcmp(wrap.Data(), "yz", 2), 0);
  wrap.Seek(0, 3);
  EXPECT_EQ(wrap.ReadBytes(out, 3, 1), 3);
  EXPECT_EQ(std::memcmp(out, "xyz", 3), 0);
}

TEST(BufferRawBytes, WriteArray) {
  Buffer_Standard grow(4, buffer_grow, 1);
  // Five bytes are needed, but the size goes to 8, so WriteArray grows differently from
  // WriteBytes.
  EXPECT_EQ(grow.WriteArray(buffer_u8, "abcde", 5), 0);
  EXPECT_EQ(grow.Size(), 8);  // at least twice the old size
  EXPECT_EQ(grow.WriteArray(buffer_u16, "ab", 2), -4);
  Buffer_Standard wrap(4, buffer_wrap, 1);
  // An array larger than the wrap buffer is refused outright instead of overwriting its own start.
  EXPECT_EQ(wrap.WriteArray(buffer_u8, "abcde", 5), -2);
  EXPECT_EQ(wrap.UsedSize(), 0);
}

TEST(BufferResize, KeepsBytesAndResetsAPositionPastTheEnd) {
  Buffer_Standard buffer(6, buffer_wrap, 4);
  std::memcpy(buffer.Data(), "abcdef", 6);
  buffer.RaiseUsedSize(6);
  buffer.Seek(1, -1);  // position 5, phase 2
  // Resize answers the used size, not the new size. Position 5 no longer exists in 4 bytes, so
  // position and phase both go back to 0.
  EXPECT_EQ(buffer.Resize(4), 4);  // the used size is capped
  EXPECT_EQ(buffer.Position(), 0);
  EXPECT_EQ(buffer.WrapPhase(), 0);
  EXPECT_EQ(std::memcmp(buffer.Data(), "abcd", 4), 0);
  EXPECT_EQ(buffer.Resize(12), 4);
  EXPECT_EQ(buffer.Data()[11], 0);  // the new tail is zeroed
  EXPECT_EQ(buffer.Resize(-1), 4);  // refused
  EXPECT_EQ(buffer.Size(), 12);
}

TEST(BufferOverMemory, UsesTheMemoryAsItIs) {
  uint8_t memory[5] = {1, 2, 3, 4, 5};
  Buffer_Standard buffer;
  // The buffer works directly on the caller's array, which therefore has to outlive it. The
  // address is taken as given, even though alignment 4 was asked for.
  buffer.InitOverMemory(memory + 1, 4, buffer_fixed, 4, false);
  EXPECT_EQ(buffer.Data(), memory + 1);  // not rounded to the alignment
  EXPECT_EQ(ReadValue(buffer, buffer_u8).integer, 2);
  EXPECT_FALSE(buffer.Owns());
  // Resizing moves the bytes to a block the buffer owns, and the caller's array keeps its
  // contents.
  buffer.Resize(8);  // a resized buffer owns its new block
  EXPECT_TRUE(buffer.Owns());
  EXPECT_EQ(memory[1], 2);
}
