// The display: the GPU device, its immediate context and the swap chain of the game window, the
// frame around the room drawing, presentation with the engine's own vertical-blank pacing,
// display-mode changes and recovery from a lost device, and the sizes the drawing code reads.
//
// Everything is drawn into the frame target (a page of the maximum render size with a depth
// buffer); presenting copies it onto the swap chain's back buffer with one full-window quad.
// Every device object can be rebuilt from CPU copies, so a lost device is recreated in place.
// Main thread only.
#pragma once
#include <cstdint>

#include "host/gpu/GpuTypes.h"

namespace host {
struct Window;
}
namespace host::gpu {
enum class BuiltinProgram;
}
struct TexturePage;

struct DisplayState {
  host::Window* window = nullptr;
  host::gpu::Device* device = nullptr;
  host::gpu::DeviceContext* context = nullptr;
  uint32_t featureLevel = 0;
  host::gpu::SwapChain* swapChain = nullptr;
  host::gpu::Texture2D* backBuffer = nullptr;
  host::gpu::RenderTargetView* backBufferView = nullptr;
  host::gpu::AdapterDesc adapter{};

  int displayWidth = 0, displayHeight = 0;            // right and bottom edge of output 0
  int windowWidth = 0, windowHeight = 0;              // client size the swap chain is built for
  int maxWidth = 0, maxHeight = 0;                    // largest render size
  int windowedWidth = 0, windowedHeight = 0;          // size to return to from fullscreen
  int savedClientWidth = -1, savedClientHeight = -1;  // requested by the window code
  int startupWindowedWidth = -1, startupWindowedHeight = -1;  // asked for when starting fullscreen
  int renderWidth = 0, renderHeight = 0;                      // size of the frame target in use

  uint32_t flags =
      0;  // header flags: 0x1 fullscreen, 0x2 vsync, 0x8 linear filtering, 0x4000 show once
  bool fullscreenRequested = false;
  bool fullscreenApplied = false;
  uint8_t fullscreenIndicator = 0;  // read by the window code
  bool vsync = false;
  uint32_t msaaSupport = 0;  // bits 2, 4, 8, 16: supported sample counts
  int msaaLevel = 0;
  bool linearFiltering = false;
  bool windowFlag4 = false;

  bool deviceLostReported = false;
  bool deviceReady = false;
  bool swapChainResizing = false;  // read by the window procedure
  bool modeSwitching = false;      // a display-mode change is under way
  int sceneOpen = 0;
  int frameCount = 0;
  bool frameParity = false;
  bool inPresent = false;
  bool windowShown = false;

  int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
  float viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0, viewAngle = 0;
  float clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;

  int whiteTextureIndex = -1;
  void* whiteTextureEntry = nullptr;
  TexturePage* blankPage = nullptr;
  TexturePage* frameTarget = nullptr;

  int64_t presentDuration = 0;  // microseconds, less the pacing wait
  int64_t pacingWait = 0;
};

extern DisplayState g_Display;

// --- Start-up, frames and shut-down -----------------------------------------------------------

// Creates the device, swap chain, frame target and white texture; false when no device exists.
bool GR_D3D_Init(host::Window* window, int width, int height, uint32_t flags);
bool GR_D3D_StartFrame();
bool GR_D3D_Present(bool show);
void GR_D3D_BeginScene();
void GR_D3D_EndScene();
void GR_D3D_PresentFrame();
void GR_D3D_BlitFrameTarget();
void GR_D3D_ResetFrameState();
void GR_D3D_Release();
// The end of a run: the off-screen frames still waiting to be drawn are dropped undrawn, since
// no one can see them any more (freeing the textures would otherwise draw them first).
void GR_D3D_DropUnseenFrames();
void GR_D3D_Shutdown();
void GR_D3D_RecoverLostDevice();

// Device and swap-chain (re)creation, used by start-up, recovery and mode changes.
bool GR_D3D_CreateDevice();
void GR_D3D_CreateSwapChain();

// Reports a failed device call: message box, or the debug console for a lost device.
void GR_D3D_CheckResult(host::gpu::HRESULT result, const char* call, const char* file, int line);
#define GR_CHECK(result, call) GR_D3D_CheckResult((result), (call), __FILE__, __LINE__)

// One of the engine's built-in shader pairs compiled on the display's device, with the pixel
// features (kBuiltinAlphaTest, kBuiltinFog) given; a failure is logged with the compiler's text
// and checked like every device call.
host::gpu::Program* GR_CreateBuiltinProgram(host::gpu::BuiltinProgram which, uint32_t features);
// Ends a run of programs made (the start-up's, a lost device's made again, a variant made at its
// first draw): the driver's compiler frees its tables until the next program is compiled. True
// when it had compiled any since it last did.
bool GR_D3D_ProgramsMade();
void GR_D3D_EmptyHook();

// --- Sizes, views and settings ----------------------------------------------------------------

void GR_D3D_SetRenderSize(int width, int height);
void GR_D3D_GetRenderSize(int* width, int* height);
void GR_D3D_SetMSAALevel(int level);
void GR_D3D_SetVsync(bool on);
int GR_D3D_GetDisplayWidth();
int GR_D3D_GetDisplayHeight();
int GR_D3D_GetMaxWidth();
int GR_D3D_GetMaxHeight();
void GR_D3D_GetMonitorSize(int* width, int* height);
int GR_GetCursorX();
int GR_GetCursorY();
void GR_SetCursorPos(int x, int y);
void GR_SetViewport(int x, int y, int width, int height);
void GR_SetView(float x, float y, float width, float height, float angle);
void GR_SetViewClipRect(float x, float y, float width, float height, float angle);

// --- Display-mode changes (deferred work of a window resize) ---------------------------------

bool GR_D3D_ResetDisplay();
void GR_D3D_RestoreWindowSize();
void GR_D3D_ApplyDisplayMode();
// True while the display is in full screen or asked to be.
bool Window_IsFullscreen();
