// Buffer built-ins that save buffers to files and load files into buffers. A file holds exactly
// the bytes of a range, with no header; a save that fails is written to the debug console by
// IBuffer::Save (naming the file and the reason), while the results stay what scripts expect.
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/BufferBuiltinsSupport.h"
#include "runtime/Files/Buffer/BufferBuiltinsHandlers.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Platform/Console.h"

BUFFER_BUILTIN_HANDLER(BufferBuiltin_Save) {
  RValue_AssignReal(result, 0.0);  // 0 whatever happens
  IBuffer* buffer = BufferArg_Get(args, 0);
  if (!buffer) return;
  buffer->Save(KVGS(args, 1), 0, -1);
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_SaveExt) {
  IBuffer* buffer = BufferArg_Get(args, 0);
  if (!buffer) return;
  const char* name = KVGS(args, 1);
  const int32_t offset = KVGI32(args, 2);
  const int32_t size = KVGI32(args, 3);
  buffer->Save(name, offset, size);
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_Load) {
  RValue_AssignReal(result, -1.0);
  const char* name = KVGS(args, 0);
  IBuffer* buffer = new Buffer_Standard();
  buffer->InitEmpty();
  if (!buffer->Load(name, 0, -1, 0)) {
    delete buffer;
    if (g_DebugConsole) {
      g_DebugConsole->Output("ERROR!!! :: Failed to open file: %s for buffer_load()\n", name);
    }
    return;
  }
  RValue_AssignReal(result, BufferBuiltin_PublishNew(buffer));
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_LoadExt) {
  IBuffer* buffer = BufferArg_Get(args, 0);
  if (!buffer) return;
  const char* name = KVGS(args, 1);
  const int32_t offset = KVGI32(args, 2);
  buffer->Load(name, 0, -1, offset);
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_LoadPartial) {
  IBuffer* buffer = BufferArg_Get(args, 0);
  if (!buffer) return;
  const char* name = KVGS(args, 1);
  const int32_t fileOffset = KVGI32(args, 2);
  const int32_t count = KVGI32(args, 3);
  const int32_t bufferOffset = KVGI32(args, 4);
  buffer->Load(name, fileOffset, count, bufferOffset);
}
