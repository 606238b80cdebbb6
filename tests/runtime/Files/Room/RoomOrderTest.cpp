// The room order read from the header by format version, and its neighbours.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "RoomTestSupport.h"

namespace {

// A header of `length` bytes with the order (count, indices) at `at`.
std::vector<uint8_t> HeaderWithOrder(uint32_t length, uint32_t at, std::vector<int32_t> order) {
  // The filler is not zero, so a count read at a wrong offset is 0xEEEEEEEE, far past the header,
  // and not an order that looks empty.
  std::vector<uint8_t> header(length, 0xEE);
  const uint32_t count = uint32_t(order.size());
  std::memcpy(header.data() + at, &count, 4);
  // The data pointer of an empty vector may be null, which memcpy does not allow even for zero
  // bytes.
  if (!order.empty()) std::memcpy(header.data() + at + 4, order.data(), order.size() * 4);
  return header;
}

// Adds nothing to the shared fixture. The tests hand raw header bytes to Room_LoadOrder and load
// no rooms themselves.
class RoomOrderTest : public room_test::RoomFixture {};

TEST_F(RoomOrderTest, TheOrderLiesWhereTheFormatVersionSays) {
  struct Case {
    uint32_t version, at;
  };
  // The offset grows with the version, except that 8 and 9 share 100, and 14 and 17 share 128. At
  // 128 the count and three indices end at 144, inside the 160 bytes.
  for (const Case& c : {Case{7, 44}, Case{8, 100}, Case{9, 100}, Case{10, 104}, Case{11, 112}, Case{12, 120},
                        Case{13, 124}, Case{14, 128}, Case{17, 128}}) {
    SCOPED_TRACE(c.version);
    std::vector<uint8_t> header = HeaderWithOrder(160, c.at, {4, 7, 2});
    ASSERT_TRUE(Room_LoadOrder(header.data(), uint32_t(header.size()), c.version));
    EXPECT_EQ(Room_OrderCount(), 3);
    EXPECT_EQ(Room_First(), 4);
    EXPECT_EQ(Room_Last(), 2);
  }
}

TEST_F(RoomOrderTest, NeighboursInTheOrder) {
  std::vector<uint8_t> header = HeaderWithOrder(160, 128, {4, 7, 2});
  ASSERT_TRUE(Room_LoadOrder(header.data(), uint32_t(header.size()), 17));
  struct Case {
    int32_t index, next, previous;
  };
  // Room 7 lies between 4 and 2. The ends answer -1 on their open side, and so does an index that
  // is not in the order, such as 5.
  for (const Case& c : {Case{4, 7, -1}, Case{7, 2, 4}, Case{2, -1, 7}, Case{5, -1, -1}, Case{-1, -1, -1}}) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(Room_Next(c.index), c.next);
    EXPECT_EQ(Room_Previous(c.index), c.previous);
  }
}

TEST_F(RoomOrderTest, AnEmptyOrOneRoomOrderHasNoNeighboursAndNoReadOutside) {
  std::vector<uint8_t> empty = HeaderWithOrder(160, 128, {});
  ASSERT_TRUE(Room_LoadOrder(empty.data(), uint32_t(empty.size()), 17));
  EXPECT_EQ(Room_OrderCount(), 0);
  EXPECT_EQ(Room_First(), -1);
  // With no rooms, count - 1 is no valid position, so the empty order needs an answer of its own.
  EXPECT_EQ(Room_Last(), -1);
  EXPECT_EQ(Room_Next(0), -1);
  std::vector<uint8_t> one = HeaderWithOrder(160, 128, {3});
  ASSERT_TRUE(Room_LoadOrder(one.data(), uint32_t(one.size()), 17));
  EXPECT_EQ(Room_First(), 3);
  EXPECT_EQ(Room_Last(), 3);
  EXPECT_EQ(Room_Next(3), -1);
  EXPECT_EQ(Room_Previous(3), -1);
}

TEST_F(RoomOrderTest, AnOrderPastTheHeaderIsALoadError) {
  // Two rooms fit exactly: 128 + 4 + 2 * 4 = 140. The count of 1000 written below would need 4000
  // bytes of indices where 8 are left.
  std::vector<uint8_t> header = HeaderWithOrder(140, 128, {1, 2});
  const uint32_t huge = 1000;
  std::memcpy(header.data() + 128, &huge, 4);
  EXPECT_FALSE(Room_LoadOrder(header.data(), uint32_t(header.size()), 17));
  EXPECT_NE(Errors().find("room order of 1000 rooms"), std::string::npos) << Errors();
  // A refused order leaves an empty one behind, not part of the new one.
  EXPECT_EQ(Room_First(), -1);
  EXPECT_FALSE(Room_LoadOrder(header.data(), 40, 7));  // the count itself lies past the header
}

}  // namespace
