// A changed frame drawn again only where it differs from the last one (GpuFrameDamage.h).
#include "host/gpu/GpuFrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuFrameLook.h"
#include "host/gpu/GpuFrameRecord.h"
#include "host/gpu/GpuInternal.h"

namespace host::gpu {

LookMemo* NewLookMemo() { return new LookMemo; }
void FreeLookMemo(LookMemo* memo) {
  if (memo && memo->under) ReleaseObject(memo->under);
  delete memo;
}
void ForgetLook(LookMemo* memo) {
  if (memo) memo->valid = memo->underValid = false;
}

namespace {

using look::Call;
using look::Empty;
using look::Join;
using look::kNoRect;
using look::Meet;
using look::TextureUse;
using look::WholeOf;

// Pairs the calls of both records in order: a call matches the next one of the other record that
// is the same, within a few calls; what lies between matches has no partner.
void Match(std::vector<Call>& old, std::vector<Call>& now) {
  constexpr size_t kLookAhead = 48;
  size_t i = 0, j = 0;
  while (i < old.size() && j < now.size()) {
    if (old[i].hash != now[j].hash) {
      size_t skipOld = 0, skipNew = 0;
      for (size_t k = 1; k <= kLookAhead; ++k) {
        if (j + k < now.size() && now[j + k].hash == old[i].hash) {
          skipNew = k;
          break;
        }
        if (i + k < old.size() && old[i + k].hash == now[j].hash) {
          skipOld = k;
          break;
        }
      }
      if (!skipOld && !skipNew) {
        // Drawn over the same state from other vertices, or (all its outputs captured) over the
        // same state but what feeds only the vertex stage: it differs where its triangles do.
        const Call& a = old[i];
        const Call& b = now[j];
        const bool sameVertices = a.vertexBytes && b.vertexBytes && a.stateHash == b.stateHash &&
                                  a.stride == b.stride;
        const bool sameOutputs = a.allOutputs && b.allOutputs && a.pixelHash == b.pixelHash &&
                                 a.floats == b.floats && a.kind == Call::Kind::Draw && b.kind == Call::Kind::Draw;
        const bool alike = (sameVertices || sameOutputs) && a.vertexCount == b.vertexCount &&
                           a.mode == GL_TRIANGLES && b.mode == GL_TRIANGLES && a.topologyGl == b.topologyGl;
        if (alike) {
          old[i].substitute = int(j);
          now[j].substitute = int(i);
        }
        ++i;
        ++j;
        continue;
      }
      i += skipOld;
      j += skipNew;
    }
    old[i].partner = int(j);
    now[j].partner = int(i);
    ++i;
    ++j;
  }
}

bool Reads(const Call& call, const std::vector<TextureUse>& textures) {
  for (uint32_t k = 0; k < call.readCount; ++k) {
    for (const TextureUse& x : textures) {
      if (x.texture == call.reads[k] && x.written) return true;
    }
  }
  return false;
}

// Runs a record's bindings and data with only its wanted draws, into the capture buffer: their
// clip-space positions, rasterising nothing.
class Capture final : public RecordFilter {
 public:
  Capture(std::vector<Call>& calls, uint32_t firstVertex) : calls_(calls), at_(firstVertex) {
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].kind == Call::Kind::Draw) byDraw_.push_back(i);
    }
  }
  bool Clear(DeviceContext*, Texture2D*) override { return false; }
  bool Copy(DeviceContext*, Texture2D*) override { return false; }
  bool Draw(DeviceContext* c, RenderTargetView* const*, uint32_t) override {
    const uint32_t draw = next_++;
    if (draw >= byDraw_.size()) return false;
    Call& call = calls_[byDraw_[draw]];
    if (!call.wanted || call.remembered) return false;
    const uint32_t at = at_;
    at_ += call.captured * call.floats;
    call.start = at;
    if (c->programDirty) {
      glUseProgram(c->program->name);
      c->programDirty = false;
    }
    glBindBufferRange(GL_TRANSFORM_FEEDBACK_BUFFER, 0, c->core->captureBuffer, GLintptr(at) * 4,
                      GLsizeiptr(at_ - at) * 4);
    glBeginTransformFeedback(call.mode);
    return true;
  }
  void Drawn(DeviceContext*) override { glEndTransformFeedback(); }

 private:
  std::vector<Call>& calls_;
  std::vector<size_t> byDraw_;
  uint32_t next_ = 0;
  uint32_t at_;
};

// Where a draw's captured vertices land on its target, a texel beyond each side for rounding
// and lines' width.
// A captured vertex on its target: texels, top row first; false when it lies behind the eye.
bool OnTarget(const Call& call, const float* q, bool clipControl, float* px, float* py) {
  const float w = q[3];
  if (!(w > 1e-6f) || !std::isfinite(q[0]) || !std::isfinite(q[1])) return false;
  const Viewport& v = call.viewport;
  const float x = q[0] / w, y = q[1] / w;
  *px = v.x + (x + 1) * 0.5f * v.width;
  *py = v.y + (clipControl ? 1 - y : 1 + y) * 0.5f * v.height;
  return true;
}

Rect TexelsAround(float x0, float y0, float x1, float y1, const Rect& limit) {
  const auto texel = [](float f) { return int32_t(std::clamp(f, -1e6f, 1e6f)); };
  const Rect r{texel(std::floor(x0)) - 2, texel(std::floor(y0)) - 2, texel(std::ceil(x1)) + 2,
               texel(std::ceil(y1)) + 2};
  return Meet(r, limit);
}

Rect BoundsOf(const Call& call, const float* captured, bool clipControl) {
  if (call.captured == 0) return kNoRect;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (uint32_t i = 0; i < call.captured; ++i) {
    float px, py;
    if (!OnTarget(call, captured + i * call.floats, clipControl, &px, &py)) return call.limit;
    x0 = std::min(x0, px);
    x1 = std::max(x1, px);
    y0 = std::min(y0, py);
    y1 = std::max(y1, py);
  }
  return TexelsAround(x0, y0, x1, y1, call.limit);
}

// Where a draw and its substitute differ: the triangles with a vertex that differs, on either.
// With all their outputs captured, a triangle differs where its captured outputs do (the same
// outputs over the same pixel state give the same texels); else where its vertices do.
void ChangedTriangles(Call& call, const float* captured, const Call& other, const float* otherCaptured,
                      bool clipControl) {
  const uint32_t n = call.vertexCount, stride = call.stride;
  const bool strip = call.topologyGl == GL_TRIANGLE_STRIP;
  const bool byOutputs = call.allOutputs && other.allOutputs && call.floats == other.floats &&
                         call.pixelHash == other.pixelHash;
  TexelRegion parts;
  const uint32_t triangles = call.captured / 3;
  const size_t triangleFloats = size_t(3) * call.floats;
  for (uint32_t t = 0; t < triangles; ++t) {
    const uint32_t first = strip ? t : 3 * t;
    if (first + 3 > n) break;
    const bool same =
        byOutputs ? std::memcmp(captured + t * triangleFloats, otherCaptured + t * triangleFloats,
                                triangleFloats * sizeof(float)) == 0
                  : std::memcmp(call.vertexBytes + size_t(first) * stride,
                                other.vertexBytes + size_t(first) * stride, size_t(3) * stride) == 0;
    if (same) continue;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (uint32_t k = 0; k < 3; ++k) {
      float px, py;
      if (!OnTarget(call, captured + (3 * t + k) * call.floats, clipControl, &px, &py)) {
        call.parts = {};
        call.parts.Add(call.bounds);  // behind the eye: all the draw covers
        return;
      }
      x0 = std::min(x0, px);
      x1 = std::max(x1, px);
      y0 = std::min(y0, py);
      y1 = std::max(y1, py);
    }
    parts.Add(TexelsAround(x0, y0, x1, y1, call.limit));
  }
  call.parts = parts;
  call.bounds = parts.Empty() ? kNoRect : parts.Bounds();
}

// Where a draw of the textured pair shows `area` of the texture it samples (a texel beyond each
// side, for filtering): through each of its triangles, flat on the target, the texture
// coordinates map straight onto the target, and the area's corners mapped so bound what shows
// of it. The draw's whole bounds where that does not hold.
Rect ShownArea(const Call& call, const float* captured, const Rect& area, const Texture2D* sampled,
               bool clipControl) {
  if (!call.texCoord || call.mode != GL_TRIANGLES) return call.bounds;
  const float tw = float(sampled->desc.width), th = float(sampled->desc.height);
  const float u0 = float(area.left - 1) / tw, u1 = float(area.right + 1) / tw;
  const float v0 = float(area.top - 1) / th, v1 = float(area.bottom + 1) / th;
  Rect shown = kNoRect;
  const float w0 = captured[3];
  for (uint32_t t = 0; t + 3 <= call.captured; t += 3) {
    float px[3], py[3], u[3], v[3];
    for (int k = 0; k < 3; ++k) {
      const float* q = captured + (t + k) * call.floats;
      // Perspective would bend the map; coordinates past the texture's edge may wrap.
      if (std::fabs(q[3] - w0) > 1e-5f * std::fabs(w0) || !OnTarget(call, q, clipControl, &px[k], &py[k]))
        return call.bounds;
      u[k] = q[4];
      v[k] = q[5];
      if (!(u[k] >= -1e-4f && u[k] <= 1.0001f && v[k] >= -1e-4f && v[k] <= 1.0001f)) return call.bounds;
    }
    const float tx0 = std::min({px[0], px[1], px[2]}), tx1 = std::max({px[0], px[1], px[2]});
    const float ty0 = std::min({py[0], py[1], py[2]}), ty1 = std::max({py[0], py[1], py[2]});
    const float du1 = u[1] - u[0], du2 = u[2] - u[0], dv1 = v[1] - v[0], dv2 = v[2] - v[0];
    const float det = du1 * dv2 - du2 * dv1;
    if (std::fabs(det) < 1e-12f) {
      // One texel stretched over the triangle, or a line of them: all of it may show the area.
      shown = Join(shown, TexelsAround(tx0, ty0, tx1, ty1, call.limit));
      continue;
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const float cu : {u0, u1}) {
      for (const float cv : {v0, v1}) {
        // (cu, cv) = uv0 + a * duv1 + b * duv2, the same weights on the target.
        const float a = ((cu - u[0]) * dv2 - (cv - v[0]) * du2) / det;
        const float b = ((cv - v[0]) * du1 - (cu - u[0]) * dv1) / det;
        const float x = px[0] + a * (px[1] - px[0]) + b * (px[2] - px[0]);
        const float y = py[0] + a * (py[1] - py[0]) + b * (py[2] - py[0]);
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
    x0 = std::max(x0, tx0);
    x1 = std::min(x1, tx1);
    y0 = std::max(y0, ty0);
    y1 = std::min(y1, ty1);
    if (x0 <= x1 && y0 <= y1) shown = Join(shown, TexelsAround(x0, y0, x1, y1, call.limit));
  }
  return shown;
}

// The largest target's layer under a draw that changes most of it (LookMemo::under): `split` and
// `keptSplit`, that draw's call in each record. `fromUnder`: the under texture holds the kept
// record's picture up to its split, so the calls before it are drawn again only where they changed
// (`pre`), the under texture giving the rest of the area the calls from the split draw again;
// else the target is drawn again whole and the under texture takes its picture at the split.
struct Layer {
  Texture2D* target = nullptr;  // null: none
  Texture2D* under = nullptr;
  size_t split = 0, keptSplit = 0;
  bool fromUnder = false;
};

// The area of each texture the next record writes that it must draw again: each call on it is
// run once within each of its rectangles.
class Damage final : public RecordFilter {
 public:
  explicit Damage(const Layer& layer = {}) : layer_(layer) {}
  TexelRegion& Of(const Texture2D* t) {
    for (auto& [texture, region] : areas_) {
      if (texture == t) return region;
    }
    areas_.push_back({t, {}});
    return areas_.back().second;
  }
  void Add(const Texture2D* t, const Rect& r) {
    Of(t).Add(r);
    if (t == layer_.target) pre_.Add(r);
  }
  // What call `index` of the next record (else of the kept one) changes.
  void Add(const Call& call, bool next, size_t index, const Rect& r) {
    Of(call.target).Add(r);
    if (next && shares_ && call.target == sharesOf_) {
      if (shares_->size() <= index) shares_->resize(index + 1);
      (*shares_)[index] += TexelsOf(Meet(r, WholeOf(call.target)));
    }
    if (call.target == layer_.target && index < (next ? layer_.split : layer_.keptSplit)) pre_.Add(r);
  }
  // The texels each call of the next record on `t` adds, by call.
  void CountShares(const Texture2D* t, std::vector<uint64_t>* shares) {
    sharesOf_ = t;
    shares_ = shares;
  }
  // Before the run: a region that fills most of its bounds becomes its bounds (each call runs
  // once, not once a rectangle), and the calls from the layer's split draw again wherever those
  // before it do.
  void Settle() {
    const auto coarsen = [](TexelRegion& r) {
      if (r.count < 2) return;
      const Rect b = r.Bounds();
      if (4 * r.Texels() < 3 * TexelsOf(b)) return;
      r = {};
      r.Add(b);
    };
    for (auto& [texture, region] : areas_) coarsen(region);
    coarsen(pre_);
    if (!layer_.fromUnder) return;
    TexelRegion& all = Of(layer_.target);
    for (uint32_t i = 0; i < pre_.count; ++i) all.Add(pre_.rects[i]);
  }
  bool Clear(DeviceContext* c, Texture2D* target) override { return Clip(c, target); }
  bool Draw(DeviceContext* c, RenderTargetView* const* targets, uint32_t) override {
    for (uint32_t i = 0; i < kMaxTargets; ++i) {
      if (targets[i]) return Clip(c, targets[i]->texture);
    }
    ++call_;
    return false;
  }
  void Drawn(DeviceContext*) override {}
  bool Copy(DeviceContext* c, Texture2D* dest) override { return Clip(c, dest); }
  bool Again(DeviceContext* c) override { return clipping_ && Next(c, at_ + 1); }
  // Draws of `calls` whose bounds are known (`known`) run only within the rectangles they meet.
  void LeaveOutUnmet(const std::vector<Call>* calls, const std::vector<uint8_t>* known) {
    calls_ = calls;
    known_ = known;
  }

 private:
  static uint64_t TexelsOf(const Rect& r) {
    return Empty(r) ? 0 : uint64_t(r.right - r.left) * uint64_t(r.bottom - r.top);
  }
  // Copies `from` onto `onto` within each rectangle of the region (null: whole).
  static void CopyWithin(DeviceContext* c, Texture2D* onto, Texture2D* from, const TexelRegion* region) {
    if (!region) {
      SetDrawClip(c, nullptr);
      CopyWholeTexture(c, onto, from);
      return;
    }
    for (uint32_t i = 0; i < region->count; ++i) {
      SetDrawClip(c, &region->rects[i]);
      CopyWholeTexture(c, onto, from);
    }
  }
  bool Clip(DeviceContext* c, const Texture2D* t) {
    const size_t index = call_++;
    clipping_ = &Of(t);
    if (t == layer_.target) {
      if (layer_.fromUnder && !restored_) {
        // The kept record's picture up to its split, wherever the calls from the split draw again.
        restored_ = true;
        CopyWithin(c, layer_.target, layer_.under, clipping_);
      }
      if (index >= layer_.split && !saved_) {
        // The target holds this record's picture up to the split: the next look's under texture.
        saved_ = true;
        CopyWithin(c, layer_.under, layer_.target, layer_.fromUnder ? &pre_ : nullptr);
      }
      if (layer_.fromUnder && index < layer_.split) clipping_ = &pre_;
    }
    bounds_ = WholeOf(t);
    if (calls_ && index < calls_->size() && (*known_)[index]) bounds_ = (*calls_)[index].bounds;
    return Next(c, 0);
  }
  // Clips to the first rectangle from `from` on that the call can reach.
  bool Next(DeviceContext* c, uint32_t from) {
    for (at_ = from; at_ < clipping_->count; ++at_) {
      if (Empty(Meet(clipping_->rects[at_], bounds_))) continue;
      SetDrawClip(c, &clipping_->rects[at_]);
      return true;
    }
    return false;
  }
  std::vector<std::pair<const Texture2D*, TexelRegion>> areas_;
  const TexelRegion* clipping_ = nullptr;  // the region of the call's target, while it runs
  uint32_t at_ = 0;
  size_t call_ = 0;  // the next record's call that runs next
  const std::vector<Call>* calls_ = nullptr;
  const std::vector<uint8_t>* known_ = nullptr;
  Rect bounds_{};  // where the call that runs writes
  Layer layer_;
  TexelRegion pre_;  // the layer's target's area that the calls before the split draw again
  const Texture2D* sharesOf_ = nullptr;
  std::vector<uint64_t>* shares_ = nullptr;
  bool restored_ = false, saved_ = false;
};

// Captures the wanted draws' positions of both records and sets their bounds; those of the kept
// record the last look captured come from the memo.
void CaptureBounds(DeviceContext* c, const FrameRecord& kept, std::vector<Call>& old,
                   const FrameRecord& next, std::vector<Call>& now, const LookMemo* memo,
                   std::vector<float>* captured) {
  uint32_t oldVertices = 0, vertices = 0, remembered = 0;
  for (Call& call : old) {
    if (!call.wanted) continue;
    const uint32_t floats = call.captured * call.floats;
    call.remembered = memo && memo->start[size_t(&call - old.data())] != LookMemo::kNotCaptured;
    (call.remembered ? remembered : oldVertices) += floats;
  }
  vertices = oldVertices;
  for (const Call& call : now) vertices += call.wanted ? call.captured * call.floats : 0;
  if (vertices + remembered == 0) return;
  DeviceCore* core = c->core;
  const size_t bytes = size_t(vertices) * 4;
  if (!core->captureBuffer) glGenBuffers(1, &core->captureBuffer);
  if (vertices) glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, core->captureBuffer);
  // Zeros where no vertex came (w = 0 reads as reaching everywhere).
  static std::vector<uint8_t> zeros;
  if (zeros.size() < bytes) zeros.resize(bytes);
  std::vector<float>& positions = *captured;
  positions.resize(vertices);
  if (vertices) {
    glBufferData(GL_TRANSFORM_FEEDBACK_BUFFER, GLsizeiptr(bytes), zeros.data(), GL_STREAM_READ);
    glEnable(GL_RASTERIZER_DISCARD);
    c->discarding = true;
    if (oldVertices) {
      Capture capture(old, 0);
      RunRecordFiltered(c, kept, &capture);
    }
    if (vertices > oldVertices) {
      Capture capture(now, oldVertices);
      RunRecordFiltered(c, next, &capture);
    }
    glDisable(GL_RASTERIZER_DISCARD);
    c->discarding = false;
    glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, core->captureBuffer);
    glGetBufferSubData(GL_TRANSFORM_FEEDBACK_BUFFER, 0, GLsizeiptr(bytes), positions.data());
    glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, 0);
  }
  for (Call& call : old) {
    if (!call.remembered) continue;
    const uint32_t from = memo->start[size_t(&call - old.data())];
    call.start = uint32_t(positions.size());
    positions.insert(positions.end(), memo->captured.begin() + from,
                     memo->captured.begin() + from + call.captured * call.floats);
  }
  for (std::vector<Call>* calls : {&old, &now}) {
    for (Call& call : *calls) {
      if (call.wanted)
        call.bounds = BoundsOf(call, positions.data() + call.start, core->clipControl);
    }
  }
  // A draw whose substitute differs only in some triangles changes only there.
  for (Call& call : old) {
    if (call.substitute < 0 || !call.wanted || !now[size_t(call.substitute)].wanted) continue;
    Call& other = now[size_t(call.substitute)];
    if (call.captured != other.captured) continue;
    const float* a = positions.data() + call.start;
    const float* b = positions.data() + other.start;
    ChangedTriangles(call, a, other, b, core->clipControl);
    ChangedTriangles(other, b, call, a, core->clipControl);
    other.substituted = call.substituted = true;
  }
}

bool ReadsBefore(const std::vector<Call>& calls, size_t end, const Texture2D* t) {
  for (size_t i = 0; i < end && i < calls.size(); ++i) {
    if (std::find(calls[i].reads, calls[i].reads + calls[i].readCount, t) != calls[i].reads + calls[i].readCount)
      return true;
  }
  return false;
}

// The calls before `split` give the target a picture of their own (it starts with a clear that
// the last frame made too, has a few draws, and nothing reads it before the split).
bool UnderStands(const std::vector<Call>& calls, size_t split, const Texture2D* t) {
  constexpr int kFewestDraws = 4;
  bool cleared = false;
  int draws = 0;
  for (size_t i = 0; i < split && i < calls.size(); ++i) {
    if (calls[i].target != t) continue;
    if (!cleared && (calls[i].kind != Call::Kind::Clear || calls[i].partner < 0)) return false;
    cleared = true;
    draws += calls[i].kind == Call::Kind::Draw;
  }
  return draws >= kFewestDraws && !ReadsBefore(calls, split, t);
}

// The layer the memo keeps under the largest target's split, when the next record has it too.
Layer LayerFromMemo(const FrameRecord& kept, const std::vector<Call>& old, const std::vector<Call>& now,
                    Texture2D* target, const LookMemo* memo) {
  if (!memo || !memo->underValid || !target || memo->underOf != target || !memo->under ||
      memo->underBytes != kept.bytes.data() || memo->underSize != kept.bytes.size())
    return {};
  const size_t keptSplit = memo->underSplit;
  if (keptSplit >= old.size() || old[keptSplit].target != target || old[keptSplit].partner < 0) return {};
  const size_t split = size_t(old[keptSplit].partner);
  if (now[split].target != target || ReadsBefore(old, keptSplit, target) || !UnderStands(now, split, target))
    return {};
  return {target, memo->under, split, keptSplit, true};
}

// A layer to start when most of the target is drawn again (`drawn` texels) from one call on that
// was the last frame's too (it changes where what it reads does): its first call on the target
// that adds half the target (`shares`, by call) and has such calls under it.
Layer LayerToStart(const std::vector<Call>& now, Texture2D* target, uint64_t drawn,
                   const std::vector<uint64_t>& shares) {
  const uint64_t whole = uint64_t(target->desc.width) * target->desc.height;
  if (2 * drawn < whole) return {};
  for (size_t i = 0; i < shares.size() && i < now.size(); ++i) {
    if (now[i].target != target || 2 * shares[i] < whole) continue;
    if (now[i].partner < 0 || !UnderStands(now, i, target)) return {};
    return {target, nullptr, i, 0, false};
  }
  return {};
}

// The memo's under texture, made (again) of the target's size and format.
Texture2D* UnderTexture(DeviceContext* c, LookMemo* memo, const Texture2D* target) {
  Texture2D* under = memo->under;
  if (under && under->desc.width == target->desc.width && under->desc.height == target->desc.height &&
      under->desc.format == target->desc.format)
    return under;
  if (under) ReleaseObject(under);
  memo->under = nullptr;
  memo->underValid = false;
  Texture2D* made = nullptr;
  if (CreateTextureOnCore(c->core, target->desc, &made) < 0) return nullptr;
  memo->under = made;
  return made;
}

}  // namespace

bool RedrawChanged(DeviceContext* c, const FrameRecord& kept, const FrameRecord& next, LookMemo* memo,
                   bool* worth) {
  *worth = false;
  std::vector<Call> old, now;
  std::vector<TextureUse> oldTextures, textures;
  // The memo tells of the kept record when the last look drew it in part and it ran nothing since.
  const bool remembers = memo && memo->valid && memo->bytes == kept.bytes.data() && memo->size == kept.bytes.size();
  if (remembers) {
    if (look::CarriesUnsettled(c, kept)) {
      *worth = true;
      return false;
    }
    old = memo->calls;
    oldTextures = memo->textures;
  }
  bool keptUnsettled = false, nextUnsettled = false;
  if (!(remembers || look::ReadRecord(c, kept, &old, &oldTextures, &keptUnsettled)) ||
      !look::ReadRecord(c, next, &now, &textures, &nextUnsettled)) {
    // Run whole, the frame may settle its carried targets: the next one is looked at again.
    *worth = keptUnsettled || nextUnsettled;
    return false;
  }
  if (memo) {
    memo->valid = false;
    memo->calls = now;
    memo->textures = textures;
  }
  Match(old, now);
  // Most calls changed: the picture would be drawn again nearly whole, after the capture.
  const size_t changed = size_t(std::count_if(now.begin(), now.end(), [](const Call& call) {
    return call.partner < 0 && call.substitute < 0;
  }));
  if (2 * changed > now.size()) return false;
  *worth = true;
  // Where each of the kept record's calls writes, where the last look knew it.
  const bool boundsKnown = remembers && memo->known.size() == old.size();
  const auto oldKnown = [&](size_t i) { return old[i].wanted || (boundsKnown && memo->known[i]); };
  for (Call& call : old) call.wanted = call.partner < 0 && call.captured > 0;
  // Once the last frame too was drawn in part, each draw's bounds are captured once, so that later
  // looks leave out the draws that do not meet the area drawn again; after that only those that
  // changed or read what changed are.
  for (Call& call : now) {
    call.wanted = call.captured > 0 && (call.partner < 0 || Reads(call, textures) ||
                                        (remembers && !oldKnown(size_t(call.partner))));
  }
  std::vector<float> captured;
  CaptureBounds(c, kept, old, next, now, remembers ? memo : nullptr, &captured);
  // A call the same as one of the kept record's writes where that one did.
  std::vector<uint8_t> known(now.size(), 0);
  for (size_t i = 0; i < now.size(); ++i) {
    Call& call = now[i];
    // A substituted draw's bounds are only where it differs.
    if (call.kind != Call::Kind::Draw || call.substituted) continue;
    if (call.wanted || call.captured == 0) {
      known[i] = 1;
    } else if (call.partner >= 0 && oldKnown(size_t(call.partner))) {
      const size_t j = size_t(call.partner);
      call.bounds = old[j].wanted ? old[j].bounds : memo->bounds[j];
      known[i] = 1;
    }
  }
  // What this look captured of the next record, for the next look.
  if (memo) {
    memo->start.assign(now.size(), LookMemo::kNotCaptured);
    memo->captured.clear();
    for (size_t i = 0; i < now.size(); ++i) {
      if (!now[i].wanted) continue;
      memo->start[i] = uint32_t(memo->captured.size());
      const float* from = captured.data() + now[i].start;
      memo->captured.insert(memo->captured.end(), from, from + now[i].captured * now[i].floats);
    }
    memo->bytes = next.bytes.data();
    memo->size = next.bytes.size();
    memo->valid = true;
  }
  // The area of each target to draw again; `whole`: textures drawn again whole besides.
  const auto build = [&](Damage& damage, const std::vector<const Texture2D*>& whole) {
    for (const TextureUse& x : textures) {
      if (!x.written) continue;
      const bool before = std::any_of(oldTextures.begin(), oldTextures.end(),
                                      [&](const TextureUse& o) { return o.texture == x.texture && o.written; });
      if (!before || std::find(whole.begin(), whole.end(), x.texture) != whole.end())
        damage.Add(x.texture, WholeOf(x.texture));
    }
    const auto writes = [&](const Texture2D* t) {
      return std::any_of(textures.begin(), textures.end(),
                         [&](const TextureUse& x) { return x.texture == t && x.written; });
    };
    const auto addCall = [&](const Call& call, bool inNext) {
      const size_t index = size_t(&call - (inNext ? now : old).data());
      if (!call.substituted) return damage.Add(call, inNext, index, call.bounds);
      for (uint32_t i = 0; i < call.parts.count; ++i) damage.Add(call, inNext, index, call.parts.rects[i]);
    };
    // What the kept record drew where the next one draws nothing is left as it is.
    for (const Call& call : old) {
      if (call.partner < 0 && writes(call.target)) addCall(call, false);
    }
    for (const Call& call : now) {
      const size_t index = size_t(&call - now.data());
      if (call.partner < 0) {
        addCall(call, true);
        if (!call.substituted) continue;
      }
      // A call like the last frame's changes where what it reads changed.
      for (uint32_t k = 0; k < call.readCount; ++k) {
        if (!call.reads[k] || damage.Of(call.reads[k]).Empty()) continue;
        const TexelRegion areas = damage.Of(call.reads[k]);
        for (uint32_t i = 0; i < areas.count; ++i) {
          const Rect& area = areas.rects[i];
          if (call.kind == Call::Kind::Copy) {
            damage.Add(call, true, index, area);
          } else if (call.texCoord) {
            // The textured pair samples stage 0 alone.
            if (k == 0)
              damage.Add(call, true, index,
                         call.wanted ? ShownArea(call, captured.data() + call.start, area, call.reads[0],
                                                 c->core->clipControl)
                                     : call.bounds);
          } else {
            damage.Add(call, true, index, call.bounds);
          }
        }
      }
    }
  };
  // The largest target: where a look saves the most, and the one a layer may lie under.
  const TextureUse* largest = nullptr;
  const auto area = [](const Texture2D* t) { return uint64_t(t->desc.width) * t->desc.height; };
  for (const TextureUse& x : textures) {
    if (x.written && (!largest || area(x.texture) > area(largest->texture))) largest = &x;
  }
  // The target most calls draw on: the one a layer may lie under.
  Texture2D* busiest = nullptr;
  size_t busiestCalls = 0;
  for (const TextureUse& x : textures) {
    if (!x.written) continue;
    const size_t n = size_t(std::count_if(now.begin(), now.end(), [&](const Call& call) { return call.target == x.texture; }));
    if (n > busiestCalls) busiest = x.texture, busiestCalls = n;
  }
  Layer layer = LayerFromMemo(kept, old, now, busiest, memo);
  const auto damageOf = [&](std::vector<const Texture2D*> whole, std::vector<uint64_t>* shares) {
    Damage damage(layer);
    damage.CountShares(busiest, shares);
    build(damage, whole);
    // A surface cleared after it was read holds, where it is not drawn again, the clear, not what
    // the reads before the clear took from it: where such a read runs again, it runs again whole.
    const size_t forced = whole.size();
    for (const TextureUse& x : textures) {
      if (!x.cleared || damage.Of(x.texture).Texels() == area(x.texture)) continue;
      for (size_t i = 0; i < x.clearAt && i < now.size(); ++i) {
        const Call& call = now[i];
        const bool reads = std::find(call.reads, call.reads + call.readCount, x.texture) != call.reads + call.readCount;
        const TexelRegion& there = damage.Of(call.target);
        bool meets = false;
        for (uint32_t k = 0; reads && k < there.count && !meets; ++k) meets = !Empty(Meet(there.rects[k], call.bounds));
        if (meets) {
          whole.push_back(x.texture);
          break;
        }
      }
    }
    if (whole.size() > forced) {
      damage = Damage(layer);
      damage.CountShares(busiest, shares);
      build(damage, whole);
    }
    return damage;
  };
  std::vector<uint64_t> shares;
  Damage damage = damageOf({}, layer.target ? nullptr : &shares);
  if (!layer.target && busiest && memo) {
    // Most of the busiest target drawn again from a call on: the calls under it run once whole and
    // leave their picture for the next look.
    layer = LayerToStart(now, busiest, damage.Of(busiest).Texels(), shares);
    if (layer.target) {
      layer.under = UnderTexture(c, memo, busiest);
      if (layer.under) {
        damage = damageOf({busiest}, nullptr);
      } else {
        layer = {};
      }
    }
  }
  // The largest target drawn again over most of it: little was saved.
  if (largest) {
    const uint64_t drawn = damage.Of(largest->texture).Texels();
    *worth = layer.target || 5 * drawn < 4 * area(largest->texture);
  }
  // Drawn again over a carried target, the frame leaves there a picture no run has yet found as
  // it leaves it; but one cleared after it was read, as the last frame cleared it, starts the next
  // frame as it did.
  std::vector<const Texture2D*> recleared;
  for (const FrameRecord::Touch& t : next.touches) {
    const auto* texture = t.carried && t.written ? dynamic_cast<const Texture2D*>(t.object) : nullptr;
    if (!texture || damage.Of(texture).Empty()) continue;
    const auto use = std::find_if(textures.begin(), textures.end(), [&](const TextureUse& x) { return x.texture == texture; });
    if (use != textures.end() && use->cleared && now[use->clearAt].partner >= 0) {
      recleared.push_back(texture);
    } else {
      UnsettleCarried(c, texture);
    }
  }
  damage.Settle();
  damage.LeaveOutUnmet(&now, &known);
  RunRecordFiltered(c, next, &damage);
  SetDrawClip(c, nullptr);
  if (memo) {
    memo->bounds.resize(now.size());
    for (size_t i = 0; i < now.size(); ++i) memo->bounds[i] = now[i].bounds;
    memo->known = std::move(known);
  }
  if (memo) {
    memo->underValid = layer.target != nullptr;
    memo->underOf = layer.target;
    memo->underBytes = next.bytes.data();
    memo->underSize = next.bytes.size();
    memo->underSplit = layer.split;
  }
  for (const Texture2D* texture : recleared) KeepCarriedSettled(c, texture);
  return true;
}

}  // namespace host::gpu
