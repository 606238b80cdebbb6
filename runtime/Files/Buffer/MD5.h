// The MD5 message digest (RFC 1321), fed incrementally. The context is a plain value on the
// caller's stack and owns no memory.
#pragma once
#include <cstddef>
#include <cstdint>

struct MD5Context {
  uint32_t bitCount[2];  // message bits so far modulo 2^64, low word first
  uint32_t state[4];     // A, B, C, D
  uint8_t input[64];     // the bytes of the current block
  uint8_t digest[16];    // written by MD5_Final
};

void MD5_Init(MD5Context* context);
void MD5_Update(MD5Context* context, const void* bytes, size_t length);
// Pads, appends the bit count and writes the digest.
void MD5_Final(MD5Context* context);
// The four rounds over one block of 16 little-endian words, added into the state.
void MD5_Transform(uint32_t state[4], const uint32_t words[16]);

// The 16 digest bytes as 32 lower-case hexadecimal digits and a terminator.
void MD5_ToHex(const uint8_t digest[16], char hex[33]);
