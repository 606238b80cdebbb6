/*
 * Ties a camera's script values to the collector: construction registers the proxy and puts it in
 * the object container, Mark reaches the scripts through the back link, and detaching undoes both
 * the link and the container entry.
 */
#include "runtime/Files/Graphics/CameraProxy.h"

#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Graphics/Camera.h"

Camera_GCProxy::Camera_GCProxy(CCamera* camera) : KVObjectBase(0, KIND_UNSET), camera(camera) {
  objectKind = OBJECT_KIND_CONTAINER;
  RegisterWithCollector();
  GC_AddToObjectContainer(this);
}

bool Camera_GCProxy::Mark(uint32_t* markBits, int32_t bitCount) {
  // When the base mark answers false, the scripts are not walked.
  if (!KVObjectBase::Mark(markBits, bitCount)) return false;
  if (camera != nullptr) {
    for (int which = 0; which < 3; ++which) {
      GC_MarkValue(&camera->GetScript(CameraScript(which)), this);
    }
  }
  return true;
}

void Camera_GCProxy::Free(bool keepSmallMap) {
  PreFree();
  FreeMembers(keepSmallMap, nullptr);
  delete this;
}

void Camera_GCProxy::ThreadFree(bool keepSmallMap, GCDeferList* deferList) {
  FreeMembers(keepSmallMap, deferList);
  delete this;
}

Camera_GCProxy* CameraProxy_Create(CCamera* camera) { return new Camera_GCProxy(camera); }

void CameraProxy_Detach(Camera_GCProxy* proxy) {
  if (proxy == nullptr) return;
  // Mark tests this link, so clearing it stops later marking from reading the camera.
  proxy->camera = nullptr;
  GC_RemoveFromObjectContainer(proxy);
}
