// The CPU batch: reservations append to one growing block; a flush copies it into the ring and
// draws it with one call. The block only grows (power-of-two sizes) and is reused for the run.
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"

#include <cstring>

#include "host/gpu/GpuContext.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilderInternal.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexFormat.h"
#include "runtime/Platform/Assert.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

using namespace host::gpu;

// Collects the vertices of many small draws so that neighbours with the same primitive, page and
// format reach the device in one call. VertexBuilder_Reserve either extends the current batch or
// flushes it and starts another, then returns memory for the caller to fill. That pointer is good
// only until the next reservation, which may draw the batch or move the block. A flush draws first
// and applies pending render states afterwards, so queued vertices keep the states they were
// reserved under. Releasing the device side leaves the CPU block in place; only shut-down frees
// it.
VertexBuilderStats g_VertexBuilderStats;
int64_t g_VertexBuilderFrame = 0;
VertexBatchObserver g_VertexBatchObserver = nullptr;

namespace {

struct Batch {
  int32_t primitive = -1;  // -1: empty
  TexturePage* page = nullptr;
  uint32_t format = 0;
  int32_t stride = 0;
  // Starting as true sends the first reservation down the flush path, which is where the block
  // gets its size.
  bool mustFlush = true;  // after each flush, and while a strip or fan is batched
  uint8_t* block = nullptr;
  int32_t capacityBytes = 0;
  // Depends on the stride as well as the bytes, so it is worked out again for each new batch.
  int32_t capacityVertices = 0;
  int32_t count = 0;
};

Batch g_Batch;

int32_t PowerOfTwoAtLeast(int32_t bytes) {
  // Rounds 3000 up to 4096. VertexBuilder_Reserve refuses anything above INT32_MAX / 2 first, so
  // the result is at most 2^30 and the shift cannot overflow.
  int32_t size = 1;
  while (size < bytes) size <<= 1;
  return size;
}

// Makes room for `bytes`; false when the memory manager refuses.
bool Grow(int32_t bytes) {
  int32_t size = PowerOfTwoAtLeast(bytes);
  void* block = KV_REALLOC(g_Batch.block, size_t(size));
  // Block and capacity are replaced only on success, so they keep describing the same memory.
  if (!block) return false;
  g_Batch.block = static_cast<uint8_t*>(block);
  g_Batch.capacityBytes = size;
  return true;
}

// Vertices the device draws for the batch: a fan becomes one triangle per vertex after two.
int32_t DrawnVertices(int32_t primitive, int32_t count) {
  if (primitive != kPrimTriangleFan) return count;
  // A four-vertex fan becomes 6 vertices; with two or fewer there is no triangle and nothing is
  // drawn.
  return count > 2 ? (count - 2) * 3 : 0;
}

void CopyBatch(uint8_t* out, int32_t drawn) {
  size_t stride = size_t(g_Batch.stride);
  if (g_Batch.primitive != kPrimTriangleFan) {
    std::memcpy(out, g_Batch.block, size_t(drawn) * stride);
    return;
  }
  // Vertices 0 1 2 3 are written as 0 1 2, 0 2 3. The loop must write exactly the count
  // DrawnVertices gives, since the ring space was sized by it.
  for (int32_t i = 1; i + 1 < g_Batch.count; ++i) {
    std::memcpy(out, g_Batch.block, stride);
    std::memcpy(out + stride, g_Batch.block + i * stride, 2 * stride);
    out += 3 * stride;
  }
}

void DrawBatch() {
  if (g_VertexBatchObserver && g_Batch.count > 0)
    g_VertexBatchObserver(g_Batch.primitive, g_Batch.page, g_Batch.format, g_Batch.block,
                          g_Batch.count);
  VertexBuilderStats& stats = g_VertexBuilderStats;
  if (g_Batch.count > stats.largestBatch) stats.largestBatch = g_Batch.count;
  int32_t drawn = DrawnVertices(g_Batch.primitive, g_Batch.count);
  int32_t bytes = drawn * g_Batch.stride;
  if (drawn <= 0 || !g_Display.context) return;
  DeviceVertexBuffer* ring = VertexRing_Acquire(bytes, g_Batch.format, g_Batch.stride);
  if (!ring) return;
  MappedSubresource mapped{};
  // At offset 0 the old contents may be thrown away. Further in, earlier draws may still be
  // reading the buffer, and no-overwrite promises to leave their bytes alone.
  MapType type = ring->writeOffset == 0 ? MapType::WriteDiscard : MapType::WriteNoOverwrite;
  if (Failed(Map(g_Display.context, ring->buffer, type, &mapped))) return;
  ring->lastUsedFrame = g_VertexBuilderFrame;
  CopyBatch(static_cast<uint8_t*>(mapped.data) + ring->writeOffset, drawn);
  // The buffer has to be unmapped before the device may draw from it.
  Unmap(g_Display.context, ring->buffer);
  int32_t primitive = g_Batch.primitive == kPrimTriangleFan ? kPrimTriangleList : g_Batch.primitive;
  VertexBuilder_DrawRange(primitive, drawn, ring->writeOffset, g_Batch.format, g_Batch.page, ring->buffer);
  // Advanced only after the draw, which needs the offset where this batch begins.
  ring->writeOffset += bytes;
  stats.frameVertices += drawn;
  ++stats.drawCalls;
}

}  // namespace

void* VertexBuilder_Reserve(int32_t primitive, TexturePage* page, uint32_t format, int32_t count) {
  ++g_VertexBuilderStats.reservations;
  // The unsigned subtraction covers both ends in one test: 1 to 6 pass, 0 wraps to a huge value
  // and 7 gives 6. It comes before the key comparison, so unknown kinds also batch with points.
  if (uint32_t(primitive - 1) > 5u) primitive = kPrimPointList;  // unknown kinds draw as points
  int32_t base = g_Batch.count;
  if (page != g_Batch.page || primitive != g_Batch.primitive || format != g_Batch.format ||
      g_RenderStateManager.AnyDirty() || g_Batch.mustFlush ||
      count > g_Batch.capacityVertices - base) {
    // Checked before the flush, so a refused request leaves the queued batch untouched.
    int32_t stride = VertexFormat_Stride(format);
    if (stride <= 0 || count < 0) {
      // Reserving with a guessed stride would let the caller write past the block.
      if (stride <= 0 && g_DebugConsole)
        g_DebugConsole->Output("Invalid vertex format: 0x%x\n", format);
      return nullptr;
    }
    int32_t old = base;
    // Must come before the key is overwritten, because drawing reads the old key. It also applies
    // the pending states, so the new vertices start with none outstanding.
    VertexBuilder_Flush();
    g_Batch.primitive = primitive;
    g_Batch.page = page;
    g_Batch.format = format;
    g_Batch.stride = stride;
    // Appending to a strip or fan would join separate shapes, so the next reservation has to
    // flush.
    g_Batch.mustFlush = primitive == kPrimLineStrip || primitive == kPrimTriangleStrip ||
                        primitive == kPrimTriangleFan;
    // Size the block for the old batch plus this one, so a steady stream of similar batches
    // stops reallocating; very large batches are not repeated.
    if (old + count <= g_Batch.capacityVertices || old + count > kVertexBuilderMaxVertices) old = 0;
    // With stride 24, a 2048-byte block holds 85 vertices. If 80 are queued and 60 more arrive,
    // the size is taken for 140, or 3360 bytes, which grows the block to 4096 bytes and 170
    // vertices.
    int64_t needed = int64_t(old + count) * stride;
    if (needed > g_Batch.capacityBytes && (needed > INT32_MAX / 2 || !Grow(int32_t(needed)))) {
      // Marks the batch empty again. No reservation has primitive -1, so the next one takes this
      // path too and retries the sizing.
      g_Batch.primitive = -1;
      return nullptr;
    }
    g_Batch.capacityVertices = g_Batch.capacityBytes / stride;
    base = 0;
  } else if (count < 0) {
    // A negative count passes the room test above, so it is stopped here before it can shrink the
    // batch.
    return nullptr;
  }
  g_Batch.count = base + count;
  // The batch's vertices fit its block and are all reserved under the states applied now.
  KV_ASSERT(int64_t(g_Batch.count) * g_Batch.stride <= g_Batch.capacityBytes);
  KV_ASSERT(!g_RenderStateManager.AnyDirty());
  return g_Batch.block + size_t(base) * size_t(g_Batch.stride);
}

int32_t VertexBuilder_Room(int32_t primitive, const TexturePage* page, uint32_t format) {
  // These tests mirror the ones in VertexBuilder_Reserve and must change with them, or the room
  // reported would not match what a reservation does.
  if (page != g_Batch.page || primitive != g_Batch.primitive || format != g_Batch.format ||
      g_RenderStateManager.AnyDirty() || g_Batch.mustFlush) {
    return 0;
  }
  return g_Batch.capacityVertices - g_Batch.count;
}

void VertexBuilder_Unreserve(int32_t count) {
  if (count <= 0) return;
  // Giving back more than is queued empties the batch rather than making the count negative.
  g_Batch.count = count < g_Batch.count ? g_Batch.count - count : 0;
}

void VertexBuilder_Flush() {
  if (g_Batch.primitive != -1) {
    DrawBatch();
    // The batch is emptied even when DrawBatch returned early, so vertices that could not be drawn
    // are dropped, not retried.
    g_Batch.count = 0;
    g_Batch.primitive = -1;
    g_Batch.mustFlush = true;
  }
  // Runs for an empty batch too, since states may be pending with nothing queued.
  g_RenderStateManager.Flush();
}

void VertexBuilder_FrameReset() {
  ++g_VertexBuilderFrame;
  // Vertices still queued are discarded without being drawn, so a frame's last batch needs its
  // flush before this.
  g_Batch.primitive = -1;
  g_Batch.count = 0;
  VertexBuilderStats& stats = g_VertexBuilderStats;
  if (stats.frameVertices > stats.largestFrame) stats.largestFrame = stats.frameVertices;
  stats.frameVertices = 0;
}

int32_t VertexBuilder_MaxBytes() { return kVertexBuilderMaxBytes; }

void VertexBuilder_InitDevice() {
  VertexBuilder_ReleaseDevice();
  VertexBuilder_CreatePipelines();
}

void VertexBuilder_ReleaseDevice() {
  VertexRing_ReleaseAll();
  VertexBuilder_ReleasePipelines();
}

void VertexBuilder_Shutdown() {
  VertexBuilder_ReleaseDevice();
  KV_FREE(g_Batch.block);
  // Resetting the whole record also clears the block pointer and capacities, so a later
  // reservation allocates afresh.
  g_Batch = Batch{};
}

const VertexBuilderStats& VertexBuilder_GetStats() { return g_VertexBuilderStats; }
// The frame number is kept apart from the statistics and goes on counting, as ring buffers are
// stamped with it.
void VertexBuilder_ResetStats() { g_VertexBuilderStats = VertexBuilderStats{}; }
int32_t VertexBuilder_BatchCount() { return g_Batch.count; }
int32_t VertexBuilder_BatchPrimitive() { return g_Batch.primitive; }
const void* VertexBuilder_BatchVertices() { return g_Batch.block; }

void VertexBuilder_InstallHooks() {
  g_GraphicsHooks.flushBatch = VertexBuilder_Flush;
  g_GraphicsHooks.frameReset = VertexBuilder_FrameReset;
  g_GraphicsHooks.initVertexDevice = VertexBuilder_InitDevice;
  g_GraphicsHooks.releaseVertexDevice = VertexBuilder_ReleaseDevice;
}
