// The SHA-1 digest (FIPS 180-1), fed incrementally. The context is a plain value (104 bytes, no
// pointers) owned by its user. More than 2^64 bits, or an update after the digest was finished,
// marks the context corrupted.
#pragma once
#include <cstddef>
#include <cstdint>

struct Sha1Context {
  uint32_t intermediate[5];  // the digest after a successful Sha1_Final, word 0 first
  uint32_t lengthLow;        // message length in bits
  uint32_t lengthHigh;
  uint8_t block[64];
  int32_t blockIndex;  // bytes held in the block
  int32_t computed;
  int32_t corrupted;
};
static_assert(sizeof(Sha1Context) == 104, "Sha1Context is 104 bytes");

void Sha1_Init(Sha1Context* context);
void Sha1_Update(Sha1Context* context, const void* bytes, size_t count);
// 1 on success (also when already finished), 0 when the context is corrupted.
int Sha1_Final(Sha1Context* context);

// The five words as 40 lower-case hexadecimal digits and a terminator.
void Sha1_ToHex(const uint32_t words[5], char hex[41]);
