/*
 * Computes SHA-1 over input that arrives in pieces of any length. Sha1_Update hashes each block as
 * soon as 64 bytes are there, so between updates fewer than 64 wait in the context. Sha1_Final
 * pads that remainder, appends the bit length and leaves the digest in the same five words that
 * carried the running state. Call Sha1_Init first and check the result of Sha1_Final before using
 * those words, since a corrupted context is reported only there.
 */
#include "runtime/Files/Buffer/Sha1.h"

#include <cstdio>
#include <cstring>

namespace {

inline uint32_t RotateLeft(uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

void ProcessBlock(uint32_t hash[5], const uint8_t block[64]) {
  uint32_t schedule[80];
  for (int t = 0; t < 16; ++t) {
    // Words are big-endian here, unlike in MD5: 01 02 03 04 gives 0x01020304.
    schedule[t] = static_cast<uint32_t>(block[4 * t]) << 24 |
                  static_cast<uint32_t>(block[4 * t + 1]) << 16 |
                  static_cast<uint32_t>(block[4 * t + 2]) << 8 | block[4 * t + 3];
  }
  for (int t = 16; t < 80; ++t) {
    schedule[t] = RotateLeft(schedule[t - 3] ^ schedule[t - 8] ^ schedule[t - 14] ^ schedule[t - 16], 1);
  }
  uint32_t a = hash[0], b = hash[1], c = hash[2], d = hash[3], e = hash[4];
  for (int t = 0; t < 80; ++t) {
    uint32_t mixed;
    uint32_t constant;
    if (t < 20) {
      mixed = (b & c) | (~b & d);
      constant = 0x5A827999;
    } else if (t < 40) {
      mixed = b ^ c ^ d;
      constant = 0x6ED9EBA1;
    } else if (t < 60) {
      mixed = (b & c) | (b & d) | (c & d);
      constant = 0x8F1BBCDC;
    } else {
      mixed = b ^ c ^ d;
      constant = 0xCA62C1D6;
    }
    // Needs the old `a` and `e`, so it comes before the registers shift; the assignments below run
    // from `e` back to `a` so that none is overwritten too early.
    const uint32_t next = RotateLeft(a, 5) + mixed + e + schedule[t] + constant;
    e = d;
    d = c;
    c = RotateLeft(b, 30);
    b = a;
    a = next;
  }
  hash[0] += a;
  hash[1] += b;
  hash[2] += c;
  hash[3] += d;
  hash[4] += e;
}

}  // namespace

void Sha1_Init(Sha1Context* context) {
  context->intermediate[0] = 0x67452301;
  context->intermediate[1] = 0xEFCDAB89;
  context->intermediate[2] = 0x98BADCFE;
  context->intermediate[3] = 0x10325476;
  context->intermediate[4] = 0xC3D2E1F0;
  context->lengthLow = 0;
  context->lengthHigh = 0;
  context->blockIndex = 0;
  context->computed = 0;
  context->corrupted = 0;
}

void Sha1_Update(Sha1Context* context, const void* bytes, size_t count) {
  if (count == 0) return;
  // An update after Sha1_Final would hash on from a finished digest, so it only marks the context.
  // An update of no bytes returns earlier and does no harm.
  if (context->computed || context->corrupted) {
    context->corrupted = 1;
    return;
  }
  // The bit length must stay below 2^64: bytes beyond that corrupt the context.
  const uint64_t bits = static_cast<uint64_t>(context->lengthHigh) << 32 | context->lengthLow;
  const uint64_t roomBytes = (UINT64_MAX - bits) / 8;
  bool overflow = false;
  if (count > roomBytes) {
    // The bytes that still fit are hashed, and the context is marked after the loop.
    count = static_cast<size_t>(roomBytes);
    overflow = true;
  }
  const uint64_t total = bits + static_cast<uint64_t>(count) * 8;
  context->lengthLow = static_cast<uint32_t>(total);
  context->lengthHigh = static_cast<uint32_t>(total >> 32);

  const uint8_t* input = static_cast<const uint8_t*>(bytes);
  while (count > 0) {
    const size_t take = count < static_cast<size_t>(64 - context->blockIndex)
                            ? count
                            : static_cast<size_t>(64 - context->blockIndex);
    // A whole block is hashed straight from the input without a copy. With 60 bytes held and 10
    // arriving, the loop instead copies 4, hashes the block and keeps 6.
    if (context->blockIndex == 0 && take == 64) {
      ProcessBlock(context->intermediate, input);
    } else {
      std::memcpy(context->block + context->blockIndex, input, take);
      context->blockIndex += static_cast<int32_t>(take);
      if (context->blockIndex == 64) {
        ProcessBlock(context->intermediate, context->block);
        context->blockIndex = 0;
      }
    }
    input += take;
    count -= take;
  }
  if (overflow) context->corrupted = 1;
}

int Sha1_Final(Sha1Context* context) {
  if (context->corrupted) return 0;
  if (context->computed) return 1;
  // There is room for this byte, because a full block is hashed at once and blockIndex is at most
  // 63 here.
  context->block[context->blockIndex++] = 0x80;
  // The length needs the last 8 bytes. A 55-byte message reaches index 56 and fits in one block; a
  // 56-byte one reaches 57 and needs a second.
  if (context->blockIndex > 56) {
    std::memset(context->block + context->blockIndex, 0, 64 - context->blockIndex);
    ProcessBlock(context->intermediate, context->block);
    context->blockIndex = 0;
  }
  std::memset(context->block + context->blockIndex, 0, 56 - context->blockIndex);
  for (int i = 0; i < 4; ++i) {
    // High word first and each word big-endian, filling bytes 56 to 63.
    context->block[56 + i] = static_cast<uint8_t>(context->lengthHigh >> (24 - 8 * i));
    context->block[60 + i] = static_cast<uint8_t>(context->lengthLow >> (24 - 8 * i));
  }
  ProcessBlock(context->intermediate, context->block);
  context->blockIndex = 64;
  // A second Sha1_Final now returns 1 without padding and hashing again.
  context->computed = 1;
  return 1;
}

void Sha1_ToHex(const uint32_t words[5], char hex[41]) {
  // The zero padding to 8 digits keeps each word at its fixed place, 8 characters apart.
  for (int i = 0; i < 5; ++i) std::snprintf(hex + 8 * i, 9, "%08x", words[i]);
}
