// The vertex-buffer table, building, freezing and submission.
#include "runtime/Files/Buffer/Buffer_Vertex.h"

#include <cstring>

#include "runtime/Files/Graphics_API/WinMetro/ShaderM.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Keeps vertex buffers in a growing array of record pointers, where an index names a slot and a
// null slot is free. A buffer goes from creation through VertexBuffer_Begin and the element writes
// to VertexBuffer_End, which turns the building format into the committed one that freezing and
// submission read. Submission copies the block into the vertex builder, in chunks when it is
// large. Freezing instead uploads the block to a device buffer and drops it, after which
// submission draws from the device buffer.
struct VertexBufferTable {
  VertexBufferRecord** records = nullptr;
  int32_t capacity = 0;
};

VertexBufferTable g_VertexBuffers;

// Leaves the table slot pointing at freed memory, so the caller must clear it.
void FreeRecord(VertexBufferRecord* r) {
  KV_FREE(r->data);
  if (r->device) {
    VertexBuffer_ReleaseFrozen(r->device);
    delete r->device;
  }
  delete r;
}

// The fast writers' gate: a missing, frozen or not begun buffer gives null, and they then skip the
// write without a report.
VertexBufferRecord* Building(int32_t index) {
  VertexBufferRecord* r = VertexBuffer_Get(index);
  return r && !r->frozen && r->buildingFormatId != -1 ? r : nullptr;
}

// Vertices that form whole primitives of a list, for the chunks of a large submission.
int32_t GroupSize(int32_t primitive) {
  switch (primitive) {
    case kPrimPointList: return 1;
    case kPrimLineList: return 2;
    case kPrimTriangleList: return 3;
    default: return 0;  // strips and fans cannot be split
  }
}

void Copy(int32_t primitive, TexturePage* page, uint32_t format, const uint8_t* data,
          int32_t count, int32_t stride) {
  // A null reservation skips the copy. The count and stride must belong to the same format, since
  // together they size the copy.
  void* v = VertexBuilder_Reserve(primitive, page, format, count);
  if (v) std::memcpy(v, data, size_t(count) * size_t(stride));
}

}  // namespace

int32_t VertexBuffer_Create(uint32_t capacity) {
  VertexBufferTable& t = g_VertexBuffers;
  int32_t slot = 0;
  while (slot < t.capacity && t.records[slot]) ++slot;
  // No free slot was found. A full table of 32 grows to 64, and slot 32, the first new one, is
  // taken.
  if (slot == t.capacity) {
    const int32_t grown = t.capacity ? t.capacity * 2 : 32;
    t.records = static_cast<VertexBufferRecord**>(
        KV_REALLOC(t.records, sizeof(VertexBufferRecord*) * size_t(grown)));
    // The added entries must read as null, because null is what marks a slot free.
    std::memset(t.records + t.capacity, 0, sizeof(VertexBufferRecord*) * size_t(grown - t.capacity));
    t.capacity = grown;
  }
  auto* r = new VertexBufferRecord{};
  r->data = static_cast<uint8_t*>(KV_ALLOC_CLEAR(capacity));
  // A failed allocation leaves a capacity of 0, so the next VertexBuffer_Reserve sees no room and
  // allocates.
  r->capacity = r->data ? capacity : 0;
  r->buildingFormatId = -1;
  r->committedFormatId = -1;
  t.records[slot] = r;
  return slot;
}

VertexBufferRecord* VertexBuffer_Get(int32_t index) {
  if (index < 0 || index >= g_VertexBuffers.capacity) return nullptr;
  return g_VertexBuffers.records[index];
}

bool VertexBuffer_Delete(int32_t index) {
  VertexBufferRecord* r = VertexBuffer_Get(index);
  if (!r) return false;
  FreeRecord(r);
  // Frees the index for reuse; an index kept by a script may later name a newer buffer.
  g_VertexBuffers.records[index] = nullptr;
  return true;
}

void VertexBuffer_DeleteAll() {
  for (int32_t i = 0; i < g_VertexBuffers.capacity; ++i) VertexBuffer_Delete(i);
  KV_FREE(g_VertexBuffers.records);
  g_VertexBuffers = VertexBufferTable{};
}

int32_t VertexBuffer_Count() {
  int32_t n = 0;
  for (int32_t i = 0; i < g_VertexBuffers.capacity; ++i) n += g_VertexBuffers.records[i] != nullptr;
  return n;
}

bool VertexBuffer_Begin(int32_t index, int32_t formatId) {
  VertexBufferRecord* r = VertexBuffer_Get(index);
  const VertexFormat* format = VertexFormat_Find(uint32_t(formatId));
  if (!r || r->frozen || !format) return false;
  // Both progress markers are cleared, the validating writers' mask here and the fast writers'
  // counter below, so a vertex left half written by an earlier build is forgotten.
  r->writtenMask = 0;
  r->buildingFormatId = formatId;
  r->stride = format->stride;
  r->writeOffset = 0;
  r->vertexCount = 0;
  r->elementCounter = 0;
  r->elementsPerVertex = uint32_t(format->elementCount);
  return true;
}

bool VertexBuffer_End(int32_t index) {
  VertexBufferRecord* r = VertexBuffer_Get(index);
  if (!r || r->frozen || r->writtenMask != 0) return false;
  // The offset and vertex count stay for submission; clearing the building format then closes the
  // buffer to both kinds of writer.
  r->committedFormatId = r->buildingFormatId;
  r->buildingFormatId = -1;
  return true;
}

void VertexBuffer_Reserve(VertexBufferRecord* r, uint32_t bytes) {
  if (r->capacity >= r->writeOffset + bytes) return;
  // Half as much again plus the vertex keeps growth rare.
  const uint32_t grown = r->capacity + r->capacity / 2 + bytes;
  r->data = static_cast<uint8_t*>(KV_REALLOC(r->data, grown));
  // Clears only the new tail. With 256 bytes, an offset of 250 and 20 more needed, the block grows
  // to 256 + 128 + 20 = 404 and bytes 256 to 403 are zeroed.
  std::memset(r->data + r->capacity, 0, grown - r->capacity);
  r->capacity = grown;
}

uint32_t VertexBuffer_ColourWord(uint32_t colour, double alpha) {
  const double a = alpha * 255.0;
  // The range is tested before the cast, as converting an out-of-range double to an integer is
  // undefined; NaN fails both tests and gives 0. An alpha of 0.5 gives 127.5, so 127, and colour
  // 0xFF8040 becomes 0x7FFF8040.
  const uint32_t byte = a >= 256.0 ? 255u : a > 0.0 ? uint32_t(a) : 0u;
  return (colour & 0xFFFFFFu) | (byte > 255 ? 255u : byte) << 24;
}

void VertexBuffer_AppendFast(int32_t index, const void* bytes, uint32_t size) {
  VertexBufferRecord* r = Building(index);
  if (!r) return;
  // Takes the larger of the two sizes, so that an element bigger than the format's whole vertex
  // still fits.
  VertexBuffer_Reserve(r, uint32_t(r->stride) > size ? uint32_t(r->stride) : size);
  std::memcpy(r->data + r->writeOffset, bytes, size);
  r->writeOffset += size;
  // Vertices are counted by calls, not bytes: with three elements per vertex, every third call
  // completes one.
  if (++r->elementCounter >= r->elementsPerVertex) {
    ++r->vertexCount;
    r->elementCounter = 0;
  }
}

void VertexBuffer_WriteColourFast(int32_t index, uint32_t colour, double alpha) {
  const uint32_t word = VertexBuffer_ColourWord(colour, alpha);
  VertexBuffer_AppendFast(index, &word, 4);
}

void VertexBuffer_WriteTexcoordFast(int32_t index, float u, float v) {
  const float uv[2] = {u, v};
  VertexBuffer_AppendFast(index, uv, sizeof uv);
}

int32_t VertexBuffer_Freeze(VertexBufferRecord* r) {
  if (!r || r->frozen) return -1;
  auto* device = new DeviceVertexBuffer{};
  if (!VertexBuffer_CreateDevice(device, uint32_t(r->committedFormatId), r->vertexCount, 0) ||
      !device->buffer) {
    VertexBuffer_ReleaseFrozen(device);
    delete device;
    return -1;
  }
  // The upload must come before the block is freed. The capacity is left as it was, so size
  // queries still answer it.
  VertexBuffer_Upload(device, r->data, int32_t(r->writeOffset));
  r->device = device;
  r->frozen = 1;
  KV_FREE(r->data);
  r->data = nullptr;
  return 0;
}

void VertexBuffer_ReleaseDeviceBuffers() {
  for (int32_t i = 0; i < g_VertexBuffers.capacity; ++i) {
    VertexBufferRecord* r = g_VertexBuffers.records[i];
    // The device object itself stays with the record, so a draw has to test its inner buffer as
    // well.
    if (r && r->device) VertexBuffer_ReleaseFrozen(r->device);
  }
}

VertexSubmitResult VertexBuffer_Submit(VertexBufferRecord* r, int32_t primitive,
                                       TexturePage* page) {
  const uint32_t formatId = uint32_t(r->committedFormatId);
  if (r->frozen) {
    // Its data went to the device buffer; one lost with the device is never rebuilt.
    if (!VertexBuilder_CanSubmitDirect(primitive) || !r->device || !r->device->buffer)
      return VertexSubmitResult::Nothing;
    VertexBuilder_SubmitBuffer(primitive, r->vertexCount, 0, formatId, page, r->device);
    return VertexSubmitResult::Drawn;
  }
  const VertexFormat* format = VertexFormat_Find(formatId);
  if (!format) return VertexSubmitResult::FormatInvalid;
  if (!ShaderM_GetCurrent() && !VertexFormat_HasPositionAndColour(format->usageMask))
    return VertexSubmitResult::FormatUnsupported;
  const int32_t stride = format->stride;
  // Never more vertices than the block holds.
  int32_t count = r->vertexCount;
  // The count may belong to a newer build than the committed format, as vertex_begin leaves that
  // format in place. Ten vertices of 12 bytes read with a stride of 20 would need 200 bytes of
  // 120, so the count drops to 6.
  if (int64_t(count) * stride > int64_t(r->writeOffset)) count = int32_t(r->writeOffset / uint32_t(stride));
  if (count <= 0) return VertexSubmitResult::Nothing;
  if (int64_t(count) * stride < kVertexBuilderMaxBytes && count < kVertexBuilderMaxVertices) {
    Copy(primitive, page, formatId, r->data, count, stride);
    return VertexSubmitResult::Drawn;
  }
  const int32_t group = GroupSize(primitive);
  if (group == 0) {
    if (g_DebugConsole) g_DebugConsole->Output("vertex_submit()::size exceeds maximum allowable size\n");
    return VertexSubmitResult::TooLarge;
  }
  int32_t chunk = kVertexBuilderMaxBytes / stride;
  if (chunk > kVertexBuilderMaxVertices) chunk = kVertexBuilderMaxVertices;
  // A chunk must end on a whole primitive. If 1000 vertices fitted, triangles would go in chunks
  // of 999, and 2400 vertices would be sent as 999, 999 and 402.
  chunk -= chunk % group;
  for (int32_t done = 0; done < count; done += chunk) {
    const int32_t n = count - done < chunk ? count - done : chunk;
    Copy(primitive, page, formatId, r->data + size_t(done) * size_t(stride), n, stride);
  }
  return VertexSubmitResult::Drawn;
}
