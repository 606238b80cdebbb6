/*
 * Computes table-driven CRC-32 values and 32-bit MurmurHash3 over byte ranges. The two CRC
 * functions share one step and one start value, and differ only in how they find the end of the
 * input. No state is kept between calls, and the CRC table is a compile-time constant.
 */
#include "runtime/Files/Base/Checksum.h"

#include <array>
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "block reads assume little-endian");

namespace {

constexpr std::array<uint32_t, 256> BuildCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // Eight shifts of the bit-reversed polynomial, one for each bit of the index byte.
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = BuildCrcTable();

inline uint32_t CrcStep(uint32_t crc, uint8_t byte) {
  return (crc >> 8) ^ kCrcTable[(crc ^ byte) & 0xFF];
}

inline uint32_t RotateLeft(uint32_t x, int r) { return (x << r) | (x >> (32 - r)); }

inline uint32_t FinalMix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

}  // namespace

// Has nothing to do, as the table already exists at compile time.
void CRC32_InitTable() {}

// The final inversion of common CRC-32 is left out, so results are its complement: "123456789"
// gives 0x340BC6D9, not 0xCBF43926. Empty input returns the start value.
uint32_t CRC32_Buffer(const void* bytes, int32_t length) {
  uint32_t crc = 0xFFFFFFFFu;
  if (!bytes || length <= 0) return crc;
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  for (int32_t i = 0; i < length; ++i) crc = CrcStep(crc, p[i]);
  return crc;
}

// The terminator is not hashed, so the result equals CRC32_Buffer over the same characters.
uint32_t CRC32_String(const char* text) {
  uint32_t crc = 0xFFFFFFFFu;
  if (!text) return crc;
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p; ++p) crc = CrcStep(crc, *p);
  return crc;
}

uint32_t MurmurHash3_32(const void* bytes, int32_t length, uint32_t seed) {
  const uint32_t c1 = 0xCC9E2D51u, c2 = 0x1B873593u;
  uint32_t h = seed;
  // Null input is hashed as zero bytes, leaving a value that depends on the seed alone.
  if (!bytes || length < 0) length = 0;
  const uint8_t* data = static_cast<const uint8_t*>(bytes);
  const int32_t blocks = length / 4;
  for (int32_t i = 0; i < blocks; ++i) {
    uint32_t k;
    std::memcpy(&k, data + i * 4, 4);  // little-endian host
    k *= c1;
    k = RotateLeft(k, 15);
    k *= c2;
    h ^= k;
    h = RotateLeft(h, 13);
    h = h * 5 + 0xE6546B64u;
  }
  const uint8_t* tail = data + blocks * 4;
  uint32_t k = 0;
  // Takes the 1 to 3 bytes after the last block: length 7 has one block and enters at case 3.
  switch (length & 3) {
    case 3: k ^= uint32_t(tail[2]) << 16; [[fallthrough]];
    case 2: k ^= uint32_t(tail[1]) << 8; [[fallthrough]];
    case 1:
      k ^= tail[0];
      k *= c1;
      k = RotateLeft(k, 15);
      k *= c2;
      h ^= k;
  }
  h ^= static_cast<uint32_t>(length);
  return FinalMix(h);
}
