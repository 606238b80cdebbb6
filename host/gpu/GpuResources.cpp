// Textures, views, buffers and input layouts of the GPU device.
#include <algorithm>
#include <cstring>

#include "host/gpu/GpuDevice.h"
#include "host/gpu/GpuInternal.h"

namespace host::gpu {

namespace {

// GL can hold several error flags at once and glGetError clears one per call, so it is called
// until none is left.
void DrainErrors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

// The first error found decides the result and the rest are cleared. Callers drain the errors
// before their own GL calls, or an older error would be reported as theirs.
HRESULT ResultOfLastCalls() {
  GLenum error = glGetError();
  DrainErrors();
  if (error == GL_NO_ERROR) return S_OK;
  return error == GL_OUT_OF_MEMORY ? E_OUTOFMEMORY : E_INVALIDARG;
}

// A texture that is never sampled (a multisampled or depth-only target) is a renderbuffer.
bool NeedsRenderbuffer(const Texture2DDesc& desc) {
  // A 4-sample render target that is not sampled gives true; the same target with 1 sample gives
  // false and becomes a texture, as does anything with kBindShaderResource.
  return !(desc.bindFlags & kBindShaderResource) &&
         (desc.sampleCount > 1 || (desc.bindFlags & kBindDepthStencil));
}

}  // namespace

// Makes the GL object and its storage and records target and name in the texture. The context must
// be current. On failure the name may already be set, and CreateTexture then cleans up.
HRESULT AllocateTextureStorage(DeviceCore* core, Texture2D* texture) {
  const Texture2DDesc& d = texture->desc;
  const FormatInfo& f = texture->format;
  GLsizei w = static_cast<GLsizei>(d.width), h = static_cast<GLsizei>(d.height);
  DrainErrors();
  if (NeedsRenderbuffer(d)) {
    texture->target = GL_RENDERBUFFER;
    glGenRenderbuffers(1, &texture->name);
    glBindRenderbuffer(GL_RENDERBUFFER, texture->name);
    if (d.sampleCount > 1) {
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(d.sampleCount),
                                       f.internalFormat, w, h);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, f.internalFormat, w, h);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return ResultOfLastCalls();
  }
  if (d.sampleCount > 1) return E_INVALIDARG;  // sampled multisample textures are not offered
  // Checked before a name is generated, so a refused compressed format leaves no GL object behind.
  if (f.blockBytes && !core->s3tc) return E_INVALIDARG;
  texture->target = GL_TEXTURE_2D;
  glGenTextures(1, &texture->name);
  // The texture is bound on the upload unit, which leaves the bindings of the other units alone
  // but changes the active unit.
  glActiveTexture(kUploadUnit);
  glBindTexture(GL_TEXTURE_2D, texture->name);
  for (uint32_t level = 0; level < d.mipLevels; ++level) {
    // Sizes halve and stop at 1: an 8x2 texture has levels 8x2, 4x1, 2x1 and 1x1, where 2 >> 2
    // would otherwise give a height of 0.
    GLsizei lw = std::max(1, w >> level), lh = std::max(1, h >> level);
    if (f.blockBytes) {
      // Compressed rows come in blocks 4 texels high, rounded up: a level 5 high takes (5 + 3) / 4
      // = 2 block rows, one 1 high takes 1.
      GLsizei size =
          static_cast<GLsizei>(RowPitchOf(f, static_cast<uint32_t>(lw)) * ((lh + 3) / 4));
      glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), f.internalFormat, lw, lh, 0,
                             size, nullptr);
    } else {
      // The null pointer reserves the level without filling it, which holds only while no pixel
      // unpack buffer is bound.
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(f.internalFormat),
                   lw, lh, 0, f.format, f.type, nullptr);
    }
  }
  // Sampling without a sampler object: nearest texel, clamped, all levels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  // GL's default maximum level is 1000. Without this limit, a texture with fewer levels than a
  // full chain would be incomplete for mipmapped sampling.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(d.mipLevels - 1));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  d.mipLevels > 1 ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return ResultOfLastCalls();
}

namespace {

// The most spare storage a core keeps within a frame.
constexpr size_t kSpareBudget = size_t(256) << 20;

// Compares the whole description, so a spare can stand in for a new texture without respecifying
// any level.
bool SameDesc(const Texture2DDesc& a, const Texture2DDesc& b) {
  return a.width == b.width && a.height == b.height && a.mipLevels == b.mipLevels &&
         a.arraySize == b.arraySize && a.format == b.format && a.sampleCount == b.sampleCount &&
         a.usage == b.usage && a.bindFlags == b.bindFlags && a.cpuAccessFlags == b.cpuAccessFlags &&
         a.miscFlags == b.miscFlags;
}

// Bytes of every level of a texture's storage.
size_t StorageBytes(const Texture2D* t) {
  // Must use the same level sizes and block rounding as AllocateTextureStorage, as the spare
  // budget is counted in these bytes. The size_t cast keeps the product from wrapping at 32 bits.
  size_t bytes = 0;
  for (uint32_t level = 0; level < t->desc.mipLevels; ++level) {
    const uint32_t w = std::max(1u, t->desc.width >> level), h = std::max(1u, t->desc.height >> level);
    bytes += size_t(RowPitchOf(t->format, w)) * (t->format.blockBytes ? (h + 3) / 4 : h);
  }
  return bytes;
}

// Keeps a released sampled texture's storage for CreateTexture2DToFill; false when it is not
// such a texture (or it never had storage) or the spares are at their budget.
bool KeepSpare(Texture2D* t) {
  DeviceCore* core = t->core;
  const Texture2DDesc& d = t->desc;
  // An owed texture already has its target set but no storage behind it, so the target alone does
  // not prove there is anything to keep.
  if (t->owed || t->target != GL_TEXTURE_2D || d.usage != Usage::Default || d.bindFlags != kBindShaderResource)
    return false;
  const size_t bytes = StorageBytes(t);
  if (core->spareBytes + bytes > kSpareBudget) return false;
  // From here the core owns the GL name, and the destructor must not delete it. spareBytes stays
  // the sum of the bytes of all entries, so each push or erase has to adjust it.
  core->spareTextures.push_back({d, t->name, bytes});
  core->spareBytes += bytes;
  return true;
}

// Gives the texture the storage of a spare of its description; false when there is none.
bool TakeSpare(Texture2D* t) {
  DeviceCore* core = t->core;
  auto& spares = core->spareTextures;
  // The first match is the one kept longest. It still holds its former owner's texels, which is
  // why only CreateTexture2DToFill asks for spares.
  for (size_t i = 0; i < spares.size(); ++i) {
    if (!SameDesc(spares[i].desc, t->desc)) continue;
    t->target = GL_TEXTURE_2D;
    t->name = spares[i].name;
    core->spareBytes -= spares[i].bytes;
    spares.erase(spares.begin() + std::ptrdiff_t(i));
    return true;
  }
  return false;
}

// How a texture's storage is had: made at once, perhaps a spare's (to be filled whole before it is
// read), or owed until its first use.
enum class Storage { Made, SpareOrMade, Owed };

// Declared ahead because the public creators below call it before its definition.
HRESULT CreateTexture(DeviceCore* core, const Texture2DDesc& desc, Storage storage, Texture2D** texture);

// A depth-stencil target is owed its storage until a draw tests against it: most frames test
// nothing, and the depth buffer of a target the size of the window is as big as the target.
Storage StorageOf(const Texture2DDesc& desc) {
  return (desc.bindFlags & kBindDepthStencil) ? Storage::Owed : Storage::Made;
}

}  // namespace

// The staging memory goes first, since a staging texture has no GL name and leaves at the next
// line. Renderbuffers are always deleted; a 2D texture is deleted only if KeepSpare does not take
// it over.
Texture2D::~Texture2D() {
  delete[] staging;
  if (!name || !MakeCurrent(core)) return;
  if (target == GL_RENDERBUFFER) {
    ForgetAttached(core, target, name);
    glDeleteRenderbuffers(1, &name);
  } else if (!KeepSpare(this)) {
    ForgetAttached(core, target, name);
    glDeleteTextures(1, &name);
  }
}

// Marks the recorded draw attachments that use this object as unknown. GL may give a deleted name
// to a new object, which a stale record would mistake for the old one. The target is compared too,
// because textures and renderbuffers are numbered separately: texture 3 is not renderbuffer 3.
void ForgetAttached(DeviceCore* core, GLenum target, GLuint name) {
  DeviceCore::DrawAttachments& a = core->drawAttached;
  for (DeviceCore::Attached& at : a.colour) {
    if (at.target == target && at.name == name) a.known = false;
  }
  if (a.depth.target == target && a.depth.name == name) a.known = false;
}

// Drops spares from the front, oldest first, until at most `kept` bytes remain. With spares of 10,
// 20 and 30 MiB and 35 MiB kept, the first two go and 30 MiB stay; a `kept` of 0 empties the list.
void TrimSpareTextures(DeviceCore* core, size_t kept) {
  auto& spares = core->spareTextures;
  size_t dropped = 0;
  while (dropped < spares.size() && core->spareBytes > kept) core->spareBytes -= spares[dropped++].bytes;
  if (dropped == 0) return;
  if (MakeCurrent(core)) {
    for (size_t i = 0; i < dropped; ++i) {
      ForgetAttached(core, GL_TEXTURE_2D, spares[i].name);
      glDeleteTextures(1, &spares[i].name);
    }
  }
  spares.erase(spares.begin(), spares.begin() + std::ptrdiff_t(dropped));
}

ShaderResourceView::ShaderResourceView(DeviceCore* core, Texture2D* texture)
    : Object(core), texture(texture) {
  // The view's own reference keeps the texture alive after the caller releases its one; the
  // destructor gives it back.
  AddRefObject(texture);
}
ShaderResourceView::~ShaderResourceView() { ReleaseObject(texture); }

RenderTargetView::RenderTargetView(DeviceCore* core, Texture2D* texture)
    : Object(core), texture(texture) {
  AddRefObject(texture);
}
RenderTargetView::~RenderTargetView() { ReleaseObject(texture); }

DepthStencilView::DepthStencilView(DeviceCore* core, Texture2D* texture)
    : Object(core), texture(texture) {
  AddRefObject(texture);
}
DepthStencilView::~DepthStencilView() { ReleaseObject(texture); }

// Also cleans up after CreateBuffer fails, when the name exists but its storage was refused.
Buffer::~Buffer() {
  if (!name || !MakeCurrent(core)) return;
  // Deleting it unbinds it from the attributes: the next draw points them again.
  if (core->immediate && core->immediate->pointed.buffer == name) core->immediate->pointed = {};
  glDeleteBuffers(1, &name);
}

HRESULT CreateTexture2D(Device* device, const Texture2DDesc& desc, Texture2D** texture) {
  return CreateTexture(device->core, desc, StorageOf(desc), texture);
}

// The caller must write every level in full before the texture is read, as its contents may be
// another texture's.
HRESULT CreateTexture2DToFill(Device* device, const Texture2DDesc& desc, Texture2D** texture) {
  return CreateTexture(device->core, desc, Storage::SpareOrMade, texture);
}

HRESULT CreateTextureOnCore(DeviceCore* core, const Texture2DDesc& desc, Texture2D** texture) {
  return CreateTexture(core, desc, StorageOf(desc), texture);
}

// Owes the storage whatever the bind flags are, where CreateTextureOnCore does so only for
// depth-stencil targets.
HRESULT CreateOwedTextureOnCore(DeviceCore* core, const Texture2DDesc& desc, Texture2D** texture) {
  return CreateTexture(core, desc, Storage::Owed, texture);
}

namespace {

// All texture creators end here. It checks the description, then takes one of three ways: plain
// memory for staging, a target without storage for owed textures, or a spare or new GL storage.
// `*texture` stays null unless the result is S_OK.
HRESULT CreateTexture(DeviceCore* core, const Texture2DDesc& desc, Storage storage, Texture2D** texture) {
  *texture = nullptr;
  FormatInfo format;
  // LookupFormat comes first because the later tests read the format it fills in. Sample counts of
  // 0 and 1 both mean a single sample, so only larger ones are held against maxSamples.
  if (!LookupFormat(desc.format, &format) || desc.width == 0 || desc.height == 0 ||
      desc.arraySize != 1 || desc.mipLevels == 0 ||
      desc.width > static_cast<uint32_t>(core->maxTextureSize) ||
      desc.height > static_cast<uint32_t>(core->maxTextureSize) ||
      (format.blockBytes && (desc.bindFlags & (kBindRenderTarget | kBindDepthStencil))) ||
      (format.depthStencil && (desc.bindFlags & kBindRenderTarget)) ||
      (desc.sampleCount > 1 && desc.sampleCount > static_cast<uint32_t>(core->maxSamples))) {
    return E_INVALIDARG;
  }
  Texture2D* t = new Texture2D(core);
  t->desc = desc;
  t->format = format;
  // Staging textures live in zeroed CPU memory and need no context, so they are handled before
  // MakeCurrent. They have one level and no bind flags.
  if (desc.usage == Usage::Staging) {
    if (desc.mipLevels != 1 || desc.bindFlags || format.blockBytes || format.depthStencil) {
      ReleaseObject(t);
      return E_INVALIDARG;
    }
    // Widened before multiplying: a pitch of 65536 times a height of 65536 would wrap to 0 in 32
    // bits.
    size_t bytes = static_cast<size_t>(RowPitchOf(format, desc.width)) * desc.height;
    t->staging = new uint8_t[bytes]();
    *texture = t;
    return S_OK;
  }
  if (!MakeCurrent(core)) {
    ReleaseObject(t);
    return DXGI_ERROR_DEVICE_REMOVED;
  }
  // Compressed textures and sampled multisample ones are not owed even when asked for. They go on
  // to AllocateTextureStorage, so that a refusal is returned here and not at first use.
  if (storage == Storage::Owed && !format.blockBytes && (desc.sampleCount <= 1 || NeedsRenderbuffer(desc))) {
    // The target is set without storage because CreateShaderResourceView tests it. The choice must
    // match the one AllocateTextureStorage makes.
    t->target = NeedsRenderbuffer(desc) ? GL_RENDERBUFFER : GL_TEXTURE_2D;
    t->owed = true;
    *texture = t;
    return S_OK;
  }
  HRESULT result = storage == Storage::SpareOrMade && TakeSpare(t) ? S_OK : AllocateTextureStorage(core, t);
  if (Failed(result)) {
    // Storage that failed to be made is never kept as a spare.
    if (t->target == GL_TEXTURE_2D) {
      ForgetAttached(core, GL_TEXTURE_2D, t->name);
      glDeleteTextures(1, &t->name);
      // With the name at 0 the destructor returns before KeepSpare. A failed renderbuffer keeps
      // its name, and the destructor deletes it.
      t->name = 0;
    }
    ReleaseObject(t);
    return result;
  }
  *texture = t;
  return S_OK;
}

}  // namespace

void GetDesc(const Texture2D* texture, Texture2DDesc* desc) { *desc = texture->desc; }

HRESULT CreateShaderResourceView(Device* device, Texture2D* texture, ShaderResourceView** view) {
  *view = nullptr;
  // Turns away renderbuffers, which cannot be sampled. An owed texture passes, as its target is
  // already known; staging textures fail the bind flag test below.
  if (!texture || texture->target != GL_TEXTURE_2D) return E_INVALIDARG;
  if (!(texture->desc.bindFlags & kBindShaderResource)) return E_INVALIDARG;
  *view = new ShaderResourceView(device->core, texture);
  return S_OK;
}

HRESULT CreateRenderTargetView(Device* device, Texture2D* texture, RenderTargetView** view) {
  *view = nullptr;
  if (!texture || !(texture->desc.bindFlags & kBindRenderTarget)) return E_INVALIDARG;
  *view = new RenderTargetView(device->core, texture);
  return S_OK;
}

HRESULT CreateDepthStencilView(Device* device, Texture2D* texture, DepthStencilView** view) {
  *view = nullptr;
  // Making the view does not make owed storage; AttachTexture does that.
  if (!texture || !(texture->desc.bindFlags & kBindDepthStencil)) return E_INVALIDARG;
  *view = new DepthStencilView(device->core, texture);
  return S_OK;
}

// An unsupported count is no error but gives 0 levels. With a maxSamples of 8, a count of 4 gives
// 1 level and 16 gives 0, both with S_OK; only an unknown format fails.
HRESULT CheckMultisampleQualityLevels(Device* device, DXGI_FORMAT format, uint32_t sampleCount,
                                      uint32_t* levels) {
  *levels = 0;
  FormatInfo info;
  if (!LookupFormat(format, &info)) return E_INVALIDARG;
  if (info.blockBytes) return S_OK;
  if (sampleCount >= 1 && sampleCount <= static_cast<uint32_t>(device->core->maxSamples))
    *levels = 1;
  return S_OK;
}

HRESULT CreateBuffer(Device* device, const BufferDesc& desc, const void* initialData,
                     Buffer** buffer) {
  *buffer = nullptr;
  DeviceCore* core = device->core;
  if (desc.byteWidth == 0 || desc.usage == Usage::Staging) return E_INVALIDARG;
  if (desc.usage == Usage::Dynamic && !(desc.cpuAccessFlags & kCpuAccessWrite)) return E_INVALIDARG;
  if (!MakeCurrent(core)) return DXGI_ERROR_DEVICE_REMOVED;
  Buffer* b = new Buffer(core);
  b->desc = desc;
  // These buffers keep a CPU copy of their contents, which has to start out equal to what
  // glBufferData receives below.
  if (desc.usage == Usage::Dynamic || b->KeepsContents()) {
    b->shadow.resize(desc.byteWidth);
    if (initialData) std::memcpy(b->shadow.data(), initialData, desc.byteWidth);
  }
  DrainErrors();
  glGenBuffers(1, &b->name);
  // Draws do not read from this binding point, so the vertex, index and uniform buffer bindings
  // stay as they were.
  glBindBuffer(GL_COPY_WRITE_BUFFER, b->name);
  GLenum usage = desc.usage == Usage::Dynamic             ? GL_STREAM_DRAW
                 : (desc.bindFlags & kBindConstantBuffer) ? GL_DYNAMIC_DRAW
                                                          : GL_STATIC_DRAW;
  glBufferData(GL_COPY_WRITE_BUFFER, desc.byteWidth, initialData, usage);
  glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
  HRESULT result = ResultOfLastCalls();
  if (Failed(result)) {
    ReleaseObject(b);
    return result;
  }
  *buffer = b;
  return S_OK;
}

HRESULT CreateInputLayout(Device* device, const InputElementDesc* elements, uint32_t count,
                          InputLayout** layout) {
  *layout = nullptr;
  // The upper limit also keeps the loop within the layout's attribute array.
  if (!elements || count == 0 || count > kMaxInputElements) return E_INVALIDARG;
  InputLayout* l = new InputLayout(device->core);
  for (uint32_t i = 0; i < count; ++i) {
    const InputElementDesc& e = elements[i];
    int location = SemanticLocation(e.semanticName, e.semanticIndex);
    VertexAttribute& a = l->attributes[i];
    // Starts as a float attribute of size 0. The float formats below set only the size, while the
    // byte formats replace the type and flags too.
    a = {static_cast<GLuint>(location), 0, GL_FLOAT, GL_FALSE, false, e.alignedByteOffset};
    switch (e.format) {
      case DXGI_FORMAT_R32_FLOAT:
        a.size = 1;
        break;
      case DXGI_FORMAT_R32G32_FLOAT:
        a.size = 2;
        break;
      case DXGI_FORMAT_R32G32B32_FLOAT:
        a.size = 3;
        break;
      case DXGI_FORMAT_R32G32B32A32_FLOAT:
        a.size = 4;
        break;
      case DXGI_FORMAT_R8G8B8A8_UNORM:
        // Normalized: a byte of 255 reaches the shader as 1.0. The UINT case below delivers it as
        // the integer 255.
        a = {a.location, 4, GL_UNSIGNED_BYTE, GL_TRUE, false, a.offset};
        break;
      case DXGI_FORMAT_R8G8B8A8_UINT:
        a = {a.location, 4, GL_UNSIGNED_BYTE, GL_FALSE, true, a.offset};
        break;
      default:
        // An unsupported format shares the exit of an unknown semantic, whose location is negative
        // as well.
        location = -1;
        break;
    }
    if (location < 0 || e.inputSlot != 0) {
      ReleaseObject(l);
      return E_INVALIDARG;
    }
  }
  l->count = count;
  *layout = l;
  return S_OK;
}

void AttachTexture(GLenum fboTarget, GLenum attachment, Texture2D* texture, uint32_t level) {
  if (!texture) {
    // Attaching renderbuffer 0 detaches whatever image is there, a texture included.
    glFramebufferRenderbuffer(fboTarget, attachment, GL_RENDERBUFFER, 0);
    return;
  }
  // Must come before the name is read, since an owed texture has none until its storage is made.
  MakeOwedStorage(texture);
  if (texture->target == GL_RENDERBUFFER) {
    // A renderbuffer has a single image, so `level` plays no part.
    glFramebufferRenderbuffer(fboTarget, attachment, GL_RENDERBUFFER, texture->name);
  } else {
    glFramebufferTexture2D(fboTarget, attachment, GL_TEXTURE_2D, texture->name,
                           static_cast<GLint>(level));
  }
}

void AddRef(Texture2D* object) { AddRefObject(object); }
void AddRef(Program* object) { AddRefObject(object); }
void Release(Texture2D* object) { ReleaseObject(object); }
void Release(ShaderResourceView* object) { ReleaseObject(object); }
void Release(RenderTargetView* object) { ReleaseObject(object); }
void Release(DepthStencilView* object) { ReleaseObject(object); }
void Release(Buffer* object) { ReleaseObject(object); }
void Release(InputLayout* object) { ReleaseObject(object); }
void Release(Program* object) { ReleaseObject(object); }
void Release(SwapChain* object) { ReleaseObject(object); }
void Release(Output* object) { ReleaseObject(object); }

}  // namespace host::gpu
