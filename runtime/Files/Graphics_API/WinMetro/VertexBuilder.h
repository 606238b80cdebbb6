// The batching vertex builder. Every 2-D draw appends its vertices to one CPU batch keyed by
// (primitive, texture page, vertex format). The batch is drawn with one draw call when the key
// changes, a render state is pending, it would overflow, or it holds a strip or a fan (which are
// never appended to). Drawing copies the batch into a ring of dynamic device buffers: within a
// frame each buffer is filled further with no-overwrite maps; a buffer is restarted (discard
// map) only when it was not used in the current frame.
//
// Invariant: the vertices in the batch were all reserved under the render states that are
// applied now; a pending state change flushes the batch before any vertex that follows it.
// Main thread only; nothing is locked.
#pragma once
#include <cstdint>

namespace host::gpu {
struct Buffer;
}
struct TexturePage;

// Engine primitive numbers (1..5 are also the device topologies).
enum PrimitiveType : int32_t {
  kPrimPointList = 1,
  kPrimLineList = 2,
  kPrimLineStrip = 3,
  kPrimTriangleList = 4,
  kPrimTriangleStrip = 5,
  kPrimTriangleFan = 6,  // rewritten as a triangle list when drawn
};

constexpr int32_t kVertexBuilderMaxVertices = 16384;  // per reservation
constexpr int32_t kVertexBuilderMaxBytes = 0x90000;   // per reservation; also a ring buffer's least size

struct VertexBuilderStats {
  int64_t reservations;     // VertexBuilder_Reserve calls
  int64_t drawCalls;        // draws issued (batches and submitted buffers)
  int64_t frameVertices;    // vertices drawn this frame
  int64_t largestBatch;     // most vertices in one batch
  int64_t largestFrame;     // most vertices in one frame
  int32_t longestRingSearch;  // most ring buffers looked at for one flush
};

// Room for `count` vertices of the format's stride at the end of the batch; the caller fills
// them all before the next reservation. Null, reserving nothing, for a format id that names no
// format (reported on the debug console) or a negative count.
void* VertexBuilder_Reserve(int32_t primitive, TexturePage* page, uint32_t format, int32_t count);
// The vertices a reservation of this key could take now without drawing the batch first (0
// when the key differs or a state is pending), so that a caller with many quads can reserve
// them a batch at a time and still break the batch where reserving each alone would.
int32_t VertexBuilder_Room(int32_t primitive, const TexturePage* page, uint32_t format);
// Gives back the last `count` reserved vertices.
void VertexBuilder_Unreserve(int32_t count);
// Draws the batch, then applies the pending render states.
void VertexBuilder_Flush();
// At frame begin: the next frame, an empty batch, the frame's vertex total recorded.
void VertexBuilder_FrameReset();
int32_t VertexBuilder_MaxBytes();

// Creates the built-in programs and layouts (after releasing everything); device start or reset.
void VertexBuilder_InitDevice();
// Releases the ring, the layouts and the programs (device loss, shut-down).
void VertexBuilder_ReleaseDevice();
// Frees the CPU batch too (shut-down).
void VertexBuilder_Shutdown();

// Sees every batch as it is drawn, before any device work (so also without a device), with the
// primitive it was queued as; for tests that read back what was drawn. Null by default.
using VertexBatchObserver = void (*)(int32_t primitive, const TexturePage* page, uint32_t format,
                                     const void* vertices, int32_t count);
extern VertexBatchObserver g_VertexBatchObserver;

const VertexBuilderStats& VertexBuilder_GetStats();
void VertexBuilder_ResetStats();
// Vertices and primitive now in the batch (-1: empty), and the number of ring buffers.
int32_t VertexBuilder_BatchCount();
int32_t VertexBuilder_BatchPrimitive();
// The first vertex of the batch (its BatchCount vertices follow), for tests and diagnostics.
const void* VertexBuilder_BatchVertices();
int32_t VertexBuilder_RingSize();

// --- Device vertex buffers (ring nodes, and the device side of frozen script buffers) ---------

constexpr int32_t kDeviceVertexBufferDynamic = 2;

struct DeviceVertexBuffer {
  DeviceVertexBuffer* next;  // ring link
  int32_t flags;             // kDeviceVertexBufferDynamic
  host::gpu::Buffer* buffer;
  uint32_t format;
  int32_t stride;
  int32_t writeOffset;  // bytes used this cycle
  int32_t size;         // bytes
  int64_t lastUsedFrame;
};

// Fills the record and makes its device buffer (dynamic with the dynamic flag, else default
// usage). False for a format that names no format or a count that does not fit.
bool VertexBuffer_CreateDevice(DeviceVertexBuffer* buffer, uint32_t format, int32_t vertexCount,
                               int32_t flags);
// Copies min(length, size) bytes into a default-usage buffer.
void VertexBuffer_Upload(DeviceVertexBuffer* buffer, const void* data, int32_t length);
void VertexBuffer_ReleaseFrozen(DeviceVertexBuffer* buffer);
// Flushes the batch and draws `count` vertices of the buffer from byte `offset`.
void VertexBuilder_SubmitBuffer(int32_t primitive, int32_t count, int32_t offset, uint32_t format,
                                TexturePage* page, DeviceVertexBuffer* buffer);
// False for a fan: a fan can only be drawn through the batch.
bool VertexBuilder_CanSubmitDirect(int32_t primitive);

// Sets the batch entries of the graphics hooks (GraphicsHooks.h).
void VertexBuilder_InstallHooks();
