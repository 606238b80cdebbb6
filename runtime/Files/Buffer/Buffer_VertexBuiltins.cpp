// The vertex-buffer built-ins other than the element writers: creation, building, submission,
// freezing and queries. They check their argument count and report with their own name.
#include <cstring>

#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/Buffer_Vertex.h"
#include "runtime/Files/Buffer/Buffer_VertexBuiltins.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/BuiltinTable.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureHandle.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"

namespace {

// Presets the result and reports a wrong count with the built-in's name.
bool CountIs(RValue* result, double preset, int32_t argc, int32_t wanted, const char* name) {
  // The preset is set before the check, so that each early return after it already has its answer.
  // Built-ins that yield no value of their own leave it in place on success too.
  RValue_FromReal(result, preset);
  if (argc == wanted) return true;
  Error_Report("%s: Illegal argument count", name);
  return false;
}

KV_BUILTIN(F_VertexCreateBuffer) {
  if (!CountIs(result, -1, argc, 0, "vertex_create_buffer")) return;
  RValue_FromReal(result, VertexBuffer_Create(kVertexBufferDefaultCapacity));
}

KV_BUILTIN(F_VertexCreateBufferExt) {
  if (!CountIs(result, -1, argc, 1, "vertex_create_buffer_ext")) return;
  const int32_t size = KVGI32(args, 0);
  // The signed comparison comes before the cast, so a negative size becomes 256 instead of a huge
  // unsigned one. A request for 100 also gives 256, and 5000 stays 5000.
  RValue_FromReal(result, VertexBuffer_Create(uint32_t(
                              size > kVertexBufferLeastCapacity ? size : kVertexBufferLeastCapacity)));
}

// A new buffer of `bytes` bytes in the format, committed with `count` vertices; -1 on failure.
int32_t CreateCommitted(const VertexFormat* format, uint32_t capacity, uint32_t written,
                        int32_t count) {
  const int32_t index = VertexBuffer_Create(capacity);
  VertexBufferRecord* r = VertexBuffer_Get(index);
  // A null block is accepted for a capacity of 0, which a copy of no vertices asks for; otherwise
  // the new record is deleted again so that its slot is not lost.
  if (!r || (capacity > 0 && !r->data)) {
    VertexBuffer_Delete(index);
    return -1;
  }
  // Sets directly what vertex_begin and vertex_end would have left behind. The building format
  // stays -1, so writers are refused until a vertex_begin, which restarts at offset 0.
  r->committedFormatId = int32_t(format->id);
  r->writeOffset = written;
  r->vertexCount = count;
  r->elementsPerVertex = uint32_t(format->elementCount);
  r->stride = format->stride;
  return index;
}

// The source buffer and the format of the two copies; false after the built-in's message.
bool SourceAndFormat(RValue* result, int32_t argc, RValue* args, int32_t wanted, const char* name,
                     IBuffer** source, const VertexFormat** format) {
  // The count is checked before any argument is read, and the outs are only meaningful when the
  // answer is true.
  if (!CountIs(result, -1, argc, wanted, name)) return false;
  *source = Buffer_Get(KVGI32(args, 0));
  if (!*source) {
    Error_Report("%s: specified buffer doesn't exists", name);
    return false;
  }
  *format = VertexFormat_Find(KVGU32(args, 1));
  if (!*format) {
    Error_Report("%s: specified vertex format doesn't exist", name);
    return false;
  }
  return true;
}

KV_BUILTIN(F_VertexCreateBufferFromBuffer) {
  constexpr const char* kName = "vertex_create_buffer_from_buffer";
  IBuffer* source = nullptr;
  const VertexFormat* format = nullptr;
  if (!SourceAndFormat(result, argc, args, 2, kName, &source, &format)) return;
  // Takes the used size, unlike the _ext variant, which works from the full size.
  const uint32_t used = uint32_t(source->UsedSize());
  const uint32_t capacity = used > uint32_t(kVertexBufferLeastCapacity) ? used : kVertexBufferLeastCapacity;
  // Only whole vertices are counted. With 100 used bytes and a stride of 24, the block has 256
  // bytes, all 100 are copied, and the count is 4; the last 4 bytes belong to no vertex.
  const int32_t index = CreateCommitted(format, capacity, used, int32_t(used / uint32_t(format->stride)));
  if (index < 0) {
    Error_Report("%s: could not create vertex buffer", kName);
    return;
  }
  // The block holds at least the used size, so the copy fits. An empty source is skipped and
  // leaves a buffer of no vertices.
  if (used > 0) std::memcpy(VertexBuffer_Get(index)->data, source->Data(), used);
  RValue_FromReal(result, index);
}

KV_BUILTIN(F_VertexCreateBufferFromBufferExt) {
  constexpr const char* kName = "vertex_create_buffer_from_buffer_ext";
  IBuffer* source = nullptr;
  const VertexFormat* format = nullptr;
  if (!SourceAndFormat(result, argc, args, 4, kName, &source, &format)) return;
  int64_t offset = KVGI32(args, 2);
  const int32_t count = KVGI32(args, 3);
  const int64_t size = source->Size();
  // Widened before multiplying, so that the limit below sees the true product: 100000000 vertices
  // of 24 bytes give 2400000000, which is past INT32_MAX and refused.
  const int64_t bytes = int64_t(format->stride) * count;
  // A negative count, a size past 2 GiB or a start outside the source cannot be copied.
  if ((source->Kind() == buffer_wrap) && size > 0 && offset >= 0) offset %= size;
  // An offset equal to the size is allowed and copies nothing. A wrap buffer that is not empty has
  // already had its offset reduced: 25 in a buffer of 10 starts at 5.
  if (count < 0 || bytes > INT32_MAX || offset < 0 || offset > size) {
    Error_Report("%s: could not create vertex buffer", kName);
    return;
  }
  // Capacity, written size and count all describe the full request, even when the source holds
  // fewer bytes.
  const int32_t index = CreateCommitted(format, uint32_t(bytes), uint32_t(bytes), count);
  if (index < 0) {
    Error_Report("%s: could not create vertex buffer", kName);
    return;
  }
  uint8_t* out = VertexBuffer_Get(index)->data;
  const uint8_t* in = source->Data();
  int64_t done = 0;
  if ((source->Kind() == buffer_wrap)) {
    // The copy goes on from the source's start, as often as it takes.
    while (done < bytes && size > 0) {
      // Each pass stops at the end of the source or of the request. With a size of 10, an offset
      // of 7 and 25 bytes wanted, the passes copy 3, 10, 10 and 2. An empty source never enters
      // the loop, where it would make no progress.
      const int64_t n = bytes - done < size - offset ? bytes - done : size - offset;
      std::memcpy(out + done, in + offset, size_t(n));
      done += n;
      offset = 0;
    }
  } else {
    // Other kinds stop at the end of the source and the rest of the block stays zero: 48 bytes
    // wanted from offset 80 of 100 copy 20 and leave 28 zero, still counted as vertices.
    const int64_t n = bytes < size - offset ? bytes : size - offset;
    if (n > 0) std::memcpy(out, in + offset, size_t(n));
  }
  RValue_FromReal(result, index);
}

KV_BUILTIN(F_VertexDeleteBuffer) {
  if (!CountIs(result, -1, argc, 1, "vertex_delete_buffer")) return;
  if (!VertexBuffer_Delete(KVGI32(args, 0)))
    Error_Report("vertex_delete_buffer: Invalid vertex buffer specified");
}

KV_BUILTIN(F_VertexBegin) {
  if (!CountIs(result, -1, argc, 2, "vertex_begin")) return;
  // Testing the buffer first leaves an unknown format as the only reason for VertexBuffer_Begin to
  // fail below, so its message is exact.
  const VertexBufferRecord* r = VertexBuffer_Get(KVGI32(args, 0));
  if (!r || r->frozen) {
    Error_Report("Illegal vertex buffer specified");
    return;
  }
  if (!VertexBuffer_Begin(KVGI32(args, 0), KVGI32(args, 1)))
    Error_Report("Illegal vertex format specified");
}

KV_BUILTIN(F_VertexEnd) {
  if (!CountIs(result, -1, argc, 1, "vertex_end")) return;
  const VertexBufferRecord* r = VertexBuffer_Get(KVGI32(args, 0));
  if (!r || r->frozen) {
    Error_Report("Illegal vertex buffer specified.");
    return;
  }
  // With the buffer already checked, a failure here can only mean a half-written vertex.
  if (!VertexBuffer_End(KVGI32(args, 0))) Error_Report("Must finish writing vertex before end.");
}

// The page of a texture argument; false for a value that is no texture.
bool SubmitPage(RValue* args, TexturePage** page) {
  // The page is filled in even for an invalid texture, so callers must go by the answer and not by
  // the page.
  const TextureArgument texture = Texture_ResolveArgument(Arg_GetPointerOrNumber(args, 2));
  *page = TextureArgument_Page(texture);
  return texture.kind != TextureArgumentKind::Invalid;
}

void Submit(VertexBufferRecord* r, int32_t primitive, TexturePage* page) {
  // Only the two format failures are reported here. TooLarge has already been written to the debug
  // console, and Nothing passes silently, as for an empty buffer.
  switch (VertexBuffer_Submit(r, primitive, page)) {
    case VertexSubmitResult::FormatInvalid: Error_Report("vertex_submit: vertex format invalid"); break;
    case VertexSubmitResult::FormatUnsupported:
      Error_Report(
          "vertex_submit: vertex format not supported by fixed function emulation (at a minimum "
          "you need position and colour)");
      break;
    default: break;
  }
}

KV_BUILTIN(F_VertexSubmit) {
  if (!CountIs(result, -1, argc, 3, "vertex_submit")) return;
  VertexBufferRecord* r = VertexBuffer_Get(KVGI32(args, 0));
  if (!r) {
    Error_Report("vertex_submit: Illegal vertex buffer specified.");
    return;
  }
  // Passes for a buffer that is being built again, because the format of the last vertex_end stays
  // committed until the next one.
  if (r->committedFormatId == -1) {
    Error_Report("vertex_submit: Must finish with vertex_end() before submitting.");
    return;
  }
  const int32_t primitive = KVGI32(args, 1);
  // The upper bound depends on the buffer: a frozen one refuses triangle fans. The test relies on
  // the fan's constant coming right after the strip's.
  if (primitive < kPrimPointList || primitive > (r->frozen ? kPrimTriangleStrip : kPrimTriangleFan)) {
    Error_Report("vertex_submit: Primitive type error.");
    return;
  }
  TexturePage* page = nullptr;
  if (!SubmitPage(args, &page)) {
    Error_Report("vertex_submit: Illegal texture supplied.");
    return;
  }
  Submit(r, primitive, page);
}

// Does the same lookups as the checked handler but returns silently on bad input. It lets a fan
// through for a frozen buffer and leaves that choice to VertexBuffer_Submit.
KV_BUILTIN(F_VertexSubmitFast) {
  RValue_FromReal(result, -1);
  VertexBufferRecord* r = VertexBuffer_Get(KVGI32(args, 0));
  const int32_t primitive = KVGI32(args, 1);
  TexturePage* page = nullptr;
  if (!r || r->committedFormatId == -1 || primitive < kPrimPointList ||
      primitive > kPrimTriangleFan || !SubmitPage(args, &page))
    return;
  Submit(r, primitive, page);
}

KV_BUILTIN(F_VertexFreeze) {
  if (!CountIs(result, -1, argc, 1, "vertex_freeze")) return;
  VertexBufferRecord* r = VertexBuffer_Get(KVGI32(args, 0));
  if (!r || r->frozen) {
    Error_Report("vertex_freeze: Illegal vertex buffer specified.");
    return;
  }
  // Freezing reads the committed format, which is not settled until vertex_end.
  if (r->buildingFormatId != -1) {
    Error_Report("vertex_freeze: must end the vertex builder first");
    return;
  }
  RValue_FromReal(result, VertexBuffer_Freeze(r));
}

// Needs no null test, since VertexBuffer_Freeze answers -1 for a missing or already frozen buffer.
KV_BUILTIN(F_VertexFreezeFast) {
  RValue_FromReal(result, VertexBuffer_Freeze(VertexBuffer_Get(KVGI32(args, 0))));
}

KV_BUILTIN(F_VertexGetNumber) {
  // The preset is 0 here, so a failed query reads as no vertices.
  if (!CountIs(result, 0, argc, 1, "vertex_get_number")) return;
  const VertexBufferRecord* r = VertexBuffer_Get(KVGI32(args, 0));
  if (!r) {
    Error_Report("vertex_get_number: specified vertex buffer doesn't exists");
    return;
  }
  // Counts complete vertices only, and includes those of a build not yet ended.
  RValue_FromReal(result, r->vertexCount);
}

KV_BUILTIN(F_VertexGetBufferSize) {
  if (!CountIs(result, -1, argc, 1, "vertex_get_buffer_size")) return;
  const VertexBufferRecord* r = VertexBuffer_Get(KVGI32(args, 0));
  if (!r) {
    Error_Report("Vertex Buffer index is out of range");
    return;
  }
  // This is the allocated block, not the bytes written: a buffer from vertex_create_buffer answers
  // 32768 before anything is written.
  RValue_FromReal(result, r->capacity);
}

}  // namespace

// Registers the checked handlers; VertexBuffer_BindHandlers can swap the writers, vertex_submit
// and vertex_freeze under the same names.
void VertexBuffer_RegisterBuiltins() {
  Function_Register("vertex_create_buffer", F_VertexCreateBuffer, 0);
  Function_Register("vertex_create_buffer_ext", F_VertexCreateBufferExt, 1);
  Function_Register("vertex_create_buffer_from_buffer", F_VertexCreateBufferFromBuffer, 2);
  Function_Register("vertex_create_buffer_from_buffer_ext", F_VertexCreateBufferFromBufferExt, 4);
  Function_Register("vertex_delete_buffer", F_VertexDeleteBuffer, 1);
  Function_Register("vertex_begin", F_VertexBegin, 2);
  Function_Register("vertex_end", F_VertexEnd, 1);
  VertexBuffer_RegisterWriters();
  Function_Register("vertex_submit", F_VertexSubmit, 3);
  Function_Register("vertex_freeze", F_VertexFreeze, 1);
  Function_Register("vertex_get_number", F_VertexGetNumber, 1);
  Function_Register("vertex_get_buffer_size", F_VertexGetBufferSize, 1);
}

// Creation, begin, end and the queries have no fast form and keep their checks in both modes.
void VertexBuffer_BindHandlers(bool checked) {
  VertexBuffer_BindWriters(checked);
  Function_Rebind("vertex_submit", checked ? F_VertexSubmit : F_VertexSubmitFast);
  Function_Rebind("vertex_freeze", checked ? F_VertexFreeze : F_VertexFreezeFast);
}
