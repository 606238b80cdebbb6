/*
 * Copies known bytes between buffers, and from plain memory into buffers and arrays, then checks
 * the bytes, the used size and the return code. Sources mostly hold 1, 2, 3 and so on, so a byte
 * in the destination tells which source offset it came from. What happens at the end of the
 * destination depends on its kind or on the flags passed: the copy is clipped, continues at offset
 * 0, or enlarges the block.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "BufferTestSupport.h"

// Gives offset i the value i + 1, so 8 bytes hold 1 to 8 and none is 0. Writing through Data()
// cannot update the used size, so it is raised by hand; CopyTo looks at it when judging the source
// offset.
static void FillSequence(IBuffer& buffer) {
  for (int32_t i = 0; i < buffer.Size(); ++i) buffer.Data()[i] = static_cast<uint8_t>(i + 1);
  buffer.RaiseUsedSize(buffer.Size());
}

TEST(BufferCopyTo, CountMinusOneCopiesToTheEndOfTheSize) {
  Buffer_Standard source(8, buffer_fixed, 1);
  FillSequence(source);
  Buffer_Standard partlyUsed(8, buffer_fixed, 1);
  std::memcpy(partlyUsed.Data(), source.Data(), 8);
  partlyUsed.RaiseUsedSize(2);  // only two bytes used, but the copy runs to the size
  Buffer_Standard destination(0, buffer_grow, 1);
  // From offset 1 to the size 8 there are 7 bytes, and the empty destination grows to exactly
  // that.
  partlyUsed.CopyTo(1, -1, &destination, 0);
  EXPECT_EQ(destination.Size(), 7);
  EXPECT_EQ(destination.UsedSize(), 7);
  EXPECT_EQ(std::memcmp(destination.Data(), source.Data() + 1, 7), 0);
  EXPECT_EQ(destination.Position(), 0);
}

TEST(BufferCopyTo, NothingToCopy) {
  Buffer_Standard source(8, buffer_fixed, 1);
  FillSequence(source);
  Buffer_Standard destination(4, buffer_fixed, 1);
  std::memset(destination.Data(), 0, 4);
  source.CopyTo(8, 4, &destination, 0);  // at the used size
  source.CopyTo(0, 0, &destination, 0);
  source.CopyTo(0, 4, nullptr, 0);
  EXPECT_EQ(destination.UsedSize(), 0);
}

TEST(BufferCopyTo, DestinationKindsClipWrapOrGrow) {
  Buffer_Standard source(6, buffer_fixed, 1);
  FillSequence(source);

  Buffer_Standard fixed(4, buffer_fixed, 1);
  // Offset 2 leaves room for two of the six bytes, so the other four are dropped.
  source.CopyTo(0, 6, &fixed, 2);
  EXPECT_EQ(fixed.Data()[2], 1);
  EXPECT_EQ(fixed.Data()[3], 2);
  EXPECT_EQ(fixed.UsedSize(), 4);

  Buffer_Standard wrap(4, buffer_wrap, 1);
  source.CopyTo(0, 6, &wrap, 3);  // 1 at 3, then 2..5 at 0..3, then 6 at 0
  // Six bytes in four places overwrite each other: the 5 replaces the 1 at offset 3, and the 6
  // replaces the 2 at offset 0.
  const uint8_t expectedWrap[4] = {6, 3, 4, 5};
  EXPECT_EQ(std::memcmp(wrap.Data(), expectedWrap, 4), 0);
  EXPECT_EQ(wrap.UsedSize(), 4);

  Buffer_Standard grow(2, buffer_grow, 1);
  // The copy ends at 5 + 3 = 8, which becomes the new size.
  source.CopyTo(2, 3, &grow, 5);
  EXPECT_EQ(grow.Size(), 8);
  EXPECT_EQ(std::memcmp(grow.Data() + 5, source.Data() + 2, 3), 0);
}

TEST(BufferCopyFromMemory, SourceAndDestinationRules) {
  const uint8_t bytes[5] = {10, 11, 12, 13, 14};
  Buffer_Standard buffer(4, buffer_fixed, 1);
  // A source offset past the end is clamped to the last byte; the count is clipped.
  EXPECT_EQ(IBuffer::CopyFromMemory(&buffer, bytes, 5, 9, -1, 0, false, false, false), 1);
  EXPECT_EQ(buffer.Data()[0], 14);
  // A wrapping source runs across its end.
  EXPECT_EQ(IBuffer::CopyFromMemory(&buffer, bytes, 5, -1, 3, 1, false, false, true), 4);
  // Source offset -1 counts from the end, 5 - 1 = 4, so the bytes taken are 14, 10, 11. They land
  // from offset 1, and the answer is the end offset 1 + 3 = 4.
  EXPECT_EQ(buffer.Data()[1], 14);
  EXPECT_EQ(buffer.Data()[2], 10);
  EXPECT_EQ(buffer.Data()[3], 11);
  // A non-wrapping destination offset at the end answers -1.
  EXPECT_EQ(IBuffer::CopyFromMemory(&buffer, bytes, 5, 0, -1, 4, false, false, false), -1);
  EXPECT_EQ(IBuffer::CopyFromMemory(&buffer, nullptr, 5, 0, -1, 0, false, false, false), -1);
  EXPECT_EQ(IBuffer::CopyFromMemory(&buffer, bytes, 0, 0, -1, 0, false, false, false), -1);
  EXPECT_EQ(buffer.UsedSize(), 4);
  // A wrapping destination answers its end offset reduced modulo the size.
  Buffer_Standard wrap(4, buffer_wrap, 1);
  // The end offset is 2 + 5 = 7, and 7 % 4 = 3.
  EXPECT_EQ(IBuffer::CopyFromMemory(&wrap, bytes, 5, 0, 5, 2, false, true, false), 3);
}

TEST(BufferCopyFromMemory, GrowingFromItsOwnBytes) {
  Buffer_Standard buffer(4, buffer_grow, 1);
  std::memcpy(buffer.Data(), "abcd", 4);
  buffer.RaiseUsedSize(4);
  // The resize moves the block the source points into.
  EXPECT_EQ(IBuffer::CopyFromMemory(&buffer, buffer.Data(), 4, 0, 4, 4, true, false, false), 8);
  EXPECT_EQ(std::memcmp(buffer.Data(), "abcdabcd", 8), 0);
}

TEST(BufferCopyWrapped, PlainBlocks) {
  const uint8_t source[3] = {1, 2, 3};
  uint8_t destination[4] = {};
  EXPECT_EQ(Buffer_CopyWrapped(destination, 4, source, 3, 1, 5, 3, true, true), 0);
  // Starting at source offset 1 the bytes are 2, 3, 1, 2, 3 and go to offsets 3, 0, 1, 2, 3, so
  // the last 3 overwrites the first 2.
  const uint8_t expected[4] = {3, 1, 2, 3};
  EXPECT_EQ(std::memcmp(destination, expected, 4), 0);
  EXPECT_EQ(Buffer_CopyWrapped(destination, 4, source, 3, 0, 3, 4, false, false), -1);
  EXPECT_EQ(Buffer_CopyWrapped(destination, 0, source, 3, 0, 3, 0, true, false), -1);
  EXPECT_EQ(Buffer_CopyWrapped(nullptr, 4, source, 3, 0, 3, 0, false, false), -1);
}
