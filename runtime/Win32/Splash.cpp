/*
 * Draws splash.png as a textured quad centred in the render area and keeps the image between
 * calls. Splash_ShowFrame is called for frames 0 to 4, then with -1 to release the image. The
 * first valid frame reads and decodes the file through LoadSplash, and later ones sleep before
 * drawing, so the calls block their thread. The shared state is in file-level globals without a
 * lock.
 */
#include "runtime/Win32/Splash.h"

#include "host/HostClock.h"
#include "runtime/Files/Graphics_API/WinMetro/FixedDraw.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr char kSplashFile[] = "splash.png";
constexpr int kSplashFrames = 5;
constexpr int64_t kFramePause = 500000;  // microseconds

// Filled by the readFile hook and released with KV_FREE, so the hook has to hand over a
// memory-manager block.
uint8_t* g_SplashBytes = nullptr;
size_t g_SplashSize = 0;
TexturePage* g_SplashPage = nullptr;
bool g_SplashRead = false;
int g_SplashFramesDrawn = 0;

void LoadSplash() {
  if (g_SplashRead) return;
  // Set before the attempt, so a missing or undecodable file is not tried again for every frame;
  // only the release with -1 clears it.
  g_SplashRead = true;
  if (!g_WindowHooks.readFile ||
      !g_WindowHooks.readFile(kSplashFile, &g_SplashBytes, &g_SplashSize))
    return;
  g_SplashPage =
      TexturePage_CreateFromEncoded(g_SplashBytes, uint32_t(g_SplashSize), nullptr, 0, true);
}

}  // namespace

// The wider of the two shapes decides which side gets margins. An area of 1600 by 900 and an image
// of 400 by 300 give ratios 1.78 and 1.33, so left is (1 - 0.75) / 2 = 0.125 and top stays 0.
// Sizes of zero or less return no margins, which also avoids dividing by zero.
SplashMargins Splash_Letterbox(int areaWidth, int areaHeight, int imageWidth, int imageHeight) {
  SplashMargins m{0, 0};
  if (areaWidth <= 0 || areaHeight <= 0 || imageWidth <= 0 || imageHeight <= 0) return m;
  float r = float(areaWidth) / float(areaHeight), q = float(imageWidth) / float(imageHeight);
  if (r > q) m.left = (1.0f - q / r) / 2.0f;
  if (r < q) m.top = (1.0f - r / q) / 2.0f;
  return m;
}

bool Splash_IsWanted() {
  return g_WindowHooks.fileReadable && g_WindowHooks.fileReadable(kSplashFile);
}

void Splash_ShowFrame(int frame) {
  if (frame == -1) {
    TexturePage_Free(g_SplashPage);
    KV_FREE(g_SplashBytes);
    g_SplashPage = nullptr;
    g_SplashBytes = nullptr;
    g_SplashSize = 0;
    g_SplashRead = false;
    g_SplashFramesDrawn = 0;
    return;
  }
  if (frame < 0 || frame >= kSplashFrames) return;
  LoadSplash();
  if (!g_SplashPage) return;
  // The first drawn frame does not wait, so five frames sleep four times, two seconds in all.
  // Without an image the return above skips the wait as well.
  if (g_SplashFramesDrawn > 0) host::SleepMicros(kFramePause);
  ++g_SplashFramesDrawn;

  int w = 0, h = 0;
  GR_D3D_GetRenderSize(&w, &h);
  SplashMargins m = Splash_Letterbox(w, h, g_SplashPage->width, g_SplashPage->height);
  // The view of the render area with the orthographic projection w by -h, near 1, far 32000.
  GR_SetViewMatrices(0, 0, float(w), float(h), 0);
  // With w 1600 and left 0.125, x0 is 200 and x1 is 1400.
  float x0 = m.left * float(w), x1 = float(w) - x0, y0 = m.top * float(h), y1 = float(h) - y0;
  // Corners run top left, top right, bottom left, bottom right, the order in which a strip's two
  // triangles cover the rectangle.
  const FixedTexturedVertex quad[4] = {{0, 0, 0xFFFFFFFF, x0, y0, 0},
                                       {1, 0, 0xFFFFFFFF, x1, y0, 0},
                                       {0, 1, 0xFFFFFFFF, x0, y1, 0},
                                       {1, 1, 0xFFFFFFFF, x1, y1, 0}};
  FixedDrawState state;
  state.alphaBlend = true;
  if (g_GraphicsHooks.saveDeviceLayer) g_GraphicsHooks.saveDeviceLayer();
  FixedDraw_TexturedStrip(g_SplashPage, quad, state);
  if (g_GraphicsHooks.restoreDeviceLayer) g_GraphicsHooks.restoreDeviceLayer();
}
