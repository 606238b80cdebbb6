// A changed frame drawn again only where it differs from the last one (GpuFrameDamage.h).
#include "host/gpu/GpuFrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuFrameOps.h"
#include "host/gpu/GpuFrameRecord.h"
#include "host/gpu/GpuInternal.h"

namespace host::gpu {

namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 31);
}

uint64_t HashBytes(const uint8_t* p, size_t size) {
  uint64_t h = size;
  for (; size >= 8; p += 8, size -= 8) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    h = Mix(h, v);
  }
  uint64_t tail = 0;
  std::memcpy(&tail, p, size);
  return Mix(h, tail);
}

constexpr Rect kNoRect{0, 0, 0, 0};

bool Empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

Rect Meet(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

Rect Join(const Rect& a, const Rect& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

Rect WholeOf(const Texture2D* t) {
  return {0, 0, int32_t(t->desc.width), int32_t(t->desc.height)};
}

// One clear, draw or copy of a record: what it writes, what it reads, and where it can write.
struct Call {
  enum class Kind : uint8_t { Clear, Draw, Copy };
  Kind kind;
  uint64_t hash;            // the call with all the state and data it depends on
  Texture2D* target;        // the one texture it writes
  Texture2D* reads[kMaxStages] = {};  // by stage (a copy's source at 0)
  uint32_t readCount = 0;   // stages up to the last one bound
  uint32_t captured = 0;    // vertices it gives to the capture (0: none)
  uint32_t floats = 0;      // floats of each (Program::captured)
  bool texCoord = false;    // the textured pair: floats 4 and 5 are where it samples
  bool allOutputs = false;  // every output the pixel stage reads is captured
  uint32_t start = 0;       // the float where they start in the capture
  GLenum mode = GL_POINTS;  // the capture's primitive
  GLenum topologyGl = GL_POINTS;
  Viewport viewport{};
  Rect limit{};             // viewport, scissor box and target: all it can write
  Rect bounds{};            // what it writes, once known
  bool wanted = false;      // its positions are captured
  int partner = -1;         // the matching call of the other record
  // A draw of vertices sent with it: where they lie in the record, how many, and the hash of all
  // the draw depends on but them.
  const uint8_t* vertexBytes = nullptr;
  uint32_t vertexCount = 0, stride = 0;
  uint64_t stateHash = 0;
  // The hash of all the draw depends on but what feeds only its vertex stage (its vertices and
  // the vertex stage's globals): with all its outputs captured, where they are equal it draws the
  // same texels.
  uint64_t pixelHash = 0;
  int substitute = -1;  // the draw of the other record in its place, over the same state
  bool substituted = false;  // its bounds are only where it differs from its substitute
  TexelRegion parts;         // substituted: the rectangles where it differs (changes far apart kept apart)
};

// The primitive a capture takes a topology's vertices as, and how many vertices it gives.
uint32_t CapturedVertices(GLenum topology, uint32_t n, GLenum* mode) {
  switch (topology) {
    case GL_TRIANGLES:
      *mode = GL_TRIANGLES;
      return n - n % 3;
    case GL_TRIANGLE_STRIP:
      *mode = GL_TRIANGLES;
      return n >= 3 ? 3 * (n - 2) : 0;
    case GL_LINES:
      *mode = GL_LINES;
      return n - n % 2;
    case GL_LINE_STRIP:
      *mode = GL_LINES;
      return n >= 2 ? 2 * (n - 1) : 0;
    default:
      return 0;  // points take their size from the program: taken as reaching everywhere
  }
}

// What a record does with a texture.
struct TextureUse {
  Texture2D* texture;
  bool read, written;
  // Cleared whole after it was read, at call `clearAt`: a scratch surface drawn on, shown, and
  // cleared for the next frame. Nothing writes it after that clear but another.
  bool cleared = false;
  size_t clearAt = 0;
};

// A record read as its calls; false when its picture cannot be drawn in part.
class Reader {
 public:
  explicit Reader(const DeviceContext* c) : context_(c) {}
  // False when the picture cannot be drawn in part; `Unsettled` then tells whether only a target
  // drawn over what it held, not yet found settled, stood in the way (a later frame may be).
  bool Unsettled() const { return unsettled_; }
  bool Read(const FrameRecord& f, std::vector<Call>* calls, std::vector<TextureUse>* textures);

 private:
  // The state the calls depend on, as hashes of the operations that set it.
  enum Slot : uint32_t {
    kTargets,
    kViewport,
    kScissor,
    kBlend,
    kDepth,
    kRaster,
    kTopology,
    kLayout,
    kVertexBuffer,
    kProgram,
    kSamplers,
    kResources = kSamplers + kMaxStages,
    kConstants = kResources + kMaxStages,
    kSlots = kConstants + 2 * kMaxConstantSlots
  };
  const DeviceContext* context_;
  bool unsettled_ = false;
  uint64_t slots_[kSlots] = {};
  std::vector<std::pair<const Object*, uint64_t>> contents_;  // buffers' and programs' data
  std::vector<std::pair<const Object*, uint64_t>> pixelContents_;  // programs' pixel-stage globals
  RenderTargetView* targets_[kMaxTargets] = {};
  DepthStencilView* depthTarget_ = nullptr;
  bool depthUsed_ = false;
  Viewport viewport_{};
  Rect scissor_{};
  bool scissorOn_ = true;
  ShaderResourceView* stages_[kMaxStages] = {};
  Program* program_ = nullptr;
  Buffer* constants_[2 * kMaxConstantSlots] = {};
  Buffer* vertexBuffer_ = nullptr;
  GLenum topology_ = GL_POINTS;
  std::vector<TextureUse>* textures_ = nullptr;

  static uint64_t& In(std::vector<std::pair<const Object*, uint64_t>>& list, const Object* o) {
    for (auto& [object, hash] : list) {
      if (object == o) return hash;
    }
    list.push_back({o, 0});
    return list.back().second;
  }
  uint64_t& ContentOf(const Object* o) { return In(contents_, o); }
  uint64_t& PixelContentOf(const Object* o) { return In(pixelContents_, o); }
  TextureUse& UseOf(Texture2D* t) {
    for (TextureUse& x : *textures_) {
      if (x.texture == t) return x;
    }
    textures_->push_back({t, false, false});
    return textures_->back();
  }
  // A write after a read: the read did not see the texture finished.
  bool Writes(Texture2D* t) {
    TextureUse& x = UseOf(t);
    x.written = true;
    return !x.read && !x.cleared;
  }
  // A whole colour clear after a read, once (RedrawChanged sees that the reads find it drawn).
  bool ClearsAfterRead(Texture2D* t, size_t at) {
    TextureUse& x = UseOf(t);
    if (x.cleared) return false;
    x.cleared = true;
    x.clearAt = at;
    return true;
  }
  bool Draw(const uint8_t* op, size_t size, uint32_t vertices, std::vector<Call>* calls);
};

bool Reader::Draw(const uint8_t* op, size_t size, uint32_t vertices, std::vector<Call>* calls) {
  Call call{};
  call.kind = Call::Kind::Draw;
  Texture2D* target = nullptr;
  for (RenderTargetView* v : targets_) {
    if (!v) continue;
    if (target) return false;
    target = v->texture;
  }
  if (!target || (depthTarget_ && depthUsed_)) return false;
  call.target = target;
  uint64_t h = HashBytes(reinterpret_cast<const uint8_t*>(slots_), sizeof slots_);
  h = Mix(h, ContentOf(program_));
  for (Buffer* b : constants_) {
    if (b) h = Mix(h, ContentOf(b));
  }
  uint64_t pixel = HashBytes(reinterpret_cast<const uint8_t*>(slots_), sizeof slots_);
  pixel = Mix(pixel, PixelContentOf(program_));
  for (Buffer* b : constants_) {
    if (b) pixel = Mix(pixel, ContentOf(b));
  }
  call.pixelHash = Mix(pixel, vertices);
  if (vertexBuffer_) h = Mix(h, ContentOf(vertexBuffer_));
  call.stateHash = h;
  call.hash = Mix(h, HashBytes(op, size));
  if (static_cast<FrameOp>(*op) == FrameOp::DrawBytes) {
    const uint64_t bytes = size - (1 + sizeof(uint32_t) + sizeof(uint64_t));
    if (vertices && bytes % vertices == 0) {
      call.vertexBytes = op + (size - bytes);
      call.vertexCount = vertices;
      call.stride = uint32_t(bytes / vertices);
    }
  }
  for (uint32_t k = 0; k < kMaxStages; ++k) {
    if (!stages_[k]) continue;
    call.reads[k] = stages_[k]->texture;
    call.readCount = k + 1;
    UseOf(stages_[k]->texture).read = true;
  }
  if (!Writes(target)) return false;
  call.viewport = viewport_;
  const Viewport& vp = viewport_;
  Rect limit{int32_t(std::floor(vp.x)), int32_t(std::floor(vp.y)), int32_t(std::ceil(vp.x + vp.width)),
             int32_t(std::ceil(vp.y + vp.height))};
  if (scissorOn_) limit = Meet(limit, scissor_);
  call.limit = Meet(limit, WholeOf(target));
  call.topologyGl = topology_;
  call.floats = program_ ? program_->captured.floats : 0;
  call.texCoord = program_ && program_->captured.texCoord;
  call.allOutputs = program_ && program_->captured.all;
  call.captured = call.floats ? CapturedVertices(topology_, vertices, &call.mode) : 0;
  // Points, and anything the capture cannot give, reach all the draw can write.
  call.bounds = call.captured ? kNoRect : call.limit;
  calls->push_back(call);
  return true;
}

bool Reader::Read(const FrameRecord& f, std::vector<Call>* calls, std::vector<TextureUse>* textures) {
  textures_ = textures;
  // A target drawn on over what it held holds what the kept record left only where that record
  // leaves it as it finds it (GpuCarriedTargets.h).
  const bool carries = std::any_of(f.touches.begin(), f.touches.end(), [&](const FrameRecord::Touch& t) {
    return t.carried && t.written && !CarriedSettled(context_, t.object);
  });
  if (carries) {
    unsettled_ = true;
    return false;
  }
  const uint8_t* p = f.bytes.data();
  const uint8_t* end = p + f.bytes.size();
  while (p < end) {
    const uint8_t* op = p;
    const auto hashOp = [&] { return HashBytes(op, size_t(p - op)); };
    switch (static_cast<FrameOp>(*p++)) {
      case FrameOp::Targets:
        for (RenderTargetView*& v : targets_) v = GetArg<RenderTargetView*>(p);
        depthTarget_ = GetArg<DepthStencilView*>(p);
        slots_[kTargets] = hashOp();
        break;
      case FrameOp::ClearColour:
      case FrameOp::ClearDepth: {
        const bool colour = static_cast<FrameOp>(*op) == FrameOp::ClearColour;
        Texture2D* t;
        if (colour) {
          t = GetArg<RenderTargetView*>(p)->texture;
          p += 4 * sizeof(float);
        } else {
          t = GetArg<DepthStencilView*>(p)->texture;
          p += sizeof(uint32_t) + sizeof(float) + sizeof(uint8_t);
        }
        if (!Writes(t) && !(colour && ClearsAfterRead(t, calls->size()))) return false;
        Call call{};
        call.kind = Call::Kind::Clear;
        call.hash = hashOp();
        call.target = t;
        call.limit = call.bounds = WholeOf(t);
        calls->push_back(call);
        break;
      }
      case FrameOp::Viewport:
        viewport_ = GetArg<Viewport>(p);
        slots_[kViewport] = hashOp();
        break;
      case FrameOp::Scissor:
        scissor_ = GetArg<Rect>(p);
        slots_[kScissor] = hashOp();
        break;
      case FrameOp::Blend:
        p += sizeof(BlendDesc);
        slots_[kBlend] = hashOp();
        break;
      case FrameOp::DepthState: {
        const auto desc = GetArg<DepthStencilDesc>(p);
        p += sizeof(uint32_t);
        depthUsed_ = desc.depthEnable || desc.stencilEnable;
        slots_[kDepth] = hashOp();
        break;
      }
      case FrameOp::Raster:
        scissorOn_ = GetArg<RasterizerDesc>(p).scissorEnable;
        slots_[kRaster] = hashOp();
        break;
      case FrameOp::Sampler: {
        const auto stage = GetArg<uint32_t>(p);
        p += sizeof(SamplerDesc);
        slots_[kSamplers + stage] = hashOp();
        break;
      }
      case FrameOp::Resource: {
        const auto stage = GetArg<uint32_t>(p);
        stages_[stage] = GetArg<ShaderResourceView*>(p);
        slots_[kResources + stage] = hashOp();
        break;
      }
      case FrameOp::SetProgram:
        program_ = GetArg<Program*>(p);
        slots_[kProgram] = hashOp();
        break;
      case FrameOp::Constants: {
        const auto pixel = GetArg<bool>(p);
        const auto slot = GetArg<uint32_t>(p);
        const uint32_t at = (pixel ? kMaxConstantSlots : 0) + slot;
        constants_[at] = GetArg<Buffer*>(p);
        slots_[kConstants + at] = hashOp();
        break;
      }
      case FrameOp::Layout:
        p += sizeof(InputLayout*);
        slots_[kLayout] = hashOp();
        break;
      case FrameOp::VertexBuffer:
        vertexBuffer_ = GetArg<Buffer*>(p);
        p += 2 * sizeof(uint32_t);
        slots_[kVertexBuffer] = hashOp();
        break;
      case FrameOp::Topology:
        topology_ = GlTopology(GetArg<PrimitiveTopology>(p));
        slots_[kTopology] = hashOp();
        break;
      case FrameOp::TopologyGl:
        topology_ = GetArg<GLenum>(p);
        slots_[kTopology] = hashOp();
        break;
      case FrameOp::Draw: {
        const auto count = GetArg<uint32_t>(p);
        p += sizeof(uint32_t);
        if (!Draw(op, size_t(p - op), count, calls)) return false;
        break;
      }
      case FrameOp::DrawBytes: {
        const auto count = GetArg<uint32_t>(p);
        p += GetArg<uint64_t>(p);
        if (!Draw(op, size_t(p - op), count, calls)) return false;
        break;
      }
      case FrameOp::BufferUpdate: {
        const auto* buffer = GetArg<Buffer*>(p);
        const auto begin = GetArg<uint32_t>(p);
        const auto size = GetArg<uint32_t>(p);
        uint64_t& content = ContentOf(buffer);
        // A whole update names all the buffer holds: two records that leave the same bytes in it
        // draw alike after it, however they got there (the transforms set for a surface drawn in
        // one frame only, and set back). An update of a part counts with those before it.
        if (begin == 0 && size == buffer->desc.byteWidth) {
          content = HashBytes(p, size);
        } else {
          content = Mix(content, HashBytes(op, size_t(p + size - op)));
        }
        p += size;
        break;
      }
      case FrameOp::Globals: {
        const auto* program = GetArg<Program*>(p);
        uint64_t pixel = Mix(0, uint64_t(program->globalsSize));
        for (const auto& [begin, end] : program->pixelGlobals) {
          if (end <= program->globalsSize) pixel = Mix(pixel, HashBytes(p + begin, end - begin));
        }
        PixelContentOf(program) = pixel;
        p += program->globalsSize;
        ContentOf(program) = hashOp();
        break;
      }
      case FrameOp::Copy: {
        Texture2D* dest = GetArg<Texture2D*>(p);
        Texture2D* source = GetArg<Texture2D*>(p);
        UseOf(source).read = true;
        if (!Writes(dest)) return false;
        Call call{};
        call.kind = Call::Kind::Copy;
        call.hash = hashOp();
        call.target = dest;
        call.reads[call.readCount++] = source;
        call.limit = call.bounds = WholeOf(dest);
        calls->push_back(call);
        break;
      }
    }
  }
  return true;
}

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
    if (!call.wanted) return false;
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

// The area of each texture the next record writes that it must draw again: each call on it is
// run once within each of its rectangles.
class Damage final : public RecordFilter {
 public:
  TexelRegion& Of(const Texture2D* t) {
    for (auto& [texture, region] : areas_) {
      if (texture == t) return region;
    }
    areas_.push_back({t, {}});
    return areas_.back().second;
  }
  void Add(const Texture2D* t, const Rect& r) { Of(t).Add(r); }
  bool Clear(DeviceContext* c, Texture2D* target) override { return Clip(c, target); }
  bool Draw(DeviceContext* c, RenderTargetView* const* targets, uint32_t) override {
    for (uint32_t i = 0; i < kMaxTargets; ++i) {
      if (targets[i]) return Clip(c, targets[i]->texture);
    }
    return false;
  }
  void Drawn(DeviceContext*) override {}
  bool Copy(DeviceContext* c, Texture2D* dest) override { return Clip(c, dest); }
  bool Again(DeviceContext* c) override {
    if (!clipping_ || ++at_ >= clipping_->count) return false;
    SetDrawClip(c, &clipping_->rects[at_]);
    return true;
  }

 private:
  bool Clip(DeviceContext* c, const Texture2D* t) {
    clipping_ = &Of(t);
    at_ = 0;
    if (clipping_->Empty()) return false;
    SetDrawClip(c, &clipping_->rects[0]);
    return true;
  }
  std::vector<std::pair<const Texture2D*, TexelRegion>> areas_;
  const TexelRegion* clipping_ = nullptr;  // the region of the call's target, while it runs
  uint32_t at_ = 0;
};

// Captures the wanted draws' positions of both records and sets their bounds.
void CaptureBounds(DeviceContext* c, const FrameRecord& kept, std::vector<Call>& old,
                   const FrameRecord& next, std::vector<Call>& now, std::vector<float>* captured) {
  uint32_t oldVertices = 0, vertices = 0;
  for (const Call& call : old) oldVertices += call.wanted ? call.captured * call.floats : 0;
  vertices = oldVertices;
  for (const Call& call : now) vertices += call.wanted ? call.captured * call.floats : 0;
  if (vertices == 0) return;
  DeviceCore* core = c->core;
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
  std::vector<float>& positions = *captured;
  positions.resize(vertices);
  glGetBufferSubData(GL_TRANSFORM_FEEDBACK_BUFFER, 0, GLsizeiptr(bytes), positions.data());
  glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, 0);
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

}  // namespace

bool RedrawChanged(DeviceContext* c, const FrameRecord& kept, const FrameRecord& next, bool* worth) {
  *worth = false;
  std::vector<Call> old, now;
  std::vector<TextureUse> oldTextures, textures;
  Reader keptReader(c), nextReader(c);
  if (!keptReader.Read(kept, &old, &oldTextures) || !nextReader.Read(next, &now, &textures)) {
    // Run whole, the frame may settle its carried targets: the next one is looked at again.
    *worth = keptReader.Unsettled() || nextReader.Unsettled();
    return false;
  }
  Match(old, now);
  // Most calls changed: the picture would be drawn again nearly whole, after the capture.
  const size_t changed = size_t(std::count_if(now.begin(), now.end(), [](const Call& call) {
    return call.partner < 0 && call.substitute < 0;
  }));
  if (2 * changed > now.size()) return false;
  *worth = true;
  for (Call& call : old) call.wanted = call.partner < 0 && call.captured > 0;
  for (Call& call : now) {
    call.wanted = call.captured > 0 && (call.partner < 0 || Reads(call, textures));
  }
  std::vector<float> captured;
  CaptureBounds(c, kept, old, next, now, &captured);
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
    const auto addCall = [&](const Call& call) {
      if (!call.substituted) return damage.Add(call.target, call.bounds);
      for (uint32_t i = 0; i < call.parts.count; ++i) damage.Add(call.target, call.parts.rects[i]);
    };
    // What the kept record drew where the next one draws nothing is left as it is.
    for (const Call& call : old) {
      if (call.partner < 0 && writes(call.target)) addCall(call);
    }
    for (const Call& call : now) {
      if (call.partner < 0) {
        addCall(call);
        if (!call.substituted) continue;
      }
      // A call like the last frame's changes where what it reads changed.
      for (uint32_t k = 0; k < call.readCount; ++k) {
        if (!call.reads[k] || damage.Of(call.reads[k]).Empty()) continue;
        const TexelRegion areas = damage.Of(call.reads[k]);
        for (uint32_t i = 0; i < areas.count; ++i) {
          const Rect& area = areas.rects[i];
          if (call.kind == Call::Kind::Copy) {
            damage.Add(call.target, area);
          } else if (call.texCoord) {
            // The textured pair samples stage 0 alone.
            if (k == 0)
              damage.Add(call.target, call.wanted ? ShownArea(call, captured.data() + call.start, area,
                                                              call.reads[0], c->core->clipControl)
                                                  : call.bounds);
          } else {
            damage.Add(call.target, call.bounds);
          }
        }
      }
    }
  };
  Damage damage;
  std::vector<const Texture2D*> whole;
  build(damage, whole);
  // A surface cleared after it was read holds, where it is not drawn again, the clear, not what
  // the reads before the clear took from it: where such a read runs again, it runs again whole.
  for (const TextureUse& x : textures) {
    if (!x.cleared || damage.Of(x.texture).Texels() == uint64_t(x.texture->desc.width) * x.texture->desc.height)
      continue;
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
  if (!whole.empty()) {
    damage = Damage();
    build(damage, whole);
  }
  // The largest target drawn again over most of it: little was saved.
  const TextureUse* largest = nullptr;
  for (const TextureUse& x : textures) {
    const auto area = [](const Texture2D* t) { return uint64_t(t->desc.width) * t->desc.height; };
    if (x.written && (!largest || area(x.texture) > area(largest->texture))) largest = &x;
  }
  if (largest) {
    const uint64_t drawn = damage.Of(largest->texture).Texels();
    *worth = 5 * drawn < 4 * uint64_t(largest->texture->desc.width) * largest->texture->desc.height;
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
  RunRecordFiltered(c, next, &damage);
  SetDrawClip(c, nullptr);
  for (const Texture2D* texture : recleared) KeepCarriedSettled(c, texture);
  return true;
}

}  // namespace host::gpu
