// The buffer operations on script values: each converts once and calls the typed operation.
#include <cstring>

#include "runtime/Files/Buffer/BufferScriptValue.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/RValue.h"

BufferEncoded Buffer_EncodeArgument(int32_t type, RValue* args, int32_t index, bool forFill) {
  switch (type) {
    case buffer_u8:
    case buffer_s8:
    case buffer_s16:
    case buffer_s32:
      return Buffer_EncodeInteger(type, KVGI32(args, index));
    case buffer_u16:
    case buffer_u32:
      // A fill reads the argument as signed 32 bits and keeps the bit pattern, so -1 becomes
      // 0xFFFFFFFF; a write or poke uses the unsigned reader instead.
      return Buffer_EncodeInteger(type, forFill ? static_cast<uint32_t>(KVGI32(args, index))
                                                : KVGU32(args, index));
    case buffer_f16:
    case buffer_f64:
      return Buffer_EncodeReal(type, KVGR(args, index));
    case buffer_f32:
      return Buffer_EncodeReal(type, KVGF(args, index));
    case buffer_bool:
      return Buffer_EncodeInteger(type, KVGB(args, index) ? 1 : 0);
    case buffer_string:
    case buffer_text:
      return Buffer_EncodeText(type, KVGS(args, index));
    case buffer_u64:
      // Converted straight from the value, since the 32-bit integer readers above would lose the
      // upper half.
      return Buffer_EncodeInteger(type, RValue_ToInt64(&args[index]));
    default:
      return BufferEncoded{};
  }
}

void Buffer_ValueToRValue(const BufferValue& value, RValue* out) {
  // Whatever `out` held is released before its kind is overwritten; afterwards the old reference
  // could no longer be found.
  RValue_FreeIfRef(out);
  switch (value.kind) {
    case BufferValueKind::Int32:
      RValue_FromInt32(out, static_cast<int32_t>(value.integer));
      break;
    case BufferValueKind::Int64:
      RValue_FromInt64(out, value.integer);
      break;
    case BufferValueKind::Real:
      RValue_FromReal(out, value.real);
      break;
    case BufferValueKind::String:
      // The length has to be passed along, because text read up to the end of a buffer may have no
      // terminator.
      out->str = CountedString_CreateFromBytes(value.text, value.length);
      out->kind = KIND_STRING;
      break;
  }
}

// A single value read as argument 0, whatever built-in is running around the call.
static BufferEncoded EncodeValue(int32_t type, RValue* value, bool forFill) {
  // The scope lasts until the return, so the conversion runs under the current built-in's name
  // with an argument count of 1, which matches index 0 below.
  BuiltinCallScope scope(g_CurrentBuiltin.name, 1);
  return Buffer_EncodeArgument(type, value, 0, forFill);
}

int IBuffer::Write(int32_t type, RValue* value) {
  // Tested before the conversion, so a refused write never converts the script value.
  if (const int refused = BeginWrite(type)) return refused;
  return Write(type, EncodeValue(type, value, false));  // aligning again changes nothing
}

int IBuffer::Read(int32_t type, RValue* out) {
  BufferValue value;
  const int result = Read(type, &value);
  // Done even when the read failed: `out` then receives the 0.0 or -3.0 that the typed Read left.
  Buffer_ValueToRValue(value, out);
  return result;
}

bool IBuffer::Peek(int32_t offset, int32_t type, RValue* out) {
  BufferValue value;
  if (!Peek(offset, type, &value)) return false;
  Buffer_ValueToRValue(value, out);
  return true;
}

void IBuffer::Poke(int32_t offset, int32_t type, RValue* value) {
  // These types would store nothing, so the value is not even converted.
  if (!Buffer_IsValidDataType(type) || (m_Kind == buffer_fast && type != buffer_u8)) return;
  Poke(offset, type, EncodeValue(type, value, false));
}

void IBuffer::Fill(int32_t offset, int32_t count, int32_t type, RValue* value, int32_t stride,
                   bool zeroGaps) {
  if (m_Size == 0 || !Buffer_IsValidDataType(type)) return;
  // `true` selects the fill conversion of unsigned types in Buffer_EncodeArgument.
  Fill(offset, count, type, EncodeValue(type, value, true), stride, zeroGaps);
}

void IBuffer::Base64Encode(RValue* out, int32_t offset, int32_t count) {
  char* text = Base64Encode(offset, count);
  // On failure `out` keeps its old value. An empty range is no failure and gives an empty string.
  if (!text) return;
  RValue_FreeIfRef(out);
  // The counted string takes over the allocated text, so it must not be freed here.
  out->str = CountedString_Adopt(text, static_cast<int32_t>(std::strlen(text)));
  out->kind = KIND_STRING;
}

void IBuffer::MD5(RValue* out, int32_t offset, int32_t count) {
  char hex[33];
  // When there are no bytes to digest, as in a buffer of size 0, `out` is left as it was.
  if (MD5(hex, offset, count)) RValue_SetString(out, hex);
}

void IBuffer::SHA1(RValue* out, int32_t offset, int32_t count) {
  char hex[41];
  if (SHA1(hex, offset, count)) RValue_SetString(out, hex);
}

void IBuffer::CRC32(RValue* out, int32_t offset, int32_t count) {
  uint32_t crc;
  // A double holds each 32-bit value exactly; as an int32_t, checksums from 0x80000000 up would
  // turn negative.
  if (CRC32(&crc, offset, count)) RValue_AssignReal(out, static_cast<double>(crc));
}
