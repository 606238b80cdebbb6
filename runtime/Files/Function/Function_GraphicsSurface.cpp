// The surface rows of the drawing built-ins: each checks the surface and calls one draw
// operation of the surface module.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Graphics/DrawRecorder.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"

namespace {

#define F(i) KVGF(args, i)
#define I(i) KVGI32(args, i)
#define U(i) uint32_t(KVGI32(args, i))

constexpr uint32_t kWhite = 0xFFFFFF;

// A surface draw tells the draw recorder (tests only) which surface, the part of it drawn and
// where (a whole surface's part is its size).
struct SurfaceDrawn {
  float left, top, width, height;
  float x, y, xScale = 1, yScale = 1, angle = 0;
  float alpha = 1;
};
void Record(const char* call, int32_t id, const SurfaceDrawn& d) {
  if (g_DrawRecordSink == nullptr) [[likely]] return;
  DrawRecord record;
  record.call = call;
  record.surface = id;
  record.partLeft = d.left;
  record.partTop = d.top;
  record.partWidth = d.width;
  record.partHeight = d.height;
  record.x = d.x;
  record.y = d.y;
  record.xScale = d.xScale;
  record.yScale = d.yScale;
  record.angle = d.angle;
  record.alpha = d.alpha;
  DrawRecorder_Send(record);
}
float Width(int32_t id) { return float(Surface_GetWidth(id)); }
float Height(int32_t id) { return float(Surface_GetHeight(id)); }

// The surface id of the first argument, or -1 after the report for one that does not exist.
int32_t Existing(RValue* args) {
  const int32_t id = I(0);
  if (Surface_Exists(id)) return id;
  Error_Report("Trying to use non-existing surface.");
  return -1;
}

KV_BUILTIN(F_DrawSurface) {
  if (const int32_t id = Existing(args); id >= 0) {
    Surface_Draw(id, F(1), F(2));
    Record("draw_surface", id, {0, 0, Width(id), Height(id), F(1), F(2), 1, 1, 0, Draw_GetAlpha()});
  }
}
KV_BUILTIN(F_DrawSurfaceExt) {
  if (const int32_t id = Existing(args); id >= 0) {
    Surface_DrawExt(id, F(1), F(2), F(3), F(4), F(5), U(6), F(7));
    Record("draw_surface_ext", id, {0, 0, Width(id), Height(id), F(1), F(2), F(3), F(4), F(5), F(7)});
  }
}
void Stretched(const char* call, int32_t id, RValue* args, uint32_t colour, float alpha) {
  Surface_DrawStretched(id, F(1), F(2), F(3), F(4), colour, alpha);
  const float w = Width(id), h = Height(id);
  if (w > 0 && h > 0) Record(call, id, {0, 0, w, h, F(1), F(2), F(3) / w, F(4) / h, 0, alpha});
}
KV_BUILTIN(F_DrawSurfaceStretched) {
  if (const int32_t id = Existing(args); id >= 0) Stretched("draw_surface_stretched", id, args, kWhite, Draw_GetAlpha());
}
KV_BUILTIN(F_DrawSurfaceStretchedExt) {
  if (const int32_t id = Existing(args); id >= 0) Stretched("draw_surface_stretched_ext", id, args, U(5), F(6));
}
// The part forms learn about a missing surface from the draw operation.
KV_BUILTIN(F_DrawSurfacePart) {
  if (Surface_DrawPart(I(0), F(1), F(2), F(3), F(4), F(5), F(6), 1, 1, kWhite, Draw_GetAlpha())) {
    Record("draw_surface_part", I(0), {F(1), F(2), F(3), F(4), F(5), F(6), 1, 1, 0, Draw_GetAlpha()});
  }
}
KV_BUILTIN(F_DrawSurfacePartExt) {
  if (Surface_DrawPart(I(0), F(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8), U(9), F(10))) {
    Record("draw_surface_part_ext", I(0), {F(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8), 0, F(10)});
  }
}
KV_BUILTIN(F_DrawSurfaceGeneral) {
  if (const int32_t id = Existing(args); id >= 0) {
    Surface_DrawGeneral(id, F(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8), F(9), U(10), U(11),
                        U(12), U(13), F(14));
    Record("draw_surface_general", id, {F(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8), F(9), F(14)});
  }
}
void Tiled(RValue* args, float xscale, float yscale, uint32_t colour, float alpha) {
  const int32_t id = Existing(args);
  if (id < 0 || Run_CurrentRoom == nullptr) return;
  Surface_DrawTiled(id, F(1), F(2), xscale, yscale, true, true, 0, 0,
                    float(Run_CurrentRoom->width), float(Run_CurrentRoom->height), colour, alpha);
}
KV_BUILTIN(F_DrawSurfaceTiled) { Tiled(args, 1, 1, kWhite, Draw_GetAlpha()); }
KV_BUILTIN(F_DrawSurfaceTiledExt) { Tiled(args, F(3), F(4), U(5), F(6)); }

// The graphics table's surface drawing rows, in its order.
const BuiltinTableEntry kSurfaceDrawBuiltins[] = {
    {"draw_surface", F_DrawSurface, 3},
    {"draw_surface_ext", F_DrawSurfaceExt, 8},
    {"draw_surface_stretched", F_DrawSurfaceStretched, 5},
    {"draw_surface_stretched_ext", F_DrawSurfaceStretchedExt, 7},
    {"draw_surface_part", F_DrawSurfacePart, 7},
    {"draw_surface_part_ext", F_DrawSurfacePartExt, 11},
    {"draw_surface_general", F_DrawSurfaceGeneral, 15},
    {"draw_surface_tiled", F_DrawSurfaceTiled, 3},
    {"draw_surface_tiled_ext", F_DrawSurfaceTiledExt, 7},
};

}  // namespace

BuiltinRows Graphics_SurfaceDrawRows() { return RowsOf(kSurfaceDrawBuiltins); }
