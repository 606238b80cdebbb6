// The surface management rows of the graphics group: creating, resizing and freeing surfaces,
// the render-target stack, reading pixels back, saving as PNG and copying between surfaces.
// None checks its argument count; a result not stated stays undefined.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Graphics/RoomDrawState.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/ImagePNGWrite.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureAccess.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Platform/Graphics_Bitmap32.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Variable/VariableSeams.h"
#include "runtime/Platform/Console.h"

namespace {

#define I(i) KVGI32(args, i)

constexpr int32_t kMaxSurfaceSide = 8192;
constexpr const char* kNoSurface = "Trying to use non-existing surface.";

// The surface debug lines belong to data files of the newer layout generation.
template <typename... Values>
void DebugLine(const char* format, Values... values) {
  if (LayoutGeneration2 && g_DebugConsole != nullptr) g_DebugConsole->Output(format, values...);
}

KV_BUILTIN(F_SurfaceCreate) {
  const int32_t width = I(0), height = I(1);
  if (width <= 0 || height <= 0) {
    RValue_FromReal(result, 0);
    Error_Report(
        "Can't create a surface with either a width or height with a value less than or equal to "
        "zero");
    return;
  }
  const int32_t id = Surface_Create(width, height, -1);
  RValue_FromReal(result, id);
  DebugLine("Create %ix%i surface (id %i)\n", width, height, id);
}

KV_BUILTIN(F_SurfaceCreateExt) {
  RValue_FromReal(result, -1);
  Error_Report("surface_create_ext() not supported");
}

KV_BUILTIN(F_SurfaceResize) {
  const int32_t id = I(0), width = I(1), height = I(2);
  if (width < 1 || width > kMaxSurfaceSide || height < 1 || height > kMaxSurfaceSide) {
    Error_Report("Invalid surface dimensions");
    return;
  }
  if (id == g_RoomDraw.appSurfaceId) {
    // The frame applies it where the application surface is made.
    g_RoomDraw.pendingResize = true;
    g_RoomDraw.pendingWidth = width;
    g_RoomDraw.pendingHeight = height;
    RValue_FromBool(result, true);
    return;
  }
  if (!Surface_Exists(id)) {
    Error_Report("Surface does not exist");
    return;
  }
  DebugLine("Resize surface to %ix%i (id %i)\n", width, height, id);
  RValue_FromBool(result, Surface_Resize(id, width, height));
}

KV_BUILTIN(F_SurfaceFree) {
  const int32_t id = I(0);
  if (id < 0) return;
  if (Surface_IsOnTargetStack(id)) {
    Error_Report(
        "Surface in use via surface_set_target(). It can not be freed until it has been removed "
        "from the surface stack.");
    return;
  }
  DebugLine("Free surface (id %i)\n", id);
  Surface_Free(id, false);
}

KV_BUILTIN(F_SurfaceExists) { RValue_FromReal(result, Surface_Exists(I(0)) ? 1 : 0); }
KV_BUILTIN(F_SurfaceGetWidth) { RValue_FromReal(result, Surface_GetWidth(I(0))); }
KV_BUILTIN(F_SurfaceGetHeight) { RValue_FromReal(result, Surface_GetHeight(I(0))); }
// A plain texture index, as the pointer value the texture built-ins take.
KV_BUILTIN(F_SurfaceGetTexture) {
  RValue_FromPointer(result, nullptr);
  result->i64 = Surface_GetTexture(I(0));
}
KV_BUILTIN(F_SurfaceGetTarget) { RValue_FromReal(result, Surface_GetTarget()); }
KV_BUILTIN(F_SurfaceGetTargetExt) {
  const int32_t slot = I(0);
  RValue_FromReal(result, slot >= 0 && slot < 4 ? Surface_GetTargetExt(slot) : -1);
}
KV_BUILTIN(F_SurfaceSetTarget) { RValue_FromBool(result, Graphics_SurfaceSetTarget(I(0))); }
KV_BUILTIN(F_SurfaceSetTargetExt) { RValue_FromBool(result, Surface_SetTarget(I(0), I(1))); }
KV_BUILTIN(F_SurfaceResetTarget) { RValue_FromReal(result, Surface_ResetTarget() ? 1 : 0); }
KV_BUILTIN(F_SurfaceDepthDisable) { g_SurfaceDepthBuffers = !KVGB(args, 0); }
KV_BUILTIN(F_SurfaceGetDepthDisable) { RValue_FromReal(result, g_SurfaceDepthBuffers ? 0 : 1); }

// The 32-bit pixel (colour, alpha in the top byte) or 0 when nothing could be read; false after
// the report for a missing surface.
bool ReadPixel(RValue* args, uint32_t* pixel) {
  const int32_t id = I(0);
  if (!Surface_Exists(id)) {
    Error_Report("%s", kNoSurface);
    return false;
  }
  *pixel = 0;
  if (CBitmap32* bitmap = Surface_CopyToBitmap(id, I(1), I(2), 1, 1)) {
    *pixel = bitmap->GetData().pixels[0];
    delete bitmap;
  }
  return true;
}
KV_BUILTIN(F_SurfaceGetPixel) {
  uint32_t pixel = 0;
  if (ReadPixel(args, &pixel)) RValue_FromReal(result, pixel & 0xFFFFFFu);
}
KV_BUILTIN(F_SurfaceGetPixelExt) {
  uint32_t pixel = 0;
  if (ReadPixel(args, &pixel)) RValue_FromReal(result, pixel);
}

void SaveRegion(int32_t id, const char* file, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!Surface_Exists(id)) {
    Error_Report("%s", kNoSurface);
    return;
  }
  CBitmap32* bitmap = Surface_CopyToBitmap(id, x, y, width, height);
  if (bitmap == nullptr) return;
  write_png_file(file, reinterpret_cast<const uint8_t*>(bitmap->GetData().pixels), width, height);
  delete bitmap;
}
KV_BUILTIN(F_SurfaceSave) {
  const int32_t id = I(0);
  SaveRegion(id, KVGS(args, 1), 0, 0, Surface_GetWidth(id), Surface_GetHeight(id));
}
KV_BUILTIN(F_SurfaceSavePart) { SaveRegion(I(0), KVGS(args, 1), I(2), I(3), I(4), I(5)); }

// Draws the source rectangle 1:1 into the destination with blending and depth testing off, so
// the copied pixels replace what was there, alpha included.
void Copy(int32_t dest, int32_t x, int32_t y, int32_t source, int32_t sx, int32_t sy, int32_t sw,
          int32_t sh) {
  if (!Surface_Exists(dest) || !Surface_Exists(source)) {
    Error_Report("%s", kNoSurface);
    return;
  }
  if (!Surface_SetTarget(0, dest)) return;
  RenderStateManager& states = g_RenderStateManager;
  states.PushState();
  states.SetRenderState(kRenderStateBlendEnable, 0);
  states.SetRenderState(kRenderStateDepthTest, 0);
  GR_CopyPageRegion(Texture_GetPage(Surface_GetTexture(dest)), x, y,
                    Texture_GetPage(Surface_GetTexture(source)), sx, sy, sw, sh);
  states.PopState();
  Surface_ResetTarget();
}
KV_BUILTIN(F_SurfaceCopy) {
  const int32_t source = I(3);
  Copy(I(0), I(1), I(2), source, 0, 0, Surface_GetWidth(source), Surface_GetHeight(source));
}
KV_BUILTIN(F_SurfaceCopyPart) { Copy(I(0), I(1), I(2), I(3), I(4), I(5), I(6), I(7)); }

const BuiltinTableEntry kSurfaceBuiltins[] = {
    {"surface_create", F_SurfaceCreate, 2},
    {"surface_create_ext", F_SurfaceCreateExt, 3},
    {"surface_resize", F_SurfaceResize, 3},
    {"surface_free", F_SurfaceFree, 1},
    {"surface_exists", F_SurfaceExists, 1},
    {"surface_get_width", F_SurfaceGetWidth, 1},
    {"surface_get_height", F_SurfaceGetHeight, 1},
    {"surface_get_texture", F_SurfaceGetTexture, 1},
    {"surface_get_target", F_SurfaceGetTarget, 0},
    {"surface_set_target", F_SurfaceSetTarget, 1},
    {"surface_get_target_ext", F_SurfaceGetTargetExt, 1},
    {"surface_set_target_ext", F_SurfaceSetTargetExt, 2},
    {"surface_reset_target", F_SurfaceResetTarget, 0},
    {"surface_depth_disable", F_SurfaceDepthDisable, 1},
    {"surface_get_depth_disable", F_SurfaceGetDepthDisable, 0},
    {"surface_save", F_SurfaceSave, 2},
    {"surface_save_part", F_SurfaceSavePart, 6},
    {"surface_getpixel", F_SurfaceGetPixel, 3},
    {"surface_getpixel_ext", F_SurfaceGetPixelExt, 3},
    {"surface_copy", F_SurfaceCopy, 4},
    {"surface_copy_part", F_SurfaceCopyPart, 8},
};

}  // namespace

BuiltinRows Graphics_SurfaceRows() { return RowsOf(kSurfaceBuiltins); }
