// Buffer built-ins that create, delete and describe buffers.
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/BufferBuiltinsSupport.h"
#include "runtime/Files/Buffer/BufferBuiltinsHandlers.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"

// Handlers here turn script arguments into calls on the buffer table or on one buffer in it.
// Create, size and tell put -1 in the result first, so an early return still leaves a defined
// answer. Exists, type, alignment and delete stay quiet about an index that names no live buffer,
// while the others that take a buffer report it. Delete and resize both refuse while AsyncRefCount
// is above zero, since another user still depends on the bytes.
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Create) {
  RValue_AssignReal(result, -1.0);
  const int32_t size = KVGI32(args, 0);
  const int32_t kind = KVGI32(args, 1);
  const int32_t alignment = KVGI32(args, 2);
  if (size < 0) {
    Error_Report("buffer_create: Illegal size %d", size);
    return;
  }
  if (alignment < 1 || alignment > 1024) {
    Error_Report("buffer_create: Illegal alignment size %d", alignment);
    return;
  }
  // An unknown kind is reported there; the index it answers then names no buffer.
  RValue_AssignReal(result, Buffer_Create(size, kind, alignment));
}

// A repeated delete does nothing, unless the freed slot has been taken again: Buffer_ReserveSlot
// hands out the lowest free one.
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Delete) {
  const int32_t id = KVGI32(args, 0);
  IBuffer* buffer = Buffer_Get(id);
  if (!buffer) return;
  if (buffer->AsyncRefCount() > 0) {
    Error_Report("Cannot delete buffer, it's in use by %d others", buffer->AsyncRefCount());
    return;
  }
  Buffer_Delete(id);
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_Exists) {
  RValue_AssignBool(result, BufferArg_GetQuietly(args, 0) != nullptr);
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_GetType) {
  IBuffer* buffer = BufferArg_GetQuietly(args, 0);
  // -1 lies outside the kinds 0 to 4, so it can't be mistaken for buffer_fixed.
  RValue_AssignReal(result, buffer ? buffer->Kind() : -1);
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_GetAlignment) {
  IBuffer* buffer = BufferArg_GetQuietly(args, 0);
  RValue_AssignReal(result, buffer ? buffer->Alignment() : -1);
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_GetSize) {
  RValue_AssignReal(result, -1.0);
  if (IBuffer* buffer = BufferArg_Get(args, 0)) RValue_AssignReal(result, buffer->Size());
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_Tell) {
  RValue_AssignReal(result, -1.0);
  if (IBuffer* buffer = BufferArg_Get(args, 0)) RValue_AssignReal(result, buffer->Position());
}

// A buffer in use (a sound playing its bytes in place, a pending load or request) keeps its
// memory where it is.
BUFFER_BUILTIN_HANDLER(BufferBuiltin_Resize) {
  IBuffer* buffer = BufferArg_Get(args, 0);
  if (!buffer) return;
  if (buffer->AsyncRefCount() > 0) {
    Error_Report("Cannot resize buffer %d, it's in use by %d others", KVGI32(args, 0), buffer->AsyncRefCount());
    return;
  }
  buffer->Resize(KVGI32(args, 1));
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_SizeOf) {
  // The argument is a type code, not a buffer: buffer_f64 gives 8, buffer_string gives 0.
  RValue_AssignReal(result, Buffer_DataTypeSize(KVGI32(args, 0)));
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_GetAddress) {
  if (IBuffer* buffer = BufferArg_Get(args, 0)) {
    // The script gets the address of the buffer's own bytes, not a copy, so it holds only until
    // they are moved or freed.
    RValue_FreeIfRef(result);
    RValue_FromPointer(result, buffer->Data());
  }
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_SetUsedSize) {
  IBuffer* buffer = BufferArg_Get(args, 0);
  if (!buffer) return;
  const int32_t size = KVGI32(args, 1);
  if (size < 0) {
    Error_Report("Illegal size passed to buffer_set_used_size %d", size);
    return;
  }
  buffer->RaiseUsedSize(size);  // raised, never lowered, and never past the size
}
