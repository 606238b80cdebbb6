// The bounds and outlines of a record's calls on their targets, from the clip-space positions
// and outputs a capture gives (GpuFrameDamageInternal.h).
#include "host/gpu/GpuFrameDamageInternal.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/gpu/GpuBuiltinVertex.h"
#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuInternal.h"

namespace host::gpu::damage {

namespace {

// Runs a record's bindings and data with only its wanted draws whose outputs are neither
// remembered nor computed on the processor, into the capture buffer: their outputs, rasterising
// nothing.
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
    if (!call.wanted || call.remembered || call.onProcessor) return false;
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

// A draw of a list of triangles, all of them captured.
bool ListsOfTriangles(const Call& call) {
  return call.topologyGl == GL_TRIANGLES && call.captured % 3 == 0 && call.captured == call.vertexCount;
}

// Where a draw and its substitute differ: the triangles with a vertex that differs, on either.
// With all their outputs captured, a triangle differs where its captured outputs do (the same
// outputs over the same pixel state give the same texels); else where its vertices do, over the
// same state. Outputs are compared only when both draws' came the same way (captured, or computed
// on the processor), which may round differently; with neither, every triangle differs.
// Lists of triangles of different lengths (a batch that gained or lost a sprite) are the same in
// their longest common start and end: a texel that no triangle between meets on either is drawn
// by the same triangles in the same order. The triangles between differ.
void ChangedTriangles(Call& call, const float* captured, const Call& other, const float* otherCaptured,
                      bool clipControl) {
  const uint32_t n = call.vertexCount, stride = call.stride;
  const bool strip = call.topologyGl == GL_TRIANGLE_STRIP;
  const bool byOutputs = call.allOutputs && other.allOutputs && call.floats == other.floats &&
                         call.pixelHash == other.pixelHash && call.onProcessor == other.onProcessor;
  const bool byVertices = !byOutputs && call.vertexBytes && other.vertexBytes && call.stateHash == other.stateHash &&
                          stride == other.stride;
  TexelRegion parts;
  const uint32_t triangles = call.captured / 3;
  const size_t triangleFloats = size_t(3) * call.floats;
  // Triangle t of this draw against triangle u of the other.
  const auto same = [&](uint32_t t, uint32_t u) {
    const uint32_t first = strip ? t : 3 * t, otherFirst = strip ? u : 3 * u;
    return byOutputs ? std::memcmp(captured + t * triangleFloats, otherCaptured + u * triangleFloats,
                                   triangleFloats * sizeof(float)) == 0
                     : byVertices && std::memcmp(call.vertexBytes + size_t(first) * stride,
                                                 other.vertexBytes + size_t(otherFirst) * stride,
                                                 size_t(3) * stride) == 0;
  };
  const uint32_t otherTriangles = other.captured / 3;
  const bool lengthsDiffer = otherTriangles != triangles;
  assert(!lengthsDiffer || (!strip && call.captured % 3 == 0 && other.captured % 3 == 0));
  uint32_t start = 0, end = 0;  // lengths differing: the common start's and end's triangles
  if (lengthsDiffer) {
    const uint32_t shorter = std::min(triangles, otherTriangles);
    while (start < shorter && same(start, start)) ++start;
    while (start + end < shorter && same(triangles - 1 - end, otherTriangles - 1 - end)) ++end;
  }
  for (uint32_t t = 0; t < triangles; ++t) {
    const uint32_t first = strip ? t : 3 * t;
    if (first + 3 > n) break;
    if (lengthsDiffer ? t < start || t >= triangles - end : same(t, t)) continue;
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

}  // namespace

namespace {

// A captured triangle of the textured pair, flat on its target: where its corners land and where
// they sample.
struct Flat {
  float px[3], py[3], u[3], v[3];
};

// False where perspective would bend the map (its w differs from the draw's first, `w0`) or it
// samples past the texture's edge, where coordinates may wrap.
bool ReadFlat(const Call& call, const float* captured, uint32_t first, float w0, bool clipControl, Flat* f) {
  for (uint32_t k = 0; k < 3; ++k) {
    const float* q = captured + (first + k) * call.floats;
    if (std::fabs(q[3] - w0) > 1e-5f * std::fabs(w0) || !OnTarget(call, q, clipControl, &f->px[k], &f->py[k]))
      return false;
    f->u[k] = q[4];
    f->v[k] = q[5];
    if (!(f->u[k] >= -1e-4f && f->u[k] <= 1.0001f && f->v[k] >= -1e-4f && f->v[k] <= 1.0001f)) return false;
  }
  return true;
}

// The bounds of the box's corners (x0, y0, x1, y1) carried from the triangle's corners `fx`, `fy`
// to `tx`, `ty` at the same weights; false when the triangle has no area there (`least`).
bool CarryBox(const float* fx, const float* fy, const float* tx, const float* ty, const float box[4], float least,
              float out[4]) {
  const float dx1 = fx[1] - fx[0], dx2 = fx[2] - fx[0], dy1 = fy[1] - fy[0], dy2 = fy[2] - fy[0];
  const float det = dx1 * dy2 - dx2 * dy1;
  if (std::fabs(det) < least) return false;
  out[0] = out[1] = 1e30f;
  out[2] = out[3] = -1e30f;
  for (const float x : {box[0], box[2]}) {
    for (const float y : {box[1], box[3]}) {
      // (x, y) = f0 + a * (f1 - f0) + b * (f2 - f0), the same weights on the other side.
      const float a = ((x - fx[0]) * dy2 - (y - fy[0]) * dx2) / det;
      const float b = ((y - fy[0]) * dx1 - (x - fx[0]) * dy1) / det;
      const float cx = tx[0] + a * (tx[1] - tx[0]) + b * (tx[2] - tx[0]);
      const float cy = ty[0] + a * (ty[1] - ty[0]) + b * (ty[2] - ty[0]);
      out[0] = std::min(out[0], cx);
      out[2] = std::max(out[2], cx);
      out[1] = std::min(out[1], cy);
      out[3] = std::max(out[3], cy);
    }
  }
  return true;
}

}  // namespace

Rect ShownArea(const Call& call, const float* captured, const Rect& area, const Texture2D* sampled,
               bool clipControl) {
  if (!call.texCoord || call.mode != GL_TRIANGLES) return call.bounds;
  const float tw = float(sampled->desc.width), th = float(sampled->desc.height);
  const float box[4] = {float(area.left - 1) / tw, float(area.top - 1) / th, float(area.right + 1) / tw,
                        float(area.bottom + 1) / th};
  Rect shown = kNoRect;
  const float w0 = captured[3];
  for (uint32_t t = 0; t + 3 <= call.captured; t += 3) {
    Flat f;
    if (!ReadFlat(call, captured, t, w0, clipControl, &f)) return call.bounds;
    const float tx0 = std::min({f.px[0], f.px[1], f.px[2]}), tx1 = std::max({f.px[0], f.px[1], f.px[2]});
    const float ty0 = std::min({f.py[0], f.py[1], f.py[2]}), ty1 = std::max({f.py[0], f.py[1], f.py[2]});
    float on[4];
    if (!CarryBox(f.u, f.v, f.px, f.py, box, 1e-12f, on)) {
      // One texel stretched over the triangle, or a line of them: all of it may show the area.
      shown = Join(shown, TexelsAround(tx0, ty0, tx1, ty1, call.limit));
      continue;
    }
    const float x0 = std::max(on[0], tx0), x1 = std::min(on[2], tx1);
    const float y0 = std::max(on[1], ty0), y1 = std::min(on[3], ty1);
    if (x0 <= x1 && y0 <= y1) shown = Join(shown, TexelsAround(x0, y0, x1, y1, call.limit));
  }
  return shown;
}

Rect SampledArea(const Call& call, const float* captured, const Texture2D* sampled, bool clipControl) {
  const Rect whole = WholeOf(sampled);
  if (!call.texCoord || call.mode != GL_TRIANGLES || call.captured == 0) return whole;
  const float tw = float(sampled->desc.width), th = float(sampled->desc.height);
  Rect area = kNoRect;
  const float w0 = captured[3];
  for (uint32_t t = 0; t + 3 <= call.captured; t += 3) {
    Flat f;
    if (!ReadFlat(call, captured, t, w0, clipControl, &f)) return whole;
    // What of the triangle the draw can write: its bounds within the call's limit. The map of
    // that box's corners bounds what its texels sample.
    const float box[4] = {std::max(std::min({f.px[0], f.px[1], f.px[2]}), float(call.limit.left)),
                          std::max(std::min({f.py[0], f.py[1], f.py[2]}), float(call.limit.top)),
                          std::min(std::max({f.px[0], f.px[1], f.px[2]}), float(call.limit.right)),
                          std::min(std::max({f.py[0], f.py[1], f.py[2]}), float(call.limit.bottom))};
    float uv[4];
    if (box[0] > box[2] || box[1] > box[3] || !CarryBox(f.px, f.py, f.u, f.v, box, 1e-6f, uv)) continue;
    // Filtering reaches a texel beyond each side.
    area = Join(area, TexelsAround(uv[0] * tw, uv[1] * th, uv[2] * tw, uv[3] * th, whole));
  }
  return area;
}

bool CaptureBounds(DeviceContext* c, const FrameRecord& kept, std::vector<Call>& old,
                   const FrameRecord& next, std::vector<Call>& now, const LookMemo* memo,
                   std::vector<float>* captured, OutputsBy by) {
  const bool computes = by == OutputsBy::ProcessorWherePossible;
  uint32_t oldVertices = 0, vertices = 0, remembered = 0, computed = 0;
  // The memo's outputs of a kept call: captured by the last look (kNotCaptured: not).
  const auto memoStart = [&](int kept) {
    return memo && kept >= 0 ? memo->start[size_t(kept)] : LookMemo::kNotCaptured;
  };
  for (Call& call : old) {
    if (!call.wanted) continue;
    const uint32_t floats = call.captured * call.floats;
    call.remembered = memoStart(int(&call - old.data())) != LookMemo::kNotCaptured;
    // The memo's were found by the last look the same way from the same record.
    call.onProcessor = computes && call.computable;
    (call.remembered ? remembered : call.onProcessor ? computed : oldVertices) += floats;
  }
  vertices = oldVertices;
  // A next call the same as a kept one the last look captured gives the same outputs: a call that
  // reads a target drawn this frame is wanted every frame, yet captured once.
  for (Call& call : now) {
    if (!call.wanted) continue;
    const Call* kept = call.partner >= 0 ? &old[size_t(call.partner)] : nullptr;
    call.remembered = kept && kept->captured == call.captured && kept->floats == call.floats &&
                      memoStart(call.partner) != LookMemo::kNotCaptured;
    // Remembered, its outputs are its partner's, found as that one's were.
    call.onProcessor = computes && (call.remembered ? kept->computable : call.computable);
    (call.remembered ? remembered : call.onProcessor ? computed : vertices) += call.captured * call.floats;
  }
  if (vertices + remembered + computed == 0) return false;
  DeviceCore* core = c->core;
  std::vector<float>& positions = *captured;
  positions.resize(vertices);
  // The draws left (a game's programs) captured, when there are any.
  if (vertices) {
    const size_t bytes = size_t(vertices) * 4;
    if (!core->captureBuffer) glGenBuffers(1, &core->captureBuffer);
    glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, core->captureBuffer);
    // Zeros where no vertex came (w = 0 reads as reaching everywhere).
    static std::vector<uint8_t> zeros;
    if (zeros.size() < bytes) zeros.resize(bytes);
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
  positions.reserve(size_t(vertices) + remembered + computed);
  const auto fromMemo = [&](Call& call, int kept) {
    const uint32_t from = memoStart(kept);
    call.start = uint32_t(positions.size());
    positions.insert(positions.end(), memo->captured.begin() + from,
                     memo->captured.begin() + from + call.captured * call.floats);
  };
  for (Call& call : old) {
    if (call.remembered) fromMemo(call, int(&call - old.data()));
  }
  for (Call& call : now) {
    if (call.remembered) fromMemo(call, call.partner);
  }
  for (std::vector<Call>* calls : {&old, &now}) {
    for (Call& call : *calls) {
      if (!call.wanted || call.remembered || !call.onProcessor) continue;
      call.start = uint32_t(positions.size());
      positions.resize(positions.size() + size_t(call.captured) * call.floats);
      const BuiltinVertexDraw draw{call.vertexBytes, call.vertexCount,   call.stride,      call.layout,
                                   call.transforms,  call.material,      call.topologyGl,  call.texCoord,
                                   core->clipControl};
      RunBuiltinVertex(draw, call.captured, positions.data() + call.start);
    }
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
    if (call.captured != other.captured && !(ListsOfTriangles(call) && ListsOfTriangles(other))) continue;
    const float* a = positions.data() + call.start;
    const float* b = positions.data() + other.start;
    ChangedTriangles(call, a, other, b, core->clipControl);
    ChangedTriangles(other, b, call, a, core->clipControl);
    other.substituted = call.substituted = true;
  }
  return vertices + computed > 0;
}

}  // namespace host::gpu::damage
