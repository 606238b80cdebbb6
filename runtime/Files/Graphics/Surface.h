// Surfaces: off-screen colour images that scripts draw into, then draw, copy or read back. Each
// surface is a render-target entry of the texture table; the table of surfaces is keyed by id.
// The render-target stack redirects drawing into a surface (slot 0, with the viewport and view
// saved for the pop) or binds extra targets (slots 1 to 3). The application surface (the one the
// room is drawn into) keeps its size apart from its record, so the size can be asked for while
// it does not exist. Main thread only.
#pragma once
#include <cstdint>

class CBitmap32;

struct SurfaceRecord {
  int32_t id;
  int32_t texture;  // render-target texture entry; -1 while it is being re-created
  int32_t width, height;
};

// The application surface: its id (APP_SURFACE_NONE while there is none) and its size (the
// header's default size until a creation sets it).
int32_t Surface_GetAppSurfaceId();
void Surface_SetAppSurfaceId(int32_t id);
void Surface_GetAppSurfaceSize(int32_t* width, int32_t* height);
void Surface_SetAppSurfaceSize(int32_t width, int32_t height);

// id < 0: a new surface with the next free id; id >= 0: a new texture for that existing
// surface. The id, or -1 (the record is then removed).
int32_t Surface_Create(int32_t width, int32_t height, int32_t id);
bool Surface_Resize(int32_t id, int32_t width, int32_t height);
// The application surface is freed only with `force`.
void Surface_Free(int32_t id, bool force);
void Surface_FreeAll();
// Leaves the target slots when the surface is bound, then frees its texture; the record stays.
SurfaceRecord* Surface_ReleaseTexture(int32_t id);
SurfaceRecord* Surface_Find(int32_t id);
bool Surface_Exists(int32_t id);
int32_t Surface_GetWidth(int32_t id);
int32_t Surface_GetHeight(int32_t id);
int32_t Surface_GetTexture(int32_t id);
int32_t Surface_Count();

// The render-target stack.
bool Surface_IsOnTargetStack(int32_t id);
int32_t Surface_GetTarget();
int32_t Surface_GetTargetExt(int32_t slot);
bool Surface_SetTarget(int32_t slot, int32_t id);
bool Surface_ResetTarget();
int32_t Surface_StackDepth();

// A w x h 32-bit bitmap of the rectangle; what lies outside the surface is transparent black.
// Owned by the caller; null without a device or surface.
CBitmap32* Surface_CopyToBitmap(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height);

// Drawing a surface's texture; nothing for a missing surface. Angles in degrees.
void Surface_Draw(int32_t id, float x, float y);
void Surface_DrawExt(int32_t id, float x, float y, float xscale, float yscale, float angle,
                     uint32_t colour, float alpha);
void Surface_DrawStretched(int32_t id, float x, float y, float width, float height,
                           uint32_t colour, float alpha);
// Reports "Trying to use non-existing surface." and answers false for a missing surface.
bool Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x,
                      float y, float xscale, float yscale, uint32_t colour, float alpha);
void Surface_DrawGeneral(int32_t id, float left, float top, float width, float height, float x,
                         float y, float xscale, float yscale, float angle, uint32_t colour1,
                         uint32_t colour2, uint32_t colour3, uint32_t colour4, float alpha);
void Surface_DrawTiled(int32_t id, float x, float y, float xscale, float yscale,
                       bool tileHorizontal, bool tileVertical, float viewX, float viewY,
                       float viewWidth, float viewHeight, uint32_t colour, float alpha);

// What the room draw pass gives the stack: whether the GUI layer is being drawn, and how the
// GUI viewport and projection are restored when its last surface is popped. Null: not drawing
// the GUI.
struct SurfaceHooks {
  bool (*drawingGui)() = nullptr;
  void (*restoreGuiView)() = nullptr;
};
extern SurfaceHooks g_SurfaceHooks;

// Sets the graphics hooks and resource counts that reach the surfaces.
void Surface_InstallHooks();
