// Buffer built-ins for digests, Base64 text and zlib compression. Decoding and compression make a
// new buffer, which takes a table slot only once its bytes exist.
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/BufferBuiltinsSupport.h"
#include "runtime/Files/Buffer/BufferBuiltinsHandlers.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The offset and size arguments of a digest or encoding over buffer argument 0.
struct BufferRange {
  IBuffer* buffer;
  int32_t offset;
  int32_t size;
};

BufferRange RangeArguments(RValue* args) {
  BufferRange range{BufferArg_Get(args, 0), 0, 0};
  if (range.buffer) {
    range.offset = KVGI32(args, 1);
    range.size = KVGI32(args, 2);
  }
  return range;
}

// A new buffer over a block made from `source` (the source's kind and alignment). buffer_fast
// copies it, so the block is released here; other kinds take the block over. The index, or -1.
int32_t CreateFromBlock(const IBuffer& source, uint8_t* block, int32_t length) {
  const bool copies = source.Kind() == buffer_fast;
  const int32_t index =
      Buffer_CreateFromMemory(block, length, !copies, source.Kind(), source.Alignment());
  if (copies || index < 0) KV_FREE(block);
  return index;
}

}  // namespace

BUFFER_BUILTIN_HANDLER(BufferBuiltin_MD5) {
  const BufferRange range = RangeArguments(args);
  if (range.buffer) range.buffer->MD5(result, range.offset, range.size);
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_SHA1) {
  const BufferRange range = RangeArguments(args);
  if (range.buffer) range.buffer->SHA1(result, range.offset, range.size);
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_CRC32) {
  const BufferRange range = RangeArguments(args);
  if (range.buffer) range.buffer->CRC32(result, range.offset, range.size);
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_Base64Encode) {
  const BufferRange range = RangeArguments(args);
  if (range.buffer) range.buffer->Base64Encode(result, range.offset, range.size);
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_Base64Decode) {
  RValue_AssignReal(result, -1.0);
  const char* text = KVGS(args, 0);
  IBuffer* buffer = new Buffer_Standard();
  buffer->InitEmpty();
  if (!buffer->Base64Decode(text, 0, -1)) {
    delete buffer;  // text that decodes to nothing: no buffer and no message
    return;
  }
  RValue_AssignReal(result, BufferBuiltin_PublishNew(buffer));
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_Base64DecodeExt) {
  IBuffer* buffer = BufferArg_Get(args, 0);
  if (!buffer) return;
  const char* text = KVGS(args, 1);
  const int32_t offset = KVGI32(args, 2);
  buffer->Base64Decode(text, offset, -1);
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_Compress) {
  RValue_AssignReal(result, -1.0);
  IBuffer* buffer = Buffer_Get(KVGI32(args, 0));
  if (!buffer) {
    Error_Report("Error in buffer_compress(): Illegal Buffer Index");
    return;
  }
  const int32_t offset = KVGI32(args, 1);
  const int32_t size = KVGI32(args, 2);
  int32_t length = 0;
  uint8_t* block = buffer->Compress(offset, size, &length);
  if (!block || length <= 0) {
    KV_FREE(block);
    return;
  }
  RValue_AssignReal(result, CreateFromBlock(*buffer, block, length));
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_Decompress) {
  RValue_AssignReal(result, -1.0);
  IBuffer* buffer = Buffer_Get(KVGI32(args, 0));
  if (!buffer) {
    Error_Report("Error in buffer_decompress(): Illegal Buffer Index");
    return;
  }
  int32_t length = 0;
  uint8_t* block = buffer->Decompress(&length);  // a stream that does not inflate is logged there
  if (!block || length <= 0) {
    KV_FREE(block);
    return;
  }
  RValue_AssignReal(result, CreateFromBlock(*buffer, block, length));
}
