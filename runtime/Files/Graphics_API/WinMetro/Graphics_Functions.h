// The transforms every draw uses, clears of the current targets, and moving pixels between
// pages and main memory.
//
// The transform array holds five matrices: 0 view, 1 projection, 2 world, 3 world-view
// (world x view) and 4 world-view-projection (world-view x projection); 3 and 4 are always
// derived from the others. Read-back blocks come from the memory manager and belong to the
// caller. Main thread only.
#pragma once
#include <cstdint>

#include "runtime/Files/Graphics_API/Matrix.h"

struct TexturePage;

enum TransformIndex {
  kTransformView = 0,
  kTransformProjection = 1,
  kTransformWorld = 2,
  kTransformWorldView = 3,
  kTransformWorldViewProjection = 4
};

struct FrustumPlane {
  float a, b, c, d;  // inside when a x + b y + c z + d >= 0; (a, b, c) has length 1
};

extern Matrix4 g_Transforms[5];
extern bool g_FrustumDirty;
extern bool g_ProjectionOrthographic;
extern float g_ProjectionNear;
extern float g_ProjectionFar;
extern uint32_t g_LastClearColour;
extern int32_t g_ClearCount;
// Raised by GR_SetCameraView for the frame loop; the sprite draws read the culling switch.
extern bool g_CameraViewChanged;
extern bool g_CullingOff;

void GR_GetMatrix(int index, Matrix4* out);
void GR_SetMatrix(int index, const Matrix4& matrix);
void GR_SetMatrices(const Matrix4* world, const Matrix4* view, const Matrix4* projection);
// The 2-D view and projection of a view rectangle (angle in degrees), without the clip rectangle.
void GR_SetViewMatrices(float x, float y, float width, float height, float angle);
void GR_SetCameraView(float x, float y, float width, float height, float angle);
// The projection's vertical direction: -1, y grows downwards on every target.
float GR_VerticalFlipFactor();
// Left, right, top, bottom, near and far planes of view x projection.
const FrustumPlane* GR_GetFrustumPlanes();
// The world matrix's largest row length (how far it stretches a radius), kept until it changes.
float GR_GetWorldScale();

// Flags: 1 colour, 2 depth and stencil. False without a device or with no flag.
bool GR_D3D_Clear(uint32_t colour, float depth, int stencil, int flags);

uint8_t* GR_ReadPixelsEx(TexturePage* page, int x, int y, int width, int height);
uint8_t* GR_ReadPixels(TexturePage* page, int x, int y, int width, int height);
uint8_t* GR_ReadFrameTarget(int x, int y, int width, int height);
uint32_t GR_GetPixel(int x, int y);
void GR_WritePixels(const uint8_t* rgba, TexturePage* page, int x, int y, int width, int height);
void GR_CopyPageRegion(TexturePage* target, int x, int y, TexturePage* source, int sourceX,
                       int sourceY, int width, int height);
