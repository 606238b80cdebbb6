// The kept frame: recording a frame's calls, comparing the record with the last one run, and
// running a record. Each call is written as an operation byte and its arguments; a dynamic
// buffer's vertices are written with the draw that reads them, so two records that draw the same
// vertices are the same bytes.
#include "host/gpu/GpuFrameRecord.h"

#include <algorithm>
#include <cstring>

#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuFrameDamage.h"
#include "host/gpu/GpuFrameOps.h"
#include "host/gpu/GpuReflection.h"
#include "host/gpu/GpuRenderThread.h"

namespace host::gpu {

namespace {

using Op = FrameOp;

FrameRecorder* Recorder(const DeviceContext* c) {
  return c && c->recorder && c->recorder->recording ? c->recorder : nullptr;
}

// The recorder of a context that records a call; null for a call that runs at once, which first
// runs the waiting frames so that the call comes after the drawing it followed.
FrameRecorder* Recording(DeviceContext* c) {
  FrameRecorder* r = c ? c->recorder : nullptr;
  if (r && r->recording) return r;
  SettleRenderThread();
  if (!r) return r;
  RunWaitingFrames(c, WaitingRun::Immediate);
  return nullptr;
}

template <class T>
void Put(FrameRecord& f, const T& value) {
  f.bytes.Append(&value, sizeof value);
}

void PutBytes(FrameRecord& f, const void* data, size_t size) { f.bytes.Append(data, size); }

void PutOp(FrameRecord& f, Op op) { f.bytes.Append(static_cast<uint8_t>(op)); }

// An object named by the record: held until the record is dropped.
template <class T>
void PutObject(FrameRecord& f, T* object) {
  Put(f, object);
  if (!object) return;
  AddRefObject(object);
  f.refs.push_back(object);
}

template <class T>
T Get(const uint8_t*& p) {
  return GetArg<T>(p);
}

// What the record had done to an object before a touch of it.
struct Held {
  bool drawn = false;    // written
  bool covered = false;  // written whole
};

Held Touch(FrameRecord& f, Object* object, bool reads, bool writes, bool whole) {
  if (!object) return {};
  const bool part = writes && !whole;
  if (writes) ++f.writeTouches;
  const uint32_t at = f.touchAt.FindOrAdd(object, nullptr, uint32_t(f.touches.size()));
  if (at == RecordIndex::kNone) {
    f.touches.push_back({object, 0, reads || part, writes, part, writes && whole});
    return {};
  }
  FrameRecord::Touch& t = f.touches[at];
  const Held before{t.written, t.covered};
  t.written |= writes;
  t.partly |= part;
  t.covered |= writes && whole;
  return before;
}

// `read`, sampled, copied from or tested, into `into`; `held`: what the record had done to it.
void Feeds(FrameRecord& f, Object* read, Object* into, Held held) {
  if (!into) return;
  const uint32_t at = f.feedAt.FindOrAdd(read, into, uint32_t(f.feeds.size()));
  if (at == RecordIndex::kNone) {
    f.feeds.push_back({read, into, held.drawn, !held.covered});
    return;
  }
  FrameRecord::Feed& e = f.feeds[at];
  e.drawn |= held.drawn;
  e.prior |= !held.covered;
}

void Drop(FrameRecord& f) {
  for (Object* o : f.refs) ReleaseObject(o);
  f.refs.clear();
  f.bytes.clear();
  f.touches.clear();
  f.feeds.clear();
  f.touchAt.Clear();
  f.feedAt.Clear();
  f.writeTouches = 0;
  f.lastDrawKnown = false;
  f.lastClear = {};
}

// What of a record runs: all of it; only what it binds (the state the engine believes bound after
// it); or only what it writes into buffers and programs (a record whose drawing is left out).
enum class Part : uint8_t { All, Bindings, Data };

// The textures whose drawing a run leaves out (few: a linear search).
struct LeftOut {
  const std::vector<Object*>* textures = nullptr;
  bool Has(const Object* o) const {
    return textures && std::find(textures->begin(), textures->end(), o) != textures->end();
  }
};

void Run(DeviceContext* c, const FrameRecord& f, Part part = Part::All, LeftOut leftOut = {},
         RecordFilter* filter = nullptr) {
  const bool binds = part != Part::Data, draws = part == Part::All, data = part != Part::Bindings;
  // The targets bound as the run goes, so that a draw only on left-out targets is left out too.
  RenderTargetView* bound[kMaxTargets] = {};
  DepthStencilView* boundDepth = nullptr;
  bool depthUsed = false;
  const auto drawsAt = [&]() {
    if (!draws) return false;
    if (!leftOut.textures) return true;
    bool any = false;
    for (RenderTargetView* v : bound) {
      if (!v) continue;
      if (!leftOut.Has(v->texture)) return true;
      any = true;
    }
    if (boundDepth && depthUsed && !leftOut.Has(boundDepth->texture)) return true;
    return !any;
  };
  const uint8_t* p = f.bytes.data();
  const uint8_t* end = p + f.bytes.size();
  while (p < end) {
    switch (static_cast<Op>(*p++)) {
      case Op::Targets: {
        for (RenderTargetView*& v : bound) v = Get<RenderTargetView*>(p);
        boundDepth = Get<DepthStencilView*>(p);
        if (binds) OMSetRenderTargets(c, kMaxTargets, bound, boundDepth);
        break;
      }
      case Op::ClearColour: {
        auto* view = Get<RenderTargetView*>(p);
        float rgba[4];
        for (float& x : rgba) x = Get<float>(p);
        if (draws && !leftOut.Has(view->texture) && (!filter || filter->Clear(c, view->texture))) {
          do ClearRenderTargetView(c, view, rgba);
          while (filter && filter->Again(c));
        }
        break;
      }
      case Op::ClearDepth: {
        auto* view = Get<DepthStencilView*>(p);
        auto flags = Get<uint32_t>(p);
        auto depth = Get<float>(p);
        auto stencil = Get<uint8_t>(p);
        if (draws && !leftOut.Has(view->texture) && (!filter || filter->Clear(c, view->texture))) {
          do ClearDepthStencilView(c, view, flags, depth, stencil);
          while (filter && filter->Again(c));
        }
        break;
      }
      case Op::Viewport: {
        auto v = Get<Viewport>(p);
        if (binds) RSSetViewport(c, v);
        break;
      }
      case Op::Scissor: {
        auto rect = Get<Rect>(p);
        if (binds) RSSetScissorRect(c, rect);
        break;
      }
      case Op::Blend: {
        auto desc = Get<BlendDesc>(p);
        if (binds) SetBlendState(c, desc);
        break;
      }
      case Op::DepthState: {
        auto desc = Get<DepthStencilDesc>(p);
        auto stencilRef = Get<uint32_t>(p);
        depthUsed = desc.depthEnable || desc.stencilEnable;
        if (binds) SetDepthStencilState(c, desc, stencilRef);
        break;
      }
      case Op::Raster: {
        auto desc = Get<RasterizerDesc>(p);
        if (binds) SetRasterizerState(c, desc);
        break;
      }
      case Op::Sampler: {
        auto stage = Get<uint32_t>(p);
        auto desc = Get<SamplerDesc>(p);
        if (binds) PSSetSamplers(c, stage, 1, &desc);
        break;
      }
      case Op::Resource: {
        auto stage = Get<uint32_t>(p);
        auto* view = Get<ShaderResourceView*>(p);
        if (binds) PSSetShaderResource(c, stage, view);
        break;
      }
      case Op::SetProgram: {
        auto* program = Get<Program*>(p);
        if (binds) host::gpu::SetProgram(c, program);
        break;
      }
      case Op::Constants: {
        auto pixel = Get<bool>(p);
        auto slot = Get<uint32_t>(p);
        auto* buffer = Get<Buffer*>(p);
        if (!binds) break;
        if (pixel) {
          PSSetConstantBuffer(c, slot, buffer);
        } else {
          VSSetConstantBuffer(c, slot, buffer);
        }
        break;
      }
      case Op::Layout: {
        auto* layout = Get<InputLayout*>(p);
        if (binds) IASetInputLayout(c, layout);
        break;
      }
      case Op::VertexBuffer: {
        auto* buffer = Get<Buffer*>(p);
        auto stride = Get<uint32_t>(p);
        auto offset = Get<uint32_t>(p);
        if (binds) IASetVertexBuffer(c, buffer, stride, offset);
        break;
      }
      case Op::Topology: {
        auto topology = Get<PrimitiveTopology>(p);
        if (binds) IASetPrimitiveTopology(c, topology);
        break;
      }
      case Op::TopologyGl: {
        auto topology = Get<GLenum>(p);
        if (binds) c->topology = topology;
        break;
      }
      case Op::Draw: {
        auto count = Get<uint32_t>(p);
        auto start = Get<uint32_t>(p);
        if (!drawsAt() || (filter && !filter->Draw(c, bound, count))) break;
        do {
          host::gpu::Draw(c, count, start);
          if (filter) filter->Drawn(c);
        } while (filter && filter->Again(c));
        break;
      }
      case Op::DrawBytes: {
        auto count = Get<uint32_t>(p);
        auto size = Get<uint64_t>(p);
        if (drawsAt() && (!filter || filter->Draw(c, bound, count))) {
          // Drawn again within another clip, the vertices are not sent again.
          const bool sent = DrawVertexBytes(c, p, size, count);
          if (filter) filter->Drawn(c);
          // The rest of the clip rectangles by instances where that is cheaper, else one by one.
          Rect rest[kMostClipsAtOnce];
          for (uint32_t n = 0; sent && filter && ClipsByInstance(c, count) &&
                               (n = filter->Rest(c, rest, kMostClipsAtOnce)) > 0;) {
            DrawVertexBytesAgainWithin(c, count, rest, n);
            filter->Drawn(c);
          }
          while (filter && filter->Again(c)) {
            if (sent) DrawVertexBytesAgain(c, count);
            filter->Drawn(c);
          }
        }
        p += size;
        break;
      }
      case Op::BufferUpdate: {
        auto* buffer = Get<Buffer*>(p);
        auto begin = Get<uint32_t>(p);
        auto bytes = Get<uint32_t>(p);
        Box box{begin, 0, 0, begin + bytes, 1, 1};
        if (data && (!filter || filter->Update(buffer))) UpdateSubresource(c, buffer, &box, p);
        p += bytes;
        break;
      }
      case Op::Copy: {
        auto* dest = Get<Texture2D*>(p);
        auto* source = Get<Texture2D*>(p);
        if (draws && !leftOut.Has(dest) && (!filter || filter->Copy(c, dest))) {
          do CopyTextureStretched(c, dest, source);
          while (filter && filter->Again(c));
        }
        break;
      }
      case Op::Globals: {
        auto* program = Get<Program*>(p);
        if (data && (!filter || filter->Update(program))) UpdateProgramGlobals(c, program, p);
        p += program->globalsSize;
        break;
      }
    }
  }
}

// Runs the record with the draw listener quiet: the engine heard of each draw as it was recorded.
void RunRecorded(DeviceContext* c, FrameRecorder* r, const FrameRecord& f, Part part = Part::All,
                 LeftOut leftOut = {}, RecordFilter* filter = nullptr) {
  r->recording = false;
  r->replaying = true;
  Run(c, f, part, leftOut, filter);
  r->replaying = false;
}

// True when running the record again leaves every object as it is. An object read before the
// record writes it keeps that only when each write replaces it whole (the record then names what
// it ends holding) and the record ran from what it leaves (`settled`: it ran twice in a row).
bool Idempotent(const FrameRecord& f, bool settled) {
  return std::none_of(f.touches.begin(), f.touches.end(), [settled](const FrameRecord::Touch& t) {
    return t.carried && t.written && (t.partly || !settled);
  });
}

bool Unchanged(const FrameRecord& f) {
  return std::all_of(f.touches.begin(), f.touches.end(),
                     [](const FrameRecord::Touch& t) { return t.object->writes == t.writes; });
}

// The context's whole bound state, so that a record does not depend on what was bound before.
void RecordBoundState(DeviceContext* c) {
  RecordTargets(c, kMaxTargets, c->targets, c->depthTarget);
  RecordViewport(c, c->viewport);
  RecordScissor(c, c->scissor);
  RecordBlend(c, c->blend);
  RecordDepthState(c, c->depth, c->stencilRef);
  RecordRaster(c, c->raster);
  for (uint32_t i = 0; i < kMaxStages; ++i) {
    if (c->samplers[i]) RecordSamplers(c, i, 1, &c->samplerStates[i]);
    RecordResource(c, i, c->stages[i]);
  }
  RecordProgram(c, c->program);
  for (uint32_t i = 0; i < kMaxConstantSlots; ++i) {
    RecordConstants(c, false, i, c->vertexConstants[i]);
    RecordConstants(c, true, i, c->pixelConstants[i]);
  }
  RecordLayout(c, c->layout);
  RecordVertexBuffer(c, c->vertexBuffer, c->stride, c->offset);
  FrameRecord& f = c->recorder->current;
  PutOp(f, Op::TopologyGl);
  Put(f, c->topology);
}

}  // namespace

void DropRecord(FrameRecord& f) { Drop(f); }

void RunRecordFiltered(DeviceContext* c, const FrameRecord& f, RecordFilter* filter) {
  Run(c, f, Part::All, {}, filter);
}

bool IsReplaying(const DeviceContext* c) { return c && c->recorder && c->recorder->replaying; }

bool RecordsTouch(const DeviceContext* c, const Object* object) {
  const FrameRecorder* r = c ? c->recorder : nullptr;
  if (!r) return false;
  const auto touches = [object](const FrameRecord& f) { return f.Touches(object); };
  if (r->recording && touches(r->current)) return true;
  return std::any_of(r->waiting, r->waiting + r->waitingCount, touches);
}

void BeginFrameRecord(DeviceContext* c) {
  if (!c) return;
  SettleRenderThread();
  if (!c->recorder) c->recorder = new FrameRecorder;
  FrameRecorder* r = c->recorder;
  if (r->recording) StopFrameRecord(c, WaitingRun::Flush);
  Drop(r->current);
  r->recording = true;
  r->coverNext = false;
  RecordBoundState(c);
}

namespace {

// Off-screen (no window shows the frames) a finished frame waits until something needs it.
bool DefersFrames(const DeviceContext* c) { return c->core && !c->core->window; }

bool Holds(const std::vector<Object*>& set, const Object* o) {
  return std::find(set.begin(), set.end(), o) != set.end();
}

bool IsTexture(const Object* o) { return AsTexture(o) != nullptr; }

// The textures the record draws on whose drawing is needed, into `needed`: those whose contents
// after it are shown (not in `deadAfter`), and those drawn on before a needed drawing read them.
void NeededDrawing(const FrameRecord& f, const std::vector<Object*>& deadAfter,
                   std::vector<Object*>* needed) {
  needed->clear();
  for (const FrameRecord::Touch& t : f.touches) {
    if (t.written && IsTexture(t.object) && !Holds(deadAfter, t.object)) needed->push_back(t.object);
  }
  for (bool grew = true; grew;) {
    grew = false;
    for (const FrameRecord::Feed& e : f.feeds) {
      if (!e.drawn || Holds(*needed, e.read) || !Holds(*needed, e.into)) continue;
      needed->push_back(e.read);
      grew = true;
    }
  }
}

// The textures whose contents before the record no one is shown, into `deadBefore`, given those
// after it (`deadAfter`) and its needed drawing. What a texture held before shows where it
// outlasts the record (never written whole) and is shown or drawn over where needed, or where a
// needed drawing read it before the record covered it.
void DeadBefore(const FrameRecord& f, const std::vector<Object*>& deadAfter,
                const std::vector<Object*>& needed, std::vector<Object*>* deadBefore) {
  deadBefore->clear();
  for (Object* o : deadAfter) {
    if (!f.Touches(o)) deadBefore->push_back(o);
  }
  for (const FrameRecord::Touch& t : f.touches) {
    if (!IsTexture(t.object)) continue;
    bool shown = !t.covered && (t.written ? Holds(needed, t.object) : !Holds(deadAfter, t.object));
    for (const FrameRecord::Feed& e : f.feeds) {
      shown = shown || (e.prior && e.read == t.object && Holds(needed, e.into));
    }
    if (!shown) deadBefore->push_back(t.object);
  }
}

// What the oldest waiting record drew that no later frame shows: the textures, into `r->leftOut`;
// true when that is every texture it drew on (buffers and programs aside: a left-out record
// still writes them). `later`: the records after it, oldest first, the last one's contents all
// taken as shown.
bool LeftOutOfOldest(FrameRecorder* r, const FrameRecord* const* later, int count) {
  std::vector<Object*>& dead = r->dead;
  dead.clear();
  for (int i = count - 1; i >= 0; --i) {
    NeededDrawing(*later[i], dead, &r->needed);
    DeadBefore(*later[i], dead, r->needed, &r->deadBefore);
    std::swap(dead, r->deadBefore);
  }
  const FrameRecord& oldest = r->waiting[0];
  NeededDrawing(oldest, dead, &r->needed);
  r->leftOut.clear();
  bool all = true;
  for (const FrameRecord::Touch& t : oldest.touches) {
    if (!t.written || !IsTexture(t.object)) continue;
    if (Holds(r->needed, t.object)) {
      all = false;
    } else {
      r->leftOut.push_back(t.object);
    }
  }
  return all;
}

// The kept record run again leaves every object as it is: it is idempotent, or each texture it
// draws on over what it held is settled there (GpuCarriedTargets.h).
bool RunsToTheSame(const DeviceContext* c, const FrameRecorder* r) {
  return r->keptValid || std::all_of(r->kept.touches.begin(), r->kept.touches.end(), [&](const FrameRecord::Touch& t) {
           return !t.carried || !t.written || (IsTexture(t.object) && CarriedSettled(c, t.object));
         });
}

// Runs a record that follows the kept one: where the targets still hold the kept record's picture
// only what differs from it is drawn again (GpuFrameDamage.h), else all of it.
bool g_DrawChangedInPart = true;
// Frames left to run whole after a look that saved little: a screen that changes all over keeps
// doing so, and is looked at again only now and then.
int g_WholeFramesAhead = 0;
constexpr int kWholeFramesAfterLittleSaved = 15;

void RunChanged(DeviceContext* c, FrameRecorder* r, const FrameRecord& next, bool again) {
  const bool looks = g_DrawChangedInPart && !again && g_WholeFramesAhead == 0;
  if (!again && g_WholeFramesAhead > 0) --g_WholeFramesAhead;
  if (looks && !r->kept.bytes.empty() && Unchanged(r->kept)) {
    r->recording = false;
    r->replaying = true;
    bool worth = true;
    if (!r->look) r->look = NewLookMemo();
    const bool inPart = RedrawChanged(c, r->kept, next, r->look, &worth);
    r->replaying = false;
    if (!worth) g_WholeFramesAhead = kWholeFramesAfterLittleSaved;
    if (inPart) {
      ++r->framesRedrawnInPart;
      return;
    }
  }
  ForgetLook(r->look);
  SettleDebtsBeforeRun(c, next);
  NoteCarriedBeforeRun(c, next);
  RunRecorded(c, r, next);
  SettleCarriedAfterRun(c, next);
}

// The record becomes the one kept after it ran whole; `again`: it equals the one kept before.
void KeepRun(FrameRecorder* r, FrameRecord& ran, bool again) {
  KeepOwingRecord(r, r->kept);
  Drop(r->kept);
  std::swap(r->kept, ran);
  r->keptValid = Idempotent(r->kept, again);
  for (FrameRecord::Touch& t : r->kept.touches) t.writes = t.object->writes;
}

// Runs the oldest waiting record, without what no later frame shows (the later waiting ones and
// `next`, if any), and lets the others move up.
void RunOldest(DeviceContext* c, FrameRecorder* r, const FrameRecord* next) {
  const FrameRecord* later[FrameRecorder::kWaitingFrames];
  int count = 0;
  for (int i = 1; i < r->waitingCount; ++i) later[count++] = &r->waiting[i];
  if (next) later[count++] = next;
  FrameRecord& oldest = r->waiting[0];
  SettleDebtsBeforeRun(c, oldest);
  if (LeftOutOfOldest(r, later, count)) {
    RunRecorded(c, r, oldest, Part::Data);
    ++r->framesLeftOut;
  } else if (!r->leftOut.empty()) {
    RunRecorded(c, r, oldest, Part::All, {&r->leftOut});
    ++r->framesPartlyLeftOut;
  } else {
    RunRecorded(c, r, oldest);
  }
  Drop(oldest);
  for (int i = 1; i < r->waitingCount; ++i) std::swap(r->waiting[i - 1], r->waiting[i]);
  --r->waitingCount;
}

// The finished record waits; when as many wait already, the oldest runs first, without what the
// later ones leave unshown.
void DeferFrame(DeviceContext* c, FrameRecorder* r) {
  FrameRecord& next = r->current;
  if (r->waitingCount > 0) {
    // The same calls again, which could not change what the newest leaves: it stands for both.
    const FrameRecord& newest = r->waiting[r->waitingCount - 1];
    const bool repeats = next.bytes == newest.bytes;
    if (repeats && Idempotent(newest, false)) {
      ++r->framesKept;
      Drop(next);
      return;
    }
    // Calls that draw over what was there: the waiting ones run, the newest whole and kept, so
    // that once the kept one leaves its targets as it found them it stands for the repeats.
    if (repeats) {
      RunWaitingFrames(c, WaitingRun::Repeat);
    } else if (r->waitingCount == FrameRecorder::kWaitingFrames) {
      RunOldest(c, r, &next);
    }
  }
  if (r->waitingCount == 0 && next.bytes == r->kept.bytes && Unchanged(r->kept) &&
      RunsToTheSame(c, r)) {
    ++r->framesKept;
    Drop(next);
    return;
  }
  RunRecorded(c, r, next, Part::Bindings);
  std::swap(r->waiting[r->waitingCount++], next);
}

// The recorded frame runs, unless it draws what the targets hold already.
void FinishFrame(DeviceContext* c) {
  FrameRecorder* r = c->recorder;
  const bool again = r->current.bytes == r->kept.bytes && Unchanged(r->kept);
  if (again && RunsToTheSame(c, r)) {
    ++r->framesKept;
    Drop(r->current);
    return;
  }
  RunChanged(c, r, r->current, again);
  KeepRun(r, r->current, again);
}

}  // namespace

void EndFrameRecord(DeviceContext* c) {
  FrameRecorder* r = Recorder(c);
  if (!r) return;
  r->recording = false;
  r->coverNext = false;
  if (DefersFrames(c)) {
    DeferFrame(c, r);
    return;
  }
  // A window's frame runs with its present, on the render thread while the game goes on.
  if (c->core->sdlContext) {
    OweToRenderThread([](void* context) { FinishFrame(static_cast<DeviceContext*>(context)); }, c);
  } else {
    FinishFrame(c);
  }
}

void RunWaitingFrames(DeviceContext* c, WaitingRun why) {
  SettleRenderThread();
  FrameRecorder* r = c ? c->recorder : nullptr;
  if (!r || r->waitingCount == 0 || r->replaying) return;
  ++r->waitingRuns[static_cast<int>(why)];
  const bool recording = r->recording;
  // What comes next sees what the newest leaves: each older one runs without what the ones after
  // it leave unshown. The newest one's bindings ran when it was deferred; it runs whole from its
  // own first ones.
  while (r->waitingCount > 1) RunOldest(c, r, nullptr);
  FrameRecord& newest = r->waiting[0];
  const bool again = newest.bytes == r->kept.bytes && Unchanged(r->kept);
  RunChanged(c, r, newest, again);
  KeepRun(r, newest, again);
  Drop(newest);
  r->waitingCount = 0;
  r->recording = recording;
}

void CoverTargetsWithNextDraw(DeviceContext* c, bool covers) {
  if (FrameRecorder* r = Recorder(c)) r->coverNext = covers;
}

int64_t KeptFrameCount(const DeviceContext* c) {
  SettleRenderThread();  // a count as of the frames handed over
  return c && c->recorder ? c->recorder->framesKept : 0;
}

void DrawChangedFramesInPart(bool inPart) {
  g_DrawChangedInPart = inPart;
  g_WholeFramesAhead = 0;
}

int64_t RedrawnInPartFrameCount(const DeviceContext* c) {
  SettleRenderThread();  // a count as of the frames handed over
  return c && c->recorder ? c->recorder->framesRedrawnInPart : 0;
}

int64_t LookCaptureCount(const DeviceContext* c) {
  SettleRenderThread();  // a count as of the frames handed over
  return c && c->recorder && c->recorder->look ? c->recorder->look->captures : 0;
}

int64_t LeftOutFrameCount(const DeviceContext* c) {
  SettleRenderThread();  // a count as of the frames handed over
  return c && c->recorder ? c->recorder->framesLeftOut : 0;
}

int64_t PartlyLeftOutFrameCount(const DeviceContext* c) {
  SettleRenderThread();  // a count as of the frames handed over
  return c && c->recorder ? c->recorder->framesPartlyLeftOut : 0;
}

int64_t WaitingFrameRuns(const DeviceContext* c, WaitingRun why) {
  SettleRenderThread();  // a count as of the frames handed over
  return c && c->recorder ? c->recorder->waitingRuns[static_cast<int>(why)] : 0;
}

namespace {

// The targets no longer hold the kept record's picture: the next frame runs whole.
void ForgetKeptFrame(FrameRecorder* r) {
  KeepOwingRecord(r, r->kept);
  Drop(r->kept);
  ForgetLook(r->look);
  r->keptValid = false;
}

}  // namespace

void StopFrameRecord(DeviceContext* c, WaitingRun why) {
  RunWaitingFrames(c, why);
  FrameRecorder* r = Recorder(c);
  if (!r) return;
  SettleDebtsBeforeRun(c, r->current);
  RunRecorded(c, r, r->current);
  Drop(r->current);
  ForgetKeptFrame(r);
  r->coverNext = false;
}

void DropWaitingFrames(DeviceContext* c) {
  // A window's frame still owed runs first: run from within the drop, it would keep and drop the
  // very record being dropped.
  SettleRenderThread();
  FrameRecorder* r = c ? c->recorder : nullptr;
  if (!r || r->recording || r->replaying) return;
  for (int i = 0; i < r->waitingCount; ++i) Drop(r->waiting[i]);
  r->waitingCount = 0;
  ForgetKeptFrame(r);
}

void DropFrameRecords(DeviceContext* c) {
  SettleRenderThread();
  if (!c || !c->recorder) return;
  DropAllSurfaceDebts(c->recorder);
  Drop(c->recorder->current);
  Drop(c->recorder->kept);
  for (FrameRecord& f : c->recorder->waiting) Drop(f);
  FreeLookMemo(c->recorder->look);
  delete c->recorder;
  c->recorder = nullptr;
}

bool RecordTargets(DeviceContext* c, uint32_t count, RenderTargetView* const* views,
                   DepthStencilView* depthView) {
  FrameRecorder* r = Recording(c);
  if (!r) return false;
  PutOp(r->current, Op::Targets);
  for (uint32_t i = 0; i < kMaxTargets; ++i) {
    r->targets[i] = (views && i < count) ? views[i] : nullptr;
    PutObject(r->current, r->targets[i]);
  }
  r->depthTarget = depthView;
  PutObject(r->current, depthView);
  return true;
}

bool RecordClearColour(DeviceContext* c, RenderTargetView* view, const float rgba[4]) {
  FrameRecorder* r = Recording(c);
  if (!r) return false;
  if (!view) return true;
  FrameRecord& f = r->current;
  // A clear of the target the last call cleared, nothing drawn or copied between, leaves only its
  // own colour: that call takes it, and the texels are filled once.
  if (f.lastClear.texture == view->texture) {
    std::memcpy(f.bytes.data() + f.lastClear.colourAt, rgba, 4 * sizeof(float));
    return true;
  }
  PutOp(f, Op::ClearColour);
  PutObject(f, view);
  f.lastClear = {view->texture, f.bytes.size()};
  for (int i = 0; i < 4; ++i) Put(f, rgba[i]);
  Touch(f, view->texture, false, true, true);
  return true;
}

bool RecordClearDepth(DeviceContext* c, DepthStencilView* view, uint32_t flags, float depth,
                      uint8_t stencil) {
  FrameRecorder* r = Recording(c);
  if (!r) return false;
  if (!view) return true;
  r->current.lastClear = {};
  PutOp(r->current, Op::ClearDepth);
  PutObject(r->current, view);
  Put(r->current, flags);
  Put(r->current, depth);
  Put(r->current, stencil);
  const bool whole = (flags & kClearDepth) && (flags & kClearStencil);
  Touch(r->current, view->texture, false, true, whole);
  return true;
}

bool RecordViewport(DeviceContext* c, const Viewport& v) {
  FrameRecorder* r = Recording(c);
  if (!r) return false;
  PutOp(r->current, Op::Viewport);
  Put(r->current, v);
  return true;
}

bool RecordScissor(DeviceContext* c, const Rect& rect) {
  FrameRecorder* r = Recording(c);
  if (!r) return false;
  PutOp(r->current, Op::Scissor);
  Put(r->current, rect);
  return true;
}

bool RecordBlend(DeviceContext* c, const BlendDesc& d) {
  FrameRecorder* r = Recording(c);
  if (!r) return false;
  PutOp(r->current, Op::Blend);
  Put(r->current, d);
  return true;
}

bool RecordDepthState(DeviceContext* c, const DepthStencilDesc& d, uint32_t stencilRef) {
  FrameRecorder* r = Recording(c);
  if (!r) return false;
  PutOp(r->current, Op::DepthState);
  Put(r->current, d);
  Put(r->current, stencilRef);
  r->depthUsed = d.depthEnable || d.stencilEnable;
  return true;
}

bool RecordRaster(DeviceContext* c, const RasterizerDesc& d) {
  FrameRecorder* r = Recording(c);
  if (!r) return false;
  PutOp(r->current, Op::Raster);
  Put(r->current, d);
  return true;
}

bool RecordSamplers(DeviceContext* c, uint32_t start, uint32_t count, const SamplerDesc* s) {
  FrameRecorder* r = Recording(c);
  if (!r) return false;
  for (uint32_t i = 0; s && i < count && start + i < kMaxStages; ++i) {
    PutOp(r->current, Op::Sampler);
    Put(r->current, start + i);
    Put(r->current, s[i]);
  }
  return true;
}

bool RecordResource(DeviceContext* c, uint32_t stage, ShaderResourceView* view) {
  FrameRecorder* r = Recording(c);
  if (!r) return false;
  if (stage >= kMaxStages) return true;
  PutOp(r->current, Op::Resource);
  Put(r->current, stage);
  PutObject(r->current, view);
  r->stages[stage] = view;
  return true;
}

bool RecordProgram(DeviceContext* c, Program* program) {
  FrameRecorder* r = Recording(c);
  if (!r) return false;
  PutOp(r->current, Op::SetProgram);
  PutObject(r->current, program);
  r->program = program;
  return true;
}

bool RecordConstants(DeviceContext* c, bool pixel, uint32_t slot, Buffer* buffer) {
  FrameRecorder* r = Recording(c);
  if (!r) return false;
  if (slot >= kMaxConstantSlots) return true;
  PutOp(r->current, Op::Constants);
  Put(r->current, pixel);
  Put(r->current, slot);
  PutObject(r->current, buffer);
  r->constants[(pixel ? kMaxConstantSlots : 0) + slot] = buffer;
  return true;
}

bool RecordLayout(DeviceContext* c, InputLayout* layout) {
  FrameRecorder* r = Recording(c);
  if (!r) return false;
  PutOp(r->current, Op::Layout);
  PutObject(r->current, layout);
  return true;
}

bool RecordVertexBuffer(DeviceContext* c, Buffer* buffer, uint32_t stride, uint32_t offset) {
  FrameRecorder* r = Recording(c);
  if (!r) return false;
  // A dynamic buffer's vertices go with each draw, so where in which buffer they lie is left out
  // of the record (the engine's ring moves on every frame); the record's run binds none.
  const bool dynamic = buffer && buffer->desc.usage == Usage::Dynamic;
  PutOp(r->current, Op::VertexBuffer);
  PutObject(r->current, dynamic ? nullptr : buffer);
  Put(r->current, stride);
  Put(r->current, dynamic ? 0u : offset);
  r->vertexBuffer = buffer;
  r->stride = stride;
  r->offset = offset;
  return true;
}

bool RecordTopology(DeviceContext* c, PrimitiveTopology topology) {
  FrameRecorder* r = Recording(c);
  if (!r) return false;
  PutOp(r->current, Op::Topology);
  Put(r->current, topology);
  return true;
}

namespace {

// The record's last draw, when nothing but its own colour targets was written since it and this
// draw has the same targets, no depth buffer and does not cover them: each binding it shares with
// that draw has all its touches and feeds made already (a read changes none of them), so only
// the others are made. Null otherwise.
const FrameRecord::DrawnWith* SameTargetsAsTheLast(const FrameRecorder& r, const FrameRecord& f,
                                                   const Texture2D* depth, bool whole) {
  const FrameRecord::DrawnWith& d = f.lastDraw;
  if (!f.lastDrawKnown || depth || whole || d.writeTouches != f.writeTouches) return nullptr;
  return std::equal(std::begin(r.targets), std::end(r.targets), d.targets) ? &d : nullptr;
}

// What the draw bound, once its touches are made; none kept when a stage is also a target (the
// draw then changes what its next one would read) or when it covered its targets (a draw in part
// after it marks them so).
void KeepDrawnWith(const FrameRecorder& r, FrameRecord& f, const Texture2D* depth, bool whole) {
  f.lastDrawKnown = !depth && !whole;
  for (const ShaderResourceView* v : r.stages) {
    for (const RenderTargetView* t : r.targets) {
      if (v && t && v->texture == t->texture) f.lastDrawKnown = false;
    }
  }
  FrameRecord::DrawnWith& d = f.lastDraw;
  std::copy(std::begin(r.stages), std::end(r.stages), d.stages);
  std::copy(std::begin(r.targets), std::end(r.targets), d.targets);
  std::copy(std::begin(r.constants), std::end(r.constants), d.constants);
  d.program = r.program;
  d.writeTouches = f.writeTouches;
}

// The touches and feeds of a draw with the recorder's bindings, less those `same` made.
void TouchDrawn(FrameRecorder* r, FrameRecord& f, Texture2D* depth, bool whole, const FrameRecord::DrawnWith* same) {
  const auto feedsTargets = [&](Object* read, Held held, bool intoDepth) {
    for (RenderTargetView* t : r->targets) {
      if (t) Feeds(f, read, t->texture, held);
    }
    if (intoDepth) Feeds(f, read, depth, held);
  };
  for (uint32_t i = 0; i < kMaxStages; ++i) {
    ShaderResourceView* v = r->stages[i];
    if (v && !(same && same->stages[i] == v))
      feedsTargets(v->texture, Touch(f, v->texture, true, false, false), depth != nullptr);
  }
  // A constant buffer the record has not touched yet is named whole as it is: the record then
  // depends on no contents an earlier frame left in it.
  const auto bound = [&](uint32_t i) { return r->constants[i] && !(same && same->constants[i] == r->constants[i]); };
  for (uint32_t i = 0; i < 2 * kMaxConstantSlots; ++i) {
    Buffer* b = r->constants[i];
    if (!bound(i) || !b->KeepsContents() || f.Touches(b)) continue;
    PutOp(f, Op::BufferUpdate);
    PutObject(f, b);
    Put(f, uint32_t(0));
    Put(f, uint32_t(b->shadow.size()));
    PutBytes(f, b->shadow.data(), b->shadow.size());
    Touch(f, b, false, true, true);
  }
  for (uint32_t i = 0; i < 2 * kMaxConstantSlots; ++i) {
    if (bound(i)) Touch(f, r->constants[i], true, false, false);
  }
  if (!(same && same->program == r->program)) Touch(f, r->program, true, false, false);
  // The depth test decides which texels the draw writes.
  if (depth) feedsTargets(depth, Touch(f, depth, true, true, false), false);
  if (same) return;
  for (RenderTargetView* v : r->targets) {
    if (v) Touch(f, v->texture, !whole, true, whole);
  }
}

}  // namespace

bool RecordDraw(DeviceContext* c, uint32_t vertexCount, uint32_t startVertex) {
  FrameRecorder* r = Recording(c);
  if (!r) return false;
  FrameRecord& f = r->current;
  f.lastClear = {};
  Texture2D* depth = r->depthTarget && r->depthUsed ? r->depthTarget->texture : nullptr;
  const bool whole = r->coverNext;
  r->coverNext = false;
  TouchDrawn(r, f, depth, whole, SameTargetsAsTheLast(*r, f, depth, whole));
  Buffer* b = r->vertexBuffer;
  const bool dynamic = b && b->desc.usage == Usage::Dynamic && r->stride;
  if (!dynamic) Touch(f, b, true, false, false);
  KeepDrawnWith(*r, f, depth, whole);
  if (dynamic) {
    const size_t begin = size_t(r->offset) + size_t(startVertex) * r->stride;
    const size_t wanted = size_t(vertexCount) * r->stride;
    const size_t size = begin < b->shadow.size() ? std::min(wanted, b->shadow.size() - begin) : 0;
    PutOp(f, Op::DrawBytes);
    Put(f, vertexCount);
    Put(f, uint64_t(size));
    PutBytes(f, b->shadow.data() + begin, size);
    return true;
  }
  PutOp(f, Op::Draw);
  Put(f, vertexCount);
  Put(f, startVertex);
  return true;
}

bool RecordBufferUpdate(DeviceContext* c, Buffer* buffer, uint32_t begin, uint32_t end,
                        const void* data) {
  FrameRecorder* r = Recording(c);
  if (!r) return false;
  PutOp(r->current, Op::BufferUpdate);
  PutObject(r->current, buffer);
  Put(r->current, begin);
  Put(r->current, end - begin);
  PutBytes(r->current, data, end - begin);
  Touch(r->current, buffer, false, true, begin == 0 && end == buffer->desc.byteWidth);
  return true;
}

bool RecordCopy(DeviceContext* c, Texture2D* dest, Texture2D* source) {
  FrameRecorder* r = Recording(c);
  if (!r) return false;
  r->current.lastClear = {};
  PutOp(r->current, Op::Copy);
  PutObject(r->current, dest);
  PutObject(r->current, source);
  Feeds(r->current, source, dest, Touch(r->current, source, true, false, false));
  Touch(r->current, dest, false, true, true);
  return true;
}

bool RecordGlobals(DeviceContext* c, Program* program, const void* image) {
  FrameRecorder* r = Recording(c);
  if (!r) return false;
  if (!program || !image || program->globalCount == 0) return true;
  PutOp(r->current, Op::Globals);
  PutObject(r->current, program);
  PutBytes(r->current, image, program->globalsSize);
  Touch(r->current, program, false, true, true);
  return true;
}

}  // namespace host::gpu
