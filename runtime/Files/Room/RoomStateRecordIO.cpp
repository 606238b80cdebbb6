/*
 * Turns single values into buffer writes and reads them back with a bounds check before each read.
 * The writer keeps no state beyond the buffer pointer. In the reader, the typed methods go through
 * Scalar or the text check, and any problem ends in Fail, which sets a flag that makes later reads
 * answer false without touching the buffer. Callers can therefore chain reads and test the result
 * once.
 */
#include "runtime/Files/Room/RoomStateRecordIO.h"

#include <cstdio>
#include <cstring>

#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// A text that really consists of this one character also loads as null.
constexpr char kMissingText[] = "\x04";

}  // namespace

void StateWriter::Int(int32_t value) { buffer->Write(buffer_s32, Buffer_EncodeInteger(buffer_s32, value)); }
void StateWriter::UInt(uint32_t value) { buffer->Write(buffer_u32, Buffer_EncodeInteger(buffer_u32, value)); }
void StateWriter::Float(float value) { buffer->Write(buffer_f32, Buffer_EncodeReal(buffer_f32, value)); }
void StateWriter::Text(const char* text) { buffer->WriteString(text ? text : kMissingText); }

int32_t StateReader::BytesLeft() const {
  // A position beyond the used size counts as nothing left, not as a negative amount.
  const int32_t left = m_Buffer->UsedSize() - m_Buffer->Position();
  return left > 0 ? left : 0;
}

bool StateReader::Fail(const char* what) {
  if (!m_Failed && g_ReleaseConsole) {
    g_ReleaseConsole->Output("The saved state is damaged: %s at byte %d of %d\n", what,
                             m_Buffer->Position(), m_Buffer->UsedSize());
  }
  m_Failed = true;
  return false;
}

bool StateReader::Scalar(int32_t type, const char* what, double* real, int64_t* integer) {
  if (m_Failed) return false;
  // The three types read through here all take 4 bytes, so one size test serves them all.
  if (BytesLeft() < 4) return Fail(what);
  BufferValue value;
  if (m_Buffer->Read(type, &value) != 0) return Fail(what);
  if (value.kind == BufferValueKind::Real) {
    *real = value.real;
    *integer = Buffer_TruncateReal(value.real);
  } else {
    *integer = value.integer;
    *real = double(value.integer);
  }
  return true;
}

bool StateReader::Int(int32_t* out) {
  double real;
  int64_t integer;
  if (!Scalar(buffer_s32, "an int32 value past the end", &real, &integer)) return false;
  *out = int32_t(integer);
  return true;
}

bool StateReader::UInt(uint32_t* out) {
  double real;
  int64_t integer;
  if (!Scalar(buffer_u32, "a uint32 value past the end", &real, &integer)) return false;
  *out = uint32_t(integer);
  return true;
}

bool StateReader::Float(float* out) {
  double real;
  int64_t integer;
  if (!Scalar(buffer_f32, "a float32 value past the end", &real, &integer)) return false;
  *out = float(real);
  return true;
}

bool StateReader::Flag(bool* out) {
  int32_t value;
  if (!Int(&value)) return false;
  *out = value > 0.5;
  return true;
}

bool StateReader::Text(char** out) {
  *out = nullptr;
  if (m_Failed) return false;
  // The text's terminator must lie inside the used bytes.
  const uint8_t* at = m_Buffer->Data() + m_Buffer->Position();
  const int32_t left = BytesLeft();
  // The search covers only the bytes left, so ReadStringCopy is not started on a text that would
  // run on past them. An empty text still needs one byte for its terminator.
  if (left < 1 || std::memchr(at, 0, size_t(left)) == nullptr) return Fail("a text without its end");
  char* text = m_Buffer->ReadStringCopy();
  if (text == nullptr) return Fail("a text past the end");
  if (std::strcmp(text, kMissingText) == 0) {
    KV_FREE(text);
    text = nullptr;
  }
  *out = text;
  return true;
}

bool StateReader::Count(int32_t* out, int32_t bytesEach, const char* what) {
  if (!Int(out)) return false;
  // BytesLeft is taken after the count itself was read. The product is formed in 64 bits:
  // 100,000,000 records of 56 bytes are 5,600,000,000, which would overflow an int32.
  if (*out < 0 || (bytesEach > 0 && int64_t(*out) * bytesEach > BytesLeft())) {
    char line[160];
    std::snprintf(line, sizeof line, "%s %d does not fit in the bytes left", what, *out);
    return Fail(line);
  }
  return true;
}
