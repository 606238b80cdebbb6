// Device creation: the OpenGL context behind a device, its capabilities, and object lifetimes.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"
#include "host/gpu/GpuFaults.h"
#include "host/gpu/GpuInternal.h"
#include "host/gpu/GpuRenderThread.h"
#include "host/window/WindowInternal.h"

namespace host::gpu {

namespace {

// Each thread's current context: a window's frames finish on the render thread.
thread_local DeviceCore* g_CurrentCore = nullptr;

// The surfaceless EGL display is opened once per process and kept: terminating it would end
// every context made on it.
EGLDisplay g_EglDisplay = EGL_NO_DISPLAY;

// LookupFormat gives these three for BC1, BC2 and BC3. A context takes them only where it offers
// GL_EXT_texture_compression_s3tc, which ReadCapabilities notes in `s3tc`.
constexpr GLenum kCompressedRgbaS3tcDxt1 = 0x83F1;
constexpr GLenum kCompressedRgbaS3tcDxt3 = 0x83F2;
constexpr GLenum kCompressedRgbaS3tcDxt5 = 0x83F3;

// Needs a current context. A core profile has no single extension string, so the names are fetched
// by index and compared whole: a name that merely starts the same does not match.
bool HasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const char* e =
        reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (e && std::strcmp(e, name) == 0) return true;
  }
  return false;
}

// Only a display that initialised is stored, so after a failure the next call tries again.
EGLDisplay OpenSurfacelessDisplay() {
  if (g_EglDisplay != EGL_NO_DISPLAY) return g_EglDisplay;
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) return EGL_NO_DISPLAY;
  EGLDisplay display =
      getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) return EGL_NO_DISPLAY;
  g_EglDisplay = display;
  return display;
}

bool CreateEglContext(DeviceCore* core) {
  EGLDisplay display = OpenSurfacelessDisplay();
  // The bound API belongs to the calling thread and starts as OpenGL ES; without this call
  // eglCreateContext would not make a desktop OpenGL context.
  if (display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API)) return false;
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                               3,
                               EGL_CONTEXT_MINOR_VERSION,
                               3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK,
                               EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                               EGL_NONE};
  // No config is named because the context is made current without any surface: all drawing goes
  // to framebuffer objects.
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) return false;
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    eglDestroyContext(display, context);
    return false;
  }
  // The core is filled in only once the context is current, so a failed call leaves nothing in it
  // for CreateDevice to undo.
  core->eglDisplay = display;
  core->eglContext = context;
  return true;
}

bool CreateWindowContext(DeviceCore* core, Window* window) {
  SDL_Window* sdl = SdlWindowOf(window);
  if (!sdl) return false;
  SetBeforeWindowsChange(WaitForRenderThread);
  SDL_GLContext context = SDL_GL_CreateContext(sdl);
  if (!context) return false;
  if (SDL_GL_MakeCurrent(sdl, context) != 0) {
    SDL_GL_DeleteContext(context);
    return false;
  }
  core->window = window;
  core->sdlWindow = sdl;
  core->sdlContext = context;
  return true;
}

// The texture size limit alone picks the level, largest threshold first: a limit of 8192 fails the
// first test and gives 10_1, while 2048 falls through to 9_1.
uint32_t SupportedFeatureLevel(int maxTextureSize) {
  if (maxTextureSize >= 16384) return kFeatureLevel11_1;
  if (maxTextureSize >= 8192) return kFeatureLevel10_1;
  if (maxTextureSize >= 4096) return kFeatureLevel9_3;
  return kFeatureLevel9_1;
}

bool IsSoftwareRenderer(const char* renderer) {
  return renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe") ||
                      std::strstr(renderer, "swrast"));
}

// Reads what the context offers and sets the state every device starts from.
void ReadCapabilities(DeviceCore* core) {
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  bool gl45 = major > 4 || (major == 4 && minor >= 5);
  core->clipControl = (gl45 || HasExtension("GL_ARB_clip_control")) && !Faults().ignoreClipControl;
  core->resetStatus = gl45;
  GLint viewports = 0;
  // GL_MAX_VIEWPORTS is an unknown query without 4.1 or the extension. `viewports` then stays 0,
  // which also turns clipsByInstance off below.
  if (major > 4 || (major == 4 && minor >= 1) || HasExtension("GL_ARB_viewport_array"))
    glGetIntegerv(GL_MAX_VIEWPORTS, &viewports);
  // The layer-array extension lets a vertex shader choose the viewport, and with it the scissor
  // rectangle, so instances of one draw can be clipped differently.
  core->clipsByInstance = viewports >= int(kMostClipsAtOnce) && HasExtension("GL_ARB_shader_viewport_layer_array") &&
                          !Faults().ignoreClipsByInstance;
  core->s3tc = HasExtension("GL_EXT_texture_compression_s3tc");
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &core->maxTextureSize);
  glGetIntegerv(GL_MAX_SAMPLES, &core->maxSamples);
  bool gl46 = major > 4 || (major == 4 && minor >= 6);
  if (gl46 || HasExtension("GL_ARB_texture_filter_anisotropic") ||
      HasExtension("GL_EXT_texture_filter_anisotropic"))
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &core->maxAnisotropy);
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  std::snprintf(core->adapter.description, sizeof core->adapter.description, "%s",
                renderer ? renderer : "OpenGL device");
  // Replaces the type CreateDevice stored just before: a Hardware request that lands on llvmpipe
  // is reported as Warp. `requestedType` still holds what was asked for.
  if (IsSoftwareRenderer(renderer)) core->driverType = DriverType::Warp;

  // Direct3D's conventions: clip-space depth runs from 0 to 1 rather than -1 to 1, and the origin
  // is the upper left.
  if (core->clipControl) glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
  glDisable(GL_DITHER);
  glEnable(GL_SCISSOR_TEST);
  // Rows are packed to the byte. A row of three R16_FLOAT texels is 6 bytes by RowPitchOf, but
  // OpenGL's default alignment of 4 would step 8 bytes from row to row.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // A core profile draws only with a vertex array object bound; this one is bound here for the
  // context.
  glGenVertexArrays(1, &core->vao);
  glBindVertexArray(core->vao);
  glGenFramebuffers(1, &core->drawFbo);
  core->drawAttached = {};
  glGenFramebuffers(1, &core->readFbo);
  glGenFramebuffers(1, &core->clearFbo);
}

// The objects ReadCapabilities makes (the context current).
void DeleteContextObjects(DeviceCore* core) {
  // Framebuffers and vertex arrays are not shared between contexts, so this must run with the
  // core's own context current. `captureBuffer` is not made by ReadCapabilities and may be 0; it
  // is zeroed after deletion so that a second call does not delete it again.
  glDeleteFramebuffers(1, &core->drawFbo);
  core->drawAttached = {};
  glDeleteFramebuffers(1, &core->readFbo);
  glDeleteFramebuffers(1, &core->clearFbo);
  glDeleteVertexArrays(1, &core->vao);
  if (core->captureBuffer) glDeleteBuffers(1, &core->captureBuffer);
  core->captureBuffer = 0;
}

// Ends the context but leaves the core for the caller to delete. When the window has gone
// MakeCurrent fails and the deletions by name are skipped, since there is no context to run them
// on.
void DestroyContext(DeviceCore* core) {
  TrimSpareTextures(core, 0);
  if (MakeCurrent(core)) {
    DeleteContextObjects(core);
    DeleteKeptPrograms(core);
  }
  // MakeCurrent compares addresses, so a stale pointer here could make a later core allocated at
  // the same address look current.
  if (g_CurrentCore == core) g_CurrentCore = nullptr;
  if (core->sdlContext) {
    if (SdlWindowOf(core->window)) SDL_GL_MakeCurrent(core->sdlWindow, nullptr);
    SDL_GL_DeleteContext(core->sdlContext);
  }
  if (core->eglContext != EGL_NO_CONTEXT) {
    eglMakeCurrent(core->eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(core->eglDisplay, core->eglContext);
  }
}

// The off-screen core kept between devices (KeepOffscreenDevice), with no object left on it.
bool g_KeepOffscreen = false;
// Owned through this pointer while kept, with no references and not current. It leaves by
// TakeKeptCore, which hands it to a new device, or by KeepOffscreenDevice(false), which destroys
// it.
DeviceCore* g_KeptCore = nullptr;
int g_KeptCoreStarts = 0;

// Keeps a core whose last object went, instead of destroying it: the first such core only, and
// only while it works. Nothing of its last device stays but the context and the programs.
bool KeepCore(DeviceCore* core) {
  // With two off-screen devices released in turn, the first core is kept and the second finds the
  // place taken, so ReleaseCore destroys it.
  if (!core->keepable || !g_KeepOffscreen || g_KeptCore || core->removedReason != S_OK) return false;
  TrimSpareTextures(core, 0);
  if (!MakeCurrent(core)) return false;
  glUseProgram(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Not current while kept: a window's context made meanwhile (on another window system binding)
  // fails to become current over it.
  LetGoOfContext(core);
  g_KeptCore = core;
  return true;
}

// The kept core as a new one of `driverType` would start, its context and programs aside; null
// when there is none of that type.
DeviceCore* TakeKeptCore(DriverType driverType) {
  DeviceCore* core = g_KeptCore;
  // Compared with the type asked for, since ReadCapabilities may have changed `driverType`. If the
  // context cannot be made current the core stays kept and CreateDevice builds another.
  if (!core || core->requestedType != driverType || !MakeCurrent(core)) return nullptr;
  g_KeptCore = nullptr;
  // ReadCapabilities makes these objects again for the new device; without this the old ones would
  // leak in the kept context.
  DeleteContextObjects(core);
  glActiveTexture(GL_TEXTURE0);
  if (core->clipControl) glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);  // as a new context has it
  EGLDisplay display = core->eglDisplay;
  EGLContext context = core->eglContext;
  // The assignment that follows resets every field of the core, so what must survive is moved out
  // first and put back after. The core's address does not change, so g_CurrentCore still names it
  // rightly.
  std::unordered_multimap<std::string, KeptProgram> programs = std::move(core->keptPrograms);
  *core = DeviceCore{};
  core->eglDisplay = display;
  core->eglContext = context;
  core->keptPrograms = std::move(programs);
  ++g_KeptCoreStarts;
  return core;
}

}  // namespace

// Turning this on affects devices created afterwards, because CreateDevice sets `keepable`; it
// must also still be on when the last object goes. Turning it off destroys a core already kept.
void KeepOffscreenDevice(bool keep) {
  g_KeepOffscreen = keep;
  if (keep || !g_KeptCore) return;
  DeviceCore* core = g_KeptCore;
  g_KeptCore = nullptr;
  DestroyContext(core);
  delete core;
}

int KeptDeviceStarts() { return g_KeptCoreStarts; }

// One set for the whole process, open to change by the caller. CreateDevice and ReadCapabilities
// consult it while a device is being made.
FaultInjection& Faults() {
  static FaultInjection faults;
  return faults;
}

// A window's context goes with its window. An off-screen core has no SDL context and is never lost
// in this sense.
bool ContextLost(const DeviceCore* core) { return core->sdlContext && !SdlWindowOf(core->window); }

// Makes the core's context current on the calling thread; false when its window has gone or the
// switch fails.
bool MakeCurrent(DeviceCore* core) {
  if (ContextLost(core)) return false;
  if (g_CurrentCore == core) return true;
  // A context can be current on one thread at a time, so any other thread first waits for the
  // render thread's work to finish.
  if (!OnRenderThread()) {
    SettleRenderThread();
    // Current on the render thread, the context must be let go of there first.
    if (core->currentBeside) {
      // g_CurrentCore is per thread, so the letting go has to run on the render thread itself; the
      // second settle waits until it has happened.
      RenderBeside(core, [](void* c) { LetGoOfContext(static_cast<DeviceCore*>(c)); }, core);
      SettleRenderThread();
    }
  }
  bool ok = core->sdlContext ? SDL_GL_MakeCurrent(core->sdlWindow, core->sdlContext) == 0
                             : eglMakeCurrent(core->eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE,
                                              core->eglContext);
  // After a failure nothing is recorded as current, so the next call tries the switch again
  // instead of returning early.
  g_CurrentCore = ok ? core : nullptr;
  if (ok) core->currentBeside = OnRenderThread();
  return ok;
}

// Does nothing unless the context is current on the calling thread, so it must run on the thread
// that holds it.
void LetGoOfContext(DeviceCore* core) {
  if (g_CurrentCore != core) return;
  if (core->sdlContext) {
    if (SdlWindowOf(core->window)) SDL_GL_MakeCurrent(core->sdlWindow, nullptr);
  } else {
    eglMakeCurrent(core->eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  g_CurrentCore = nullptr;
  core->currentBeside = false;
}

void RetainCore(DeviceCore* core) {
  SettleRenderThread();  // the render thread's work may let go of objects, and of their cores
  ++core->refs;
}

// The last reference either parks the core in g_KeptCore, with its count at 0, or destroys the
// context and then the core.
void ReleaseCore(DeviceCore* core) {
  if (--core->refs > 0) return;
  if (KeepCore(core)) return;
  DestroyContext(core);
  delete core;
}

namespace {
// Serials are not reused as addresses are, so ContentVersionOf can tell a new texture from a freed
// one at the same address. Relaxed order is enough, as only uniqueness matters.
std::atomic<uint64_t> g_NextSerial{1};
}  // namespace

// Each object holds one reference on its core. ReleaseObject gives it back, not the destructor.
Object::Object(DeviceCore* core, Kind kind)
    : core(core), serial(g_NextSerial.fetch_add(1, std::memory_order_relaxed)), kind(kind) {
  RetainCore(core);
}

ContentVersion ContentVersionOf(const Texture2D* texture) {
  // Work still queued on the render thread could change the write count, so it is settled before
  // the count is read.
  SettleRenderThread();
  return texture ? ContentVersion{texture->serial, texture->writes} : ContentVersion{};
}
Object::~Object() = default;

void AddRefObject(Object* object) {
  SettleRenderThread();
  if (object) ++object->refs;
}

void ReleaseObject(Object* object) {
  SettleRenderThread();
  if (!object || --object->refs > 0) return;
  // Read before the object is deleted, and released only afterwards, so that the core and its
  // context outlive the object's destructor.
  DeviceCore* core = object->core;
  delete object;
  ReleaseCore(core);
}

// The values are the internal format, transfer format, transfer type, bytes per texel, bytes per 4
// x 4 block and whether it is a depth format. Block-compressed formats have 0 bytes per texel, the
// rest 0 per block. An unlisted format returns false and leaves `info` untouched.
bool LookupFormat(DXGI_FORMAT format, FormatInfo* info) {
  switch (format) {
    case DXGI_FORMAT_R8G8B8A8_UNORM:
      *info = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, 0, false};
      return true;
    case DXGI_FORMAT_B8G8R8A8_UNORM:  // the same storage; the CPU sees blue first
      *info = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, 0, false};
      return true;
    case DXGI_FORMAT_R16_FLOAT:
      *info = {GL_R16F, GL_RED, GL_HALF_FLOAT, 2, 0, false};
      return true;
    case DXGI_FORMAT_R32_FLOAT:
      *info = {GL_R32F, GL_RED, GL_FLOAT, 4, 0, false};
      return true;
    case DXGI_FORMAT_B5G6R5_UNORM:  // blue in the low bits: GL's 5_6_5 order
      *info = {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, 0, false};
      return true;
    case DXGI_FORMAT_BC1_UNORM:
      *info = {kCompressedRgbaS3tcDxt1, 0, 0, 0, 8, false};
      return true;
    case DXGI_FORMAT_BC2_UNORM:
      *info = {kCompressedRgbaS3tcDxt3, 0, 0, 0, 16, false};
      return true;
    case DXGI_FORMAT_BC3_UNORM:
      *info = {kCompressedRgbaS3tcDxt5, 0, 0, 0, 16, false};
      return true;
    case DXGI_FORMAT_D24_UNORM_S8_UINT:
      *info = {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, 0, true};
      return true;
    default:
      return false;
  }
}

uint32_t RowPitchOf(const FormatInfo& info, uint32_t width) {
  // Partial blocks count as whole ones: a BC1 row 10 texels wide is (10 + 3) / 4 = 3 blocks, or 24
  // bytes, and covers four rows of texels.
  if (info.blockBytes) return ((width + 3) / 4) * info.blockBytes;
  return width * info.bytesPerPixel;
}

// Gives each semantic its own attribute location: POSITION 0, COLOR 1 and 2, NORMAL 3, TEXCOORD 4
// to 11. TEXCOORD3 is thus 7, while COLOR2 gives -1, as does any other name. Names must match
// exactly, capitals included.
int SemanticLocation(const char* semanticName, uint32_t semanticIndex) {
  if (!semanticName) return -1;
  if (std::strcmp(semanticName, "POSITION") == 0) return semanticIndex == 0 ? 0 : -1;
  if (std::strcmp(semanticName, "COLOR") == 0)
    return semanticIndex < 2 ? 1 + static_cast<int>(semanticIndex) : -1;
  if (std::strcmp(semanticName, "NORMAL") == 0) return semanticIndex == 0 ? 3 : -1;
  if (std::strcmp(semanticName, "TEXCOORD") == 0)
    return semanticIndex < 8 ? 4 + static_cast<int>(semanticIndex) : -1;
  return -1;
}

HRESULT CreateDevice(DriverType driverType, const uint32_t* featureLevels, uint32_t levelCount,
                     Window* window, Device** device, uint32_t* featureLevel,
                     DeviceContext** context) {
  *device = nullptr;
  *context = nullptr;
  if (!featureLevels || levelCount == 0) return E_INVALIDARG;
  // Imitates a Direct3D 11.0 runtime, which refuses a whole list that contains 11_1 instead of
  // skipping that entry.
  if (Faults().rejectFeatureLevel11_1) {
    for (uint32_t i = 0; i < levelCount; ++i) {
      if (featureLevels[i] == kFeatureLevel11_1) return E_INVALIDARG;
    }
  }
  if (driverType == DriverType::Reference) return E_FAIL;
  if (driverType == DriverType::Hardware && Faults().failHardwareDevice) return E_FAIL;
  // Asking for the software rasteriser: what a machine without a usable GPU offers anyway.
  if (driverType == DriverType::Warp) setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);

  const bool offscreen = !WindowHasOpenGL(window);
  // Only an off-screen device can start from the kept core; one on a window needs a context made
  // for that window.
  DeviceCore* core = offscreen ? TakeKeptCore(driverType) : nullptr;
  if (!core) {
    core = new DeviceCore;
    if (!(offscreen ? CreateEglContext(core) : CreateWindowContext(core, window))) {
      delete core;
      return E_FAIL;
    }
  }
  // Both are set before ReadCapabilities, which may turn `driverType` into Warp.
  core->driverType = driverType;
  core->requestedType = driverType;
  core->keepable = offscreen && g_KeepOffscreen;
  // The functions that create a context make it current directly, not through MakeCurrent, so the
  // record is brought up to date here. Otherwise a core used earlier on this thread would still
  // pass for the current one.
  g_CurrentCore = core;
  ReadCapabilities(core);
  uint32_t supported = SupportedFeatureLevel(core->maxTextureSize);
  uint32_t best = 0;
  for (uint32_t i = 0; i < levelCount; ++i) {
    // The order of the list does not matter: with a limit of 8192, a list of 9_3, 11_1 and 10_1
    // gives 10_1.
    if (featureLevels[i] <= supported && featureLevels[i] > best) best = featureLevels[i];
  }
  if (best == 0) {
    // Nothing holds the core yet. Taking one reference and dropping it sends the core down the
    // usual last-release path, where it is kept or destroyed.
    RetainCore(core);
    ReleaseCore(core);
    return E_FAIL;
  }
  core->featureLevel = best;
  *device = new Device(core);
  DeviceContext* immediate = new DeviceContext(core);
  // A plain pointer that holds no reference; Release clears it when the context's last reference
  // goes.
  core->immediate = immediate;
  ApplyAllContextState(immediate);
  *context = immediate;
  if (featureLevel) *featureLevel = best;
  return S_OK;
}

DriverType GetDriverType(const Device* device) { return device->core->driverType; }

void GetAdapterDesc(const Device* device, AdapterDesc* desc) { *desc = device->core->adapter; }

HRESULT GetDeviceRemovedReason(const Device* device) { return device->core->removedReason; }

bool IsWindowedDevice(const Device* device) { return device->core->sdlContext != nullptr; }

void Release(Device* object) { ReleaseObject(object); }

void Release(DeviceContext* object) {
  SettleRenderThread();
  // Other objects may keep the core alive after its context has gone, so the pointer is cleared
  // before the context is deleted and cannot dangle.
  if (object && object->refs == 1 && object->core->immediate == object)
    object->core->immediate = nullptr;
  ReleaseObject(object);
}

}  // namespace host::gpu
