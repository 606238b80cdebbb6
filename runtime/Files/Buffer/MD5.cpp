/*
 * Computes MD5 over input that arrives in pieces of any length. MD5_Update hashes whole 64-byte
 * blocks at once and keeps the rest in the context, whose bit count also tells how many bytes are
 * waiting. MD5_Final sends its padding and the length through MD5_Update as well, so it changes
 * the count and the state. The order is therefore MD5_Init, any number of updates, one MD5_Final,
 * then MD5_ToHex on the digest; another message needs a new MD5_Init.
 */
#include "runtime/Files/Buffer/MD5.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr uint8_t kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

// `bits` must be 1 to 31, since a shift by 32 is undefined; the table above stays within 4 to 23.
inline uint32_t RotateLeft(uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

void TransformBlock(uint32_t state[4], const uint8_t block[64]) {
  uint32_t words[16];
  for (int i = 0; i < 16; ++i) {
    // Built byte by byte, so the result depends neither on the host's byte order nor on the
    // block's alignment: 01 02 03 04 gives 0x04030201.
    words[i] = static_cast<uint32_t>(block[4 * i]) | static_cast<uint32_t>(block[4 * i + 1]) << 8 |
               static_cast<uint32_t>(block[4 * i + 2]) << 16 |
               static_cast<uint32_t>(block[4 * i + 3]) << 24;
  }
  MD5_Transform(state, words);
}

}  // namespace

void MD5_Init(MD5Context* context) {
  context->bitCount[0] = 0;
  context->bitCount[1] = 0;
  context->state[0] = 0x67452301;
  context->state[1] = 0xEFCDAB89;
  context->state[2] = 0x98BADCFE;
  context->state[3] = 0x10325476;
}

void MD5_Transform(uint32_t state[4], const uint32_t words[16]) {
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int step = 0; step < 64; ++step) {
    uint32_t mixed;
    int word;
    if (step < 16) {
      mixed = (b & c) | (~b & d);
      word = step;
    } else if (step < 32) {
      mixed = (b & d) | (c & ~d);
      // Each round visits all 16 words in its own order: step 16 takes word 81 & 15 = 1, and step
      // 17 word 86 & 15 = 6.
      word = (5 * step + 1) & 15;
    } else if (step < 48) {
      mixed = b ^ c ^ d;
      word = (3 * step + 5) & 15;
    } else {
      mixed = c ^ (b | ~d);
      word = (7 * step) & 15;
    }
    // The sums rely on unsigned wraparound modulo 2^32. `next` needs the old `a` and `b`, so it is
    // computed before the registers move along.
    const uint32_t next = b + RotateLeft(a + mixed + kSine[step] + words[word], kShift[step]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

void MD5_Update(MD5Context* context, const void* bytes, size_t length) {
  if (length == 0) return;
  const uint8_t* input = static_cast<const uint8_t*>(bytes);
  // Bytes already waiting in the block; it has to be taken before the count is raised.
  size_t index = (context->bitCount[0] >> 3) & 63;
  const uint64_t bits = static_cast<uint64_t>(context->bitCount[1]) << 32 | context->bitCount[0];
  const uint64_t total = bits + static_cast<uint64_t>(length) * 8;
  context->bitCount[0] = static_cast<uint32_t>(total);
  context->bitCount[1] = static_cast<uint32_t>(total >> 32);

  if (index > 0) {
    // Tops up the waiting block first. With 60 bytes held and 10 arriving, 4 complete it and the
    // other 6 end up at the start of the emptied block.
    const size_t take = length < 64 - index ? length : 64 - index;
    std::memcpy(context->input + index, input, take);
    input += take;
    length -= take;
    index += take;
    if (index < 64) return;
    TransformBlock(context->state, context->input);
  }
  for (; length >= 64; input += 64, length -= 64) TransformBlock(context->state, input);
  std::memcpy(context->input, input, length);
}

void MD5_Final(MD5Context* context) {
  // Saved before padding, because MD5_Update would count the padding as message bits.
  uint8_t count[8];
  for (int i = 0; i < 4; ++i) {
    count[i] = static_cast<uint8_t>(context->bitCount[0] >> (8 * i));
    count[4 + i] = static_cast<uint8_t>(context->bitCount[1] >> (8 * i));
  }
  static const uint8_t kPadding[64] = {0x80};
  const size_t index = (context->bitCount[0] >> 3) & 63;
  // Pads to 56 bytes modulo 64, leaving 8 for the count, and adds at least the 0x80 byte. An index
  // of 3 needs 53 bytes; 56 needs 64, the most that can occur and the size of kPadding.
  MD5_Update(context, kPadding, index < 56 ? 56 - index : 120 - index);
  MD5_Update(context, count, 8);
  for (int i = 0; i < 4; ++i) {
    for (int byte = 0; byte < 4; ++byte) {
      context->digest[4 * i + byte] = static_cast<uint8_t>(context->state[i] >> (8 * byte));
    }
  }
}

void MD5_ToHex(const uint8_t digest[16], char hex[33]) {
  // Each call writes two digits and a terminator that the next call overwrites; the last one lands
  // in hex[32].
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
}
