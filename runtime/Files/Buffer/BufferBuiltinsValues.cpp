// Buffer built-ins for typed values, the position and bulk copies between buffers.
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/BufferBuiltinsSupport.h"
#include "runtime/Files/Buffer/BufferBuiltinsHandlers.h"
#include "runtime/Files/Buffer/BufferScriptValue.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"

// Typed values pass between script arguments and buffers here, at the buffer's position for write
// and read and at a given offset for poke, peek and fill. Offsets, types and sizes are converted
// in the handler, but the value to store goes on as an RValue, because its conversion depends on
// the type. Write and seek return what the buffer answers, over a preset -1; poke and fill leave
// the result alone.
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Write) {
  RValue_AssignReal(result, -1.0);
  IBuffer* buffer = BufferArg_Get(args, 0);
  if (!buffer) return;
  const int32_t type = KVGI32(args, 1);
  RValue_AssignReal(result, buffer->Write(type, BufferArg_Value(args, 2)));
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_Read) {
  RValue_AssignReal(result, 0.0);
  IBuffer* buffer = BufferArg_Get(args, 0);
  if (!buffer) return;
  BufferValue value;
  const int code = buffer->Read(KVGI32(args, 1), &value);
  // Both tests are needed, as a stored f32 can itself be -3.0. The script then gets the 0 set at
  // the start; any other outcome is converted below.
  if (code == -1 && value.kind == BufferValueKind::Real && value.real == -3.0) {
    Error_Report("Attempting to read from outside the buffer, returning 0");
    return;
  }
  Buffer_ValueToRValue(value, result);
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_Poke) {
  IBuffer* buffer = BufferArg_Get(args, 0);
  if (!buffer) return;
  const int32_t offset = KVGI32(args, 1);
  const int32_t type = KVGI32(args, 2);
  buffer->Poke(offset, type, BufferArg_Value(args, 3));
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_Peek) {
  IBuffer* buffer = BufferArg_Get(args, 0);
  if (!buffer) return;
  const int32_t offset = KVGI32(args, 1);
  const int32_t type = KVGI32(args, 2);
  buffer->Peek(offset, type, result);  // nothing read leaves the result undefined
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_Seek) {
  RValue_AssignReal(result, -1.0);
  IBuffer* buffer = BufferArg_Get(args, 0);
  if (!buffer) return;
  const int32_t base = KVGI32(args, 1);
  const int32_t offset = KVGI32(args, 2);
  RValue_AssignReal(result, buffer->Seek(base, offset));
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_Fill) {
  IBuffer* buffer = BufferArg_Get(args, 0);
  if (!buffer) return;
  const int32_t offset = KVGI32(args, 1);
  const int32_t type = KVGI32(args, 2);
  // Scripts pass the value as argument 3 and the size as argument 4, whereas Fill takes the size
  // before the type.
  const int32_t size = KVGI32(args, 4);
  buffer->Fill(offset, size, type, BufferArg_Value(args, 3), -1, true);
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_Copy) {
  RValue_AssignReal(result, 0.0);
  const int32_t sourceId = KVGI32(args, 0);
  const int32_t sourceOffset = KVGI32(args, 1);
  const int32_t size = KVGI32(args, 2);
  const int32_t destinationId = KVGI32(args, 3);
  const int32_t destinationOffset = KVGI32(args, 4);
  // Buffer_Get instead of BufferArg_Get, so that the report can say which side is wrong; if both
  // are, only the source is named.
  IBuffer* source = Buffer_Get(sourceId);
  if (!source) {
    Error_Report("Illegal Source Buffer Index %d", sourceId);
    return;
  }
  IBuffer* destination = Buffer_Get(destinationId);
  if (!destination) {
    Error_Report("Illegal Destination Buffer Index %d", destinationId);
    return;
  }
  if (source == destination) {
    Error_Report("Source and Destination buffers can't be the same");
    return;
  }
  // The result stays 0 whatever the copy does.
  source->CopyTo(sourceOffset, size, destination, destinationOffset);
}
