// The ring of dynamic device buffers the batch is drawn from, and the device buffers of frozen
// script vertex buffers. A ring buffer is filled further within a frame; it is restarted only
// when the current frame has not used it yet, so no draw still reading it is overwritten. New
// buffers are added only when none is free and big enough, so the steady state makes none.
#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilderInternal.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"
#include "runtime/Platform/MemoryManager.h"

using namespace host::gpu;

namespace {

// Nodes form a singly linked list that is walked as a circle by going back to `first` after
// `last`. `current` is null only until the first buffer is made, or again after
// VertexRing_ReleaseAll.
struct Ring {
  DeviceVertexBuffer* first = nullptr;  // creation order
  DeviceVertexBuffer* last = nullptr;
  DeviceVertexBuffer* current = nullptr;
  int32_t count = 0;
};

Ring g_Ring;

// Starts after `current` and ends on `current` itself, so each node is looked at once at most;
// with one buffer, that buffer is the only candidate. Needs a non-null `current`, which
// VertexRing_Acquire checks first.
DeviceVertexBuffer* Search(int32_t bytes) {
  DeviceVertexBuffer* start = g_Ring.current->next ? g_Ring.current->next : g_Ring.first;
  DeviceVertexBuffer* node = start;
  int32_t looked = 0;
  DeviceVertexBuffer* found = nullptr;
  for (;;) {
    ++looked;
    if (node->size >= bytes && node->lastUsedFrame < g_VertexBuilderFrame) {
      found = node;
      break;
    }
    if (node == g_Ring.current) break;
    node = node->next ? node->next : g_Ring.first;
  }
  if (looked > g_VertexBuilderStats.longestRingSearch)
    g_VertexBuilderStats.longestRingSearch = looked;
  return found;
}

DeviceVertexBuffer* Create(int32_t bytes, uint32_t format, int32_t stride) {
  // The division rounds down to whole vertices: 1000 bytes at stride 24 become 41 vertices, 984
  // bytes.
  int32_t vertices = (bytes > kVertexBuilderMaxBytes ? bytes : kVertexBuilderMaxBytes) / stride;
  auto* node = static_cast<DeviceVertexBuffer*>(KV_ALLOC_CLEAR(sizeof(DeviceVertexBuffer)));
  node->flags = kDeviceVertexBufferDynamic;
  node->format = format;
  node->stride = stride;
  node->size = vertices * stride;
  // -1 is below any frame number from 0 up, so a new buffer counts as not yet used in the current
  // frame.
  node->lastUsedFrame = -1;
  BufferDesc desc{uint32_t(node->size), Usage::Dynamic, kBindVertexBuffer, kCpuAccessWrite};
  HRESULT hr = CreateBuffer(g_Display.device, desc, nullptr, &node->buffer);
  GR_CHECK(hr, "GR_D3D_Device->CreateBuffer");
  if (Failed(hr) || !node->buffer) {
    KV_FREE(node);
    return nullptr;
  }
  // The node is linked only after its device buffer exists, so the ring holds no node that cannot
  // be drawn from.
  if (g_Ring.last) {
    g_Ring.last->next = node;
  } else {
    g_Ring.first = node;
  }
  g_Ring.last = node;
  ++g_Ring.count;
  return node;
}

}  // namespace

DeviceVertexBuffer* VertexRing_Acquire(int32_t bytes, uint32_t format, int32_t stride) {
  if (DeviceVertexBuffer* current = g_Ring.current) {
    // Rounds up to a multiple of the new stride, as the last batch may have had another one:
    // offset 100 with stride 24 gives 123 / 24 = 5, so 120. The offset is not moved past the
    // requested bytes here.
    int32_t offset = (current->writeOffset + stride - 1) / stride * stride;
    // Added in 64 bits so that a large request cannot wrap round and seem to fit.
    if (int64_t(offset) + bytes <= current->size) {
      current->writeOffset = offset;
      return current;
    }
    if (DeviceVertexBuffer* free = Search(bytes)) {
      free->writeOffset = 0;
      g_Ring.current = free;
      return free;
    }
  }
  if (!g_Display.device) return nullptr;
  DeviceVertexBuffer* made = Create(bytes, format, stride);
  // When creation fails, `current` keeps the old buffer and the next call tries again.
  if (made) g_Ring.current = made;
  return made;
}

void VertexRing_ReleaseAll() {
  for (DeviceVertexBuffer* node = g_Ring.first; node;) {
    // `next` is read before the node that holds it is freed.
    DeviceVertexBuffer* next = node->next;
    Release(node->buffer);
    KV_FREE(node);
    node = next;
  }
  g_Ring = Ring{};
}

int32_t VertexBuilder_RingSize() { return g_Ring.count; }

bool VertexBuffer_CreateDevice(DeviceVertexBuffer* buffer, uint32_t format, int32_t vertexCount,
                               int32_t flags) {
  int32_t stride = VertexFormat_Stride(format);
  // The division tests the product without overflowing: at stride 24 the largest count accepted is
  // 89478485.
  if (!buffer || stride <= 0 || vertexCount <= 0 || vertexCount > INT32_MAX / stride) return false;
  buffer->format = format;
  buffer->stride = stride;
  buffer->size = vertexCount * stride;
  buffer->flags = flags;
  buffer->writeOffset = 0;
  buffer->buffer = nullptr;
  // With no device the description is still filled in and the buffer stays null, which
  // VertexBuffer_Upload and VertexBuilder_SubmitBuffer skip.
  if (!g_Display.device) return true;
  bool dynamic = (flags & kDeviceVertexBufferDynamic) != 0;
  BufferDesc desc{uint32_t(buffer->size), dynamic ? Usage::Dynamic : Usage::Default,
                  kBindVertexBuffer, dynamic ? kCpuAccessWrite : 0u};
  GR_CHECK(CreateBuffer(g_Display.device, desc, nullptr, &buffer->buffer),
           "GR_D3D_Device->CreateBuffer");
  return true;
}

void VertexBuffer_Upload(DeviceVertexBuffer* buffer, const void* data, int32_t length) {
  if (!buffer || !buffer->buffer || !data || length <= 0 || !g_Display.context) return;
  // Data longer than the buffer is cut off at its size; the copy starts at byte 0.
  uint32_t bytes = uint32_t(length < buffer->size ? length : buffer->size);
  Box box{0, 0, 0, bytes, 1, 1};
  UpdateSubresource(g_Display.context, buffer->buffer, &box, data);
}

void VertexBuffer_ReleaseFrozen(DeviceVertexBuffer* buffer) {
  if (!buffer) return;
  Release(buffer->buffer);
  // The struct itself is not freed. The null makes later uploads and draws from it do nothing.
  buffer->buffer = nullptr;
}

void VertexBuilder_SubmitBuffer(int32_t primitive, int32_t count, int32_t offset, uint32_t format,
                                TexturePage* page, DeviceVertexBuffer* buffer) {
  if (!buffer || !buffer->buffer || count <= 0) return;
  // Vertices batched earlier must be drawn first, or this buffer would appear beneath things
  // submitted before it.
  VertexBuilder_Flush();
  VertexBuilder_DrawRange(primitive, count, offset, format, page, buffer->buffer);
  ++g_VertexBuilderStats.drawCalls;
}

// VertexBuilder_SubmitBuffer does not make this test itself, so a caller has to ask before
// submitting.
bool VertexBuilder_CanSubmitDirect(int32_t primitive) { return primitive != kPrimTriangleFan; }
