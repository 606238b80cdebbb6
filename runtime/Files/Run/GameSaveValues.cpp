/*
 * Joins the value serialiser to the buffer layer: writes go through a sink that remembers the
 * first refusal and drops what follows, while reads run over the buffer's raw bytes and move its
 * position only in Finish.
 */
#include "runtime/Files/Run/GameSaveValues.h"

#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/IBuffer.h"

void BufferValueSink::WriteBytes(const void* bytes, uint32_t count) {
  if (m_Failed || count == 0) return;
  if (count > uint32_t(INT32_MAX) || m_Buffer->WriteArray(buffer_u8, bytes, int32_t(count)) != 0) m_Failed = true;
}

BufferValueReader::BufferValueReader(IBuffer* buffer) : m_Buffer(buffer), m_Start(buffer->Position()) {
  const int32_t used = buffer->UsedSize();
  // A position past the used bytes gives an empty range: at 120 with 100 used, the length is 0,
  // where 100 - 120 would wrap to a huge unsigned count.
  const int32_t start = m_Start < used ? m_Start : used;
  m_Reader = ValueByteReader{buffer->Data() + start, uint32_t(used - start), 0};
}

void BufferValueReader::Finish() { m_Buffer->Seek(0, m_Start + int32_t(m_Reader.position)); }

bool GameSave_WriteValue(IBuffer* buffer, const RValue* value) {
  BufferValueSink sink(buffer);
  return RValue_WriteSerialised(value, &sink) && !sink.Failed();
}

bool GameSave_ReadValue(IBuffer* buffer, RValue* value) {
  BufferValueReader reader(buffer);
  const bool read = RValue_ReadSerialised(value, reader.Reader());
  // Done after a failed read too, so the position moves past whatever was consumed.
  reader.Finish();
  return read;
}
