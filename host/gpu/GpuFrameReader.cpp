// A record as a look at a changed frame reads it (GpuFrameLook.h).
#include "host/gpu/GpuFrameLook.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>

#include "host/gpu/GpuBuiltinVertex.h"
#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuFrameOps.h"
#include "host/gpu/GpuFrameRecord.h"

namespace host::gpu::look {

namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 31);
}

uint64_t Word(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Four chains take eight bytes each a step, so their multiplies overlap (a record's vertex bytes
// are most of what a look hashes); the chains are mixed into one in their order at the end.
uint64_t HashBytes(const uint8_t* p, size_t size) {
  uint64_t h = size;
  if (size >= 32) {
    uint64_t b = size ^ 0x243F6A8885A308D3ull, c = size ^ 0x13198A2E03707344ull, d = size ^ 0xA4093822299F31D0ull;
    for (; size >= 32; p += 32, size -= 32) {
      h = Mix(h, Word(p));
      b = Mix(b, Word(p + 8));
      c = Mix(c, Word(p + 16));
      d = Mix(d, Word(p + 24));
    }
    h = Mix(Mix(Mix(h, b), c), d);
  }
  for (; size >= 8; p += 8, size -= 8) h = Mix(h, Word(p));
  uint64_t tail = 0;
  std::memcpy(&tail, p, size);
  return Mix(h, tail);
}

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
  InputLayout* layout_ = nullptr;
  uint32_t stride_ = 0;
  // Whether the built-in vertex stage can read the layout at the stride (CanRunBuiltinVertex),
  // once asked since either was set.
  enum class Readable : uint8_t { Unasked, Yes, No } readable_ = Readable::Unasked;
  bool BuiltinReads() {
    if (readable_ == Readable::Unasked) readable_ = CanRunBuiltinVertex(layout_, stride_) ? Readable::Yes : Readable::No;
    return readable_ == Readable::Yes;
  }
  // Each buffer the record updates: what it holds, where its last update was whole and none in
  // part came after it (else null).
  struct Contents {
    const Buffer* buffer;
    const uint8_t* bytes;
  };
  std::vector<Contents> wholes_;
  const uint8_t* WholeContents(const Buffer* b, uint32_t least) const {
    if (!b || b->desc.byteWidth < least) return nullptr;
    for (const Contents& c : wholes_) {
      if (c.buffer == b) return c.bytes;
    }
    return nullptr;
  }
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
  call.replayable = static_cast<FrameOp>(*op) == FrameOp::DrawBytes && program_ && program_->globalCount == 0 &&
                    std::all_of(std::begin(constants_), std::end(constants_),
                                [](const Buffer* b) { return !b || b->KeepsContents(); });
  if (static_cast<FrameOp>(*op) == FrameOp::DrawBytes) {
    const uint64_t bytes = size - (1 + sizeof(uint32_t) + sizeof(uint64_t));
    if (vertices && bytes % vertices == 0) {
      call.vertexBytes = op + (size - bytes);
      call.vertexCount = vertices;
      call.stride = uint32_t(bytes / vertices);
    }
  }
  if (call.vertexBytes && program_ && program_->captured.builtin && call.stride == stride_ && BuiltinReads()) {
    call.layout = layout_;
    call.transforms = WholeContents(constants_[0], kBuiltinTransformBytes);
    call.material = WholeContents(constants_[1], kBuiltinMaterialBytes);
    call.computable = call.transforms && call.material;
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

}  // namespace

bool CarriesUnsettled(const DeviceContext* c, const FrameRecord& f) {
  return std::any_of(f.touches.begin(), f.touches.end(), [&](const FrameRecord::Touch& t) {
    return t.carried && t.written && !CarriedSettled(c, t.object);
  });
}

bool Reader::Read(const FrameRecord& f, std::vector<Call>* calls, std::vector<TextureUse>* textures) {
  textures_ = textures;
  if (CarriesUnsettled(context_, f)) {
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
        call.replayable = true;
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
        layout_ = GetArg<InputLayout*>(p);
        readable_ = Readable::Unasked;
        slots_[kLayout] = hashOp();
        break;
      case FrameOp::VertexBuffer:
        vertexBuffer_ = GetArg<Buffer*>(p);
        stride_ = GetArg<uint32_t>(p);
        readable_ = Readable::Unasked;
        p += sizeof(uint32_t);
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
        const bool whole = begin == 0 && size == buffer->desc.byteWidth;
        if (whole) {
          content = HashBytes(p, size);
        } else {
          content = Mix(content, HashBytes(op, size_t(p + size - op)));
        }
        const auto known = std::find_if(wholes_.begin(), wholes_.end(), [&](const Contents& c) { return c.buffer == buffer; });
        if (known != wholes_.end()) {
          known->bytes = whole ? p : nullptr;
        } else if (whole) {
          wholes_.push_back({buffer, p});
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

bool ReadRecord(const DeviceContext* c, const FrameRecord& f, std::vector<Call>* calls,
                std::vector<TextureUse>* textures, bool* unsettled) {
  Reader reader(c);
  const bool read = reader.Read(f, calls, textures);
  *unsettled = reader.Unsettled();
  return read;
}

}  // namespace host::gpu::look
