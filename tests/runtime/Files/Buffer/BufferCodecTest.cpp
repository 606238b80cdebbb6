/*
 * Works on Buffer_Standard objects directly, without the built-ins, and checks CRC, MD5, SHA1,
 * Base64 and zlib compression against fixed results or against zlib itself. Two measures of a
 * buffer matter: digests cover its size, while Base64 encoding and compression cover the used
 * bytes, which writes raise and a memcpy into Data() does not. Encoded, compressed and inflated
 * results are separate blocks that have to be released with KV_FREE unless a buffer is set up over
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <zlib.h>

#include "BufferTestSupport.h"
#include "runtime/Files/Buffer/MD5.h"
#include "runtime/Files/Buffer/Sha1.h"

static void Append(IBuffer& buffer, const std::string& bytes) {
  ASSERT_EQ(buffer.WriteArray(buffer_u8, bytes.data(), static_cast<int32_t>(bytes.size())), 0);
}

TEST(BufferCrc32, AbcInTheRuntimesForm) {
  Buffer_Standard buffer(0, buffer_grow, 1);
  Append(buffer, "abc");
  uint32_t crc = 0;
  ASSERT_TRUE(buffer.CRC32(&crc, 0, 3));
  // The runtime's CRC is the bitwise complement of zlib's: crc32 of "abc" is 891568578, and
  // 4294967295 - 891568578 = 3403398717.
  EXPECT_EQ(crc, 3403398717u);
}

TEST(BufferDigests, WholeSizeRangesAndEmptyBuffers) {
  Buffer_Standard buffer(8, buffer_fixed, 1);
  std::memcpy(buffer.Data(), "abcdefgh", 8);  // none of it counted as used: digests take the size
  char md5[33];
  ASSERT_TRUE(buffer.MD5(md5, 0, -1));
  EXPECT_STREQ(md5, "e8dc4081b13434b45189a720b77b6818");
  char sha1[41];
  ASSERT_TRUE(buffer.SHA1(sha1, 5, 100));  // clipped to the end: "fgh"
  EXPECT_STREQ(sha1, "3f7b1e2a98dea15069fdc2542560c21bf5fd8234");

  Buffer_Standard empty;
  // Starts at 7 to show that a failed CRC32 leaves the output alone.
  uint32_t crc = 7;
  EXPECT_FALSE(empty.CRC32(&crc, 0, -1));
  EXPECT_EQ(crc, 7u);
}

// A range that passes the end of a wrap buffer hashes like the same bytes laid out in order.
TEST(BufferDigests, WrapRangesEqualTheBytesInOrder) {
  Buffer_Standard wrap(6, buffer_wrap, 1);
  std::memcpy(wrap.Data(), "\0\1\2\3\4\5", 6);
  // Offset -2 in six bytes is 4, so the range runs 4, 5, then the whole buffer 0 to 5, then 0
  // again: it passes the end twice.
  const uint8_t inOrder[9] = {4, 5, 0, 1, 2, 3, 4, 5, 0};  // from offset -2, nine bytes
  char md5[33];
  char sha1[41];
  uint32_t crc = 0;
  ASSERT_TRUE(wrap.MD5(md5, -2, 9));
  ASSERT_TRUE(wrap.SHA1(sha1, -2, 9));
  ASSERT_TRUE(wrap.CRC32(&crc, -2, 9));

  Buffer_Standard plain(9, buffer_fixed, 1);
  std::memcpy(plain.Data(), inOrder, 9);
  char md5Plain[33];
  char sha1Plain[41];
  uint32_t crcPlain = 0;
  plain.MD5(md5Plain, 0, -1);
  plain.SHA1(sha1Plain, 0, -1);
  plain.CRC32(&crcPlain, 0, -1);
  EXPECT_STREQ(md5, md5Plain);
  EXPECT_STREQ(sha1, sha1Plain);
  EXPECT_EQ(crc, crcPlain);
  // The two buffers could agree on a wrong value, so zlib confirms it over the same nine bytes.
  EXPECT_EQ(crc, ~static_cast<uint32_t>(crc32(0, inOrder, 9)));
}

TEST(BufferBase64, EncodeAndDecode) {
  Buffer_Standard buffer(0, buffer_grow, 1);
  Append(buffer, "Man");
  char* text = buffer.Base64Encode(0, -1);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "TWFu");
  Buffer_Standard decoded;
  ASSERT_TRUE(decoded.Base64Decode(text, 0, -1));
  EXPECT_EQ(decoded.Size(), 3);
  EXPECT_EQ(decoded.UsedSize(), 3);
  EXPECT_EQ(std::memcmp(decoded.Data(), "Man", 3), 0);
  KV_FREE(text);

  // One byte, the "a" of "Man", gives two characters and two padding signs.
  text = buffer.Base64Encode(1, 1);
  EXPECT_STREQ(text, "YQ==");
  KV_FREE(text);
  Buffer_Standard unused(8, buffer_fixed, 1);
  // Nothing has been written, so there are no used bytes to encode despite the size of 8; the
  // result is an empty string, not null.
  text = unused.Base64Encode(0, -1);
  EXPECT_STREQ(text, "");
  KV_FREE(text);

  EXPECT_FALSE(decoded.Base64Decode("", 0, -1));
  EXPECT_FALSE(decoded.Base64Decode(nullptr, 0, -1));
  // Into a fixed buffer at an offset the bytes are clipped.
  Buffer_Standard fixed(4, buffer_fixed, 1);
  // Three bytes are decoded at offset 2 of 4, so only "Ma" fits; the call still succeeds.
  ASSERT_TRUE(fixed.Base64Decode("TWFu", 2, -1));
  EXPECT_EQ(std::memcmp(fixed.Data() + 2, "Ma", 2), 0);
}

TEST(BufferCompression, RoundTripAndAnyZlibStreamInflates) {
  Buffer_Standard buffer(0, buffer_grow, 1);
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i % 17) + "\n";
  Append(buffer, text);
  int32_t length = 0;
  uint8_t* compressed = buffer.Compress(0, -1, &length);
  ASSERT_NE(compressed, nullptr);
  ASSERT_GT(length, 0);
  EXPECT_LT(length, buffer.UsedSize());

  // Another inflater accepts the stream.
  std::vector<uint8_t> check(text.size());
  uLongf checkLength = check.size();
  ASSERT_EQ(uncompress(check.data(), &checkLength, compressed, length), Z_OK);
  EXPECT_EQ(std::string(check.begin(), check.end()), text);

  Buffer_Standard packed;
  // The new buffer works over the compressed block itself, so that block must stay valid until
  // Decompress is done.
  packed.InitOverMemory(compressed, length, buffer_grow, 1, true);
  packed.RaiseUsedSize(length);
  int32_t inflatedLength = 0;
  uint8_t* inflated = packed.Decompress(&inflatedLength);
  ASSERT_NE(inflated, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(inflated), inflatedLength), text);
  KV_FREE(inflated);

  // A stream made elsewhere, at the best level, inflates too.
  std::vector<uint8_t> other(compressBound(3));
  uLongf otherLength = other.size();
  ASSERT_EQ(compress2(other.data(), &otherLength, reinterpret_cast<const Bytef*>("xyz"), 3, 9),
            Z_OK);
  Buffer_Standard foreign(0, buffer_grow, 1);
  foreign.WriteArray(buffer_u8, other.data(), static_cast<int32_t>(otherLength));
  inflated = foreign.Decompress(&inflatedLength);
  ASSERT_NE(inflated, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(inflated), inflatedLength), "xyz");
  KV_FREE(inflated);
}

TEST(BufferCompression, RangesOfUsedBytes) {
  Buffer_Standard buffer(16, buffer_fixed, 1);
  Append(buffer, "0123456789");
  int32_t length = 0;
  // A size without used bytes leaves nothing to compress, so the answer is null and not an empty
  // stream.
  EXPECT_EQ(Buffer_Standard(8, buffer_fixed, 1).Compress(0, -1, &length), nullptr);
  uint8_t* compressed = buffer.Compress(3, 4, &length);
  ASSERT_NE(compressed, nullptr);
  std::vector<uint8_t> out(16);
  uLongf outLength = out.size();
  ASSERT_EQ(uncompress(out.data(), &outLength, compressed, length), Z_OK);
  // uncompress has set outLength to the real length, which cuts the 16-byte output to the four
  // digits from offset 3.
  EXPECT_EQ(std::string(out.begin(), out.begin() + outLength), "3456");
  KV_FREE(compressed);
}

// Damaged or cut-short streams are refused with the inflate failure line, never partly used.
TEST(BufferCompression, DamagedStreamsAreRefused) {
  Buffer_Standard source(0, buffer_grow, 1);
  std::string text(20000, 'q');
  for (size_t i = 0; i < text.size(); i += 7) text[i] = static_cast<char>('a' + i % 26);
  Append(source, text);
  int32_t length = 0;
  uint8_t* compressed = source.Compress(0, -1, &length);
  ASSERT_NE(compressed, nullptr);
  const std::string stream(reinterpret_cast<char*>(compressed), length);
  KV_FREE(compressed);

  // A zlib stream has a two-byte header, the compressed blocks and a four-byte Adler-32 checksum.
  // Keeping two bytes therefore leaves the header valid and puts the damage in the blocks, while
  // dropping a single byte leaves the data whole but the checksum incomplete.
  const std::string damaged[] = {
      "this is not a zlib stream",
      stream.substr(0, stream.size() / 2),                 // cut short
      stream.substr(0, stream.size() - 1),                 // checksum cut
      stream.substr(0, 2) + std::string(40, '\xFF'),       // broken blocks
      stream.substr(0, stream.size() - 4) + "\0\0\0\0",    // wrong checksum
  };
  for (const std::string& bytes : damaged) {
    // A new capture for each row, so its text holds only the messages of this one.
    DebugConsoleCapture console;
    Buffer_Standard buffer(0, buffer_grow, 1);
    Append(buffer, bytes);
    // The 99 shows that a refused stream sets the length to 0 rather than leaving it.
    int32_t inflatedLength = 99;
    EXPECT_EQ(buffer.Decompress(&inflatedLength), nullptr) << bytes.size();
    EXPECT_EQ(inflatedLength, 0);
    EXPECT_NE(console.text.find("inflate failed with error:"), std::string::npos) << console.text;
  }
  Buffer_Standard empty;
  int32_t inflatedLength = 0;
  EXPECT_EQ(empty.Decompress(&inflatedLength), nullptr);
}
