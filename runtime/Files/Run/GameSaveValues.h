// The serialised value form (ValueSerialise.h) inside a buffer of the buffer layer: the game save
// writes variable values, the globals section and the instance members through these, and reads
// them back from the buffer's position, checked against the buffer's used bytes.
#pragma once
#include "runtime/Files/Code/RValueLayout.h"
#include "runtime/Files/Code/ValueSerialise.h"

class IBuffer;

// Appends bytes at the buffer's position (growing a growable buffer); remembers a refused write.
class BufferValueSink : public ValueByteSink {
 public:
  explicit BufferValueSink(IBuffer* buffer) : m_Buffer(buffer) {}
  void WriteBytes(const void* bytes, uint32_t count) override;
  bool Failed() const { return m_Failed; }

 private:
  IBuffer* m_Buffer;
  bool m_Failed = false;
};

// A reader over the used bytes from the buffer's position on; Finish moves the buffer's position
// past what was read.
class BufferValueReader {
 public:
  explicit BufferValueReader(IBuffer* buffer);
  ValueByteReader* Reader() { return &m_Reader; }
  void Finish();

 private:
  IBuffer* m_Buffer;
  int32_t m_Start;
  ValueByteReader m_Reader;
};

// One value in the serialised form at the buffer's position; false when the write was refused.
bool GameSave_WriteValue(IBuffer* buffer, const RValue* value);
// One value from the buffer's position into `value` (storage that holds nothing); false after a
// report when the form is bad or cut (the value is then undefined).
bool GameSave_ReadValue(IBuffer* buffer, RValue* value);
