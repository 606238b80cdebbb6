// The element-writing built-ins, each twice: a validating handler (argument count, buffer,
// building state, element type and order) and a fast one for compiled code and release mode
// that appends the bytes in call order. VertexBuffer_BindHandlers switches between the two.
#include <cstring>

#include "runtime/Files/Buffer/Buffer_Vertex.h"
#include "runtime/Files/Buffer/Buffer_VertexBuiltins.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"
#include "runtime/Platform/Console.h"

namespace {

// Turns script arguments into the bytes of one vertex element and stores them in the buffer being
// built. A table describes each writer's argument count, usage and type, and one template per path
// makes its two handlers from that description. The checked path finds a matching unwritten
// element in the format and stores the bytes at that element's offset, while the fast path appends
// them wherever the last write ended. Each path tracks the unfinished vertex in its own field, the
// checked one in writtenMask and the fast one in elementCounter.
enum Writer : int32_t {
  kPosition,
  kPosition3D,
  kColour,
  kArgb,
  kTexcoord,
  kNormal,
  kFloat1,
  kFloat2,
  kFloat3,
  kFloat4,
  kUByte4,
};

struct WriterSpec {
  const char* name;
  int32_t argc;
  int32_t usage;  // 0: the first unwritten element of the type, any usage
  int32_t type;
};

// Indexed by Writer, so the rows must keep the order of that enum.
const WriterSpec kWriters[] = {
    {"vertex_position", 3, kUsagePosition, kVertexTypeFloat2},
    {"vertex_position_3d", 4, kUsagePosition, kVertexTypeFloat3},
    {"vertex_colour", 3, kUsageColour, kVertexTypeColour},
    {"vertex_argb", 2, kUsageColour, kVertexTypeColour},
    {"vertex_texcoord", 3, kUsageTexCoord, kVertexTypeFloat2},
    {"vertex_normal", 4, kUsageNormal, kVertexTypeFloat3},
    {"vertex_float1", 2, 0, kVertexTypeFloat1},
    {"vertex_float2", 3, 0, kVertexTypeFloat2},
    {"vertex_float3", 4, 0, kVertexTypeFloat3},
    {"vertex_float4", 5, 0, kVertexTypeFloat4},
    {"vertex_ubyte4", 5, 0, kVertexTypeUByte4},
};

// The element's bytes from the arguments after the buffer id; answers their size.
uint32_t Encode(Writer w, RValue* args, uint8_t out[16]) {
  uint32_t word;
  switch (w) {
    case kColour: word = VertexBuffer_ColourWord(KVGU32(args, 1), KVGR(args, 2)); break;
    case kArgb: word = KVGU32(args, 1); break;
    case kUByte4:
      // Each component keeps its low 8 bits, the first in the lowest byte: 1, 2, 3, 4 give
      // 0x04030201, and 256 wraps to 0.
      word = (KVGU32(args, 1) & 0xFF) | (KVGU32(args, 2) & 0xFF) << 8 |
             (KVGU32(args, 3) & 0xFF) << 16 | (KVGU32(args, 4) & 0xFF) << 24;
      break;
    default: {
      // The remaining types are all floats of 4 bytes, so a Float3 of 12 bytes reads arguments 1
      // to 3. The largest, Float4, exactly fills the 16 bytes of the output.
      const int32_t n = VertexFormat_TypeSize(kWriters[w].type) / 4;
      for (int32_t i = 0; i < n; ++i) {
        const float f = KVGF(args, 1 + i);
        std::memcpy(out + 4 * i, &f, 4);
      }
      return uint32_t(4 * n);
    }
  }
  std::memcpy(out, &word, 4);
  return 4;
}

void WriteChecked(Writer w, RValue* result, int32_t argc, RValue* args) {
  const WriterSpec& spec = kWriters[w];
  RValue_FromReal(result, 0);
  if (argc != spec.argc) {
    Error_Report("VERTEX BUILDER: Illegal argument count");
    return;
  }
  VertexBufferRecord* r = VertexBuffer_Get(KVGI32(args, 0));
  if (!r || r->frozen) {
    Error_Report("VERTEX BUILDER: Illegal vertex buffer specified.");
    return;
  }
  if (r->buildingFormatId == -1) {
    Error_Report("VERTEX BUILDER: Must use vertex_begin() before writing to buffer");
    return;
  }
  const VertexFormat* format = VertexFormat_Find(uint32_t(r->buildingFormatId));
  if (!format) {
    Error_Report("VERTEX BUILDER: vertex format invalid\n\n");
    return;
  }
  // Room for the whole vertex is made at its first element, so the later ones need no check.
  if (r->writtenMask == 0) VertexBuffer_Reserve(r, uint32_t(format->stride));
  const VertexElement* found = nullptr;
  bool matched = false;
  for (int32_t i = 0; i < format->elementCount && !found; ++i) {
    const VertexElement& e = format->elements[i];
    // Elements already written are passed over below, so in a format with two Float2 elements the
    // first vertex_float2 fills one and the second fills the other.
    if (e.type != spec.type || (spec.usage != 0 && e.usage != spec.usage)) continue;
    matched = true;
    if (!(r->writtenMask & e.bit)) found = &e;
  }
  if (!found) {
    // A match without a free element means this vertex already has them all; no match means the
    // format lacks the type.
    Error_Report(matched ? "VERTEX BUILDER: element already written, must write the whole vertex first\n\n"
                         : "VERTEX BUILDER: Vertex format does not contain selected type.\n\n");
    return;
  }
  r->writtenMask |= found->bit;
  if (spec.usage != 0 && g_DebugConsole) {
    // Warns once for each earlier element still unwritten. With bits 1, 2 and 4, writing bit 4
    // first gives two warnings. The element is stored all the same.
    for (uint32_t bit = 1; bit < found->bit; bit <<= 1) {
      if ((format->elementMask & bit) && !(r->writtenMask & bit))
        g_DebugConsole->Output(
            "warning - %s - vertex buffer is being filled out of order, should be filled in "
            "same order as format declaration\n",
            spec.name);
    }
  }
  uint8_t bytes[16];
  const uint32_t size = Encode(w, args, bytes);
  // The write offset stays at the vertex's start until the vertex is complete, which is why
  // elements may come in any order.
  std::memcpy(r->data + r->writeOffset + uint32_t(found->offset), bytes, size);
  // The last missing element completes the vertex: the mask is cleared for the next one and the
  // offset moves on by a stride.
  if (r->writtenMask == format->elementMask) {
    r->writtenMask = 0;
    ++r->vertexCount;
    r->writeOffset += uint32_t(format->stride);
  }
}

template <Writer W>
void Checked(RValue* result, KVObjectBase*, KVObjectBase*, int32_t argc, RValue* args) {
  WriteChecked(W, result, argc, args);
}

template <Writer W>
void Fast(RValue* result, KVObjectBase*, KVObjectBase*, int32_t, RValue* args) {
  RValue_FromReal(result, 0);
  uint8_t bytes[16];
  const uint32_t size = Encode(W, args, bytes);
  // A buffer that is not being built is ignored here, after the arguments have been read.
  VertexBuffer_AppendFast(KVGI32(args, 0), bytes, size);
}

struct WriterHandlers {
  const char* name;  // the registered name (two names share the colour writer)
  Writer writer;
  BuiltinFunctionHandler checked, fast;
};

// Pairs a name with both template instances of one writer, so the two handlers cannot come from
// different writers.
#define KV_WRITER(name, w) {name, w, Checked<w>, Fast<w>}
const WriterHandlers kWriterHandlers[] = {
    KV_WRITER("vertex_position", kPosition), KV_WRITER("vertex_position_3d", kPosition3D),
    KV_WRITER("vertex_colour", kColour),     KV_WRITER("vertex_color", kColour),
    KV_WRITER("vertex_argb", kArgb),         KV_WRITER("vertex_texcoord", kTexcoord),
    KV_WRITER("vertex_normal", kNormal),     KV_WRITER("vertex_float1", kFloat1),
    KV_WRITER("vertex_float2", kFloat2),     KV_WRITER("vertex_float3", kFloat3),
    KV_WRITER("vertex_float4", kFloat4),     KV_WRITER("vertex_ubyte4", kUByte4),
};
#undef KV_WRITER

}  // namespace

// The argument count comes from the writer's row, so both spellings of the colour writer register
// with 3.
void VertexBuffer_RegisterWriters() {
  for (const WriterHandlers& h : kWriterHandlers)
    Function_Register(h.name, h.checked, kWriters[h.writer].argc);
}

// Swaps handlers without touching a buffer's progress, so a vertex begun by one path is not
// carried on by the other.
void VertexBuffer_BindWriters(bool checked) {
  for (const WriterHandlers& h : kWriterHandlers)
    Function_Rebind(h.name, checked ? h.checked : h.fast);
}
