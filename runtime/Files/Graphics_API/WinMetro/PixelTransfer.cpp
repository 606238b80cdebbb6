// Moving pixels between pages and main memory: read-back through a staging texture, writes into
// a page's device texture, and drawing one page region onto the current target.
#include <algorithm>
#include <cstring>

#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"
#include "runtime/Files/Graphics_API/WinMetro/FixedDraw.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Platform/MemoryManager.h"

using namespace host::gpu;

namespace {

// The part of a rectangle that lies on the page.
struct Visible {
  // x0 and y0 are page coordinates, not offsets into the requested rectangle; the callers subtract
  // x and y to find the matching place in their pixel block.
  int x0, y0, width, height;
};

// False when nothing of the rectangle is on the page, which includes a width or height of zero or
// less. On a page 100 wide, x = -10 with w = 50 gives x0 = 0 and width 40; x = 90 gives x0 = 90
// and width 10. The page must not be null.
bool ClipToPage(const TexturePage* page, int x, int y, int w, int h, Visible* v) {
  v->x0 = std::max(x, 0);
  v->y0 = std::max(y, 0);
  // The right edge is summed in 64 bits, so a large x plus w can't overflow before it is limited
  // to the page.
  v->width = int(std::min<int64_t>(int64_t(x) + w, page->width) - v->x0);
  v->height = int(std::min<int64_t>(int64_t(y) + h, page->height) - v->y0);
  return v->width > 0 && v->height > 0;
}

}  // namespace

// The block has the size of the whole request, width x height x 4 bytes, even when part of it lies
// off the page. The caller frees it with KV_FREE and must expect null: for no page, no device, a
// rectangle wholly outside, or a failed staging texture or mapping.
uint8_t* GR_ReadPixelsEx(TexturePage* page, int x, int y, int width, int height) {
  // Draws still batched may be aimed at this page, so they are issued before its pixels are
  // copied.
  GR_FlushBatch();
  Visible v;
  if (!page || !g_Display.device || !ClipToPage(page, x, y, width, height, &v)) return nullptr;
  // The staging texture holds the visible part only; the rest of the block stays 0.
  Texture2DDesc desc;
  desc.width = uint32_t(v.width);
  desc.height = uint32_t(v.height);
  desc.format = DXGI_FORMAT_R8G8B8A8_UNORM;
  desc.usage = Usage::Staging;
  desc.cpuAccessFlags = kCpuAccessRead;
  Texture2D* staging = nullptr;
  HRESULT hr = CreateTexture2D(g_Display.device, desc, &staging);
  GR_CHECK(hr, "GR_D3D_Device->CreateTexture2D");
  if (Failed(hr)) return nullptr;
  TexturePage_EnsureDevice(page, true, -1, nullptr, 0, 0);
  if (page->device) {
    // The right and bottom of a box are exclusive edges, hence start plus size; the depth range 0
    // to 1 is the single slice of a 2-D texture.
    Box box{
        uint32_t(v.x0), uint32_t(v.y0), 0, uint32_t(v.x0 + v.width), uint32_t(v.y0 + v.height), 1};
    CopySubresourceRegion(g_Display.context, staging, 0, 0, 0, page->device->texture, 0, &box);
  }
  MappedSubresource mapped{};
  hr = Map(g_Display.context, staging, MapType::Read, &mapped);
  GR_CHECK(hr, "GR_D3D_Context->Map");
  uint8_t* block = nullptr;
  if (!Failed(hr)) {
    block = static_cast<uint8_t*>(KV_ALLOC_CLEAR(uint64_t(width) * uint64_t(height) * 4));
    const uint8_t* rows = static_cast<const uint8_t*>(mapped.data);
    for (int i = 0; i < v.height; ++i) {
      // Rows are copied singly because the mapped rows are rowPitch bytes apart, which can be more
      // than their pixels need. With x = -2 and width = 4, v.x0 - x is 2, so each row's pixels
      // start 8 bytes into its row of the block.
      std::memcpy(block + (size_t(v.y0 - y + i) * width + size_t(v.x0 - x)) * 4,
                  rows + size_t(i) * mapped.rowPitch, size_t(v.width) * 4);
    }
    Unmap(g_Display.context, staging);
  }
  Release(staging);
  return block;
}

uint8_t* GR_ReadPixels(TexturePage* page, int x, int y, int width, int height) {
  return GR_ReadPixelsEx(page, x, y, width, height);
}

uint8_t* GR_ReadFrameTarget(int x, int y, int width, int height) {
  GR_FlushBatch();
  return GR_ReadPixelsEx(g_Display.frameTarget, x, y, width, height);
}

// The bytes lie in the order R, G, B, A, so on a little-endian machine red is the lowest byte: 11
// 22 33 44 reads as 0x44332211. A position off the target gives 0, the same as a fully transparent
// black pixel. Each call makes a staging texture of its own, so reading an area is far cheaper
// with one GR_ReadFrameTarget.
uint32_t GR_GetPixel(int x, int y) {
  uint8_t* block = GR_ReadFrameTarget(x, y, 1, 1);
  if (!block) return 0;
  uint32_t value;
  std::memcpy(&value, block, 4);
  KV_FREE(block);
  return value;
}

// rgba holds the full rectangle with width x 4 bytes a row and no padding; the parts off the page
// are skipped.
void GR_WritePixels(const uint8_t* rgba, TexturePage* page, int x, int y, int width, int height) {
  GR_FlushBatch();
  Visible v;
  if (!rgba || !page || !g_Display.device || !ClipToPage(page, x, y, width, height, &v)) return;
  TexturePage_EnsureDevice(page, false, -1, nullptr, 0, 0);
  if (!page->device) return;
  TexturePage_ContentChanged(page);
  Texture2D* texture = page->device->texture;
  // Nothing was clipped, so the caller's block matches the box and goes up in one call.
  if (v.x0 == x && v.y0 == y && v.width == width && v.height == height) {
    Box box{uint32_t(x), uint32_t(y), 0, uint32_t(x + width), uint32_t(y + height), 1};
    UpdateSubresource(g_Display.context, texture, 0, &box, rgba, uint32_t(width) * 4);
    return;
  }
  for (int i = 0; i < v.height; ++i) {
    int row = v.y0 + i;
    Box box{uint32_t(v.x0), uint32_t(row), 0, uint32_t(v.x0 + v.width), uint32_t(row + 1), 1};
    // Skips the rows and columns cut off by the clipping: with x = -2 and y = 0, row 0 starts 8
    // bytes into the block.
    const uint8_t* first = rgba + (size_t(row - y) * width + size_t(v.x0 - x)) * 4;
    UpdateSubresource(g_Display.context, texture, 0, &box, first, uint32_t(width) * 4);
  }
}

// Only the size of the target is read here, for the view; the quad lands on whatever target is
// current, so the caller must have set it beforehand.
void GR_CopyPageRegion(TexturePage* target, int x, int y, TexturePage* source, int sourceX,
                       int sourceY, int width, int height) {
  // What is already batched belongs to the old transforms and must be drawn before they change.
  GR_FlushBatch();
  if (!target || !source || source->width <= 0 || source->height <= 0) return;
  Matrix4 view = g_Transforms[kTransformView], projection = g_Transforms[kTransformProjection],
          world = g_Transforms[kTransformWorld];
  GR_SetCameraView(0, 0, float(target->width), float(target->height), 0);
  // Pixels become fractions of the source page: sourceX = 32 and width = 64 on a page 128 wide
  // give u0 = 0.25 and u1 = 0.75. The size check above keeps these divisions from dividing by
  // zero.
  float u0 = float(sourceX) / float(source->width), v0 = float(sourceY) / float(source->height);
  float u1 = float(sourceX + width) / float(source->width);
  float v1 = float(sourceY + height) / float(source->height);
  float x0 = float(x), y0 = float(y), x1 = float(x + width), y1 = float(y + height);
  // Strip order, top left, top right, bottom left, bottom right, makes two triangles that share a
  // diagonal.
  const FixedTexturedVertex quad[4] = {{u0, v0, 0xFFFFFFFF, x0, y0, 0},
                                       {u1, v0, 0xFFFFFFFF, x1, y0, 0},
                                       {u0, v1, 0xFFFFFFFF, x0, y1, 0},
                                       {u1, v1, 0xFFFFFFFF, x1, y1, 0}};
  if (g_GraphicsHooks.saveDeviceLayer) g_GraphicsHooks.saveDeviceLayer();
  FixedDraw_TexturedStrip(source, quad, FixedDrawState{});
  if (g_GraphicsHooks.restoreDeviceLayer) g_GraphicsHooks.restoreDeviceLayer();
  // The copy must be drawn before the caller's matrices return, or it would be placed by them.
  GR_FlushBatch();
  GR_SetMatrix(kTransformView, view);
  GR_SetMatrix(kTransformProjection, projection);
  GR_SetMatrix(kTransformWorld, world);
  GR_SetViewport(g_Display.viewportX, g_Display.viewportY, g_Display.viewportWidth,
                 g_Display.viewportHeight);
}
