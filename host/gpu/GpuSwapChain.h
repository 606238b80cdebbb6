// The swap chain: the back buffer of the device's window and its presentation, and the display
// outputs. An off-screen device's swap chain keeps its back buffer as an ordinary texture and
// presents nowhere; it has no output.
#pragma once
#include "host/gpu/GpuTypes.h"

namespace host {
struct Window;
}

namespace host::gpu {

struct SwapChainDesc {
  uint32_t width, height;
  DXGI_FORMAT format;  // DXGI_FORMAT_B8G8R8A8_UNORM or DXGI_FORMAT_R8G8B8A8_UNORM
  uint32_t bufferCount;
  Window* window;  // the device's window, or null off-screen
  bool windowed;
};

// Returns DXGI_STATUS_OCCLUDED (a success) when fullscreen was asked for but refused; the
// chain then runs windowed.
HRESULT CreateSwapChain(Device* device, const SwapChainDesc& desc, SwapChain** swapChain);
// Fails with DXGI_ERROR_INVALID_CALL while a reference to the back buffer is held outside.
HRESULT ResizeBuffers(SwapChain* swapChain, uint32_t bufferCount, uint32_t width, uint32_t height,
                      DXGI_FORMAT format, uint32_t flags);
// DXGI_ERROR_NOT_CURRENTLY_AVAILABLE when fullscreen cannot be had now.
HRESULT SetFullscreenState(SwapChain* swapChain, bool fullscreen);
HRESULT GetBuffer(SwapChain* swapChain, uint32_t index, Texture2D** texture);
// Shows the back buffer; with a sync interval above 0 the window's swap waits for the display's
// vertical blank. DXGI_STATUS_OCCLUDED while the window is minimised; DXGI_ERROR_DEVICE_REMOVED
// when the device was lost.
HRESULT Present(SwapChain* swapChain, uint32_t syncInterval, uint32_t flags);
// Presents `picture`, a single-sampled 2-D texture of the back buffer's size, as though it had
// been copied onto the back buffer first, without that full-frame pass; the back buffer keeps
// what it held. E_INVALIDARG when the picture does not fit it.
HRESULT PresentTexture(SwapChain* swapChain, Texture2D* picture, uint32_t syncInterval);
// The presents that carried only what changed in the picture since the window last took it (the
// rest of the window kept as it was): where the window system copies a rectangle of the back
// buffer and a software rasteriser draws (GpuSwapChain.cpp).
int64_t PresentedInPartCount(const SwapChain* swapChain);
// The rectangles of the back buffer those presents copied to the window, one round trip each.
int64_t PresentedRectangleCount(const SwapChain* swapChain);
// Reads what the window shows (rows top first, RGBA), from the window system where it offers
// that, else from the front buffer; DXGI_ERROR_NOT_CURRENTLY_AVAILABLE while the rectangle is not
// on the screen. Off-screen chains answer DXGI_ERROR_INVALID_CALL.
HRESULT ReadWindowPixels(SwapChain* swapChain, uint32_t x, uint32_t y, uint32_t width,
                         uint32_t height, void* rgba);

// The output (display) that holds the chain's window; DXGI_ERROR_NOT_FOUND off-screen.
HRESULT GetContainingOutput(SwapChain* swapChain, Output** output);
// Returns at once: on this system the swap of a present with a sync interval above 0 waits for
// the vertical blank itself.
HRESULT WaitForVBlank(Output* output);
// The same for the output that holds the chain's window, found without making an object: the
// frame handed to the render thread goes on there meanwhile (GpuRenderThread.h). DXGI_ERROR_NOT_FOUND
// off-screen.
HRESULT WaitForVBlankOfWindow(const SwapChain* swapChain);
// Desktop rectangle of output `index` of the device's adapter; DXGI_ERROR_NOT_FOUND when there
// is none (always off-screen).
HRESULT GetOutputDesktopRect(Device* device, uint32_t index, Rect* rect);

}  // namespace host::gpu
