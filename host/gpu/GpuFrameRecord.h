// The kept frame, inside the device: between BeginFrameRecord and EndFrameRecord the context
// records its calls instead of running them. At the end the frame's record is compared with the
// last one run; when both are the same, the last one could be run again without changing any
// texel (each target it draws on is covered whole before anything reads it) and nothing it
// touches was written since, the targets already hold this frame's picture and nothing runs.
// Otherwise the record runs and becomes the one kept. Anything that must see the drawing at once
// (a read-back, a texture upload, a flush) runs what was recorded and ends the recording early.
//
// Off-screen nothing shows a frame unless something reads it, so finished records wait (the
// waiting frames; only the newest one's bindings run, so that the next frame starts from the
// state the engine believes bound). A read-back, an upload or any call that runs at once runs
// them all first, in order. The oldest is looked at once several later frames have finished:
// what it drew on a texture is left out when no later frame could show it, because each one that
// reads the texture (or draws on it in part) does so only for drawing that is itself never shown,
// until one covers the texture (writes it whole before reading it). When that holds for every
// texture it drew on, only its buffer and program updates run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/gpu/GpuCarriedTargets.h"
#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuFrameDamage.h"
#include "host/gpu/GpuInternal.h"
#include "host/gpu/GpuRecordBytes.h"
#include "host/gpu/GpuRecordIndex.h"
#include "host/gpu/GpuSurfaceDebt.h"

namespace host::gpu {

struct FrameRecord {
  // One resource the record reads or writes: its write count after the record last ran.
  struct Touch {
    Object* object;
    uint64_t writes;
    bool carried;  // first touched by a read or a write of only part of it
    bool written;
    bool partly;   // written at least once in part (a draw that does not cover it)
    bool covered;  // written whole at least once
  };
  // A texture sampled or copied from (or a depth buffer tested) and the texture that draw or copy
  // wrote: what the first held then is needed wherever the second is. `drawn`: the record had
  // drawn on the first before; `prior`: the first still held something of what it held before
  // the record (it had not been written whole yet).
  struct Feed {
    Object* read;
    Object* into;
    bool drawn;
    bool prior;
  };
  RecordBytes bytes;           // the calls, in order
  std::vector<Object*> refs;   // objects the calls name (one reference each)
  std::vector<Touch> touches;
  std::vector<Feed> feeds;
  RecordIndex touchAt;  // each touch's index by its object
  RecordIndex feedAt;   // each feed's index by its pair
  // True when the record reads or writes the object.
  bool Touches(const Object* object) const {
    return touchAt.Find(object, nullptr) != RecordIndex::kNone;
  }
  // Touches that write, counted, and the bindings of the last draw with the count after it: a
  // draw with nothing written since but its own colour targets makes again only the touches and
  // feeds of what it binds anew.
  uint64_t writeTouches = 0;
  struct DrawnWith {
    RenderTargetView* targets[kMaxTargets];
    ShaderResourceView* stages[kMaxStages];
    Buffer* constants[2 * kMaxConstantSlots];
    Program* program;
    uint64_t writeTouches;
  };
  DrawnWith lastDraw{};
  bool lastDrawKnown = false;
  // The last call that draws, copies or clears, when it clears a colour target: the target and
  // where the clear's colour lies in `bytes`.
  struct LastClear {
    const Texture2D* texture = nullptr;
    size_t colourAt = 0;
  } lastClear;
};

struct FrameRecorder {
  bool recording = false;
  bool replaying = false;  // a record runs: the engine already heard of its draws
  bool coverNext = false;  // the next draw covers its colour targets whole, opaque
  FrameRecord current, kept;
  bool keptValid = false;
  int64_t framesKept = 0;
  int64_t framesRedrawnInPart = 0;  // changed frames drawn again only where they differ
  // Off-screen: finished records not run yet, oldest first. The oldest is looked at when a frame
  // ends with all of them waiting, so that as many later frames tell what of it is shown: enough
  // for a surface drawn again every few frames and shown in each (the main menu has two, each
  // drawn again every fifth frame).
  static constexpr int kWaitingFrames = 8;
  FrameRecord waiting[kWaitingFrames];
  int waitingCount = 0;
  std::vector<Object*> leftOut;      // the textures whose drawing the oldest one leaves out
  // Scratch of the look at the oldest: textures whose contents after a record no later frame
  // shows, and before it; the textures whose drawing in a record is needed.
  std::vector<Object*> dead, deadBefore, needed;
  int64_t framesLeftOut = 0;         // waiting records whose draws were never needed
  int64_t framesPartlyLeftOut = 0;   // waiting records run without some of their drawing
  int64_t waitingRuns[kWaitingRunReasons] = {};  // times the waiting frames ran whole, by reason
  // The bindings as recorded so far (the context's own shadow moves only when calls run).
  RenderTargetView* targets[kMaxTargets] = {};
  DepthStencilView* depthTarget = nullptr;
  ShaderResourceView* stages[kMaxStages] = {};
  Buffer* constants[2 * kMaxConstantSlots] = {};
  Program* program = nullptr;
  Buffer* vertexBuffer = nullptr;
  uint32_t stride = 0, offset = 0;
  bool depthUsed = false;  // the depth-stencil state in force tests or writes
  LookMemo* look = nullptr;  // what the last look at a changed frame learnt of the kept record
  // Textures records drew on over what they held, and whether a run left them as they were.
  std::vector<CarriedTarget> carried;
  std::vector<uint8_t> carriedScratch;
  // Surfaces records drew only where they were read (GpuSurfaceDebt.h).
  std::vector<SurfaceDebt> debts;
  int64_t surfacesOwed = 0;  // surfaces drawn only where read
};

// True when the call was recorded (the caller then runs nothing).
bool RecordTargets(DeviceContext* c, uint32_t count, RenderTargetView* const* views,
                   DepthStencilView* depthView);
bool RecordClearColour(DeviceContext* c, RenderTargetView* view, const float rgba[4]);
bool RecordClearDepth(DeviceContext* c, DepthStencilView* view, uint32_t flags, float depth,
                      uint8_t stencil);
bool RecordViewport(DeviceContext* c, const Viewport& v);
bool RecordScissor(DeviceContext* c, const Rect& r);
bool RecordBlend(DeviceContext* c, const BlendDesc& d);
bool RecordDepthState(DeviceContext* c, const DepthStencilDesc& d, uint32_t stencilRef);
bool RecordRaster(DeviceContext* c, const RasterizerDesc& d);
bool RecordSamplers(DeviceContext* c, uint32_t start, uint32_t count, const SamplerDesc* s);
bool RecordResource(DeviceContext* c, uint32_t stage, ShaderResourceView* view);
bool RecordProgram(DeviceContext* c, Program* program);
bool RecordConstants(DeviceContext* c, bool pixel, uint32_t slot, Buffer* buffer);
bool RecordLayout(DeviceContext* c, InputLayout* layout);
bool RecordVertexBuffer(DeviceContext* c, Buffer* buffer, uint32_t stride, uint32_t offset);
bool RecordTopology(DeviceContext* c, PrimitiveTopology topology);
bool RecordDraw(DeviceContext* c, uint32_t vertexCount, uint32_t startVertex);
bool RecordBufferUpdate(DeviceContext* c, Buffer* buffer, uint32_t begin, uint32_t end,
                        const void* data);
bool RecordCopy(DeviceContext* c, Texture2D* dest, Texture2D* source);
bool RecordGlobals(DeviceContext* c, Program* program, const void* image);
// Looks at each clear, draw and copy of a record as it runs (RunRecordFiltered): false leaves the
// call out. `Drawn` follows each draw that ran. After a call ran, `Again` true runs it once more
// (the filter having changed what it is clipped to).
struct RecordFilter {
  virtual bool Clear(DeviceContext* c, Texture2D* target) = 0;
  virtual bool Draw(DeviceContext* c, RenderTargetView* const* targets, uint32_t vertexCount) = 0;
  virtual void Drawn(DeviceContext* c) = 0;
  virtual bool Copy(DeviceContext* c, Texture2D* dest) = 0;
  virtual bool Again(DeviceContext*) { return false; }
  // After Draw and Drawn: up to `most` of the rectangles Again would clip the call to next, each
  // taken as drawn within, into `rects`; 0 when none are left (or the filter clips nothing).
  virtual uint32_t Rest(DeviceContext*, Rect*, uint32_t) { return 0; }
  // A buffer's or a program's update in the record: false leaves it out.
  virtual bool Update(const Object*) { return true; }

 protected:
  ~RecordFilter() = default;
};
// Runs the whole record (its bindings and data always) through the filter; the caller marks the
// recorder as replaying.
void RunRecordFiltered(DeviceContext* c, const FrameRecord& f, RecordFilter* filter);
// True while a record runs.
bool IsReplaying(const DeviceContext* c);
// Runs the waiting frames and what was recorded so far, and records nothing more this frame;
// `why` is counted.
void StopFrameRecord(DeviceContext* c, WaitingRun why);
// True when the frame being recorded or a waiting one reads or writes the object: a write to it
// must first run them (they must see what it held), a write to anything else need not.
bool RecordsTouch(const DeviceContext* c, const Object* object);
// Runs the waiting frames, if any (not while a record runs): what comes next must find them drawn.
void RunWaitingFrames(DeviceContext* c, WaitingRun why);
// Drops a record's calls and references.
void DropRecord(FrameRecord& f);
// Drops the kept record (its references) and any recording.
void DropFrameRecords(DeviceContext* c);

// Draws `vertexCount` vertices laid out in `bytes` with the bound layout, from the context's own
// ring of vertex memory (the vertices of dynamic buffers live in CPU memory).
bool DrawVertexBytes(DeviceContext* c, const uint8_t* bytes, size_t size, uint32_t vertexCount);
// The last DrawVertexBytes that drew, drawn once more (within another clip): its vertices still lie
// where it sent them, its attributes pointing at them.
void DrawVertexBytesAgain(DeviceContext* c, uint32_t vertexCount);
// The last vertices sent drawn again once within each of `count` clip rectangles (at most
// kMostClipsAtOnce), by one instanced draw; false when the program cannot (Program::clipsByInstance).
bool DrawVertexBytesAgainWithin(DeviceContext* c, uint32_t vertexCount, const Rect* rects, uint32_t count);
// True when drawing `vertexCount` vertices again within several clip rectangles costs less by
// instances than one by one: the program can, and the draw is small (bench_clip_rects: for
// larger draws this rasteriser's vertex stage costs more by instances than the saved changes
// of state).
inline bool ClipsByInstance(const DeviceContext* c, uint32_t vertexCount) {
  constexpr uint32_t kMostVertices = 64;
  return c->program && c->program->clipsByInstance && vertexCount <= kMostVertices;
}

}  // namespace host::gpu
