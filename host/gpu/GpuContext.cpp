// The immediate context: a shadow of the bound state. Fixed-function state reaches OpenGL when
// it is set (and only when it changes); programs, textures, constant blocks and vertex input are
// bound just before a draw. The context holds a reference on everything bound to it.
#include "host/gpu/GpuContext.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/gpu/GpuBlendFold.h"
#include "host/gpu/GpuFrameRecord.h"
#include "host/gpu/GpuInternal.h"

namespace host::gpu {

namespace {

template <class T>
void Rebind(T*& slot, T* value) {
  if (slot == value) return;
  AddRefObject(value);
  ReleaseObject(slot);
  slot = value;
}

GLenum GlBlend(Blend b) {
  switch (b) {
    case Blend::Zero:
      return GL_ZERO;
    case Blend::One:
      return GL_ONE;
    case Blend::SrcColor:
      return GL_SRC_COLOR;
    case Blend::InvSrcColor:
      return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SrcAlpha:
      return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestAlpha:
      return GL_DST_ALPHA;
    case Blend::InvDestAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
    case Blend::DestColor:
      return GL_DST_COLOR;
    case Blend::InvDestColor:
      return GL_ONE_MINUS_DST_COLOR;
    case Blend::SrcAlphaSat:
      return GL_SRC_ALPHA_SATURATE;
    case Blend::BlendFactor:
      return GL_CONSTANT_COLOR;
    case Blend::InvBlendFactor:
      return GL_ONE_MINUS_CONSTANT_COLOR;
  }
  return GL_ZERO;
}

GLenum GlComparison(Comparison c) {
  switch (c) {
    case Comparison::Never:
      return GL_NEVER;
    case Comparison::Less:
      return GL_LESS;
    case Comparison::Equal:
      return GL_EQUAL;
    case Comparison::LessEqual:
      return GL_LEQUAL;
    case Comparison::Greater:
      return GL_GREATER;
    case Comparison::NotEqual:
      return GL_NOTEQUAL;
    case Comparison::GreaterEqual:
      return GL_GEQUAL;
    case Comparison::Always:
      return GL_ALWAYS;
  }
  return GL_ALWAYS;
}

}  // namespace

GLenum GlTopology(PrimitiveTopology t) {
  switch (t) {
    case PrimitiveTopology::PointList:
      return GL_POINTS;
    case PrimitiveTopology::LineList:
      return GL_LINES;
    case PrimitiveTopology::LineStrip:
      return GL_LINE_STRIP;
    case PrimitiveTopology::TriangleList:
      return GL_TRIANGLES;
    case PrimitiveTopology::TriangleStrip:
      return GL_TRIANGLE_STRIP;
  }
  return GL_POINTS;
}

namespace {

void ApplyBlend(const BlendDesc& d) {
  if (d.enable)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
  glBlendFuncSeparate(GlBlend(d.srcColor), GlBlend(d.destColor), GlBlend(d.srcAlpha),
                      GlBlend(d.destAlpha));
  glColorMask((d.writeMask & 1) != 0, (d.writeMask & 2) != 0, (d.writeMask & 4) != 0,
              (d.writeMask & 8) != 0);
}

// Gives OpenGL the context's own blend, not one a draw folded (ApplyDrawBlend).
void ApplyContextBlend(DeviceContext* c) {
  ApplyBlend(c->blend);
  c->blendFolded = false;
}

GLenum GlStencilOp(StencilOp op) {
  switch (op) {
    case StencilOp::Keep:
      return GL_KEEP;
    case StencilOp::Zero:
      return GL_ZERO;
    case StencilOp::Replace:
      return GL_REPLACE;
    case StencilOp::IncrementSaturate:
      return GL_INCR;
    case StencilOp::DecrementSaturate:
      return GL_DECR;
    case StencilOp::Invert:
      return GL_INVERT;
    case StencilOp::Increment:
      return GL_INCR_WRAP;
    case StencilOp::Decrement:
      return GL_DECR_WRAP;
  }
  return GL_KEEP;
}

void ApplyStencilFace(GLenum face, const StencilFaceDesc& f, uint32_t ref, uint8_t readMask) {
  glStencilFuncSeparate(face, GlComparison(f.func), static_cast<GLint>(ref & 0xFF), readMask);
  glStencilOpSeparate(face, GlStencilOp(f.fail), GlStencilOp(f.depthFail), GlStencilOp(f.pass));
}

void ApplyDepth(const DepthStencilDesc& d, uint32_t stencilRef) {
  if (d.depthEnable)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
  glDepthMask(d.depthWrite ? GL_TRUE : GL_FALSE);
  glDepthFunc(GlComparison(d.depthFunc));
  if (d.stencilEnable)
    glEnable(GL_STENCIL_TEST);
  else
    glDisable(GL_STENCIL_TEST);
  glStencilMask(d.stencilWriteMask);
  ApplyStencilFace(GL_FRONT, d.front, stencilRef, d.stencilReadMask);
  ApplyStencilFace(GL_BACK, d.back, stencilRef, d.stencilReadMask);
}

void ApplyRaster(const RasterizerDesc& d, const DeviceCore* core) {
  if (d.cull == CullMode::None) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(d.cull == CullMode::Front ? GL_FRONT : GL_BACK);
  }
  // Row 0 is the top of every target. With the flip done in the vertex programs a triangle
  // clockwise on the target winds counter-clockwise in OpenGL's window coordinates (y up);
  // clip control with the upper-left origin reverses the facing test itself.
  bool clockwiseFront = !d.frontCounterClockwise;
  glFrontFace(clockwiseFront == core->clipControl ? GL_CW : GL_CCW);
  glPolygonMode(GL_FRONT_AND_BACK, d.wireframe ? GL_LINE : GL_FILL);
  if (d.scissorEnable)
    glEnable(GL_SCISSOR_TEST);
  else
    glDisable(GL_SCISSOR_TEST);
}

void ApplyViewport(const Viewport& v) {
  glViewport(static_cast<GLint>(v.x), static_cast<GLint>(v.y), static_cast<GLsizei>(v.width),
             static_cast<GLsizei>(v.height));
  glDepthRange(v.minDepth, v.maxDepth);
}

void ApplyScissor(const Rect& r) {
  glScissor(r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top));
}

GLint GlAddress(TextureAddress a) {
  return a == TextureAddress::Wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE;
}

void ApplySampler(const DeviceCore* core, GLuint sampler, const SamplerDesc& d) {
  bool anisotropic = d.filter == kFilterAnisotropic;
  bool minLinear = anisotropic || (d.filter & kFilterMinLinear);
  bool magLinear = anisotropic || (d.filter & kFilterMagLinear);
  bool mipLinear = anisotropic || (d.filter & kFilterMipLinear);
  GLint minFilter = minLinear ? (mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                              : (mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GlAddress(d.addressU));
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GlAddress(d.addressV));
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, d.mipLodBias);
  glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, d.minLod);
  glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, d.maxLod);
  if (core->maxAnisotropy > 1.0f) {
    float wanted = anisotropic ? static_cast<float>(d.maxAnisotropy) : 1.0f;
    glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY,
                        std::clamp(wanted, 1.0f, core->maxAnisotropy));
  }
}

bool SameSampler(const SamplerDesc& a, const SamplerDesc& b) {
  return a.filter == b.filter && a.addressU == b.addressU && a.addressV == b.addressV &&
         a.mipLodBias == b.mipLodBias && a.maxAnisotropy == b.maxAnisotropy && a.minLod == b.minLod &&
         a.maxLod == b.maxLod;
}

void BindDrawFramebuffer(DeviceContext* c) {
  if (c->drawFboBound) return;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, c->core->drawFbo);
  c->drawFboBound = true;
}

// Attaches `texture` (or nothing) to the bound draw framebuffer unless `at` says it is there.
void AttachOnce(DeviceCore::Attached* at, bool known, GLenum attachment, Texture2D* texture) {
  const DeviceCore::Attached wanted = texture ? DeviceCore::Attached{texture->target, texture->name}
                                              : DeviceCore::Attached{};
  if (known && *at == wanted) return;
  AttachTexture(GL_DRAW_FRAMEBUFFER, attachment, texture, 0);
  *at = wanted;
}

void AttachTargets(DeviceContext* c) {
  BindDrawFramebuffer(c);
  DeviceCore::DrawAttachments& a = c->core->drawAttached;
  const bool known = a.known;
  GLenum buffers[kMaxTargets];
  // A target whose storage is owed is attached once a draw makes it (PrepareDraw).
  for (uint32_t i = 0; i < kMaxTargets; ++i) {
    Texture2D* texture = Attachable(c->targets[i] ? c->targets[i]->texture : nullptr);
    AttachOnce(&a.colour[i], known, GL_COLOR_ATTACHMENT0 + i, texture);
    buffers[i] = texture ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
  }
  AttachOnce(&a.depth, known, GL_DEPTH_STENCIL_ATTACHMENT,
             Attachable(c->depthTarget ? c->depthTarget->texture : nullptr));
  if (!known || !std::equal(buffers, buffers + kMaxTargets, a.buffers)) {
    glDrawBuffers(kMaxTargets, buffers);
    std::copy(buffers, buffers + kMaxTargets, a.buffers);
  }
  a.known = true;
  c->targetsDirty = false;
}

// The draw framebuffer bound with the context's targets attached, those owed made first.
void BindDrawTargets(DeviceContext* c) {
  if (MakeOwedTargets(c)) c->targetsDirty = true;
  if (c->targetsDirty) {
    AttachTargets(c);
  } else {
    BindDrawFramebuffer(c);
  }
}

// Points the layout's attributes at `buffer`, vertex 0 at byte `base`.
void PointAttributes(DeviceContext* c, GLuint buffer, uintptr_t base) {
  const InputLayout* layout = buffer ? c->layout : nullptr;
  const uint32_t count = layout ? layout->count : 0;
  DeviceContext::Pointed& p = c->pointed;
  if (p.buffer == buffer && p.base == base && p.stride == c->stride && p.count == count &&
      (count == 0 || std::equal(layout->attributes, layout->attributes + count, p.attributes)))
    return;
  p.buffer = buffer;
  p.base = base;
  p.stride = c->stride;
  p.count = count;
  if (count) std::copy(layout->attributes, layout->attributes + count, p.attributes);
  uint32_t wanted = 0;
  if (c->layout && buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const uintptr_t rest = base;
    for (uint32_t i = 0; i < c->layout->count; ++i) {
      const VertexAttribute& a = c->layout->attributes[i];
      const void* pointer = reinterpret_cast<const void*>(static_cast<uintptr_t>(rest + a.offset));
      glEnableVertexAttribArray(a.location);
      if (a.integer) {
        glVertexAttribIPointer(a.location, a.size, a.type, static_cast<GLsizei>(c->stride),
                               pointer);
      } else {
        glVertexAttribPointer(a.location, a.size, a.type, a.normalized,
                              static_cast<GLsizei>(c->stride), pointer);
      }
      wanted |= 1u << a.location;
    }
  }
  uint32_t stale = c->enabledAttributes & ~wanted;
  for (GLuint location = 0; stale; ++location, stale >>= 1) {
    if (stale & 1) glDisableVertexAttribArray(location);
  }
  c->enabledAttributes = wanted;
}

void ApplyVertexInput(DeviceContext* c) {
  // Whole strides of the offset become the first vertex, so that a buffer filled stride by
  // stride keeps one attribute setup for all its draws.
  c->firstVertex = c->stride ? c->offset / c->stride : 0;
  PointAttributes(c, c->vertexBuffer ? c->vertexBuffer->name : 0,
                  c->stride ? c->offset % c->stride : c->offset);
  c->attributesDirty = false;
}

// Copies vertices into the context's ring; the byte they start at, a whole number of `stride`
// from its start. The ring is orphaned when full, so that no pending draw's vertices are written
// over. It starts at 1 MB and doubles where it is full (its storage is replaced there anyway) up
// to 4 MB, or to what one draw needs: the software rasteriser clears a buffer's storage whole
// when it makes it, so a ring made at its largest is resident whole from the first draw of a
// game that never fills it.
uintptr_t SendToRing(DeviceContext* c, const uint8_t* bytes, size_t size, uint32_t stride) {
  constexpr uint32_t kFirstRingBytes = 1u << 20;
  constexpr uint32_t kMostGrownRingBytes = 4u << 20;
  const uint32_t used = (c->ringUsed + stride - 1) / stride * stride;
  bool fresh = false;
  if (!c->ring) glGenBuffers(1, &c->ring);
  glBindBuffer(GL_ARRAY_BUFFER, c->ring);
  const bool full = used + size > c->ringSize;
  if (size > c->ringSize || (full && c->ringSize < kMostGrownRingBytes)) {
    uint32_t grown = c->ringSize ? c->ringSize * 2 : kFirstRingBytes;
    if (c->ringSize < kMostGrownRingBytes) grown = std::min(grown, kMostGrownRingBytes);
    c->ringSize = std::max<uint32_t>(grown, uint32_t(size));
    glBufferData(GL_ARRAY_BUFFER, c->ringSize, nullptr, GL_STREAM_DRAW);
    fresh = true;
  }
  uint32_t at = used;
  GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT;
  if (fresh || used + size > c->ringSize) {
    at = 0;
    access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
  }
  if (void* out = glMapBufferRange(GL_ARRAY_BUFFER, at, GLsizeiptr(size), access)) {
    std::memcpy(out, bytes, size);
    glUnmapBuffer(GL_ARRAY_BUFFER);
  }
  c->ringUsed = at + uint32_t(size);
  return at;
}

void BindStagesAndConstants(DeviceContext* c) {
  for (uint32_t i = 0; c->stagesDirty && i < kMaxStages; ++i) {
    if (!(c->stagesDirty & (1u << i))) continue;
    if (c->stages[i]) MakeOwedStorage(c->stages[i]->texture);
    glActiveTexture(GL_TEXTURE0 + i);
    glBindTexture(GL_TEXTURE_2D, c->stages[i] ? c->stages[i]->texture->name : 0);
  }
  c->stagesDirty = 0;
  for (uint32_t i = 0; c->constantsDirty && i < 2 * kMaxConstantSlots; ++i) {
    if (!(c->constantsDirty & (1u << i))) continue;
    Buffer* b =
        i < kMaxConstantSlots ? c->vertexConstants[i] : c->pixelConstants[i - kMaxConstantSlots];
    GLuint point = i < kMaxConstantSlots ? i : kPixelConstantBindingBase + (i - kMaxConstantSlots);
    glBindBufferBase(GL_UNIFORM_BUFFER, point, b ? b->name : 0);
  }
  c->constantsDirty = 0;
}

}  // namespace

DeviceContext::~DeviceContext() {
  DropFrameRecords(this);
  if (ring && MakeCurrent(core)) glDeleteBuffers(1, &ring);
  for (GLuint& sampler : samplers) {
    if (sampler && MakeCurrent(core)) glDeleteSamplers(1, &sampler);
    sampler = 0;
  }
  for (RenderTargetView*& v : targets) Rebind(v, static_cast<RenderTargetView*>(nullptr));
  Rebind(depthTarget, static_cast<DepthStencilView*>(nullptr));
  for (ShaderResourceView*& v : stages) Rebind(v, static_cast<ShaderResourceView*>(nullptr));
  for (Buffer*& b : vertexConstants) Rebind(b, static_cast<Buffer*>(nullptr));
  for (Buffer*& b : pixelConstants) Rebind(b, static_cast<Buffer*>(nullptr));
  Rebind(program, static_cast<Program*>(nullptr));
  Rebind(layout, static_cast<InputLayout*>(nullptr));
  Rebind(vertexBuffer, static_cast<Buffer*>(nullptr));
}

void ApplyAllContextState(DeviceContext* context) {
  StopFrameRecord(context, WaitingRun::Flush);
  ApplyContextBlend(context);
  ApplyDepth(context->depth, context->stencilRef);
  ApplyRaster(context->raster, context->core);
  ApplyViewport(context->viewport);
  ApplyScissor(context->scissor);
}

void ApplyBlendAndRaster(DeviceContext* context) {
  ApplyContextBlend(context);
  ApplyRaster(context->raster, context->core);
}

namespace {

uint64_t TexelsOf(const Rect& r) {
  return r.right <= r.left || r.bottom <= r.top ? 0 : uint64_t(r.right - r.left) * uint64_t(r.bottom - r.top);
}

Rect Joined(const Rect& a, const Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool Overlap(const Rect& a, const Rect& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

}  // namespace

namespace region {

uint64_t Texels(const Rect* rects, uint32_t count) {
  uint64_t n = 0;
  for (uint32_t i = 0; i < count; ++i) n += TexelsOf(rects[i]);
  return n;
}

Rect Bounds(const Rect* rects, uint32_t count) {
  Rect b{0, 0, 0, 0};
  for (uint32_t i = 0; i < count; ++i) b = i == 0 ? rects[0] : Joined(b, rects[i]);
  return b;
}

void Add(Rect* rects, uint32_t* count, uint32_t most, uint32_t near, Rect r) {
  if (TexelsOf(r) == 0) return;
  uint32_t& n = *count;
  for (;;) {
    // A rectangle that overlaps, or whose join with this one covers little more than both: one.
    uint32_t join = n;
    for (uint32_t i = 0; i < n && join == n; ++i) {
      const uint64_t both = TexelsOf(rects[i]) + TexelsOf(r);
      if (Overlap(rects[i], r) || 4 * TexelsOf(Joined(rects[i], r)) <= near * both) join = i;
    }
    // Too many: the one whose join grows least.
    if (join == n && n == most) {
      uint64_t least = UINT64_MAX;
      for (uint32_t i = 0; i < n; ++i) {
        const uint64_t grown = TexelsOf(Joined(rects[i], r)) - TexelsOf(rects[i]);
        if (grown < least) least = grown, join = i;
      }
    }
    if (join == n) break;
    r = Joined(r, rects[join]);
    rects[join] = rects[--n];
  }
  rects[n++] = r;
}

}  // namespace region

void NoteTextureWrite(Texture2D* texture, const Rect& area) {
  ++texture->writes;
  ++texture->notedWrites;
  const Rect whole{0, 0, int32_t(texture->desc.width), int32_t(texture->desc.height)};
  texture->changed.Add({std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, whole.right),
                        std::min(area.bottom, whole.bottom)});
}

void NoteTextureWrite(const DeviceContext* context, Texture2D* texture) {
  const Rect whole{0, 0, int32_t(texture->desc.width), int32_t(texture->desc.height)};
  NoteTextureWrite(texture, context && context->clipOn ? context->clip : whole);
}

void SetDrawClip(DeviceContext* context, const Rect* clip) {
  context->clipOn = clip != nullptr;
  if (clip) context->clip = *clip;
  if (clip || !MakeCurrent(context->core)) return;
  ApplyRaster(context->raster, context->core);
  ApplyScissor(context->scissor);
}

void InvalidateContextBindings(DeviceContext* context) {
  context->drawFboBound = false;
  context->targetsDirty = true;
  ApplyAllContextState(context);
}

void OMSetRenderTargets(DeviceContext* context, uint32_t count, RenderTargetView* const* views,
                        DepthStencilView* depthView) {
  if (RecordTargets(context, count, views, depthView)) return;
  bool changed = depthView != context->depthTarget;
  for (uint32_t i = 0; i < kMaxTargets; ++i) {
    RenderTargetView* v = (views && i < count) ? views[i] : nullptr;
    changed |= v != context->targets[i];
  }
  if (!changed && !context->targetsDirty) return;
  for (uint32_t i = 0; i < kMaxTargets; ++i) {
    Rebind(context->targets[i], (views && i < count) ? views[i] : nullptr);
  }
  Rebind(context->depthTarget, depthView);
  // Attached at once, so that a released target does not stay attached to the framebuffer.
  if (MakeCurrent(context->core)) AttachTargets(context);
}

void ClearRenderTargetView(DeviceContext* context, RenderTargetView* view, const float rgba[4]) {
  if (RecordClearColour(context, view, rgba)) return;
  if (!view || !MakeCurrent(context->core)) return;
  NoteTextureWrite(context, view->texture);
  if (!context->clipOn && OweColourClear(view->texture, rgba)) return;
  // The first target is cleared where it is attached, as a draw would bind it: the software
  // rasteriser ends the scene it bins at every change of framebuffer or attachment, and a clear
  // in each small area drawn again would end one each.
  const bool drawn = context->targets[0] == view;
  if (drawn) {
    BindDrawTargets(context);
  } else {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, context->core->clearFbo);
    context->drawFboBound = false;
    AttachTexture(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, view->texture, 0);
    GLenum buffer = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &buffer);
  }
  // A clear ignores the scissor box and the colour write mask (but for a frame's clip).
  if (context->clipOn) {
    glEnable(GL_SCISSOR_TEST);
    ApplyScissor(context->clip);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearBufferfv(GL_COLOR, 0, rgba);
  if (!drawn) AttachTexture(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, nullptr, 0);
  ApplyBlendAndRaster(context);
}

void ClearDepthStencilView(DeviceContext* context, DepthStencilView* view, uint32_t flags,
                           float depth, uint8_t stencil) {
  if (RecordClearDepth(context, view, flags, depth, stencil)) return;
  if (!view || !(flags & (kClearDepth | kClearStencil)) || !MakeCurrent(context->core)) return;
  ++view->texture->writes;
  if (OweDepthClear(view->texture, flags, depth, stencil)) return;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, context->core->clearFbo);
  context->drawFboBound = false;
  AttachTexture(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, view->texture, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  if ((flags & kClearDepth) && (flags & kClearStencil)) {
    glClearBufferfi(GL_DEPTH_STENCIL, 0, depth, stencil);
  } else if (flags & kClearDepth) {
    glClearBufferfv(GL_DEPTH, 0, &depth);
  } else {
    GLint s = stencil;
    glClearBufferiv(GL_STENCIL, 0, &s);
  }
  AttachTexture(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, nullptr, 0);
  ApplyDepth(context->depth, context->stencilRef);
  ApplyRaster(context->raster, context->core);
}

void RSSetViewport(DeviceContext* context, const Viewport& viewport) {
  if (RecordViewport(context, viewport)) return;
  const Viewport& v = context->viewport;
  if (v.x == viewport.x && v.y == viewport.y && v.width == viewport.width &&
      v.height == viewport.height && v.minDepth == viewport.minDepth &&
      v.maxDepth == viewport.maxDepth)
    return;
  context->viewport = viewport;
  if (MakeCurrent(context->core)) ApplyViewport(viewport);
}

void RSSetScissorRect(DeviceContext* context, const Rect& rect) {
  if (RecordScissor(context, rect)) return;
  const Rect& r = context->scissor;
  if (r.left == rect.left && r.top == rect.top && r.right == rect.right && r.bottom == rect.bottom)
    return;
  context->scissor = rect;
  if (MakeCurrent(context->core)) ApplyScissor(rect);
}

void SetBlendState(DeviceContext* context, const BlendDesc& desc) {
  if (RecordBlend(context, desc)) return;
  context->blend = desc;
  if (MakeCurrent(context->core)) ApplyContextBlend(context);
}

void SetDepthStencilState(DeviceContext* context, const DepthStencilDesc& desc,
                          uint32_t stencilRef) {
  if (RecordDepthState(context, desc, stencilRef)) return;
  context->depth = desc;
  context->stencilRef = stencilRef;
  if (MakeCurrent(context->core)) ApplyDepth(desc, stencilRef);
}

void SetRasterizerState(DeviceContext* context, const RasterizerDesc& desc) {
  if (RecordRaster(context, desc)) return;
  context->raster = desc;
  if (MakeCurrent(context->core)) ApplyRaster(desc, context->core);
}

void PSSetSamplers(DeviceContext* context, uint32_t start, uint32_t count,
                   const SamplerDesc* samplers) {
  if (RecordSamplers(context, start, count, samplers)) return;
  if (!samplers || !MakeCurrent(context->core)) return;
  // Each stage keeps its own sampler object bound; only a changed description reaches OpenGL.
  for (uint32_t i = 0; i < count && start + i < kMaxStages; ++i) {
    GLuint& name = context->samplers[start + i];
    SamplerDesc& applied = context->samplerStates[start + i];
    if (name && SameSampler(applied, samplers[i])) continue;
    if (!name) {
      glGenSamplers(1, &name);
      glBindSampler(start + i, name);
    }
    ApplySampler(context->core, name, samplers[i]);
    applied = samplers[i];
  }
}

void PSSetShaderResource(DeviceContext* context, uint32_t stage, ShaderResourceView* view) {
  if (RecordResource(context, stage, view)) return;
  if (stage >= kMaxStages || context->stages[stage] == view) return;
  Rebind(context->stages[stage], view);
  context->stagesDirty |= 1u << stage;
}

void SetProgram(DeviceContext* context, Program* program) {
  if (RecordProgram(context, program)) return;
  if (context->program == program) return;
  Rebind(context->program, program);
  ForgetBoundProgram(context);
}

void VSSetConstantBuffer(DeviceContext* context, uint32_t slot, Buffer* buffer) {
  if (RecordConstants(context, false, slot, buffer)) return;
  if (slot >= kMaxConstantSlots || context->vertexConstants[slot] == buffer) return;
  Rebind(context->vertexConstants[slot], buffer);
  context->constantsDirty |= 1u << slot;
}

void PSSetConstantBuffer(DeviceContext* context, uint32_t slot, Buffer* buffer) {
  if (RecordConstants(context, true, slot, buffer)) return;
  if (slot >= kMaxConstantSlots || context->pixelConstants[slot] == buffer) return;
  Rebind(context->pixelConstants[slot], buffer);
  context->constantsDirty |= 1u << (kMaxConstantSlots + slot);
}

void IASetInputLayout(DeviceContext* context, InputLayout* layout) {
  if (RecordLayout(context, layout)) return;
  if (context->layout == layout) return;
  Rebind(context->layout, layout);
  context->attributesDirty = true;
}

void IASetVertexBuffer(DeviceContext* context, Buffer* buffer, uint32_t stride, uint32_t offset) {
  if (RecordVertexBuffer(context, buffer, stride, offset)) return;
  if (context->vertexBuffer == buffer && context->stride == stride && context->offset == offset)
    return;
  // Moving by whole strides within the same buffer only changes the first vertex.
  bool sameSetup = context->vertexBuffer == buffer && context->stride == stride && stride &&
                   context->offset % stride == offset % stride;
  Rebind(context->vertexBuffer, buffer);
  context->stride = stride;
  context->offset = offset;
  if (sameSetup) {
    context->firstVertex = offset / stride;
  } else {
    context->attributesDirty = true;
  }
}

void IASetPrimitiveTopology(DeviceContext* context, PrimitiveTopology topology) {
  if (RecordTopology(context, topology)) return;
  context->topology = GlTopology(topology);
}

namespace {
void (*g_DrawListener)() = nullptr;
}  // namespace

void SetDrawListener(void (*listener)()) { g_DrawListener = listener; }

namespace {

// Every bound colour target of eight bits a channel, where a folded blend gives the same texels.
bool EightBitTargets(const DeviceContext* c) {
  for (const RenderTargetView* v : c->targets) {
    const DXGI_FORMAT f = v ? v->texture->desc.format : DXGI_FORMAT_R8G8B8A8_UNORM;
    if (f != DXGI_FORMAT_R8G8B8A8_UNORM && f != DXGI_FORMAT_B8G8R8A8_UNORM) return false;
  }
  return true;
}

// Gives OpenGL the context's blend as a draw of `colour` (GpuBlendFold.h) blends, where it does
// not hold that already.
void ApplyDrawBlend(DeviceContext* c, uint8_t colour) {
  if (colour == 0 && !c->blendFolded) return;
  const BlendDesc want = colour && EightBitTargets(c) ? FoldBlend(c->blend, colour) : c->blend;
  const bool folds = !(want == c->blend);
  if (folds ? c->blendFolded && want == c->foldedBlend : !c->blendFolded) return;
  ApplyBlend(want);
  c->blendFolded = folds;
  c->foldedBlend = want;
}

// Binds what a draw of `colour` needs but its vertex input and its clip. Vertices of one colour
// draw through the program's flat form; the program's own is then bound again before anything
// else uses it (a capture, an update of its globals).
void BindForDraw(DeviceContext* c, uint8_t colour) {
  BindDrawTargets(c);
  ApplyDrawBlend(c, colour);
  const bool flat = (colour & kOneColour) && c->program->flatName && !c->discarding;
  if (flat && !(c->programDirty && c->flatBound == c->program->flatName)) {
    glUseProgram(c->program->flatName);
    c->programDirty = true;
    c->flatBound = c->program->flatName;
  } else if (!flat && c->programDirty) {
    glUseProgram(c->program->name);
    c->programDirty = false;
  }
  BindStagesAndConstants(c);
}

// A clip rectangle within the scissor box, when that is on.
Rect WithinScissor(const DeviceContext* c, const Rect& clip) {
  if (!c->raster.scissorEnable) return clip;
  return {std::max(clip.left, c->scissor.left), std::max(clip.top, c->scissor.top),
          std::min(clip.right, c->scissor.right), std::min(clip.bottom, c->scissor.bottom)};
}

// Counts a draw's write of each target within `area` (a clip rectangle; null: all of them).
void NoteDrawWrites(DeviceContext* c, const Rect* area) {
  if (c->discarding) return;
  for (RenderTargetView* v : c->targets) {
    if (!v) continue;
    if (area) {
      NoteTextureWrite(v->texture, *area);
    } else {
      NoteTextureWrite(c, v->texture);
    }
  }
  if (c->depthTarget) ++c->depthTarget->texture->writes;
}

// Binds what a draw of `colour` needs but its vertex input, and counts the write of each target
// it draws on.
void PrepareDraw(DeviceContext* c, uint8_t colour) {
  BindForDraw(c, colour);
  if (c->clipOn) {
    glEnable(GL_SCISSOR_TEST);
    ApplyScissor(WithinScissor(c, c->clip));
  }
  NoteDrawWrites(c, nullptr);
}

}  // namespace

void Draw(DeviceContext* context, uint32_t vertexCount, uint32_t startVertex) {
  if (vertexCount == 0) return;
  if (FrameRecorder* r = context->recorder; r && r->recording) {
    if (!r->program) return;
    if (g_DrawListener) g_DrawListener();
    RecordDraw(context, vertexCount, startVertex);
    return;
  }
  RunWaitingFrames(context, WaitingRun::Immediate);
  // A draw that runs at once may read any surface: none is owed any more.
  if (!IsReplaying(context)) PaySurfaceDebts(context, nullptr);
  if (!context->program || !MakeCurrent(context->core)) return;
  if (g_DrawListener && !IsReplaying(context)) g_DrawListener();
  Buffer* b = context->vertexBuffer;
  if (b && b->desc.usage == Usage::Dynamic && context->stride) {
    const size_t begin = size_t(context->offset) + size_t(startVertex) * context->stride;
    const size_t wanted = size_t(vertexCount) * context->stride;
    if (begin >= b->shadow.size()) return;
    DrawVertexBytes(context, b->shadow.data() + begin, std::min(wanted, b->shadow.size() - begin),
                    vertexCount);
    return;
  }
  PrepareDraw(context, 0);
  if (context->attributesDirty) ApplyVertexInput(context);
  glDrawArrays(context->topology, static_cast<GLint>(context->firstVertex + startVertex),
               static_cast<GLsizei>(vertexCount));
}

bool DrawVertexBytes(DeviceContext* c, const uint8_t* bytes, size_t size, uint32_t vertexCount) {
  if (!c->program || size == 0 || !MakeCurrent(c->core)) return false;
  c->ringColour = c->program->passedColour != PassedColour::None || c->program->flatName
                      ? VertexColourFacts(c->layout, c->program->passedColour, bytes, size, c->stride)
                      : 0;
  PrepareDraw(c, c->ringColour);
  // Vertices start on a whole stride of the ring, so the attributes keep pointing at its start
  // from draw to draw of one layout and only the first vertex changes.
  // (Without a stride the attributes are packed: they point at the vertices themselves.)
  const uint32_t stride = c->stride;
  const uintptr_t at = SendToRing(c, bytes, size, stride ? stride : 16);
  PointAttributes(c, c->ring, stride ? 0 : at);
  // The next draw from a buffer of the engine's points its attributes again.
  c->attributesDirty = true;
  c->ringFirst = stride ? uint32_t(at / stride) : 0;
  glDrawArrays(c->topology, static_cast<GLint>(c->ringFirst), static_cast<GLsizei>(vertexCount));
  return true;
}

void DrawVertexBytesAgain(DeviceContext* c, uint32_t vertexCount) {
  PrepareDraw(c, c->ringColour);
  glDrawArrays(c->topology, static_cast<GLint>(c->ringFirst), static_cast<GLsizei>(vertexCount));
}

bool DrawVertexBytesAgainWithin(DeviceContext* c, uint32_t vertexCount, const Rect* rects, uint32_t count) {
  if (!c->program || !c->program->clipsByInstance || count == 0 || count > kMostClipsAtOnce) return false;
  // Every change of state between draws costs the software rasteriser more than a small draw:
  // one draw whose instance i the vertex stage sends to viewport i, clipped by scissor box i,
  // stands for a draw within each rectangle.
  BindForDraw(c, c->ringColour);
  GLint boxes[4 * kMostClipsAtOnce];
  for (uint32_t i = 0; i < count; ++i) {
    const Rect r = WithinScissor(c, rects[i]);
    boxes[4 * i] = r.left;
    boxes[4 * i + 1] = r.top;
    boxes[4 * i + 2] = std::max(0, r.right - r.left);
    boxes[4 * i + 3] = std::max(0, r.bottom - r.top);
    NoteDrawWrites(c, &rects[i]);
  }
  glEnable(GL_SCISSOR_TEST);
  glScissorArrayv(0, static_cast<GLsizei>(count), boxes);
  glDrawArraysInstanced(c->topology, static_cast<GLint>(c->ringFirst), static_cast<GLsizei>(vertexCount),
                        static_cast<GLsizei>(count));
  // Every box as the context's clip has it again (a blit heeds box 0, and later draws leave the
  // others as they find them).
  ApplyScissor(c->clipOn ? WithinScissor(c, c->clip) : c->scissor);
  return true;
}

void Flush(DeviceContext* context) {
  StopFrameRecord(context, WaitingRun::Flush);
  if (MakeCurrent(context->core)) glFlush();
}

}  // namespace host::gpu
