// A room of 1000 x 800 with one object and a followed instance, and an empty camera table, for
// the camera and camera built-in tests.
#pragma once
#include <gtest/gtest.h>

#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureQuad.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Object/ObjectTestSupport.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace camera_test {

class CameraFixture : public object_test::ObjectFixture {
 protected:
  CameraFixture() {
    g_CameraManager.Free();
    g_DefaultCameraId = -1;
    LayoutGeneration2 = true;
    Camera_InstallHooks();
    InstanceSeam_DefineObject(0, "obj_hero", -1);
    InstanceSeam_StartRoom();
    Run_CurrentRoom->width = 1000;
    Run_CurrentRoom->height = 800;
  }
  ~CameraFixture() override {
    g_RoomHooks.createCameraFromView = nullptr;
    g_RoomHooks.cloneCamera = nullptr;
    g_RoomHooks.camerasLoaded = nullptr;
    g_WindowViewHooks.cameraInverseViewProjection = nullptr;
    g_WindowViewHooks.cameraViewProjection = nullptr;
    g_TextureQuadCameraIsNot2D = nullptr;
    g_CameraManager.Free();
    g_DefaultCameraId = -1;
    LayoutGeneration2 = false;
    Run_CurrentRoom->width = 640;
    Run_CurrentRoom->height = 480;
  }

  // An instance of obj_hero at (x, y) in the room and the id map.
  CInstance* Place(float x, float y) {
    CInstance* instance = Spawn(0);
    instance->x = x;
    instance->y = y;
    return instance;
  }

  // A camera showing (x, y, width, height), built orthographic.
  static CCamera* MakeCamera(float x, float y, float width, float height) {
    CCamera* camera = g_CameraManager.CreateCamera();
    camera->SetViewX(x);
    camera->SetViewY(y);
    camera->SetViewWidth(width);
    camera->SetViewHeight(height);
    camera->Rebuild();
    return camera;
  }
};

}  // namespace camera_test
