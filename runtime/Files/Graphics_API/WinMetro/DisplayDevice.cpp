// Start-up of the display: the device, the swap chain, the frame target and the first state,
// and the one place where failed device calls are reported.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "host/gpu/GpuBuiltinShaders.h"
#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"
#include "host/gpu/GpuSwapChain.h"
#include "host/window/HostWindow.h"
#include "runtime/Files/Graphics_API/WinMetro/FixedDraw.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Shell/GameWindow.h"
#include "runtime/Platform/Console.h"

using namespace host::gpu;

// Brings up the graphics device and everything that draws through it, in a fixed order, with
// g_Display as the state the steps share. GR_D3D_Init records the window and its sizes,
// CreateDisplay then makes the device, the swap chain and the frame targets, and only after that
// are the first viewport, clear and textures set. The steps pass their results on through
// g_Display, so each relies on the ones before it. GR_D3D_CreateSwapChain serves both the first
// creation and later resizing. Device results go to GR_D3D_CheckResult, which stays silent once a
// lost device has been reported, until a device is created again.
DisplayState g_Display;

namespace {

constexpr uint32_t kFlagFullscreen = 0x1;
constexpr uint32_t kFlagVsync = 0x2;
constexpr uint32_t kFlagLinearFiltering = 0x8;
constexpr uint32_t kFlagWindowCode = 0x10;

const char kOccludedMessage[] =
    "Couldn't set app to fullscreen as it's occluded by something. Will try again later...\n";

// The text goes through "%s", so that a percent sign in it is not read as a format.
void DebugLog(const char* text) {
  if (g_DebugConsole) g_DebugConsole->Output("%s", text);
}

// Hooks are optional: one that no module has filled in is skipped.
void Call(void (*hook)()) {
  if (hook) hook();
}

// Each sample count is a power of two and so serves as its own bit: support for 2, 4 and 8 gives
// 14. A count is kept only when both the colour format and the depth format offer it, since a
// target needs the two together.
void ProbeMultisampling() {
  g_Display.msaaSupport = 0;
  for (uint32_t samples : {2u, 4u, 8u, 16u}) {
    // Starts at zero so that a query that fails without writing counts as no support.
    uint32_t quality = 0;
    CheckMultisampleQualityLevels(g_Display.device, DXGI_FORMAT_R8G8B8A8_UNORM, samples, &quality);
    if (quality == 0) continue;
    CheckMultisampleQualityLevels(g_Display.device, DXGI_FORMAT_D24_UNORM_S8_UINT, samples,
                                  &quality);
    if (quality != 0) g_Display.msaaSupport |= samples;
  }
}

// Callers unbind the render targets first. The pointers are set to null because
// GR_D3D_CreateSwapChain can return early, and they would otherwise point at released objects.
void ReleaseBackBuffer() {
  Release(g_Display.backBufferView);
  Release(g_Display.backBuffer);
  g_Display.backBufferView = nullptr;
  g_Display.backBuffer = nullptr;
}

bool CreateDisplay(int width, int height) {
  if (g_Display.flags & kFlagFullscreen) {
    // Keeps the size that was asked for, as the window sizes are about to be replaced by the
    // monitor's.
    g_Display.startupWindowedWidth = width;
    g_Display.startupWindowedHeight = height;
    int mw = 0, mh = 0;
    GR_D3D_GetMonitorSize(&mw, &mh);
    g_Display.windowWidth = g_Display.maxWidth = mw;
    g_Display.windowHeight = g_Display.maxHeight = mh;
  }
  g_Display.fullscreenRequested = g_Display.fullscreenApplied =
      (g_Display.flags & kFlagFullscreen) != 0;
  g_Display.msaaLevel = 0;
  g_Display.vsync = (g_Display.flags & kFlagVsync) != 0;
  // Only a missing device stops the start-up. Trouble with the swap chain is reported where it
  // happens, and the remaining steps still run.
  if (!GR_D3D_CreateDevice()) return false;
  GR_D3D_CreateSwapChain();
  GR_D3D_SetMaxTextureSize();
  GR_D3D_CreateFrameTargets();
  // The vertex, shader and fixed-draw set-up come after the device exists and before deviceReady
  // is raised.
  Call(g_GraphicsHooks.initVertexDevice);
  Call(g_GraphicsHooks.createShaderDevice);
  FixedDraw_Init();
  Call(g_GraphicsHooks.markDeviceLayerDirty);
  g_Display.deviceReady = true;
  g_Display.linearFiltering = (g_Display.flags & kFlagLinearFiltering) != 0;
  g_Display.windowFlag4 = (g_Display.flags & kFlagWindowCode) != 0;
  ProbeMultisampling();
  return true;
}

}  // namespace

bool GR_D3D_Init(host::Window* window, int width, int height, uint32_t flags) {
  g_Display.window = window;
  g_Display.flags = flags;
  int cw = width, ch = height;
  // The client area is what can be drawn to, so its size is preferred to the one asked for; the
  // latter stands in when there is no window or the area is empty.
  if (host::IsWindow(window)) host::GetWindowClientSize(window, &cw, &ch);
  g_Display.windowWidth = g_Display.maxWidth = g_Display.windowedWidth = cw > 0 ? cw : width;
  g_Display.windowHeight = g_Display.maxHeight = g_Display.windowedHeight = ch > 0 ? ch : height;
  // The render size is the smaller of the two: 1920 asked for in a client area of 1280 gives 1280.
  // It is worked out before CreateDisplay, which replaces maxWidth with the monitor's width in
  // fullscreen.
  g_Display.renderWidth = width < g_Display.maxWidth ? width : g_Display.maxWidth;
  g_Display.renderHeight = height < g_Display.maxHeight ? height : g_Display.maxHeight;
  // Every draw, whoever issues it, leaves its targets no longer known to hold one colour.
  SetDrawListener(GR_NoteTargetsDrawn);
  if (!CreateDisplay(width, height)) return false;

  const Matrix4 identity = Matrix_Identity();
  GR_SetMatrix(kTransformWorld, identity);
  Call(g_GraphicsHooks.emptyTextureTable);
  Call(g_GraphicsHooks.setRenderStateDefaults);
  GR_D3D_ResetFrameState();
  // The viewport first: the clear then covers all of the back buffer as a clear, not a drawn quad,
  // which its storage would be made for (GpuOwedStorage.cpp).
  GR_SetViewport(0, 0, g_Display.windowWidth, g_Display.windowHeight);
  // Opaque black; flags 3 clear the colour (1) together with depth and stencil (2).
  GR_D3D_Clear(0xFF000000u, 1.0f, 0, 3);
  GR_FlushBatch();
  GR_SetView(0, 0, float(g_Display.windowWidth), float(g_Display.windowHeight), 0);
  Call(g_GraphicsHooks.overlayInit);
  // Made only while no index is held, so a repeated start-up keeps the existing white texture.
  if (g_Display.whiteTextureIndex < 0 && g_GraphicsHooks.createTextureFromImage) {
    const uint32_t white = 0xFFFFFFFFu;
    g_Display.whiteTextureIndex = g_GraphicsHooks.createTextureFromImage(1, 1, &white, 4);
    if (g_GraphicsHooks.getTextureEntry && g_Display.whiteTextureIndex >= 0)
      g_Display.whiteTextureEntry = g_GraphicsHooks.getTextureEntry(g_Display.whiteTextureIndex);
  }
  return true;
}

bool GR_D3D_CreateDevice() {
  // Newest first, because the device takes the first level in the list that it supports.
  static const uint32_t kLevels[] = {kFeatureLevel11_1, kFeatureLevel11_0, kFeatureLevel10_1,
                                     kFeatureLevel10_0, kFeatureLevel9_3,  kFeatureLevel9_2,
                                     kFeatureLevel9_1};
  // A new device may report its failures again, even after the loss of an earlier one.
  g_Display.deviceLostReported = false;
  HRESULT hr = E_FAIL;
  // Falls back to the software rasteriser when the hardware cannot give a device. If both fail,
  // the result reported below is that of the last attempt.
  for (DriverType type : {DriverType::Hardware, DriverType::Warp}) {
    hr = CreateDevice(type, kLevels, 7, g_Display.window, &g_Display.device,
                      &g_Display.featureLevel, &g_Display.context);
    // A runtime that does not know the newest level is asked again without it.
    if (hr == E_INVALIDARG)
      hr = CreateDevice(type, kLevels + 1, 6, g_Display.window, &g_Display.device,
                        &g_Display.featureLevel, &g_Display.context);
    if (!Failed(hr)) break;
  }
  GR_CHECK(hr, "D3D11CreateDevice");
  if (Failed(hr) || !g_Display.device) return false;
  GetAdapterDesc(g_Display.device, &g_Display.adapter);
  // What draws here: OpenGL on the named renderer, on the graphics hardware or in software.
  const char* kind = "hardware";
  switch (GetDriverType(g_Display.device)) {
    case DriverType::Hardware:
      break;
    case DriverType::Warp:
      kind = "software rasteriser";
      break;
    case DriverType::Reference:
      kind = "reference rasteriser";
      break;
  }
  if (g_DebugConsole) {
    g_DebugConsole->Output("Graphics: OpenGL on %s (%s)\n", g_Display.adapter.description, kind);
  }
  if (!IsWindowedDevice(g_Display.device))
    DebugLog("No display: drawing off-screen into the frame target\n");
  return true;
}

// Creates the swap chain when there is none and resizes it otherwise. Both paths release the old
// back buffer first and then meet again to fetch the new one, make its view, bind it and clear it.
void GR_D3D_CreateSwapChain() {
  if (!g_Display.device) return;
  DeviceContext* context = g_Display.context;
  HRESULT hr;
  // Fullscreen is in force once asked for, unless the swap chain refuses it below.
  g_Display.fullscreenApplied = g_Display.fullscreenRequested;
  if (!g_Display.swapChain) {
    // The context holds references to bound targets, so they are unbound before the release, and
    // the flush lets the context finish with them.
    OMSetRenderTargets(context, 0, nullptr, nullptr);
    ReleaseBackBuffer();
    Flush(context);
    Rect desktop;
    if (!Failed(GetOutputDesktopRect(g_Display.device, 0, &desktop))) {
      g_Display.displayWidth = desktop.right;
      g_Display.displayHeight = desktop.bottom;
    }
    SwapChainDesc desc{uint32_t(g_Display.windowWidth),
                       uint32_t(g_Display.windowHeight),
                       DXGI_FORMAT_B8G8R8A8_UNORM,
                       1,
                       g_Display.window,
                       !g_Display.fullscreenRequested};
    hr = CreateSwapChain(g_Display.device, desc, &g_Display.swapChain);
    // Being occluded is a status and not a failure: GR_CHECK lets it pass and the swap chain is
    // kept. Only fullscreenApplied is taken back, while the request stays.
    if (g_Display.fullscreenRequested && hr == DXGI_STATUS_OCCLUDED) {
      DebugLog(kOccludedMessage);
      g_Display.fullscreenApplied = false;
    }
    GR_CHECK(hr, "CreateSwapChain");
    if (!g_Display.swapChain) return;
  } else {
    DebugLog("Resizing swap chain...\n");
    // Raised across both resizes and the mode change, and lowered before the result is looked at,
    // so that the lost-device path does not leave it set.
    g_Display.swapChainResizing = true;
    OMSetRenderTargets(context, 0, nullptr, nullptr);
    // ResizeBuffers fails while references to the back buffer are still held.
    ReleaseBackBuffer();
    uint32_t w = uint32_t(g_Display.windowWidth), h = uint32_t(g_Display.windowHeight);
    // The buffers are resized before the mode change, and again after it because the change can
    // leave them out of step with the window.
    hr = ResizeBuffers(g_Display.swapChain, 2, w, h, DXGI_FORMAT_B8G8R8A8_UNORM, 0);
    GR_CHECK(hr, "ResizeBuffers");
    hr = SetFullscreenState(g_Display.swapChain, g_Display.fullscreenRequested);
    // A refusal is logged and not reported as an error; hr is then overwritten by the second
    // resize, whose result decides what follows.
    if (g_Display.fullscreenRequested && hr == DXGI_ERROR_NOT_CURRENTLY_AVAILABLE) {
      DebugLog(kOccludedMessage);
      g_Display.fullscreenApplied = false;
    }
    hr = ResizeBuffers(g_Display.swapChain, 2, w, h, DXGI_FORMAT_B8G8R8A8_UNORM, 0);
    g_Display.swapChainResizing = false;
    if (hr == DXGI_ERROR_DEVICE_REMOVED) {
      GR_D3D_RecoverLostDevice();
      return;
    }
    GR_CHECK(hr, "ResizeBuffers");
  }
  GR_CHECK(GetBuffer(g_Display.swapChain, 0, &g_Display.backBuffer), "GetBuffer");
  if (!g_Display.backBuffer) return;
  GR_CHECK(
      CreateRenderTargetView(g_Display.device, g_Display.backBuffer, &g_Display.backBufferView),
      "GR_D3D_Device->CreateRenderTargetView");
  Texture2DDesc desc;
  GetDesc(g_Display.backBuffer, &desc);
  // Uses the size the buffer really has, which need not be the one asked for.
  RSSetViewport(context, {0, 0, float(desc.width), float(desc.height), 0, 1});
  OMSetRenderTargets(context, 1, &g_Display.backBufferView, nullptr);
  const float black[4] = {0, 0, 0, 1};
  ClearRenderTargetView(context, g_Display.backBufferView, black);
  // No client area measures -1, so the saved size cannot equal a real one.
  g_Display.savedClientWidth = g_Display.savedClientHeight = -1;
}

// Builds a message from the failed call and shows it in a message box. A removed device is
// reported once: the flag set here mutes later failures, which would otherwise repeat on every
// call that follows.
void GR_D3D_CheckResult(HRESULT result, const char* call, const char* file, int line) {
  if (!Failed(result) || g_Display.deviceLostReported) return;
  const char* name = file ? file : "";
  // Keeps what follows the last slash of either kind, so "a/b/Clear.cpp" becomes "Clear.cpp".
  for (const char* p = name; *p; ++p) {
    if (*p == '/' || *p == '\\') name = p + 1;
  }
  char text[1024];
  int length = std::snprintf(
      text, sizeof text, "Win32 function failed: HRESULT: 0x%x\n\nCall: %s at line %d in file %s",
      uint32_t(result), call ? call : "", line, name);
  if (result == DXGI_ERROR_DEVICE_REMOVED) {
    g_Display.deviceLostReported = true;
    HRESULT reason = g_Display.device ? GetDeviceRemovedReason(g_Display.device) : S_OK;
    // snprintf answers the length the full text would have had, so a cut message shows as a length
    // of at least 1024. The reason is then left off, as there is no room to append it.
    if (length > 0 && size_t(length) < sizeof text)
      std::snprintf(text + length, sizeof text - size_t(length), "\nDevice lost - reason: 0x%x\n",
                    uint32_t(reason));
    // When the reason says no more than that the device was removed, the message goes to the
    // console alone. Any other reason continues to the message box.
    if (reason == DXGI_ERROR_DEVICE_REMOVED) {
      if (g_DebugConsole) g_DebugConsole->Output("%s", text);
      return;
    }
  }
  Graphics_MessageBox(text);
}

void GR_D3D_EmptyHook() {}

// A level must be a single count as well as a supported one: 6 would pass the bit test through 2
// and 4, so it is ruled out first. What is not supported turns multisampling off and is not
// lowered to the next count.
void GR_D3D_SetMSAALevel(int level) {
  bool oneCount = level == 2 || level == 4 || level == 8 || level == 16;
  g_Display.msaaLevel = (oneCount && (g_Display.msaaSupport & uint32_t(level))) ? level : 0;
}

void GR_D3D_SetVsync(bool on) { g_Display.vsync = on; }

int GR_D3D_GetDisplayWidth() { return g_Display.displayWidth; }
int GR_D3D_GetDisplayHeight() { return g_Display.displayHeight; }
int GR_D3D_GetMaxWidth() { return g_Display.maxWidth; }
int GR_D3D_GetMaxHeight() { return g_Display.maxHeight; }

void GR_D3D_GetMonitorSize(int* width, int* height) {
  host::DisplayRect bounds;
  int index = host::IsWindow(g_Display.window) ? host::WindowDisplayIndex(g_Display.window) : 0;
  // Tries the display the window is on, then the first display.
  if (host::GetDisplayBounds(index, &bounds) || host::GetDisplayBounds(0, &bounds)) {
    *width = bounds.width;
    *height = bounds.height;
    return;
  }
  // No display at all (off-screen): the window's own size stands in.
  *width = g_Display.windowWidth;
  *height = g_Display.windowHeight;
}

int GR_GetCursorX() {
  int x = 0;
  host::GetGlobalMousePosition(&x, nullptr);
  return x;
}

int GR_GetCursorY() {
  int y = 0;
  host::GetGlobalMousePosition(nullptr, &y);
  return y;
}

void GR_SetCursorPos(int x, int y) {
  // The pointer is shared with other programs, so it is moved only while this window has the
  // focus.
  if (g_GameWindow.hasFocus) host::SetGlobalMousePosition(x, y);
}

// Answers false when there is no device to ask.
bool GR_D3D_ProgramsMade() { return g_Display.device && ReleaseShaderCompiler(g_Display.device); }

// Answers null when the program could not be made, so the caller has to allow for that. The
// compiler's log goes to the console before GR_CHECK reports the result, since the reported
// message does not contain it.
Program* GR_CreateBuiltinProgram(BuiltinProgram which, uint32_t features) {
  uint32_t count = 0;
  const ProgramBinding* bindings = BuiltinProgramBindings(&count);
  Program* program = nullptr;
  char log[512] = {};
  HRESULT hr = CreateProgram(g_Display.device, BuiltinVertexSource(which),
                             BuiltinPixelSource(which, features), bindings, count, &program, log, sizeof log);
  if (Failed(hr) && g_DebugConsole) g_DebugConsole->Output("Built-in program failed: %s\n", log);
  GR_CHECK(hr, "GR_D3D_Device->CreateProgram");
  return program;
}
