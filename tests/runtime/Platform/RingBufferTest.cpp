// The byte ring between a writer and a reader thread.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Platform/RingBuffer.h"

namespace {

TEST(RingBufferTest, KeepsOneByteFreeAndNeverOverwrites) {
  RingBuffer ring(64000);
  std::vector<uint8_t> bytes(70000, 7);
  EXPECT_EQ(ring.Write(bytes.data(), bytes.size()), 63999u);
  EXPECT_EQ(ring.Write(bytes.data(), 1), 0u) << "full at 63,999 bytes";
  uint8_t out[10];
  EXPECT_EQ(ring.Read(out, 10), 10u);
  EXPECT_EQ(ring.Available(), 63989u);
  RingBuffer small(8);
  const uint8_t in[6] = {1, 2, 3, 4, 5, 6};
  small.Write(in, 6);
  small.Read(out, 5);
  // One byte, the 6, still waits. Six more bring the ring to 7, which is all that 8 bytes of
  // storage can hold with one kept free.
  EXPECT_EQ(small.Write(in, 6), 6u) << "wraps at the end of the storage";
  EXPECT_EQ(small.Read(out, 10), 7u);
  // Reading goes oldest first: the 6 left over, then 1 to 6, so index 0 and index 6 both hold 6.
  EXPECT_EQ(out[0], 6);
  EXPECT_EQ(out[6], 6);
  small.Write(in, 4);
  EXPECT_EQ(small.Read(out, 10), 4u) << "reading 10 when 4 wait gives 4";
}

}  // namespace
