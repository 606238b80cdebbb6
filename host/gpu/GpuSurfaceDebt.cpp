// Surfaces drawn only where a frame's reads sample them, the rest drawn when needed
// (GpuSurfaceDebt.h).
#include "host/gpu/GpuSurfaceDebt.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuFrameRecord.h"
#include "host/gpu/GpuInternal.h"
#include "host/gpu/GpuRenderThread.h"

namespace host::gpu {

namespace {

// Keeps a short list of surfaces left partly drawn, each tied to the record that can draw it
// whole. OweSurface adds an entry; paying runs the record again through a filter that lets only
// that surface's drawing pass, then erases the entry, while dropping erases it undrawn. The
// context's bindings, the recorder's flags and the constant buffers are saved around such a run
// and put back. A debt finds its record by the address of the kept record's bytes until
// KeepOwingRecord gives it ownership, so that call has to come before the kept record goes.
constexpr size_t kMostDebts = 4;

// A debt's record runs again with only the surface's clears and draws, and only the constant
// buffers' updates (the calls on it read no other data: look::Call::replayable).
class Repay final : public RecordFilter {
 public:
  explicit Repay(const Texture2D* target) : target_(target) {}
  bool Clear(DeviceContext*, Texture2D* target) override { return target == target_; }
  // A draw passes only when at least one target is bound and every bound one shows the surface.
  // One that also writes another texture is refused whole, since running it would draw on that
  // texture a second time; so is one with no colour target. The count argument is ignored: all
  // slots are looked at and null ones skipped.
  bool Draw(DeviceContext*, RenderTargetView* const* targets, uint32_t) override {
    bool any = false;
    for (uint32_t i = 0; i < kMaxTargets; ++i) {
      if (!targets[i]) continue;
      if (targets[i]->texture != target_) return false;
      any = true;
    }
    return any;
  }
  void Drawn(DeviceContext*) override {}
  bool Copy(DeviceContext*, Texture2D*) override { return false; }
  // Constant buffer updates must pass even though they draw nothing, because the draws let through
  // read the values set between them. Repaid puts the buffers' contents back afterwards.
  bool Update(const Object* o) override {
    const auto* buffer = AsBuffer(o);
    return buffer && buffer->KeepsContents();
  }

 private:
  const Texture2D* target_;
};

// The context's bound state, held (one reference each) while a record runs aside, then bound again.
struct BoundState {
  RenderTargetView* targets[kMaxTargets] = {};
  DepthStencilView* depthTarget = nullptr;
  ShaderResourceView* stages[kMaxStages] = {};
  Program* program = nullptr;
  Buffer* vertexConstants[kMaxConstantSlots] = {};
  Buffer* pixelConstants[kMaxConstantSlots] = {};
  InputLayout* layout = nullptr;
  Buffer* vertexBuffer = nullptr;
  uint32_t stride = 0, offset = 0;
  GLenum topology = GL_POINTS;
  BlendDesc blend;
  DepthStencilDesc depth;
  uint32_t stencilRef = 0;
  RasterizerDesc raster;
  bool samplerMade[kMaxStages] = {};
  SamplerDesc samplerStates[kMaxStages] = {};
  Viewport viewport{};
  Rect scissor{};

  template <class T>
  static T* Hold(T* object) {
    if (object) AddRefObject(object);
    return object;
  }
  template <class T>
  static void Let(T* object) {
    if (object) ReleaseObject(object);
  }

  // The references are taken before the record runs, as its own binds replace these objects in the
  // context and could otherwise let go the last reference to one.
  explicit BoundState(const DeviceContext* c) {
    for (uint32_t i = 0; i < kMaxTargets; ++i) targets[i] = Hold(c->targets[i]);
    depthTarget = Hold(c->depthTarget);
    for (uint32_t i = 0; i < kMaxStages; ++i) {
      stages[i] = Hold(c->stages[i]);
      samplerMade[i] = c->samplers[i] != 0;
      samplerStates[i] = c->samplerStates[i];
    }
    program = Hold(c->program);
    for (uint32_t i = 0; i < kMaxConstantSlots; ++i) {
      vertexConstants[i] = Hold(c->vertexConstants[i]);
      pixelConstants[i] = Hold(c->pixelConstants[i]);
    }
    layout = Hold(c->layout);
    vertexBuffer = Hold(c->vertexBuffer);
    stride = c->stride;
    offset = c->offset;
    topology = c->topology;
    blend = c->blend;
    depth = c->depth;
    stencilRef = c->stencilRef;
    raster = c->raster;
    viewport = c->viewport;
    scissor = c->scissor;
  }

  void BindAgain(DeviceContext* c) const {
    OMSetRenderTargets(c, kMaxTargets, targets, depthTarget);
    RSSetViewport(c, viewport);
    RSSetScissorRect(c, scissor);
    SetBlendState(c, blend);
    SetDepthStencilState(c, depth, stencilRef);
    SetRasterizerState(c, raster);
    for (uint32_t i = 0; i < kMaxStages; ++i) {
      if (samplerMade[i]) PSSetSamplers(c, i, 1, &samplerStates[i]);
      PSSetShaderResource(c, i, stages[i]);
    }
    SetProgram(c, program);
    for (uint32_t i = 0; i < kMaxConstantSlots; ++i) {
      VSSetConstantBuffer(c, i, vertexConstants[i]);
      PSSetConstantBuffer(c, i, pixelConstants[i]);
    }
    IASetInputLayout(c, layout);
    IASetVertexBuffer(c, vertexBuffer, stride, offset);
    c->topology = topology;
  }

  ~BoundState() {
    for (RenderTargetView* v : targets) Let(v);
    Let(depthTarget);
    for (ShaderResourceView* v : stages) Let(v);
    Let(program);
    for (uint32_t i = 0; i < kMaxConstantSlots; ++i) {
      Let(vertexConstants[i]);
      Let(pixelConstants[i]);
    }
    Let(layout);
    Let(vertexBuffer);
  }
};

// A record the debt owns comes first. Otherwise the kept record serves only while its bytes are
// still at the noted address; null means the calls are gone and the debt can't be drawn.
const FrameRecord* RecordOf(const FrameRecorder* r, const SurfaceDebt& d) {
  if (d.record) return d.record.get();
  return d.keptBytes == r->kept.bytes.data() ? &r->kept : nullptr;
}

// Runs the debt's record for its surface alone, leaving all else as it was: the bound state, the
// constant buffers' contents as the device holds them (waiting records may not have run yet) and
// the counts of writes by which the kept record tells it still holds (the surface's picture is the
// one its reads saw, now all of it).
void Repaid(DeviceContext* c, const SurfaceDebt& d) {
  // Gives up without drawing when the record is gone, when the surface was written since the debt
  // was noted (the old calls would draw over newer contents), or when the device can't be made
  // current. The callers erase the debt either way.
  FrameRecorder* r = c->recorder;
  const FrameRecord* f = RecordOf(r, d);
  if (!f || d.target->writes != d.writes || !MakeCurrent(c->core)) return;
  const bool recording = r->recording, replaying = r->replaying;
  struct Held {
    Buffer* buffer;
    uint64_t writes;
    std::vector<uint8_t> bytes;
  };
  // The contents are read back from the device before the run, for each buffer the record touches
  // that keeps its contents.
  std::vector<Held> buffers;
  for (const FrameRecord::Touch& t : f->touches) {
    auto* b = AsBuffer(t.object);
    if (!b || !b->KeepsContents()) continue;
    Held held{b, b->writes, std::vector<uint8_t>(b->desc.byteWidth)};
    glBindBuffer(GL_COPY_READ_BUFFER, b->name);
    glGetBufferSubData(GL_COPY_READ_BUFFER, 0, GLsizeiptr(held.bytes.size()), held.bytes.data());
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    buffers.push_back(std::move(held));
  }
  {
    const BoundState bound(c);
    // Recording stays off until the bindings and buffers are back, so neither the run nor the
    // restoring is taken for the frame's own calls.
    r->recording = false;
    r->replaying = true;
    const bool clipped = c->clipOn;
    // A copy, since the clip is lifted for the run: the owed texels lie outside the part drawn
    // before.
    const Rect clip = c->clip;
    SetDrawClip(c, nullptr);
    Repay repay(d.target);
    RunRecordFiltered(c, *f, &repay);
    if (clipped) SetDrawClip(c, &clip);
    bound.BindAgain(c);
  }
  for (Held& held : buffers) {
    // An unchanged count means the run did not write this buffer, so the upload is spared.
    if (held.buffer->writes == held.writes) continue;
    glBindBuffer(GL_COPY_WRITE_BUFFER, held.buffer->name);
    glBufferSubData(GL_COPY_WRITE_BUFFER, 0, GLsizeiptr(held.bytes.size()), held.bytes.data());
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    held.buffer->writes = held.writes;
  }
  // The run's clears and draws may raise the count; the old value keeps the surface from looking
  // newly written.
  d.target->writes = d.writes;
  r->recording = recording;
  r->replaying = replaying;
}

void Erase(FrameRecorder* r, size_t i) {
  ReleaseObject(r->debts[i].target);
  r->debts.erase(r->debts.begin() + ptrdiff_t(i));
}

}  // namespace

void OweSurface(DeviceContext* c, const FrameRecord& f, Texture2D* target, std::vector<uint64_t> readers,
                const std::vector<Texture2D*>& sources) {
  FrameRecorder* r = c->recorder;
  // An older debt on the same surface goes undrawn, which leaves at most one per surface and may
  // free a place before the count is tested.
  DropSurfaceDebt(c, target);
  // A few at once (the menu's two cache surfaces): the surfaces of a room left behind, and their
  // records, are not held for long.
  if (r->debts.size() == kMostDebts) {
    // Entries are added at the back, so the front is the oldest. With A, B, C and D owed, owing E
    // draws A whole and leaves B, C, D and E.
    Repaid(c, r->debts.front());
    Erase(r, 0);
  }
  SurfaceDebt d;
  d.target = target;
  AddRefObject(target);
  d.keptBytes = f.bytes.data();
  // Taken after the run that left the surface owed; Repaid draws only while the count still equals
  // this.
  d.writes = target->writes;
  d.readers = std::move(readers);
  // Sources are noted by address and write count with no reference taken, unlike the target.
  for (const Texture2D* s : sources) d.sources.push_back({s, s->writes});
  r->debts.push_back(std::move(d));
  // A running total: paying or dropping a debt does not lower it.
  ++r->surfacesOwed;
}

int64_t SurfacesDrawnWhereReadCount(const DeviceContext* c) {
  SettleRenderThread();  // a count as of the frames handed over
  return c && c->recorder ? c->recorder->surfacesOwed : 0;
}

// The pointer is into the list itself, so adding or erasing a debt makes it invalid.
SurfaceDebt* DebtOn(DeviceContext* c, const Object* texture) {
  FrameRecorder* r = c ? c->recorder : nullptr;
  if (!r) return nullptr;
  for (SurfaceDebt& d : r->debts) {
    if (d.target == texture) return &d;
  }
  return nullptr;
}

// Sources count too, because the record would read them again when the debt is paid.
bool DebtsTouch(const DeviceContext* c, const Object* object) {
  const FrameRecorder* r = c ? c->recorder : nullptr;
  return r && std::any_of(r->debts.begin(), r->debts.end(), [&](const SurfaceDebt& d) {
           return d.target == object || std::any_of(d.sources.begin(), d.sources.end(),
                                                    [&](const auto& s) { return s.first == object; });
         });
}

void PaySurfaceDebts(DeviceContext* c, const Object* texture) {
  FrameRecorder* r = c ? c->recorder : nullptr;
  if (!r) return;
  // Goes from the back, so that erasing an entry moves only those already visited.
  for (size_t i = r->debts.size(); i-- > 0;) {
    if (texture && r->debts[i].target != texture) continue;
    Repaid(c, r->debts[i]);
    Erase(r, i);
  }
}

// Null does not stand for every debt here, as it does in PaySurfaceDebts.
void DropSurfaceDebt(DeviceContext* c, const Object* texture) {
  FrameRecorder* r = c ? c->recorder : nullptr;
  if (!r) return;
  for (size_t i = r->debts.size(); i-- > 0;) {
    if (r->debts[i].target == texture) Erase(r, i);
  }
}

void SettleDebtsBeforeRun(DeviceContext* c, const FrameRecord& f) {
  FrameRecorder* r = c ? c->recorder : nullptr;
  if (!r || r->debts.empty()) return;
  for (size_t i = r->debts.size(); i-- > 0;) {
    // A surface the record never touches stays owed.
    const uint32_t at = f.touchAt.Find(r->debts[i].target, nullptr);
    if (at == RecordIndex::kNone) continue;
    const FrameRecord::Touch& t = f.touches[at];
    // First written whole: nothing reads what it held.
    if (!(t.covered && !t.carried)) Repaid(c, r->debts[i]);
    Erase(r, i);
  }
}

void KeepOwingRecord(FrameRecorder* r, FrameRecord& kept) {
  std::shared_ptr<FrameRecord> owner;
  for (SurfaceDebt& d : r->debts) {
    if (d.record || d.keptBytes != kept.bytes.data()) continue;
    if (!owner) {
      owner = std::shared_ptr<FrameRecord>(new FrameRecord, [](FrameRecord* f) {
        DropRecord(*f);
        delete f;
      });
      // The swap leaves an empty record in place of the kept one, so dropping that afterwards does
      // not reach the calls the debt needs. The deleter above drops the record's contents when its
      // last holder goes.
      std::swap(*owner, kept);
    }
    d.record = owner;
    // From here RecordOf goes by the owned record, and no later kept record can be matched by
    // address.
    d.keptBytes = nullptr;
  }
}

// Nothing is drawn: the owed texels are given up and each surface's reference released.
void DropAllSurfaceDebts(FrameRecorder* r) {
  while (!r->debts.empty()) Erase(r, r->debts.size() - 1);
}

}  // namespace host::gpu
