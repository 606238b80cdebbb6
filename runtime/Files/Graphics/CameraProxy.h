// The collector's view of a camera: a script object (kind 7) that points back to its camera and,
// when marked, marks the camera's three script values. A camera is no script object itself, so
// its proxy sits in the object container while the camera lives; detaching it clears the link and
// takes it out, and the collector frees it later.
#pragma once

#include "runtime/Files/Code/KVObjectBase.h"

class CCamera;

class Camera_GCProxy : public KVObjectBase {
 public:
  // Registered with the collector and added to the object container.
  explicit Camera_GCProxy(CCamera* camera);
  // The base mark, then the camera's begin, update and end script values.
  bool Mark(uint32_t* markBits, int32_t bitCount) override;
  void Free(bool keepSmallMap) override;
  void ThreadFree(bool keepSmallMap, GCDeferList* deferList) override;

  CCamera* camera;  // null once detached
};

Camera_GCProxy* CameraProxy_Create(CCamera* camera);
// The camera is going: the link is cleared and the proxy leaves the object container. Null is
// ignored.
void CameraProxy_Detach(Camera_GCProxy* proxy);
