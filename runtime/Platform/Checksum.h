// Checksums and text hashes shared by the whole runtime.
#pragma once
#include <cstdint>

// The CRC table is built at compile time; this is kept for the start-up sequence and does no work.
void CRC32_InitTable();

// CRC-32 (reflected polynomial 0xEDB88320, start 0xFFFFFFFF) without the final inversion: the
// complement of the usual CRC-32. "abc" gives 0xCADBBE3D; no bytes give 0xFFFFFFFF.
uint32_t CRC32_Buffer(const void* bytes, int32_t length);
uint32_t CRC32_String(const char* text);  // 0xFFFFFFFF for a null text

// MurmurHash3, x86 32-bit variant.
uint32_t MurmurHash3_32(const void* bytes, int32_t length, uint32_t seed);
