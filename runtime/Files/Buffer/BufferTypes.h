// The buffer kinds, the typed-value codes and their byte sizes, and the alignment rule.
#pragma once
#include <climits>
#include <cstdint>

// What happens at the end of a buffer.
enum BufferKind : int32_t {
  buffer_fixed = 0,    // writes that do not fit fail, reads past the end fail
  buffer_grow = 1,     // typed writes double the size until the value fits
  buffer_wrap = 2,     // the position wraps to the start
  buffer_fast = 3,     // bytes only, no alignment, no growth, no wrap
  buffer_vbuffer = 4,  // vertex data: behaves as buffer_fixed
};

// The type of one typed value. Multi-byte values are stored little-endian.
enum BufferDataType : int32_t {
  buffer_u8 = 1,
  buffer_s8 = 2,
  buffer_u16 = 3,
  buffer_s16 = 4,
  buffer_u32 = 5,
  buffer_s32 = 6,
  buffer_f16 = 7,
  buffer_f32 = 8,
  buffer_f64 = 9,
  buffer_bool = 10,
  buffer_string = 11,  // the text and one zero byte
  buffer_u64 = 12,
  buffer_text = 13,  // the text without a terminator
};

// The largest size a buffer takes: its block (size + alignment) must stay an int32.
constexpr int32_t kBufferMaxSize = INT32_MAX - 512;

inline bool Buffer_IsValidKind(int32_t kind) { return kind >= buffer_fixed && kind <= buffer_vbuffer; }
inline bool Buffer_IsValidDataType(int32_t type) { return type >= buffer_u8 && type <= buffer_text; }
inline bool Buffer_IsTextType(int32_t type) { return type == buffer_string || type == buffer_text; }

// Bytes of one value of a fixed-size type; 0 for string, text and unknown codes.
inline int32_t Buffer_DataTypeSize(int32_t type) {
  static constexpr int8_t kSizes[14] = {0, 1, 1, 2, 2, 4, 4, 2, 4, 8, 1, 0, 8, 0};
  return type >= 0 && type <= buffer_text ? kSizes[type] : 0;
}

// A requested alignment keeps its low nine bits and is rounded up to a power of two:
// 0 and 1 give 1, 3 gives 4, 300 gives 512, 512 and 1024 give 1.
inline int32_t Buffer_NormaliseAlignment(int32_t requested) {
  uint32_t bits = static_cast<uint32_t>(requested) & 0x1FF;
  uint32_t alignment = 1;
  while (alignment < bits) alignment <<= 1;
  return static_cast<int32_t>(alignment);
}
