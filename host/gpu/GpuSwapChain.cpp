// The swap chain. Its back buffer is an ordinary texture; presenting copies it, turned upright,
// onto the window's surface and swaps (the window's rows run bottom first in OpenGL). A picture
// shown again in part on the software rasteriser goes to the window as its changed rectangles:
// put straight from the texture where the window takes puts, else copied.
#include "host/gpu/GpuSwapChain.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "host/gpu/GpuCarriedTargets.h"
#include "host/gpu/GpuDevice.h"
#include "host/gpu/GpuFaults.h"
#include "host/gpu/GpuFrameLook.h"
#include "host/gpu/GpuFrameRecord.h"
#include "host/gpu/GpuInternal.h"
#include "host/gpu/GpuRenderThread.h"
#include "host/window/WindowInternal.h"

namespace host::gpu {

namespace {

HRESULT CreateBackBuffer(SwapChain* chain) {
  Texture2DDesc desc;
  desc.width = std::max(1u, chain->width);
  desc.height = std::max(1u, chain->height);
  desc.format = chain->format;
  desc.bindFlags = kBindRenderTarget | kBindShaderResource;
  // Owed its storage: off-screen nothing shows it, and a window is most often shown the frame
  // target straight (PresentTexture).
  return CreateOwedTextureOnCore(chain->core, desc, &chain->backBuffer);
}

HRESULT TakeFault(HRESULT* slot) {
  HRESULT result = *slot;
  *slot = S_OK;
  return result;
}

bool IsLoss(HRESULT result) {
  return result == DXGI_ERROR_DEVICE_REMOVED || result == DXGI_ERROR_DEVICE_RESET;
}

}  // namespace

SwapChain::~SwapChain() {
  if (fullscreen && window) SetWindowFullscreen(window, false);
  ReleaseObject(backBuffer);
}

HRESULT CreateSwapChain(Device* device, const SwapChainDesc& desc, SwapChain** swapChain) {
  *swapChain = nullptr;
  DeviceCore* core = device->core;
  if (desc.format != DXGI_FORMAT_B8G8R8A8_UNORM && desc.format != DXGI_FORMAT_R8G8B8A8_UNORM)
    return E_INVALIDARG;
  // A windowed device presents only to its own window.
  if (core->sdlContext && desc.window != core->window) return DXGI_ERROR_INVALID_CALL;
  SwapChain* chain = new SwapChain(core);
  chain->window = core->sdlContext ? core->window : nullptr;
  chain->width = desc.width;
  chain->height = desc.height;
  chain->format = desc.format;
  HRESULT result = CreateBackBuffer(chain);
  if (Failed(result)) {
    ReleaseObject(chain);
    return result;
  }
  result = S_OK;
  if (!desc.windowed) {
    if (Faults().refuseFullscreen) {
      result = DXGI_STATUS_OCCLUDED;
    } else {
      chain->fullscreen = true;
      if (chain->window) SetWindowFullscreen(chain->window, true);
    }
  }
  *swapChain = chain;
  return result;
}

HRESULT ResizeBuffers(SwapChain* swapChain, uint32_t, uint32_t width, uint32_t height,
                      DXGI_FORMAT format, uint32_t) {
  SettleRenderThread();
  HRESULT fault = TakeFault(&Faults().nextResizeResult);
  if (fault != S_OK) {
    if (IsLoss(fault)) swapChain->core->removedReason = Faults().removedReason;
    return fault;
  }
  if (swapChain->backBuffer && swapChain->backBuffer->refs > 1) return DXGI_ERROR_INVALID_CALL;
  if (width == 0 || height == 0) {
    int w = 0, h = 0;
    GetWindowClientSize(swapChain->window, &w, &h);
    width = width ? width : static_cast<uint32_t>(std::max(1, w));
    height = height ? height : static_cast<uint32_t>(std::max(1, h));
  }
  if (format != DXGI_FORMAT_UNKNOWN) swapChain->format = format;
  ReleaseObject(swapChain->backBuffer);
  swapChain->backBuffer = nullptr;
  swapChain->width = width;
  swapChain->height = height;
  return CreateBackBuffer(swapChain);
}

HRESULT SetFullscreenState(SwapChain* swapChain, bool fullscreen) {
  SettleRenderThread();
  if (fullscreen && Faults().refuseFullscreen) return DXGI_ERROR_NOT_CURRENTLY_AVAILABLE;
  if (swapChain->window && fullscreen != swapChain->fullscreen)
    SetWindowFullscreen(swapChain->window, fullscreen);
  swapChain->fullscreen = fullscreen;
  return S_OK;
}

HRESULT GetBuffer(SwapChain* swapChain, uint32_t index, Texture2D** texture) {
  *texture = nullptr;
  if (index != 0 || !swapChain->backBuffer) return DXGI_ERROR_INVALID_CALL;
  AddRefObject(swapChain->backBuffer);
  *texture = swapChain->backBuffer;
  return S_OK;
}

namespace {

// GLX_MESA_copy_sub_buffer: copies a rectangle of the window's back buffer onto the window.
using CopySubBufferCall = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
void* (*g_CurrentGlxDisplay)() = nullptr;
unsigned long (*g_CurrentGlxDrawable)() = nullptr;

template <class T>
bool FindGlx(const char* name, T* slot) {
  *slot = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
  return *slot != nullptr;
}

// The rectangle copy, where the window's context is GLX's on a software rasteriser: there a swap
// is the processor copying the whole back buffer into the window (the rasteriser's threads and
// the window system's), and a frame drawn again in part is carried to the window in part. A GPU's
// swap is cheap and waits for the vertical blank: it stays.
void FindCopySubBuffer(DeviceCore* core) {
  core->copySubBufferLooked = true;
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!renderer || (!std::strstr(renderer, "llvmpipe") && !std::strstr(renderer, "softpipe"))) return;
  void* (*currentContext)() = nullptr;
  int (*queryContext)(void*, void*, int, int*) = nullptr;
  const char* (*extensions)(void*, int) = nullptr;
  CopySubBufferCall copy = nullptr;
  if (!FindGlx("glXGetCurrentContext", &currentContext) || !FindGlx("glXGetCurrentDisplay", &g_CurrentGlxDisplay) ||
      !FindGlx("glXGetCurrentDrawable", &g_CurrentGlxDrawable) || !FindGlx("glXQueryContext", &queryContext) ||
      !FindGlx("glXQueryExtensionsString", &extensions) || !FindGlx("glXCopySubBufferMESA", &copy))
    return;
  void* context = currentContext();  // null when the window's context is not GLX's
  void* display = context ? g_CurrentGlxDisplay() : nullptr;
  constexpr int kGlxScreen = 0x800C;
  int screen = 0;
  if (!display || queryContext(display, context, kGlxScreen, &screen) != 0) return;
  const char* names = extensions(display, screen);
  if (names && std::strstr(names, "GLX_MESA_copy_sub_buffer")) core->copySubBuffer = copy;
}

// RGBA texels turned BGRA in place, four at a time.
void SwapRedAndBlue(uint8_t* texels, size_t count) {
  using Four = uint32_t __attribute__((vector_size(16)));
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    Four t;
    std::memcpy(&t, texels + i * 4, sizeof t);
    t = (t & 0xFF00FF00u) | ((t >> 16) & 0xFFu) | ((t & 0xFFu) << 16);
    std::memcpy(texels + i * 4, &t, sizeof t);
  }
  for (; i < count; ++i) std::swap(texels[i * 4], texels[i * 4 + 2]);
}

// Where the window takes its pixels put in through shared memory (the software rasteriser's case,
// which the rectangle copy marks): the rectangles of `picture` are read straight into them and put,
// with no pass onto the back buffer, which then no longer holds the picture (a present whole draws
// it there again). False, nothing shown, when the window takes no puts.
bool PutInPart(SwapChain* swapChain, Texture2D* picture, const TexelRegion& rects) {
  const DXGI_FORMAT format = picture->desc.format;
  if (Faults().refuseWindowPuts || !swapChain->core->copySubBuffer || picture->target != GL_TEXTURE_2D ||
      picture->desc.sampleCount > 1 ||
      (format != DXGI_FORMAT_B8G8R8A8_UNORM && format != DXGI_FORMAT_R8G8B8A8_UNORM))
    return false;
  const int32_t w = int32_t(picture->desc.width), h = int32_t(picture->desc.height);
  size_t pitch = 0;
  uint8_t* texels = WindowPutTexels(swapChain->window, w, h, &pitch);
  if (!texels) return false;
  DisplayRect shown[TexelRegion::kMost];
  uint32_t count = 0;
  for (uint32_t i = 0; i < rects.count; ++i) {
    const Rect r = look::Meet(rects.rects[i], {0, 0, w, h});
    if (!look::Empty(r)) shown[count++] = {r.left, r.top, r.right - r.left, r.bottom - r.top};
  }
  // Read in the order the texels are stored, so the read is a copy; RGBA ones are turned after.
  const bool bgra = format == DXGI_FORMAT_B8G8R8A8_UNORM;
  ReadTexelsInto(picture, rects.rects, rects.count, texels, pitch, bgra ? GL_BGRA : GL_RGBA);
  if (swapChain->core->immediate) InvalidateContextBindings(swapChain->core->immediate);
  if (!bgra) {
    for (uint32_t i = 0; i < count; ++i) {
      for (int y = shown[i].y; y < shown[i].y + shown[i].height; ++y)
        SwapRedAndBlue(texels + size_t(y) * pitch + size_t(shown[i].x) * 4, size_t(shown[i].width));
    }
  }
  return PutWindowRects(swapChain->window, shown, int(count));
}

// Shows `picture` (the back buffer, or a texture of its size in its place) in the window, once
// the device is known to be there.
HRESULT ShowPicture(SwapChain* swapChain, Texture2D* picture, uint32_t syncInterval) {
  DeviceCore* core = swapChain->core;
  if (!MakeCurrent(core)) return DXGI_ERROR_INVALID_CALL;
  // Off-screen no one sees the back buffer: the frame's drawing waits for whatever reads it.
  if (swapChain->window) StopFrameRecord(core->immediate, WaitingRun::Flush);
  if (picture) PaySurfaceDebts(core->immediate, picture);
  TrimSpareTextures(core, core->spareBytesKept);
  if (core->resetStatus && glGetGraphicsResetStatus() != GL_NO_ERROR) {
    core->removedReason = DXGI_ERROR_DEVICE_RESET;
    return DXGI_ERROR_DEVICE_REMOVED;
  }
  if (!swapChain->window) {
    glFlush();
    return S_OK;
  }
  if (IsWindowMinimized(swapChain->window)) return DXGI_STATUS_OCCLUDED;
  int interval = syncInterval > 0 ? 1 : 0;
  if (interval != swapChain->swapInterval) {
    SDL_GL_SetSwapInterval(interval);
    swapChain->swapInterval = interval;
  }
  if (!core->copySubBufferLooked) FindCopySubBuffer(core);
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(core->sdlWindow, &dw, &dh);
  // The window still shows this picture as it is: drawing and swapping it again changes no
  // pixel, unless the window system lost the picture or the window changed size.
  const ContentVersion version = ContentVersionOf(picture);
  const bool repaint = TakeWindowRepaint(swapChain->window);
  const bool sameWindow = !repaint && version.serial == swapChain->shown.serial && dw == swapChain->shownWidth &&
                          dh == swapChain->shownHeight;
  if (sameWindow && version.writes == swapChain->shown.writes) return S_OK;
  GLint w = static_cast<GLint>(picture->desc.width);
  GLint h = static_cast<GLint>(picture->desc.height);
  // Only what was written since the window last took this picture changed in it, when each of
  // those writes was counted with its area; the window keeps the rest.
  const bool inPart = sameWindow && core->copySubBuffer && w == dw && h == dh &&
                      version.writes - swapChain->shown.writes == picture->notedWrites - swapChain->shownNoted;
  const ShownRegion area = picture->changed;
  swapChain->shown = version;
  swapChain->shownNoted = picture->notedWrites;
  swapChain->shownWidth = dw;
  swapChain->shownHeight = dh;
  picture->changed = {};
  if (inPart && area.Empty()) return S_OK;
  TexelRegion blits;
  if (inPart) {
    // The picture holds all of the frame: each rectangle shown costs more than the texels it
    // carries, so a few cover the many. The window's rows run bottom first.
    for (uint32_t i = 0; i < area.count; ++i) blits.Add(area.rects[i]);
    swapChain->rectanglesCopied += blits.count;
    if (area.Texels() < uint64_t(w) * uint64_t(h)) ++swapChain->presentedInPart;
    if (PutInPart(swapChain, picture, blits)) return S_OK;
  } else if (w == dw && h == dh) {
    // Shown whole at the window's size (the first frame, a repaint) the picture is put whole too:
    // a pass onto the back buffer would make the rasteriser compile its copy's shaders first.
    TexelRegion whole;
    whole.Add({0, 0, w, h});
    if (PutInPart(swapChain, picture, whole)) return S_OK;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, core->readFbo);
  AttachTexture(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, picture, 0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  if (inPart) {
    for (uint32_t i = 0; i < blits.count; ++i) {
      const Rect& r = blits.rects[i];
      glBlitFramebuffer(r.left, r.top, r.right, r.bottom, r.left, dh - r.top, r.right, dh - r.bottom,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
  } else {
    glBlitFramebuffer(0, 0, w, h, 0, dh, dw, 0, GL_COLOR_BUFFER_BIT,
                      (w == dw && h == dh) ? GL_NEAREST : GL_LINEAR);
  }
  AttachTexture(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, nullptr, 0);
  if (inPart) {
    // Each copy to the window is a round trip to its server: the few blits' rectangles, all of
    // them just drawn, are shown rather than the many they cover.
    for (uint32_t i = 0; i < blits.count; ++i) {
      const Rect& r = blits.rects[i];
      core->copySubBuffer(g_CurrentGlxDisplay(), g_CurrentGlxDrawable(), r.left, dh - r.bottom, r.right - r.left,
                          r.bottom - r.top);
    }
  } else {
    SDL_GL_SwapWindow(core->sdlWindow);
  }
  if (core->immediate) InvalidateContextBindings(core->immediate);
  return S_OK;
}

// A window's present runs on the render thread with the frame's own run (GpuRenderThread.h): what
// it finds wrong is told by the present after it.
void ShowBeside(void* chain) {
  SwapChain* swapChain = static_cast<SwapChain*>(chain);
  swapChain->besideResult = ShowPicture(swapChain, swapChain->besidePicture, swapChain->besideInterval);
}

HRESULT PresentFrom(SwapChain* swapChain, Texture2D* picture, uint32_t syncInterval) {
  WaitForRenderThread();
  DeviceCore* core = swapChain->core;
  HRESULT fault = TakeFault(&Faults().nextPresentResult);
  if (fault != S_OK) {
    if (IsLoss(fault)) core->removedReason = Faults().removedReason;
    return fault;
  }
  if (core->removedReason != S_OK) return DXGI_ERROR_DEVICE_REMOVED;
  if (!swapChain->window || !core->sdlContext) return ShowPicture(swapChain, picture, syncInterval);
  if (!SdlWindowOf(core->window)) return DXGI_ERROR_INVALID_CALL;
  const HRESULT before = std::exchange(swapChain->besideResult, S_OK);
  if (before != S_OK && before != DXGI_STATUS_OCCLUDED) return before;
  swapChain->besidePicture = picture;
  swapChain->besideInterval = syncInterval;
  RenderBeside(core, ShowBeside, swapChain);
  return before;
}

}  // namespace

HRESULT Present(SwapChain* swapChain, uint32_t syncInterval, uint32_t) {
  return PresentFrom(swapChain, swapChain->backBuffer, syncInterval);
}

HRESULT PresentTexture(SwapChain* swapChain, Texture2D* picture, uint32_t syncInterval) {
  const bool fits = picture && picture->target == GL_TEXTURE_2D && picture->desc.width == swapChain->width &&
                    picture->desc.height == swapChain->height && picture->desc.sampleCount <= 1;
  if (!fits) return E_INVALIDARG;
  return PresentFrom(swapChain, picture, syncInterval);
}

int64_t PresentedInPartCount(const SwapChain* swapChain) {
  SettleRenderThread();
  return swapChain->presentedInPart;
}

int64_t PresentedRectangleCount(const SwapChain* swapChain) {
  SettleRenderThread();
  return swapChain->rectanglesCopied;
}

HRESULT ReadWindowPixels(SwapChain* swapChain, uint32_t x, uint32_t y, uint32_t width,
                         uint32_t height, void* rgba) {
  SettleRenderThread();
  DeviceCore* core = swapChain->core;
  if (!swapChain->window || !rgba || !MakeCurrent(core)) return DXGI_ERROR_INVALID_CALL;
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(core->sdlWindow, &dw, &dh);
  if (x + width > static_cast<uint32_t>(dw) || y + height > static_cast<uint32_t>(dh))
    return E_INVALIDARG;
  switch (ReadShownWindowPixels(swapChain->window, static_cast<int>(x), static_cast<int>(y),
                                static_cast<int>(width), static_cast<int>(height), rgba)) {
    case ShownPixels::Read:
      return S_OK;
    case ShownPixels::Unavailable:
      return DXGI_ERROR_NOT_CURRENTLY_AVAILABLE;
    case ShownPixels::NotFromSystem:
      break;
  }
  // With no window-system read, the front buffer holds the last frame swapped in.
  std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_FRONT);
  glReadPixels(static_cast<GLint>(x), dh - static_cast<GLint>(y + height),
               static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE,
               rows.data());
  glReadBuffer(GL_BACK);
  size_t pitch = static_cast<size_t>(width) * 4;
  uint8_t* out = static_cast<uint8_t*>(rgba);
  for (uint32_t r = 0; r < height; ++r)
    std::memcpy(out + r * pitch, rows.data() + (height - 1 - r) * pitch, pitch);
  return S_OK;
}

HRESULT GetContainingOutput(SwapChain* swapChain, Output** output) {
  *output = nullptr;
  if (!swapChain->window) return DXGI_ERROR_NOT_FOUND;
  Output* o = new Output(swapChain->core);
  o->displayIndex = WindowDisplayIndex(swapChain->window);
  *output = o;
  return S_OK;
}

HRESULT WaitForVBlank(Output*) {
  // The window system offers no blank signal of its own; the swap of a present with a sync
  // interval above 0 is what waits for the blank, so this returns at once.
  return S_OK;
}

HRESULT WaitForVBlankOfWindow(const SwapChain* swapChain) {
  // The window is the chain's from its start: reading it leaves the render thread's work alone.
  return swapChain->window ? S_OK : DXGI_ERROR_NOT_FOUND;
}

HRESULT GetOutputDesktopRect(Device* device, uint32_t index, Rect* rect) {
  DisplayRect bounds;
  if (!IsWindowedDevice(device) || !GetDisplayBounds(static_cast<int>(index), &bounds))
    return DXGI_ERROR_NOT_FOUND;
  *rect = {bounds.x, bounds.y, bounds.x + bounds.width, bounds.y + bounds.height};
  return S_OK;
}

}  // namespace host::gpu
