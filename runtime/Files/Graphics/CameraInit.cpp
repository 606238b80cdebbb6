// Where the cameras meet the rest of the runtime: the start-up step that makes the table and
// registers the built-ins, the chunk pass's reset, and the hooks through which rooms, the window
// view conversions, the view-boundary events and the textured quads reach the cameras.
#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/Graphics/FunctionCamera.h"
#include "runtime/Files/Graphics/RoomDraw.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Run/EventPasses.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace {

int32_t CreateCameraFromView(const RoomView& view) {
  return g_CameraManager.CreateFromView(view)->GetID();
}

int32_t CloneCamera(int32_t id) {
  const CCamera* copy = g_CameraManager.CloneCamera(id);
  return copy ? copy->GetID() : -1;
}

void KeepLoadedCameras() { g_CameraManager.KeepLoadedCameras(); }

// The matrices as they are after any pending rebuild.
CCamera* CurrentCamera(int32_t id) {
  CCamera* camera = g_CameraManager.GetCamera(id);
  if (camera != nullptr && camera->IsViewDirty()) camera->Rebuild();
  return camera;
}

bool CameraInverseViewProjection(int32_t id, float* matrix) {
  const CCamera* camera = CurrentCamera(id);
  if (camera == nullptr) return false;
  camera->GetInverseViewProjection(matrix);
  return true;
}

bool CameraViewProjection(int32_t id, float* matrix) {
  const CCamera* camera = CurrentCamera(id);
  if (camera == nullptr) return false;
  for (int i = 0; i < 16; ++i) matrix[i] = camera->GetViewProjection().m[i];
  return true;
}

bool ActiveCameraIsNot2D() {
  const CCamera* active = g_CameraManager.GetActive();
  return active != nullptr && !active->Is2D();
}

}  // namespace

void Camera_Init() {
  g_CameraManager.Clear();
  g_DefaultCameraId = -1;
  Camera_RegisterFunctions();
  Camera_InstallHooks();
}

void Camera_InstallHooks() {
  g_RoomHooks.createCameraFromView = CreateCameraFromView;
  g_RoomHooks.cloneCamera = CloneCamera;
  g_RoomHooks.camerasLoaded = KeepLoadedCameras;
  g_WindowViewHooks.cameraInverseViewProjection = CameraInverseViewProjection;
  g_WindowViewHooks.cameraViewProjection = CameraViewProjection;
  // The view-boundary events see each view's camera bounds.
  g_ViewCameraQuery.inverseViewProjection = CameraInverseViewProjection;
  g_TextureQuadCameraIsNot2D = ActiveCameraIsNot2D;
}

void Camera_ResetForChunkPass() {
  if (!LayoutGeneration2) return;
  g_CameraManager.Clear();
  CameraCache_Clear();
  DefaultCamera_Create();
}
