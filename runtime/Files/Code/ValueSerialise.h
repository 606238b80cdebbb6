// The serialised form of a value, as the saved game stores variable values: the kind as an
// unsigned 32-bit word, then by kind a 64-bit float (number, bool), a NUL-terminated text (string;
// a missing text is the one-character text 0x04), a signed 32-bit count and the elements (array),
// an unsigned 64-bit word (ptr, int64, ref) or a signed 32-bit word (int32); nothing for the other
// kinds. Little-endian. The reader checks every count and length against the bytes left and
// refuses a bad or cut form with an error instead of reading out of step.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

// Where the writer puts its bytes (a buffer of the buffer layer, or ValueByteBuffer).
class ValueByteSink {
 public:
  virtual ~ValueByteSink() = default;
  virtual void WriteBytes(const void* bytes, uint32_t count) = 0;
};

// A growable memory-manager byte block.
class ValueByteBuffer : public ValueByteSink {
 public:
  ValueByteBuffer() = default;
  ~ValueByteBuffer() override;
  ValueByteBuffer(const ValueByteBuffer&) = delete;
  ValueByteBuffer& operator=(const ValueByteBuffer&) = delete;
  void WriteBytes(const void* bytes, uint32_t count) override;
  const uint8_t* Data() const { return data_; }
  uint32_t Length() const { return length_; }

 private:
  uint8_t* data_ = nullptr;
  uint32_t length_ = 0;
  uint32_t capacity_ = 0;
};

// The bytes being read and the read position.
struct ValueByteReader {
  const uint8_t* data;
  uint32_t length;
  uint32_t position;
};

// False (after a report) when the value nests deeper than a saved value can.
bool RValue_WriteSerialised(const RValue* value, ValueByteSink* sink);
// Reads one value into `value` (storage that holds nothing). False after a report when the form is
// bad or cut; `value` is then undefined and the read position is where the fault was found.
bool RValue_ReadSerialised(RValue* value, ValueByteReader* reader);
