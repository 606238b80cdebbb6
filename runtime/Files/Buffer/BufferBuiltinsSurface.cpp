// buffer_get_surface and buffer_set_surface: a surface's pixels (4 bytes each, the page's RGBA
// order, top row first) appended to a buffer, or uploaded from it.
#include "runtime/Files/Buffer/BufferBuiltinsHandlers.h"
#include "runtime/Files/Buffer/BufferBuiltinsSupport.h"
#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The surface of argument 1, or -1 after the report.
int32_t SurfaceArg(RValue* args) {
  const int32_t id = KVGI32(args, 1);
  if (Surface_Exists(id)) return id;
  Error_Report("surface does not exist %d", id);
  return -1;
}

}  // namespace

BUFFER_BUILTIN_HANDLER(BufferBuiltin_GetSurface) {
  IBuffer* buffer = BufferArg_Get(args, 0);
  if (buffer == nullptr) return;
  const int32_t id = SurfaceArg(args);
  if (id < 0) return;
  buffer->Seek(0, KVGI32(args, 2));
  const int32_t w = Surface_GetWidth(id), h = Surface_GetHeight(id);
  uint8_t* pixels = GR_ReadPixelsEx(Texture_GetPage(Surface_GetTexture(id)), 0, 0, w, h);
  if (pixels == nullptr) return;
  // Row by row: a buffer that cannot grow stops at the first row that does not fit.
  for (int32_t row = 0; row < h; ++row) {
    if (buffer->WriteArray(buffer_u8, pixels + size_t(row) * size_t(w) * 4, w * 4) < 0) break;
  }
  KV_FREE(pixels);
}

BUFFER_BUILTIN_HANDLER(BufferBuiltin_SetSurface) {
  IBuffer* buffer = BufferArg_Get(args, 0);
  if (buffer == nullptr) return;
  const int32_t id = SurfaceArg(args);
  if (id < 0) return;
  Buffer_SetSurface(buffer, id, KVGI32(args, 2));
}

bool Buffer_SetSurface(IBuffer* buffer, int32_t surface, int32_t offset) {
  const int32_t w = Surface_GetWidth(surface), h = Surface_GetHeight(surface);
  if (offset < 0 || int64_t(buffer->Size()) < int64_t(w) * h * 4 + offset) return false;
  GR_WritePixels(buffer->Data() + offset, Texture_GetPage(Surface_GetTexture(surface)), 0, 0, w, h);
  return true;
}
