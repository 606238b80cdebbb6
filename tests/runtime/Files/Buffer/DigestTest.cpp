/*
 * Runs the MD5 and SHA-1 code against published digests, then against itself. Each context goes
 * through init, any number of updates and one final step, after which its digest is turned into
 * hex text. The two helpers do this in a single update, and the piecewise test uses them as its
 * reference for the same bytes fed in parts. The inputs gather around the 64-byte block size,
 * where padding and carried-over bytes change course.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/Files/Buffer/MD5.h"
#include "runtime/Files/Buffer/Sha1.h"

static std::string Md5Hex(const std::string& text) {
  MD5Context context;
  MD5_Init(&context);
  MD5_Update(&context, text.data(), text.size());
  MD5_Final(&context);
  // Sixteen digest bytes give 32 hex digits, plus the terminator that the conversion to
  // std::string relies on.
  char hex[33];
  MD5_ToHex(context.digest, hex);
  return hex;
}

static std::string Sha1Hex(const std::string& text) {
  Sha1Context context;
  Sha1_Init(&context);
  Sha1_Update(&context, text.data(), text.size());
  EXPECT_EQ(Sha1_Final(&context), 1);
  char hex[41];
  // After the final step the chaining state itself is the digest: 20 bytes, so 40 digits and a
  // terminator.
  Sha1_ToHex(context.intermediate, hex);
  return hex;
}

struct DigestCase {
  std::string input;
  const char* expected;
};

TEST(MD5, Rfc1321Suite) {
  const DigestCase cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const DigestCase& c : cases) EXPECT_EQ(Md5Hex(c.input), c.expected) << c.input;
}

// Padding adds one marker byte and an eight-byte length. 55 + 1 + 8 fills a block exactly, while
// 56 spills into a second. At 63 the marker takes the last byte, at 64 the padding has a block of
// its own, and at 65 one message byte is carried over.
TEST(MD5, PaddingBoundaries) {
  const DigestCase cases[] = {
      {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
      {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
      {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
  };
  for (const DigestCase& c : cases) EXPECT_EQ(Md5Hex(c.input), c.expected) << c.input.size();
}

TEST(SHA1, Fips180Vectors) {
  // The million-byte input runs through 15625 full blocks, so an error in carrying the state or
  // the bit count from block to block would show here.
  const DigestCase cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const DigestCase& c : cases) EXPECT_EQ(Sha1Hex(c.input), c.expected) << c.input.size();
}

TEST(SHA1, PaddingBoundaries) {
  // 55 bytes pad within one block; from 56 the length needs a second block.
  const DigestCase cases[] = {
      {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
      {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
      {std::string(63, 'a'), "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
      {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
      {std::string(65, 'a'), "11655326c708d70319be2610e8a57d9a5b959d3b"},
  };
  for (const DigestCase& c : cases) EXPECT_EQ(Sha1Hex(c.input), c.expected) << c.input.size();
}

// Feeding a message in uneven pieces gives the digest of one call.
TEST(Digests, PiecewiseUpdatesMatchOneCall) {
  std::string message;
  // The step of 7 is odd, so any 256 bytes in a row hold every byte value once, zero included.
  // Code that stopped at a zero byte would fail.
  for (int i = 0; i < 300; ++i) message += static_cast<char>(i * 7 + 3);
  // Running totals are 1, 63, 66, 130, 195, 195 and 300. The third piece crosses a block edge with
  // 63 bytes waiting, the fourth is a whole block added to 2 waiting bytes, and the zero-length
  // piece must change nothing.
  const size_t pieces[] = {1, 62, 3, 64, 65, 0, 105};
  MD5Context md5;
  Sha1Context sha1;
  MD5_Init(&md5);
  Sha1_Init(&sha1);
  size_t at = 0;
  for (size_t piece : pieces) {
    MD5_Update(&md5, message.data() + at, piece);
    Sha1_Update(&sha1, message.data() + at, piece);
    at += piece;
  }
  ASSERT_EQ(at, message.size());
  MD5_Final(&md5);
  Sha1_Final(&sha1);
  char md5Hex[33];
  char sha1Hex[41];
  MD5_ToHex(md5.digest, md5Hex);
  Sha1_ToHex(sha1.intermediate, sha1Hex);
  EXPECT_EQ(md5Hex, Md5Hex(message));
  EXPECT_EQ(sha1Hex, Sha1Hex(message));
}

TEST(SHA1, UpdateAfterFinalCorruptsTheContext) {
  Sha1Context context;
  Sha1_Init(&context);
  Sha1_Update(&context, "abc", 3);
  EXPECT_EQ(Sha1_Final(&context), 1);
  EXPECT_EQ(Sha1_Final(&context), 1);  // finishing twice is fine
  // Once finished, the context takes no more data: this update spoils it, and the next final step
  // says so by returning 0.
  Sha1_Update(&context, "d", 1);
  EXPECT_EQ(Sha1_Final(&context), 0);
}
