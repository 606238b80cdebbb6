// Typed values on their way into and out of a buffer, without any script value: a value is
// encoded once into the little-endian bytes the buffer stores, and a read yields the number or
// the text those bytes hold. The script-value layer converts to and from these.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/Half.h"

// The bytes one typed value occupies. Fixed-size types live in `scalar`; string and text point
// at the caller's zero-terminated text, which must outlive the write.
struct BufferEncoded {
  uint8_t scalar[8];
  const char* text = nullptr;
  int32_t length = 0;  // 0 for an unknown type

  const uint8_t* Bytes() const {
    return text ? reinterpret_cast<const uint8_t*>(text) : scalar;
  }
};

// What a read gives back.
enum class BufferValueKind : uint8_t { Int32, Int64, Real, String };

struct BufferValue {
  BufferValueKind kind = BufferValueKind::Real;
  int64_t integer = 0;           // Int32 and Int64
  double real = 0.0;             // Real
  const char* text = nullptr;    // String: points into the buffer, not terminated
  int32_t length = 0;            // String: bytes of text

  void SetReal(double number) {
    kind = BufferValueKind::Real;
    real = number;
  }
};

// Truncation toward zero that stays defined for NaN and for reals beyond the int64 range.
inline int64_t Buffer_TruncateReal(double number) {
  if (std::isnan(number)) return 0;
  if (number >= 9223372036854775807.0) return INT64_MAX;
  if (number <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(number);
}

inline void Buffer_StoreLittleEndian(uint8_t* out, uint64_t bits, int32_t length) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &bits, 8);  // the scalar area holds 8 bytes; only `length` of them count
  } else {
    for (int32_t i = 0; i < length; ++i) out[i] = static_cast<uint8_t>(bits >> (8 * i));
  }
}

inline uint64_t Buffer_LoadLittleEndian(const uint8_t* bytes, int32_t length) {
  if constexpr (std::endian::native == std::endian::little) {
    switch (length) {
      case 1:
        return bytes[0];
      case 2: {
        uint16_t value;
        std::memcpy(&value, bytes, 2);
        return value;
      }
      case 4: {
        uint32_t value;
        std::memcpy(&value, bytes, 4);
        return value;
      }
      case 8: {
        uint64_t value;
        std::memcpy(&value, bytes, 8);
        return value;
      }
      default:
        return 0;
    }
  }
  uint64_t bits = 0;
  for (int32_t i = 0; i < length; ++i) bits |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  return bits;
}

// Copies the few bytes of one fixed-size value with a copy of known size.
inline void Buffer_CopyValueBytes(uint8_t* destination, const uint8_t* source, int32_t length) {
  switch (length) {
    case 1:
      destination[0] = source[0];
      break;
    case 2:
      std::memcpy(destination, source, 2);
      break;
    case 4:
      std::memcpy(destination, source, 4);
      break;
    case 8:
      std::memcpy(destination, source, 8);
      break;
    default:
      std::memcpy(destination, source, static_cast<size_t>(length));
      break;
  }
}

// The bytes of a real in a floating type (f16, f32, f64).
inline void Buffer_EncodeFloating(int32_t type, double number, BufferEncoded* out) {
  if (type == buffer_f64) {
    uint64_t bits;
    std::memcpy(&bits, &number, sizeof bits);
    Buffer_StoreLittleEndian(out->scalar, bits, 8);
  } else if (type == buffer_f32) {
    const float single = static_cast<float>(number);
    uint32_t bits;
    std::memcpy(&bits, &single, sizeof bits);
    Buffer_StoreLittleEndian(out->scalar, bits, 4);
  } else {
    Buffer_StoreLittleEndian(out->scalar, Half_FromFloat(static_cast<float>(number)), 2);
  }
}

// An integer stored as any numeric type: the integer types keep the low bits (two's
// complement), bool stores 1 for a value above 0, the floating types store the number.
inline BufferEncoded Buffer_EncodeInteger(int32_t type, int64_t number) {
  BufferEncoded encoded;
  if (!Buffer_IsValidDataType(type) || Buffer_IsTextType(type)) return encoded;
  encoded.length = Buffer_DataTypeSize(type);
  if (type == buffer_bool) {
    encoded.scalar[0] = number > 0 ? 1 : 0;
  } else if (type == buffer_f16 || type == buffer_f32 || type == buffer_f64) {
    Buffer_EncodeFloating(type, static_cast<double>(number), &encoded);
  } else {
    Buffer_StoreLittleEndian(encoded.scalar, static_cast<uint64_t>(number), encoded.length);
  }
  return encoded;
}

// A real stored as any numeric type: the integer types truncate toward zero first (3.7 as u8 is
// 3, -1 as u8 is 255), bool stores 1 for a value above 0.5.
inline BufferEncoded Buffer_EncodeReal(int32_t type, double number) {
  if (type == buffer_f16 || type == buffer_f32 || type == buffer_f64) {
    BufferEncoded encoded;
    encoded.length = Buffer_DataTypeSize(type);
    Buffer_EncodeFloating(type, number, &encoded);
    return encoded;
  }
  if (type == buffer_bool) return Buffer_EncodeInteger(type, number > 0.5 ? 1 : 0);
  return Buffer_EncodeInteger(type, Buffer_TruncateReal(number));
}

// A zero-terminated text stored as string (with its terminator) or text (without).
inline BufferEncoded Buffer_EncodeText(int32_t type, const char* text) {
  BufferEncoded encoded;
  if (!Buffer_IsTextType(type)) return encoded;
  encoded.text = text ? text : "";
  const size_t length = std::strlen(encoded.text) + (type == buffer_string ? 1 : 0);
  encoded.length = length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
  return encoded;
}

// The number held by the bytes of a fixed-size type (`bytes` holds Buffer_DataTypeSize bytes).
inline void Buffer_DecodeNumber(int32_t type, const uint8_t* bytes, BufferValue* out) {
  const uint64_t bits = Buffer_LoadLittleEndian(bytes, Buffer_DataTypeSize(type));
  switch (type) {
    case buffer_u8:
    case buffer_u16:
    case buffer_bool:
      out->kind = BufferValueKind::Int32;
      out->integer = static_cast<int64_t>(bits);
      break;
    case buffer_s8:
      out->kind = BufferValueKind::Int32;
      out->integer = static_cast<int8_t>(bits);
      break;
    case buffer_s16:
      out->kind = BufferValueKind::Int32;
      out->integer = static_cast<int16_t>(bits);
      break;
    case buffer_s32:
      out->kind = BufferValueKind::Int32;
      out->integer = static_cast<int32_t>(bits);
      break;
    case buffer_u32:
      out->kind = BufferValueKind::Int64;
      out->integer = static_cast<int64_t>(bits);
      break;
    case buffer_u64:
      out->kind = BufferValueKind::Int64;
      out->integer = static_cast<int64_t>(bits);
      break;
    case buffer_f16:
      out->SetReal(Half_ToFloat(static_cast<uint16_t>(bits)));
      break;
    case buffer_f32: {
      const uint32_t word = static_cast<uint32_t>(bits);
      float single;
      std::memcpy(&single, &word, sizeof single);
      out->SetReal(single);
      break;
    }
    case buffer_f64: {
      double number;
      std::memcpy(&number, &bits, sizeof number);
      out->SetReal(number);
      break;
    }
    default:
      out->SetReal(0.0);
      break;
  }
}
