// The default camera and the camera cache: a flat camera pointed at a rectangle it was pointed at
// before takes its matrices from a cached copy instead of rebuilding them. The cache has 16
// entries; a miss fills the first empty one, else the one used longest ago.
#include <cmath>

#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/Graphics/RoomDraw.h"
#include "runtime/Files/Graphics/RoomDrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Run/RunGlobals.h"

namespace {

constexpr int32_t kCacheSize = 16;
// The tolerance is absolute: from 128 up, neighbouring floats lie more than 1e-5 apart, so large
// coordinates match only when equal.
constexpr float kSame = 1e-5f;

// A stamp of 0 or more implies a non-null copy, because Camera_SetViewRect allocates the copy
// before it stamps the entry.
struct CacheEntry {
  CCamera* copy = nullptr;  // made on first use, kept until exit
  int32_t stamp = -1;       // -1: empty
};
CacheEntry g_Cache[kCacheSize];

bool Near(float a, float b) { return std::fabs(a - b) <= kSame; }

bool Matches(const CCamera& c, float x, float y, float w, float h, float angle) {
  return Near(c.GetViewHeight(), h) && Near(c.GetViewWidth(), w) && Near(c.GetViewX(), x) &&
         Near(c.GetViewY(), y) && Near(c.GetViewAngle(), angle);
}

// The strict comparison keeps the earlier entry on a tie: with all entries in use and stamps 5, 3,
// 3 at the front and later ones higher, the second is refilled.
CacheEntry& EntryToFill() {
  CacheEntry* oldest = &g_Cache[0];
  for (CacheEntry& e : g_Cache) {
    if (e.stamp < 0) return e;
    if (e.stamp < oldest->stamp) oldest = &e;
  }
  return *oldest;
}

// Places the eye w in front of the z = 0 plane, so that the plane shows exactly the rectangle. For
// 640 x 480 the near plane at distance 1 is 1 x 0.75, which grows to 640 x 480 at distance 640.
void SetPerspective(CCamera* camera, float x, float y, float w, float h, float angle) {
  const float a = -angle * kMatrixDegreesToRadians;
  const float eye[3] = {x + w / 2, y + h / 2, -w};
  const float at[3] = {x + w / 2, y + h / 2, 0};
  const float up[3] = {std::sin(a), std::cos(a), 0};
  Matrix4 view, projection;
  Matrix_BuildLookAt(&view, eye, at, up);
  Matrix_BuildPerspective(&projection, 1, -h / w, 1, 32000);
  camera->SetViewMat(view.m);
  camera->SetProjMat(projection.m);
  camera->Apply();
  // The camera received only matrices here, so the rectangle and angle are recorded separately for
  // the display state and the clip rectangle.
  g_Display.viewX = x;
  g_Display.viewY = y;
  g_Display.viewWidth = w;
  g_Display.viewHeight = h;
  g_Display.viewAngle = angle;
  GR_SetViewClipRect(x, y, w, h, angle);
}

}  // namespace

void DefaultCamera_Create() {
  g_DefaultCameraId = g_CameraManager.CreateCamera()->GetID();
  g_RoomDraw.defaultCamera = g_DefaultCameraId;
}

void Camera_SetViewRect(float x, float y, float w, float h, float angle, int32_t id) {
  CCamera* camera = g_CameraManager.GetCamera(id);
  if (camera == nullptr) return;
  if (!camera->Is2D()) {
    SetPerspective(camera, x, y, w, h, angle);
    return;
  }
  for (CacheEntry& e : g_Cache) {
    // The stamp is tested first because an entry that was never filled has a null copy.
    if (e.stamp < 0 || !Matches(*e.copy, x, y, w, h, angle)) continue;
    e.stamp = g_FrameCounter;
    camera->CopyFrom(*e.copy);
    // Cleared after the copy and before Apply, so the cached matrices are used as they are.
    camera->SetViewDirty(false);
    camera->Apply();
    return;
  }
  camera->SetViewX(x);
  camera->SetViewY(y);
  camera->SetViewWidth(w);
  camera->SetViewHeight(h);
  camera->SetViewAngle(angle);
  camera->BuildOrthographic(x + w / 2, y + h / 2);
  camera->Apply();
  // Filled only once the camera's matrices are built, so a later hit can take them whole. An
  // evicted entry reuses its camera object.
  CacheEntry& e = EntryToFill();
  if (e.copy == nullptr) e.copy = new CCamera();
  e.copy->CopyFrom(*camera);
  e.stamp = g_FrameCounter;
}

void DefaultCamera_SetView(float x, float y, float w, float h, float angle) {
  g_CameraManager.SetActive(g_DefaultCameraId);
  Camera_SetViewRect(x, y, w, h, angle, g_DefaultCameraId);
}

void CameraCache_Clear() {
  // Only the stamps are reset; the copies stay allocated and are overwritten when their entries
  // are next filled.
  for (CacheEntry& e : g_Cache) e.stamp = -1;
}

int32_t CameraCache_Used() {
  int32_t used = 0;
  for (const CacheEntry& e : g_Cache) used += e.stamp >= 0;
  return used;
}

int32_t CameraCache_Stamp(int32_t entry) {
  return entry >= 0 && entry < kCacheSize ? g_Cache[entry].stamp : -1;
}
