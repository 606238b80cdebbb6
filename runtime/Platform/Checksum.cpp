/*
 * Computes a table-driven CRC-32 and a 32-bit MurmurHash3 over raw bytes. The CRC tables are
 * compile-time constants, so no set-up call has to come first. Both CRC entry points share one
 * loop that takes eight bytes at a time and finishes the rest singly, while the Murmur hash mixes
 * four-byte blocks, then a tail of up to three bytes, then the length.
 */
#include "runtime/Platform/Checksum.h"

#include <array>
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "block reads assume little-endian");

namespace {

constexpr std::array<uint32_t, 256> BuildCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // Each pass shifts out one bit and folds in the polynomial when that bit was 1. Entry 128
    // reaches 1 after seven shifts, so the eighth leaves exactly 0xEDB88320.
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = BuildCrcTable();

// Table k advances the register over a byte followed by k zero bytes, so eight bytes take eight
// independent lookups instead of a chain of eight.
constexpr std::array<std::array<uint32_t, 256>, 8> BuildSliceTables() {
  std::array<std::array<uint32_t, 256>, 8> tables{};
  tables[0] = kCrcTable;
  for (int k = 1; k < 8; ++k) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = tables[k - 1][i];
      tables[k][i] = (c >> 8) ^ kCrcTable[c & 0xFF];
    }
  }
  return tables;
}

constexpr std::array<std::array<uint32_t, 256>, 8> kSlices = BuildSliceTables();

inline uint32_t CrcStep(uint32_t crc, uint8_t byte) {
  return (crc >> 8) ^ kCrcTable[(crc ^ byte) & 0xFF];
}

uint32_t CrcBytes(uint32_t crc, const uint8_t* p, size_t length) {
  for (; length >= 8; p += 8, length -= 8) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    // The 32-bit register overlaps only the first four bytes, so the high half is used as read.
    const uint32_t low = static_cast<uint32_t>(word) ^ crc;
    const uint32_t high = static_cast<uint32_t>(word >> 32);
    // The first byte has seven more behind it and takes table 7; the last has none and takes table
    // 0.
    crc = kSlices[7][low & 0xFF] ^ kSlices[6][(low >> 8) & 0xFF] ^ kSlices[5][(low >> 16) & 0xFF] ^
          kSlices[4][low >> 24] ^ kSlices[3][high & 0xFF] ^ kSlices[2][(high >> 8) & 0xFF] ^
          kSlices[1][(high >> 16) & 0xFF] ^ kSlices[0][high >> 24];
  }
  for (; length > 0; ++p, --length) crc = CrcStep(crc, *p);
  return crc;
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

void CRC32_InitTable() {}

uint32_t CRC32_Buffer(const void* bytes, int32_t length) {
  uint32_t crc = 0xFFFFFFFFu;
  if (!bytes || length <= 0) return crc;
  return CrcBytes(crc, static_cast<const uint8_t*>(bytes), static_cast<size_t>(length));
}

uint32_t CRC32_String(const char* text) {
  uint32_t crc = 0xFFFFFFFFu;
  if (!text) return crc;
  return CrcBytes(crc, reinterpret_cast<const uint8_t*>(text), std::strlen(text));
}

uint32_t MurmurHash3_32(const void* bytes, int32_t length, uint32_t seed) {
  const uint32_t c1 = 0xCC9E2D51u, c2 = 0x1B873593u;
  uint32_t h = seed;
  // A null pointer counts as empty input whatever the length; the seed still goes through the
  // final mix.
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
  // Zero bytes in the tail leave k unchanged, so the length is what separates a lone 'a' from 'a'
  // followed by a zero byte.
  h ^= static_cast<uint32_t>(length);
  return FinalMix(h);
}
