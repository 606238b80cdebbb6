/*
 * Checks the CRC-32 and MurmurHash3 functions against known values, and the CRC also against zlib
 * on pseudo-random bytes. The CRC here is the bitwise complement of the one zlib returns, so
 * expected values are inverted before comparing. Its table is set up once at the start of the CRC
 * test, before any checksum is taken.
 */
#include "runtime/Platform/Checksum.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

TEST(CRC32, IsTheComplementOfTheUsualCrc) {
  CRC32_InitTable();
  // A second call must leave the table usable.
  CRC32_InitTable();
  EXPECT_EQ(CRC32_String("abc"), 0xCADBBE3Du);
  EXPECT_EQ(CRC32_Buffer("abc", 3), 0xCADBBE3Du);
  // 0xCBF43926 is the standard check value for this text; its complement is 0x340BC6D9. Empty,
  // null and negative-length input give the complement of 0.
  EXPECT_EQ(CRC32_String("123456789"), ~0xCBF43926u);
  EXPECT_EQ(CRC32_String(""), 0xFFFFFFFFu);
  EXPECT_EQ(CRC32_String(nullptr), 0xFFFFFFFFu);
  EXPECT_EQ(CRC32_Buffer("abc", 0), 0xFFFFFFFFu);
  EXPECT_EQ(CRC32_Buffer("abc", -5), 0xFFFFFFFFu);
  EXPECT_EQ(CRC32_Buffer(nullptr, 3), 0xFFFFFFFFu);

  // Against zlib's own CRC-32 over every byte value and many lengths.
  std::mt19937 rng(7);
  std::vector<uint8_t> bytes(5000);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
  // The lengths lie on and around multiples of 8, so both whole blocks and leftover bytes are
  // covered.
  for (int length : {1, 2, 3, 7, 8, 9, 16, 17, 255, 256, 4999, 5000}) {
    uint32_t expected = ~static_cast<uint32_t>(crc32(0, bytes.data(), length));
    EXPECT_EQ(CRC32_Buffer(bytes.data(), length), expected) << length;
  }
  // Eight bytes at a time from any alignment, and a text up to its terminator.
  for (int start = 1; start < 8; ++start) {
    uint32_t expected = ~static_cast<uint32_t>(crc32(0, bytes.data() + start, 37));
    EXPECT_EQ(CRC32_Buffer(bytes.data() + start, 37), expected) << start;
  }
  const char* text = "a text of more than eight bytes";
  EXPECT_EQ(CRC32_String(text), CRC32_Buffer(text, static_cast<int32_t>(std::strlen(text))));
}

TEST(MurmurHash3, PublishedX86Vectors) {
  struct Case {
    const char* bytes;
    int32_t length;
    uint32_t seed;
    uint32_t hash;
  };
  // Lengths are given explicitly because one input consists of zero bytes, where strlen would
  // return 0. Lengths such as 5, 13 and 43 leave a tail after the last 4-byte block.
  const Case cases[] = {
      {"", 0, 0, 0},
      {"", 0, 1, 0x514E28B7u},
      {"", 0, 0xFFFFFFFFu, 0x81F16F39u},
      {"hello", 5, 0, 0x248BFA47u},
      {"The quick brown fox jumps over the lazy dog", 43, 0, 0x2E4FF723u},
      {"aaaa", 4, 0x9747B28Cu, 0x5A97808Au},
      {"abc", 3, 0x9747B28Cu, 0xC84A62DDu},
      {"Hello, world!", 13, 0x9747B28Cu, 0x24884CBAu},
      {"\0\0\0\0", 4, 0, 0x2362F9DEu},
      {"\xff\xff\xff\xff", 4, 0, 0x76293B50u},
      {"\x21\x43\x65\x87", 4, 0, 0xF55B516Bu},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MurmurHash3_32(c.bytes, c.length, c.seed), c.hash) << c.bytes << " " << c.seed;
}

}  // namespace
