// Surface textures: render-target pages (with a depth buffer while surfaces get one) and plain
// pages of a chosen pixel format, each wrapped in a texture-table entry.
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"

bool g_SurfaceDepthBuffers = true;

namespace {

// Page kinds of the surface formats 1 and 2.
constexpr int32_t kPageKindSurfaceFormat1 = 12;
constexpr int32_t kPageKindSurfaceFormat2 = 13;

int32_t PageKindOfFormat(int format) {
  if (format == 1) return kPageKindSurfaceFormat1;
  if (format == 2) return kPageKindSurfaceFormat2;
  return kPageKindRGBA;
}

}  // namespace

int32_t Texture_CreateSurface(int width, int height, bool isTarget, int extraFlags, int format) {
  if (width <= 0 || height <= 0) return -1;
  int creationFlags = 0;
  if (isTarget) {
    creationFlags = extraFlags << 3 | kCreateRenderTarget;
    if (g_SurfaceDepthBuffers) creationFlags |= kCreateDepth;
  }
  TexturePage* page = TexturePage_Create(width, height, 0, creationFlags, PageKindOfFormat(format));
  return Texture_AddPage(page, page->width, page->height);
}
