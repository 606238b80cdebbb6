/*
 * Exercises CMemoryStream, a growing byte block with one position for reading and writing, and
 * ZDecompressStream, which expands zlib data held in such a stream. Written data has to be
 * followed by a seek to the start before it can be read back, while FromHex rewinds by itself.
 * Reads are bounded by the capacity, which may include spare room after growth, so the
 * decompression tests first cut it down to the bytes written. Those tests also replace the global
 * debug console, to compare the messages.
 */
#include "runtime/Files/Support/MemoryStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Owns a text returned by the stream.
std::string Take(char* text) {
  // A missing text becomes a visible marker, so the tests can tell it from an empty one.
  if (!text) return "<null>";
  std::string s = text;
  KV_FREE(text);
  return s;
}

std::string HexOf(CMemoryStream& s) { return Take(s.ToHex()); }

TEST(MemoryStream, WritesLittleEndianValuesAsHex) {
  CMemoryStream s(0);
  // A stream without bytes gives a null text, not an empty one.
  EXPECT_EQ(HexOf(s), "<null>");
  s.WriteInt32(1);
  EXPECT_EQ(HexOf(s), "01000000");

  CMemoryStream t(0);
  t.WriteString("ab");
  t.WriteString(nullptr);
  t.WriteInt64(-2);
  t.WriteDouble(1.0);
  // A string is its length and its characters, so a null string is just a length of 0. The int64
  // -2 has its lowest byte, FE, first.
  EXPECT_EQ(HexOf(t), "020000006162" "00000000" "FEFFFFFFFFFFFFFF" "000000000000F03F");
}

TEST(MemoryStream, HexRoundTripReadsValuesBack) {
  CMemoryStream w(0);
  w.WriteInt32(-123456);
  w.WriteInt64(0x0123456789ABCDEFll);
  w.WriteDouble(-2.5);
  w.WriteString("hello");
  std::string hex = HexOf(w);

  CMemoryStream r(0);
  r.FromHex(hex.c_str());
  EXPECT_EQ(r.position, 0);
  // The stream stores no types, so the reads must follow the order of the writes.
  EXPECT_EQ(r.ReadInt32(), -123456);
  EXPECT_EQ(r.ReadInt64(), 0x0123456789ABCDEFll);
  EXPECT_EQ(r.ReadDouble(), -2.5);
  EXPECT_EQ(Take(r.ReadString()), "hello");
  EXPECT_EQ(r.position, r.capacity);
  // With the position at the end, a further read answers 0 or null and does not fail.
  EXPECT_EQ(r.ReadInt32(), 0);
  EXPECT_EQ(r.ReadDouble(), 0.0);
  EXPECT_EQ(Take(r.ReadString()), "<null>");
}

TEST(MemoryStream, FromHexDecodesLeadingPairs) {
  struct Case {
    const char* text;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"0a0B", {0x0A, 0x0B}}, {"A1B2Z3", {0xA1, 0xB2}}, {"A1B", {0xA1}}, {"Z1", {}},
      {"ff00", {0xFF, 0x00}},
  };
  for (const Case& c : cases) {
    CMemoryStream s(0);
    // The stream starts with other contents, so each case also shows that FromHex replaces what
    // was there.
    s.WriteInt32(7);
    s.FromHex(c.text);
    EXPECT_EQ(s.position, 0) << c.text;
    // Decoding stops at the first pair that is not hexadecimal: "A1B2Z3" gives two bytes, "Z1"
    // none. The lone last digit of "A1B" is dropped.
    ASSERT_EQ(s.capacity, static_cast<int64_t>(c.bytes.size())) << c.text;
    for (size_t i = 0; i < c.bytes.size(); ++i) EXPECT_EQ(s.data[i], c.bytes[i]) << c.text;
  }
  CMemoryStream kept(0);
  kept.WriteInt32(7);
  // An empty or null text leaves the stream alone, whereas "Z1" above empties it.
  kept.FromHex("");
  kept.FromHex(nullptr);
  EXPECT_EQ(HexOf(kept), "07000000");
}

TEST(MemoryStream, GrowsToTwiceOrToWhatIsNeeded) {
  CMemoryStream s(4);
  EXPECT_EQ(s.capacity, 4);
  EXPECT_EQ(s.Write("abcd", 4), 4);
  EXPECT_EQ(s.capacity, 4);
  EXPECT_EQ(s.Write("e", 1), 1);
  // Five bytes are needed and twice the old capacity is 8, so it doubles. The next write needs 5 +
  // 20 = 25, more than 16, so the capacity becomes exactly 25.
  EXPECT_EQ(s.capacity, 8);
  EXPECT_EQ(s.Write("0123456789012345678901234", 20), 20);
  EXPECT_EQ(s.capacity, 25);
  // A null source, a size of 0 and a negative size write nothing and leave the position at 25.
  EXPECT_EQ(s.Write(nullptr, 3), 0);
  EXPECT_EQ(s.Write("x", 0), 0);
  EXPECT_EQ(s.Write("x", -1), 0);
  EXPECT_EQ(s.position, 25);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(s.data), 25), "abcde01234567890123456789");
}

TEST(MemoryStream, WritingABorrowedBlockCopiesIt) {
  uint8_t outside[4] = {1, 2, 3, 4};
  CMemoryStream s(0);
  // Setting the fields by hand makes the stream work on memory it does not own.
  s.borrowed = true;
  s.data = outside;
  s.capacity = 4;
  s.position = 2;
  // Four bytes at position 2 need room for six. The stream moves to a block of its own, taking the
  // first two bytes along, and the outside array keeps its 3 and 4.
  s.WriteInt32(-1);
  EXPECT_FALSE(s.borrowed);
  EXPECT_EQ(HexOf(s), "0102FFFFFFFF");
  EXPECT_EQ(outside[2], 3);
  EXPECT_EQ(outside[3], 4);
}

TEST(MemoryStream, SeekStaysWithinTheBlock) {
  CMemoryStream s(10);
  // Origin 0 counts from the start, 1 from the current position and 2 from the end. The result is
  // held between 0 and the capacity: -100 from position 4 gives 0.
  EXPECT_EQ(s.Seek(0, 2), 10);
  EXPECT_EQ(s.Seek(-3, 1), 7);
  EXPECT_EQ(s.Seek(4, 0), 4);
  EXPECT_EQ(s.Seek(-100, 1), 0);
  EXPECT_EQ(s.Seek(100, 0), 10);
  EXPECT_EQ(s.Seek(1, 9), 10);  // unknown origin: unchanged
}

// Reads near the end never go past it: short values take the bytes there, the rest as 0.
TEST(MemoryStream, ReadsNearTheEndStopAtIt) {
  CMemoryStream s(0);
  s.FromHex("0102");
  // The bytes 01 02 form the low half and the missing upper half counts as 0. The position moves
  // by the two bytes that exist, not by four.
  EXPECT_EQ(s.ReadInt32(), 0x0201);
  EXPECT_EQ(s.position, 2);
  s.FromHex("010203");
  EXPECT_EQ(s.ReadInt64(), 0x030201);
  s.FromHex("00000000000000F0");
  // From position 1 only seven bytes are left, the last being F0. The expected double is built
  // from these seven and a zero as its highest byte.
  s.Seek(1, 0);
  double expected;
  const uint8_t bytes[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0};
  std::memcpy(&expected, bytes, 8);
  EXPECT_EQ(s.ReadDouble(), expected);

  s.FromHex("0102030405");
  s.Seek(3, 0);
  uint8_t out[8] = {};
  EXPECT_EQ(s.Read(out, 8), 2);
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(out[1], 5);
  EXPECT_EQ(s.Read(out, 8), 0);
  EXPECT_EQ(s.Read(nullptr, 8), 0);
}

// The position is checked along with the text: the length field is used up even when no string
// results, and a length beyond the end is cut to the bytes left.
TEST(MemoryStream, ReadStringNeverReadsPastTheEnd) {
  struct Case {
    const char* hex;
    const char* text;  // nullptr for no string
    int64_t position;
  };
  const Case cases[] = {
      {"020000006162", "ab", 6},
      {"0500000061626364", "abcd", 8},   // count larger than the bytes left
      {"FFFFFF7F6162", "ab", 6},         // huge count
      {"FFFFFFFF6162", nullptr, 4},      // negative count
      {"000000006162", nullptr, 4},      // count 0
      {"03000000", nullptr, 4},          // count with no bytes after it
      {"0200", nullptr, 2},              // short count field: 2, nothing after it
      {"", nullptr, 0},
  };
  for (const Case& c : cases) {
    CMemoryStream s(0);
    s.FromHex(c.hex);
    char* text = s.ReadString();
    if (c.text) {
      ASSERT_NE(text, nullptr) << c.hex;
      EXPECT_STREQ(text, c.text) << c.hex;
    } else {
      EXPECT_EQ(text, nullptr) << c.hex;
    }
    if (text) KV_FREE(text);
    EXPECT_EQ(s.position, c.position) << c.hex;
  }
}

// Collects what the debug console receives.
struct CaptureConsole : tagIConsole {
  std::string text;
  void Output(const char* format, ...) override {
    // A longer message would be cut to 255 characters by vsnprintf.
    char line[256];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    text += line;
  }
};

class ZDecompressStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = g_DebugConsole;
    g_DebugConsole = &console;
  }
  void TearDown() override { g_DebugConsole = saved; }

  static std::vector<uint8_t> Compress(const std::string& text) {
    // The bound is the largest size the packed data can take; compress2 replaces it with the real
    // size, to which the vector is then trimmed.
    uLongf size = compressBound(text.size());
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), 6);
    out.resize(size);
    return out;
  }

  static std::string Contents(const CMemoryStream& s) {
    // Takes the capacity as the length, because an expanded stream comes back with its position at
    // 0.
    return std::string(reinterpret_cast<const char*>(s.data), s.capacity);
  }

  CaptureConsole console;
  tagIConsole* saved = nullptr;
};

std::string LargeText() {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += std::to_string(i * 7919 % 10007) + ",";
  return text;  // well over one 16 KB chunk both packed and expanded
}

TEST_F(ZDecompressStreamTest, ExpandsLengthPrefixedData) {
  for (const std::string& text : {std::string("hello hello hello"), LargeText()}) {
    std::vector<uint8_t> packed = Compress(text);
    CMemoryStream input(0);
    input.WriteInt32(static_cast<int32_t>(packed.size()));
    input.Write(packed.data(), static_cast<int64_t>(packed.size()));
    input.WriteInt32(12345);  // what follows the block stays readable
    input.capacity = input.position;  // readable bytes: what was written
    input.Seek(0, 0);

    console.text.clear();
    CMemoryStream* out = ZDecompressStream(&input);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->position, 0);
    EXPECT_EQ(Contents(*out), text);
    // The position stops right after the block, at the four length bytes plus the packed size,
    // which is what lets the next value be read.
    EXPECT_EQ(input.position, 4 + static_cast<int64_t>(packed.size()));
    EXPECT_EQ(input.ReadInt32(), 12345);
    EXPECT_EQ(console.text, "ZDecompressStream " + std::to_string(packed.size()) +
                                "\nDone ZDecompressStream\n");
    delete out;
  }
}

TEST_F(ZDecompressStreamTest, WithoutLengthTakesTheWholeBlock) {
  std::string text = LargeText();
  std::vector<uint8_t> packed = Compress(text);
  CMemoryStream input(0);
  input.Write(packed.data(), static_cast<int64_t>(packed.size()));
  input.capacity = input.position;  // the position is at the end
  // With no bytes left to hold a length, the whole block is taken as packed data, and the message
  // reports a length of 0.
  CMemoryStream* out = ZDecompressStream(&input);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(Contents(*out), text);
  EXPECT_EQ(input.position, input.capacity);
  EXPECT_EQ(console.text, "ZDecompressStream 0\nDone ZDecompressStream\n");
  delete out;
}

TEST_F(ZDecompressStreamTest, BadDataGivesNull) {
  std::vector<uint8_t> packed = Compress(LargeText());
  // The position selects the path: 0 has the length read first, the end of the data has the whole
  // block taken.
  auto Run = [](const std::vector<uint8_t>& bytes, int64_t position) {
    CMemoryStream input(0);
    input.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    input.capacity = static_cast<int64_t>(bytes.size());
    input.position = position;
    CMemoryStream* out = ZDecompressStream(&input);
    bool failed = out == nullptr;
    delete out;
    return failed;
  };
  auto WithLength = [](int32_t length, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &length, 4);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
  };
  const int32_t n = static_cast<int32_t>(packed.size());
  // The lost ten bytes include the checksum that ends a zlib stream, so its end is never reached.
  std::vector<uint8_t> truncated(packed.begin(), packed.end() - 10);
  std::vector<uint8_t> corrupt = packed;
  corrupt[0] ^= 0xFF;

  EXPECT_TRUE(Run(WithLength(n + 1, packed), 0));   // length beyond the data
  EXPECT_TRUE(Run(WithLength(-8, packed), 0));      // negative length
  // The length agrees with the shortened data, so the refusal has to come from the stream itself
  // and not from the length check.
  EXPECT_TRUE(Run(WithLength(n - 10, truncated), 0));  // stream cut short
  EXPECT_TRUE(Run(WithLength(n, corrupt), 0));      // not zlib data
  EXPECT_TRUE(Run(truncated, static_cast<int64_t>(truncated.size())));
  EXPECT_TRUE(Run({}, 0));                          // nothing at all
  // The intact data goes through the same helpers, which shows that the failures above come from
  // the damage.
  EXPECT_FALSE(Run(WithLength(n, packed), 0));
}

}  // namespace
