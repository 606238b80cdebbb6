// The render size, the viewport and scissor box (always set together).
#include "host/gpu/GpuContext.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"

using namespace host::gpu;

// Clamps the render size to the display maximum and, when it changed, resets viewport and view to
// cover it; without a device only the size is stored.
void GR_D3D_SetRenderSize(int width, int height) {
  if (width > g_Display.maxWidth) width = g_Display.maxWidth;
  if (height > g_Display.maxHeight) height = g_Display.maxHeight;
  if (width == g_Display.renderWidth && height == g_Display.renderHeight) return;
  g_Display.renderWidth = width;
  g_Display.renderHeight = height;
  if (!g_Display.device) return;
  GR_FlushBatch();
  GR_SetViewport(0, 0, width, height);
  GR_SetView(0, 0, float(width), float(height), 0);
}

void GR_D3D_GetRenderSize(int* width, int* height) {
  *width = g_Display.renderWidth;
  *height = g_Display.renderHeight;
}

void GR_SetViewport(int x, int y, int width, int height) {
  if (!g_Display.device) return;
  // Draws already batched must go out under the old viewport.
  GR_FlushBatch();
  // Kept so that GR_D3D_RecoverLostDevice can set the same viewport on a new context.
  g_Display.viewportX = x;
  g_Display.viewportY = y;
  g_Display.viewportWidth = width;
  g_Display.viewportHeight = height;
  RSSetViewport(g_Display.context, {float(x), float(y), float(width), float(height), 0.0f, 1.0f});
  // The scissor box takes edges, not a size: x 10 and width 100 give a right edge of 110.
  RSSetScissorRect(g_Display.context, {x, y, x + width, y + height});
}
