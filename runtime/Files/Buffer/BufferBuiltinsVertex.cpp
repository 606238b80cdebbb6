// Buffers from the bytes of script vertex buffers: a new buffer of all or some vertices, or a
// copy of some vertices into an existing buffer. The vertex bytes are copied as they are laid
// out in the buffer's vertex format. A frozen buffer has no bytes left to copy.
#include "runtime/Files/Buffer/BufferBuiltinsHandlers.h"
#include "runtime/Files/Buffer/BufferBuiltinsSupport.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/Buffer_Vertex.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"

namespace {

// Vertices of a script vertex buffer are checked, measured and copied into a buffer as raw bytes.
// Source does the checking and fills a VertexSource, whose stride turns first and count from
// vertices into a byte offset and length. Both create handlers go through CreateFrom, which makes
// the destination, while the copy handler looks up an existing one. The record is borrowed from
// the vertex buffer, so a VertexSource serves a single call.
struct VertexSource {
  const VertexBufferRecord* record;
  int32_t stride;
  int32_t first, count;
};

// The checks the three share, in their order (the alignment only when one is given); false
// after the message (with `prefix`).
bool Source(RValue* args, const char* prefix, const char* missing, const char* verb,
            const int32_t* alignment, bool ranged, int32_t first, int32_t count,
            VertexSource* out) {
  const VertexBufferRecord* r = VertexBuffer_Get(KVGI32(args, 0));
  if (!r) {
    Error_Report("%s%s", prefix, missing);
    return false;
  }
  if (r->frozen) {
    Error_Report("%sCan't %s from frozen vertex buffer.", prefix, verb);
    return false;
  }
  // Ruling out -1 here also keeps it from being cast to an unsigned format id in the lookup below.
  if (r->vertexCount <= 0 || r->committedFormatId == -1) {
    Error_Report("%sCan't %s from empty vertex buffer.", prefix, verb);
    return false;
  }
  if (alignment && (*alignment < 1 || *alignment > 1024)) {
    Error_Report("%sIllegal alignment size", prefix);
    return false;
  }
  out->record = r;
  out->first = 0;
  out->count = r->vertexCount;
  if (ranged) {
    if (count <= 0) {
      Error_Report("%sSpecified number of verts invalid.", prefix);
      return false;
    }
    if (first < 0 || first >= r->vertexCount) {
      Error_Report("%sSpecified start vertex out of range.", prefix);
      return false;
    }
    out->first = first;
    // A count that runs too far is clipped, not refused: with 10 vertices, first 7 and count 5
    // give 3. Subtracting avoids the overflow that first + count could hit, and the check on first
    // keeps the remainder at 1 or more.
    out->count = count < r->vertexCount - first ? count : r->vertexCount - first;
  }
  const VertexFormat* format = VertexFormat_Find(uint32_t(r->committedFormatId));
  if (!format) {
    Error_Report("%svertex format is invalid.", prefix);
    return false;
  }
  out->stride = format->stride;
  return true;
}

void CreateFrom(RValue* result, RValue* args, const char* prefix, bool ranged) {
  RValue_FromReal(result, -1);
  const int32_t kind = KVGI32(args, 1), alignment = KVGI32(args, 2);
  const int32_t first = ranged ? KVGI32(args, 3) : 0, count = ranged ? KVGI32(args, 4) : 0;
  VertexSource s{};
  if (!Source(args, prefix, "Specified vertex buffer doesn't exist.", "create buffer", &alignment,
              ranged, first, count, &s))
    return;
  // Multiplied in 64 bits: a stride of 24 and 100 million vertices make 2.4 billion bytes, more
  // than an int32 holds. Such a size skips the creation and fails at the lookup of -1.
  const int64_t bytes = int64_t(s.stride) * s.count;
  const int32_t index = bytes <= kBufferMaxSize ? Buffer_Create(int32_t(bytes), kind, alignment) : -1;
  // An index alone proves nothing, since Buffer_Create answers one for an unknown kind too, with
  // its slot left empty.
  IBuffer* buffer = Buffer_Get(index);
  if (!buffer) {
    Error_Report("buffer_create_from_vertex_buffer: Error occurred created buffer");
    return;
  }
  // The new buffer is exactly `bytes` long and filled from offset 0, so it needs neither growth
  // nor wrapping.
  IBuffer::CopyFromMemory(buffer, s.record->data, int32_t(s.record->writeOffset), s.first * s.stride,
                          int32_t(bytes), 0, false, false, false);
  RValue_FromReal(result, index);
}

}  // namespace

BUFFER_BUILTIN_HANDLER(BufferBuiltin_CreateFromVertexBuffer) {
  CreateFrom(result, args, "buffer_create_from_vertex_buffer: ", false);
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_CreateFromVertexBufferExt) {
  CreateFrom(result, args, "buffer_create_from_vertex_buffer_ext: ", true);
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_CopyFromVertexBuffer) {
  constexpr const char* kPrefix = "buffer_copy_from_vertex_buffer: ";
  const int32_t first = KVGI32(args, 1), count = KVGI32(args, 2);
  const int32_t destination = KVGI32(args, 3), offset = KVGI32(args, 4);
  VertexSource s{};
  if (!Source(args, kPrefix, "Illegal Vertex Buffer Index", "copy", nullptr, true, first, count,
              &s))
    return;
  IBuffer* buffer = Buffer_Get(destination);
  if (!buffer) {
    Error_Report("%sIllegal Destination Buffer Index", kPrefix);
    return;
  }
  // The destination's kind decides whether the copy may grow or wrap it. With a stride of 20,
  // first 7 and count 3 copy 60 bytes from byte 140; `offset` is already in bytes.
  IBuffer::CopyFromMemory(buffer, s.record->data, int32_t(s.record->writeOffset), s.first * s.stride,
                          s.count * s.stride, offset, buffer->Kind() == buffer_grow,
                          buffer->Kind() == buffer_wrap, false);
}
