// Inside the GPU device: the OpenGL context behind a device (its "core"), the objects, and the
// format table. Every object holds a reference on its core, so the OpenGL context lives until the
// last object of the device is released; any call first makes its core's context current.
//
// Orientation: row 0 of every texture and target is the top row (as the device's users expect).
// With glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE), or the KV_CLIP fallback in the vertex
// programs, clip-space y = +1 lands on row 0 and depth runs 0..1, so viewports, scissor boxes,
// uploads and reads use the same top-down rows. Only presenting to a window flips the image.
#pragma once
#define EGL_NO_X11 1
#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glcorearb.h>
#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "host/gpu/GpuBuiltinShaders.h"
#include "host/gpu/GpuTypes.h"

namespace host {
struct Window;
}

namespace host::gpu {

constexpr uint32_t kMaxTargets = 4;
constexpr uint32_t kMaxStages = 8;
constexpr uint32_t kMaxConstantSlots = 8;
constexpr uint32_t kMostClipsAtOnce = 16;  // clip rectangles one instanced draw stands for
constexpr uint32_t kMaxInputElements = 16;
constexpr GLuint kPixelConstantBindingBase = 8;
constexpr GLenum kUploadUnit = GL_TEXTURE0 + 15;  // texture unit used for uploads only

struct FormatInfo {
  GLenum internalFormat;
  GLenum format;
  GLenum type;
  uint32_t bytesPerPixel;  // 0 for block-compressed formats
  uint32_t blockBytes;     // bytes of a 4 x 4 block, 0 when not compressed
  bool depthStencil;
};
bool LookupFormat(DXGI_FORMAT format, FormatInfo* info);
// Bytes of one row of `width` pixels (of 4 x 4 blocks for compressed formats).
uint32_t RowPitchOf(const FormatInfo& info, uint32_t width);

// Every default-block value (samplers too) and uniform-block binding of a program as it stood
// when it was made: a kept program is set back to it before it is given out again.
struct ProgramSnapshot {
  struct Value {
    GLint location;
    GLenum type;
    uint32_t first;  // index of its first word in `words`
  };
  std::vector<Value> values;
  std::vector<uint32_t> words;
  std::vector<GLint> blockBindings;  // by block index
};
// A released program of a kept device (KeepOffscreenDevice), by its sources and bindings.
// What a vertex gives the capture of a changed frame (GpuFrameDamage.h): its clip-space position
// (4 floats), then, for the textured pair, where it samples stage 0 (2), then its other outputs.
struct CapturedOutputs {
  uint32_t floats = 0;    // 0: none
  bool texCoord = false;  // the textured pair: floats 4 and 5 are where it samples
  bool all = false;       // every output the pixel stage can read is captured
  // The pairs' own vertex stage with its blocks where the engine fills them: the processor gives
  // these outputs from a draw's vertices and constants (GpuBuiltinVertex.h), no capture needed.
  bool builtin = false;
};

struct KeptProgram {
  GLuint name;
  GLuint flatName;  // Program::flatName
  ProgramSnapshot snapshot;
  CapturedOutputs captured;  // as linked (Program::captured)
};

struct DeviceCore {
  int refs = 0;
  // Off-screen under KeepOffscreenDevice: the core outlives its last object, to be started again
  // by the next off-screen device asked for with the same driver type, and keeps its programs.
  bool keepable = false;
  DriverType requestedType = DriverType::Hardware;
  std::unordered_multimap<std::string, KeptProgram> keptPrograms;
  bool compiledSinceRelease = false;  // a program compiled since ReleaseShaderCompiler
  Window* window = nullptr;  // windowed devices only
  SDL_Window* sdlWindow = nullptr;
  SDL_GLContext sdlContext = nullptr;
  EGLDisplay eglDisplay = EGL_NO_DISPLAY;
  EGLContext eglContext = EGL_NO_CONTEXT;
  DriverType driverType = DriverType::Hardware;
  uint32_t featureLevel = 0;
  AdapterDesc adapter{};
  bool clipControl = false;
  // A scissor box for each viewport, and a vertex stage that picks its viewport
  // (gl_ViewportIndex): one instanced draw stands for a draw again within many clip rectangles.
  bool clipsByInstance = false;
  bool resetStatus = false;  // glGetGraphicsResetStatus is available
  bool s3tc = false;
  int maxSamples = 1;
  int maxTextureSize = 0;
  float maxAnisotropy = 1.0f;  // 1 when anisotropic filtering is not offered
  HRESULT removedReason = S_OK;
  bool currentBeside = false;  // the context is current on the render thread (GpuRenderThread.h)
  GLuint vao = 0, drawFbo = 0, readFbo = 0, clearFbo = 0;
  // What the draw framebuffer has attached (AttachTargets), so that only a change reaches OpenGL:
  // the software rasteriser makes a new surface for each attachment, even of the texture already
  // there, and ends the scene it was binning. A deleted texture or renderbuffer is forgotten here
  // (ForgetAttached): OpenGL detaches it only from a bound framebuffer, and may give its name again.
  struct Attached {
    GLenum target = 0;  // 0: nothing
    GLuint name = 0;
    bool operator==(const Attached&) const = default;
  };
  struct DrawAttachments {
    bool known = false;
    Attached colour[kMaxTargets], depth;
    GLenum buffers[kMaxTargets] = {};
  } drawAttached;
  DeviceContext* immediate = nullptr;  // not owned
  // The storage of released sampled textures, oldest first, which a texture of the same
  // description that is to be filled whole takes instead of new storage (the software rasteriser
  // clears every new texture, and faults its pages in). A present deletes the oldest until at
  // most `spareBytesKept` remain: a texture group flushed and fetched again, or a room's pages
  // made after the last room's were flushed, reuse what was dropped.
  struct SpareTexture {
    Texture2DDesc desc;
    GLuint name;
    size_t bytes;
  };
  std::vector<SpareTexture> spareTextures;
  size_t spareBytes = 0;
  size_t spareBytesKept = size_t(64) << 20;
  // Captured clip-space positions of a changed frame's draws (GpuFrameDamage.cpp).
  GLuint captureBuffer = 0;
  // A stretched copy's texels read and written, and where each of its pixels reads
  // (GpuStretchCopy.cpp).
  std::vector<uint8_t> stretchRead, stretchWritten;
  std::vector<uint32_t> stretchColumns, stretchRows;
  // The window system's copy of a rectangle of the window's back buffer onto the window, where a
  // present is a copy by the processor (a software rasteriser's): a frame drawn again in part is
  // shown in part. Null where there is none; looked for at the first present.
  void (*copySubBuffer)(void* display, unsigned long drawable, int x, int y, int width, int height) = nullptr;
  bool copySubBufferLooked = false;
};

// Makes the core's context current (nothing when it already is); false when the core's window
// has gone, in which case no OpenGL call may be made for it.
bool MakeCurrent(DeviceCore* core);
// True when the core's window has gone (what makes MakeCurrent fail), without making it current.
bool ContextLost(const DeviceCore* core);
// The context stops being current on the calling thread, where it was (another may then take it).
void LetGoOfContext(DeviceCore* core);
void RetainCore(DeviceCore* core);
void ReleaseCore(DeviceCore* core);
// Deletes the programs a kept core holds (the core's context current).
void DeleteKeptPrograms(DeviceCore* core);

struct Object {
  // What a record's touches are told apart by, where no virtual call or cast is wanted.
  enum class Kind : uint8_t { Other, Texture, Buffer };
  explicit Object(DeviceCore* core, Kind kind = Kind::Other);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  int refs = 1;
  DeviceCore* core;
  uint64_t writes = 0;  // counts what wrote the object's contents (draws, clears, uploads)
  uint64_t serial;      // unique over the run: tells objects apart that lie at one address
  const Kind kind;
};
void AddRefObject(Object* object);
void ReleaseObject(Object* object);

struct Device : Object {
  using Object::Object;
};

// What a region of disjoint rectangles does with them (GpuContext.cpp).
namespace region {
uint64_t Texels(const Rect* rects, uint32_t count);
Rect Bounds(const Rect* rects, uint32_t count);
// Takes in `r`: what it meets (or lies close to: their join covers at most `near` quarters of
// what both do) joins it, so that the rectangles stay disjoint and at most `most`.
void Add(Rect* rects, uint32_t* count, uint32_t most, uint32_t near, Rect r);
}  // namespace region

// An area of a texture as a few disjoint rectangles (texels, top row first): changes far apart
// are each drawn again or shown again where they are, not over all that lies between them.
template <uint32_t kMostRects, uint32_t kNear>
struct RectRegion {
  static constexpr uint32_t kMost = kMostRects;
  Rect rects[kMost];
  uint32_t count = 0;
  bool Empty() const { return count == 0; }
  uint64_t Texels() const { return region::Texels(rects, count); }
  Rect Bounds() const { return region::Bounds(rects, count); }
  void Add(Rect r) { region::Add(rects, &count, kMost, kNear, r); }
};
using TexelRegion = RectRegion<8, 5>;
// What a window shows again of a picture: the rims of lights that breathe over the view, each
// run of the tiles they cross drawn again on its own, are many small rectangles close together,
// each kept apart but where two make one.
using ShownRegion = RectRegion<64, 4>;

struct Texture2D : Object {
  explicit Texture2D(DeviceCore* core) : Object(core, Kind::Texture) {}
  ~Texture2D() override;
  Texture2DDesc desc{};
  FormatInfo format{};
  GLenum target = 0;  // GL_TEXTURE_2D, GL_RENDERBUFFER, or 0 for a staging texture
  GLuint name = 0;
  uint8_t* staging = nullptr;  // CPU memory of a staging texture (rows top first)
  // The texels written since the swap chain last showed the texture: all a present of it must
  // carry to the window again, when each write since was counted so.
  ShownRegion changed;
  uint64_t notedWrites = 0;  // the writes counted into `changed` (any other write: all changed)
  // Storage not made yet (GpuOwedStorage.cpp): `name` is 0 and the clears of all of it since its
  // creation are kept as values, made with the storage.
  bool owed = false;
  struct OwedClear {
    bool colour = false, depth = false, stencil = false;
    float rgba[4] = {};
    float depth01 = 0;
    uint8_t stencilValue = 0;
  } owedClear;
};

// Counts a write to `texture`: within the context's frame clip while one is set, else all of it.
void NoteTextureWrite(const DeviceContext* context, Texture2D* texture);
// Counts a write to `texture` within `area`.
void NoteTextureWrite(Texture2D* texture, const Rect& area);

struct ShaderResourceView : Object {
  ShaderResourceView(DeviceCore* core, Texture2D* texture);
  ~ShaderResourceView() override;
  Texture2D* texture;
};

struct RenderTargetView : Object {
  RenderTargetView(DeviceCore* core, Texture2D* texture);
  ~RenderTargetView() override;
  Texture2D* texture;
};

struct DepthStencilView : Object {
  DepthStencilView(DeviceCore* core, Texture2D* texture);
  ~DepthStencilView() override;
  Texture2D* texture;
};

struct Buffer : Object {
  explicit Buffer(DeviceCore* core) : Object(core, Kind::Buffer) {}
  ~Buffer() override;
  BufferDesc desc{};
  GLuint name = 0;
  bool mapped = false;
  // A dynamic buffer's contents: it maps CPU memory, and each draw from it sends the vertices
  // it reads through the context's ring. A constant buffer's contents as the calls so far leave
  // them (recorded or run), so that a frame record can name what its first draw reads from it.
  std::vector<uint8_t> shadow;
  bool KeepsContents() const { return desc.usage == Usage::Default && (desc.bindFlags & kBindConstantBuffer); }
};

// The object as a texture or a buffer; null when it is another kind (or null).
inline Texture2D* AsTexture(Object* o) { return o && o->kind == Object::Kind::Texture ? static_cast<Texture2D*>(o) : nullptr; }
inline const Texture2D* AsTexture(const Object* o) { return AsTexture(const_cast<Object*>(o)); }
inline Buffer* AsBuffer(Object* o) { return o && o->kind == Object::Kind::Buffer ? static_cast<Buffer*>(o) : nullptr; }
inline const Buffer* AsBuffer(const Object* o) { return AsBuffer(const_cast<Object*>(o)); }
// A single-sampled 2-D texture of four bytes a texel (RGBA or BGRA): read back, compared and
// copied by the processor texel for texel as stored.
inline bool FourBytesATexel(const Texture2D* t) {
  return t && t->target == GL_TEXTURE_2D && t->desc.sampleCount <= 1 && t->format.bytesPerPixel == 4 &&
         t->format.type == GL_UNSIGNED_BYTE && !t->format.depthStencil && t->format.blockBytes == 0;
}

struct VertexAttribute {
  GLuint location;
  GLint size;
  GLenum type;
  GLboolean normalized;
  bool integer;
  uint32_t offset;
  bool operator==(const VertexAttribute&) const = default;
};

struct InputLayout : Object {
  using Object::Object;
  VertexAttribute attributes[kMaxInputElements];
  uint32_t count = 0;
};

// A value of a program's default uniform block, at its place in the program's globals image
// (GpuReflection.h): `elements` array elements `elementStride` bytes apart, each of `rows` rows
// of `columns` components, rows 16 bytes apart.
struct ProgramGlobal {
  GLint location;
  GLenum baseType;  // GL_FLOAT, GL_INT, GL_UNSIGNED_INT or GL_BOOL
  uint32_t columns, rows, elements;
  uint32_t offset, elementStride;
};

struct Program : Object {
  using Object::Object;
  ~Program() override;
  GLuint name = 0;
  // On a keepable core: what the core keeps the program by when it is released, and its state
  // as made.
  std::string keptKey;
  ProgramSnapshot snapshot;
  ProgramGlobal* globals = nullptr;  // owned, `globalCount` entries
  uint32_t globalCount = 0;
  uint32_t globalsSize = 0;    // bytes of the globals image
  uint8_t* scratch = nullptr;  // owned; holds the largest value packed for upload
  // The globals image as last uploaded (empty until the first upload): a global whose bytes are
  // those is not uploaded again, since the program keeps its values.
  std::vector<uint8_t> uploaded;
  CapturedOutputs captured;
  bool clipsByInstance = false;  // its vertex stage takes instance i to clip rectangle i
  PassedColour passedColour = PassedColour::None;  // what its pixel stage writes of the vertex colour
  // One of the pairs with its vertex colour flat (MakeVertexColourFlat), bindings alike and no
  // globals: drawn with where every vertex has one colour. 0: none.
  GLuint flatName = 0;
  // Byte ranges of the globals image the pixel stage may read (the rest feeds only the vertex
  // stage, whose effect its captured outputs show).
  std::vector<std::pair<uint32_t, uint32_t>> pixelGlobals;
};
// Lays out the program's default-block values (GpuReflection.cpp); run once it is linked.
void BuildProgramGlobals(Program* program);

struct SwapChain : Object {
  using Object::Object;
  ~SwapChain() override;
  Window* window = nullptr;  // null off-screen
  Texture2D* backBuffer = nullptr;
  uint32_t width = 0, height = 0;
  DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN;
  int swapInterval = -1;  // last interval given to the window system
  bool fullscreen = false;
  // What the window shows: the back buffer's contents at the last present, at that drawable size.
  ContentVersion shown{};
  uint64_t shownNoted = 0;  // the shown texture's notedWrites then
  int64_t presentedInPart = 0;
  int64_t rectanglesCopied = 0;  // by the presents in part
  int shownWidth = 0, shownHeight = 0;
  // The present handed to the render thread, and what it found (told by the next present).
  Texture2D* besidePicture = nullptr;
  uint32_t besideInterval = 0;
  HRESULT besideResult = S_OK;
};

struct Output : Object {
  using Object::Object;
  int displayIndex = 0;
};

struct FrameRecorder;

struct DeviceContext : Object {
  using Object::Object;
  ~DeviceContext() override;
  RenderTargetView* targets[kMaxTargets] = {};
  DepthStencilView* depthTarget = nullptr;
  bool targetsDirty = true;   // the draw framebuffer's attachments must be set again
  bool drawFboBound = false;  // the draw framebuffer is bound to GL_DRAW_FRAMEBUFFER
  ShaderResourceView* stages[kMaxStages] = {};
  uint32_t stagesDirty = 0xFF;  // bit per stage
  Program* program = nullptr;
  bool programDirty = true;  // its program's own GL program is not known to be bound
  GLuint flatBound = 0;      // while programDirty: the program's flat form, bound by the last draw
  Buffer* vertexConstants[kMaxConstantSlots] = {};
  Buffer* pixelConstants[kMaxConstantSlots] = {};
  uint32_t constantsDirty = 0xFFFF;  // vertex slots in bits 0-7, pixel slots in 8-15
  InputLayout* layout = nullptr;
  Buffer* vertexBuffer = nullptr;
  uint32_t stride = 0, offset = 0;
  bool attributesDirty = true;
  uint32_t enabledAttributes = 0;
  uint32_t firstVertex = 0;  // whole strides of the vertex-buffer offset
  GLenum topology = GL_POINTS;
  BlendDesc blend;
  // OpenGL holds `foldedBlend`, the context's blend as the last draw's vertices fold it
  // (GpuBlendFold.h), not `blend` itself.
  bool blendFolded = false;
  BlendDesc foldedBlend;
  uint8_t ringColour = 0;  // what the vertices last sent through the ring tell of their colour
  DepthStencilDesc depth;
  uint32_t stencilRef = 0;
  RasterizerDesc raster;
  GLuint samplers[kMaxStages] = {};  // sampler objects, made and bound on first use
  SamplerDesc samplerStates[kMaxStages] = {};  // what each sampler object was last given
  Viewport viewport{0, 0, 0, 0, 0, 1};
  Rect scissor{0, 0, 0, 0};
  FrameRecorder* recorder = nullptr;  // made by the first recorded frame (GpuFrameRecord.h)
  // While set, draws and colour clears write only inside `clip` (texels, top row first), within
  // the scissor box where that is on: a changed frame drawn again where it differs.
  bool clipOn = false;
  bool discarding = false;  // draws only give their vertices to a capture: they write no texel
  Rect clip{0, 0, 0, 0};
  GLuint ring = 0;  // vertex memory that draws from dynamic buffers are sent through
  uint32_t ringSize = 0, ringUsed = 0;
  uint32_t ringFirst = 0;  // the vertex the last draw from the ring started at
  // Where the attributes point now (PointAttributes): a draw that would point them the same way
  // leaves them, so that the driver checks its vertex setup again only when it changes.
  struct Pointed {
    GLuint buffer = 0;
    uintptr_t base = 0;
    uint32_t stride = 0, count = 0;
    VertexAttribute attributes[kMaxInputElements] = {};
  } pointed;
};
// Limits the draws and colour clears that follow to `clip` (null: no limit again).
void SetDrawClip(DeviceContext* context, const Rect* clip);
// The OpenGL primitive of a topology.
GLenum GlTopology(PrimitiveTopology topology);
// Sets every piece of OpenGL state that the context shadows to the shadow's values.
void ApplyAllContextState(DeviceContext* context);

// CreateTexture2D for code that holds only the core.
HRESULT CreateTextureOnCore(DeviceCore* core, const Texture2DDesc& desc, Texture2D** texture);
// The same, the texture's storage owed until its first use (GpuOwedStorage.cpp).
HRESULT CreateOwedTextureOnCore(DeviceCore* core, const Texture2DDesc& desc, Texture2D** texture);
// Gives the texture its OpenGL name and storage, every level (the core's context current).
HRESULT AllocateTextureStorage(DeviceCore* core, Texture2D* texture);

// Storage made at first use (GpuOwedStorage.cpp). Makes an owed texture's storage holding the
// clears it owes (nothing for any other texture), every piece of OpenGL state it changes set back.
void MakeOwedStorage(Texture2D* texture);
// Keeps a clear of all of an owed texture as its values: false, and nothing kept, when the
// texture has its storage.
bool OweColourClear(Texture2D* texture, const float rgba[4]);
bool OweDepthClear(Texture2D* texture, uint32_t flags, float depth, uint8_t stencil);
// Makes the storage of the colour targets the next draw writes, and of the depth target when it
// tests depth or stencil; true when any was made (they are to be attached).
bool MakeOwedTargets(DeviceContext* context);
// The texture, or null while its storage is owed: what a framebuffer may attach now.
inline Texture2D* Attachable(Texture2D* texture) {
  return texture && !texture->owed ? texture : nullptr;
}
// Deletes the oldest spare texture storage until at most `kept` bytes of it remain.
void TrimSpareTextures(DeviceCore* core, size_t kept);
// Before a texture's or renderbuffer's name is deleted: the draw framebuffer's record of its
// attachments no longer names it.
void ForgetAttached(DeviceCore* core, GLenum target, GLuint name);

// Binds a texture's level (or renderbuffer) to an attachment of the framebuffer bound at
// `fboTarget`, its storage made first when it is owed.
void AttachTexture(GLenum fboTarget, GLenum attachment, Texture2D* texture, uint32_t level);
// Gives OpenGL the context's blend and rasteriser state again (after a clear or a copy that set
// its own).
void ApplyBlendAndRaster(DeviceContext* context);
// Something else was bound in the context's program's place: it binds its own again before its
// next draw.
inline void ForgetBoundProgram(DeviceContext* context) {
  context->programDirty = true;
  context->flatBound = 0;
}
// Marks the context's framebuffer and scissor state as changed behind its back.
void InvalidateContextBindings(DeviceContext* context);

}  // namespace host::gpu
