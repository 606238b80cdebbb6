// The transform array, the 2-D view of a view rectangle and the frustum planes for culling.
#include <cmath>
#include <cstring>

#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"

// Keeps the world, view and projection matrices with their two products, and works out the world
// scale and culling planes from them. A setter flushes the batch first, so queued vertices are
// drawn under the matrices they were queued for, then stores, derives the products and publishes
// all five through the hooks. Scale and planes are computed only when asked for, behind dirty
// flags that the setters raise. A 2-D view rectangle is turned into an orthographic view and
// projection and goes through the same setters.
Matrix4 g_Transforms[5] = {Matrix_Identity(), Matrix_Identity(), Matrix_Identity(),
                           Matrix_Identity(), Matrix_Identity()};
bool g_FrustumDirty = true;
bool g_ProjectionOrthographic = true;
float g_ProjectionNear = 1.0f;
float g_ProjectionFar = 32000.0f;
uint32_t g_LastClearColour = 0;
int32_t g_ClearCount = 0;
bool g_CameraViewChanged = false;
bool g_CullingOff = false;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kNear = 1.0f;
constexpr float kFar = 32000.0f;

FrustumPlane g_Planes[6];
// The world matrix's largest row length, kept until the world matrix changes.
float g_WorldScale = 1.0f;
bool g_WorldScaleDirty = true;

// The world-view product must be current before the second multiplication uses it. When only the
// projection changed, the caller may pass false and keep it.
void Derive(bool worldView) {
  if (worldView) {
    Matrix_Multiply(&g_Transforms[kTransformWorldView], &g_Transforms[kTransformWorld],
                    &g_Transforms[kTransformView]);
  }
  Matrix_Multiply(&g_Transforms[kTransformWorldViewProjection], &g_Transforms[kTransformWorldView],
                  &g_Transforms[kTransformProjection]);
}

void Publish() {
  if (g_GraphicsHooks.uploadShaderMatrices) g_GraphicsHooks.uploadShaderMatrices(g_Transforms, 5);
  if (g_GraphicsHooks.markTransformsDirty) g_GraphicsHooks.markTransformsDirty();
}

void BuildViewAndProjection(float x, float y, float w, float h, float angle, Matrix4* view,
                            Matrix4* projection) {
  float a = angle * kDegreesToRadians;
  // The eye sits 16000 in front of z = 0, so with near 1 and far 32000 the visible depths run from
  // -15999 to 16000.
  const float eye[3] = {x + w / 2, y + h / 2, -16000.0f};
  const float target[3] = {x + w / 2, y + h / 2, 0.0f};
  // Angle 0 gives up = (0, 1, 0) and 90 degrees gives (-1, 0, 0).
  const float up[3] = {std::sin(-a), std::cos(-a), 0.0f};
  Matrix_BuildLookAt(view, eye, target, up);
  // The flip factor makes the height negative: a 640 x 480 view is built as 640 by -480, so y
  // grows downwards on the screen.
  Matrix_BuildOrtho(projection, w, h * GR_VerticalFlipFactor(), kNear, kFar);
  g_ProjectionOrthographic = true;
  g_ProjectionNear = kNear;
  g_ProjectionFar = kFar;
}

FrustumPlane PlaneOf(const float v[4]) {
  float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // Dividing the offset by the normal's length as well makes the plane equation yield a true
  // distance for a point.
  return {v[0] / length, v[1] / length, v[2] / length, v[3] / length};
}

}  // namespace

float GR_VerticalFlipFactor() { return -1.0f; }

void GR_GetMatrix(int index, Matrix4* out) {
  if (index >= 0 && index < 5) *out = g_Transforms[index];
}

void GR_SetMatrix(int index, const Matrix4& matrix) {
  // Indices above kTransformWorld are refused because the products are worked out by Derive, not
  // set.
  if (!g_Display.device || index < 0 || index > kTransformWorld) return;
  // The matrix it holds: the batch, the derived matrices and the shaders' copies stand.
  if (std::memcmp(&g_Transforms[index], &matrix, sizeof matrix) == 0) {
    if (index != kTransformWorld) g_FrustumDirty = true;
    return;
  }
  GR_FlushBatch();
  g_Transforms[index] = matrix;
  if (index == kTransformWorld) g_WorldScaleDirty = true;
  Derive(true);
  if (index == kTransformView || index == kTransformProjection) g_FrustumDirty = true;
  Publish();
}

void GR_SetMatrices(const Matrix4* world, const Matrix4* view, const Matrix4* projection) {
  if (!g_Display.device) return;
  // One flush covers all the matrices given; a null pointer leaves that matrix as it is.
  GR_FlushBatch();
  if (world) {
    g_Transforms[kTransformWorld] = *world;
    g_WorldScaleDirty = true;
  }
  if (view) g_Transforms[kTransformView] = *view;
  if (projection) g_Transforms[kTransformProjection] = *projection;
  Derive(world || view);
  if (view || projection) g_FrustumDirty = true;
  Publish();
}

void GR_SetViewMatrices(float x, float y, float width, float height, float angle) {
  Matrix4 view, projection;
  BuildViewAndProjection(x, y, width, height, angle, &view, &projection);
  GR_SetMatrices(nullptr, &view, &projection);
}

void GR_SetView(float x, float y, float width, float height, float angle) {
  g_Display.viewX = x;
  g_Display.viewY = y;
  g_Display.viewWidth = width;
  g_Display.viewHeight = height;
  g_Display.viewAngle = angle;
  // The view fields and clip rectangle are updated even without a device, where the matrix setter
  // returns early.
  GR_SetViewClipRect(x, y, width, height, angle);
  GR_SetViewMatrices(x, y, width, height, angle);
}

void GR_SetCameraView(float x, float y, float width, float height, float angle) {
  Matrix4 view, projection;
  BuildViewAndProjection(x, y, width, height, angle, &view, &projection);
  // Setting the matrices one by one lets GR_SetMatrix skip an unchanged one, so repeating the same
  // camera does not break the batch.
  GR_SetMatrix(kTransformView, view);
  GR_SetMatrix(kTransformProjection, projection);
  g_CameraViewChanged = true;
  g_CullingOff = true;
}

void GR_SetViewClipRect(float x, float y, float width, float height, float angle) {
  if (std::fabs(angle) < 0.001f) {
    // An unrotated view gets a margin just under one pixel: x = 100 with width 640 clips from
    // 99.001 to 740.999.
    g_Display.clipLeft = x - 0.999f;
    g_Display.clipTop = y - 0.999f;
    g_Display.clipRight = x + width + 0.999f;
    g_Display.clipBottom = y + height + 0.999f;
    return;
  }
  float a = angle * kDegreesToRadians;
  float c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
  // Size of the upright box around the rotated view. A 640 x 480 view at the origin turned by 90
  // degrees gives w = 480 and h = 640 about (320, 240), so it clips x from 80 to 560 and y from
  // -80 to 560.
  float w = c * width + s * height, h = s * width + c * height;
  float cx = x + width / 2, cy = y + height / 2;
  g_Display.clipLeft = cx - w / 2;
  g_Display.clipTop = cy - h / 2;
  g_Display.clipRight = cx + w / 2;
  g_Display.clipBottom = cy + h / 2;
}

float GR_GetWorldScale() {
  if (!g_WorldScaleDirty) return g_WorldScale;
  const Matrix4& w = g_Transforms[kTransformWorld];
  float scale = 0;
  // Only the first three rows carry scale; the fourth is the translation. Scales of 2, 3 and 1
  // give 3.
  for (int row = 0; row < 3; ++row) {
    const float* r = &w.m[row * 4];
    scale = std::fmax(scale, std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]));
  }
  g_WorldScale = scale;
  g_WorldScaleDirty = false;
  return scale;
}

const FrustumPlane* GR_GetFrustumPlanes() {
  if (!g_FrustumDirty) return g_Planes;
  Matrix4 m;
  Matrix_Multiply(&m, &g_Transforms[kTransformView], &g_Transforms[kTransformProjection]);
  float column[4][4];
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) column[c][r] = m.m[r * 4 + c];
  float rows[6][4];
  for (int k = 0; k < 4; ++k) {
    // Points are row vectors, so each clip coordinate is the point's product with one column. The
    // left plane is x >= -w, hence column 0 plus column 3, and the others follow alike. Near needs
    // column 2 alone because clip depth starts at 0, not at -w.
    rows[0][k] = column[0][k] + column[3][k];  // left
    rows[1][k] = column[3][k] - column[0][k];  // right
    rows[2][k] = column[3][k] - column[1][k];  // top
    rows[3][k] = column[1][k] + column[3][k];  // bottom
    rows[4][k] = column[2][k];                 // near
    rows[5][k] = column[3][k] - column[2][k];  // far
  }
  for (int i = 0; i < 6; ++i) g_Planes[i] = PlaneOf(rows[i]);
  g_FrustumDirty = false;
  // The caller gets the shared array, which the next rebuild overwrites in place.
  return g_Planes;
}
