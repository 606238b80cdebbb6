// Builds the expected bytes of a game-state image field by field, little-endian, no gaps.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/Files/Buffer/IBuffer.h"

namespace rollback_test {

// Appends each field's raw bytes to one growing vector and returns itself, so an expected image
// can be written as a single chain of calls.
struct Bytes {
  std::vector<uint8_t> data;

  template <typename T>
  Bytes& Put(T value) {
    // Copying to the old end keeps fields unaligned and without padding: an F64 after a U8 starts
    // at offset 1.
    const size_t at = data.size();
    data.resize(at + sizeof value);
    std::memcpy(data.data() + at, &value, sizeof value);
    return *this;
  }
  Bytes& U8(uint8_t v) { return Put(v); }
  Bytes& I16(int16_t v) { return Put(v); }
  Bytes& I32(int32_t v) { return Put(v); }
  Bytes& U32(uint32_t v) { return Put(v); }
  Bytes& F32(float v) { return Put(v); }
  Bytes& F64(double v) { return Put(v); }
  Bytes& U64(uint64_t v) { return Put(v); }
  Bytes& Str(const char* text) {
    // The terminator is part of the image, so "ab" adds three bytes.
    data.insert(data.end(), text, text + std::strlen(text) + 1);
    return *this;
  }
  Bytes& Append(const Bytes& other) {
    data.insert(data.end(), other.data.begin(), other.data.end());
    return *this;
  }
};

// Copies only the used part, leaving out spare capacity.
inline std::vector<uint8_t> Written(const IBuffer& buffer) {
  return std::vector<uint8_t>(buffer.Data(), buffer.Data() + buffer.UsedSize());
}

}  // namespace rollback_test
