// The camera table record of a game save: the table's capacity, then per slot a present flag and
// the camera's id, six matrices, rectangle, speeds, borders, angle, target, three scripts (as
// whole numbers, -1 for a struct or method), 2-D and view dirty flags. Room-owned and keep flags
// are not saved.
#include <initializer_list>

#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/Room/RoomStateRecordIO.h"

namespace {

// id, 96 matrix floats, 9 floats, target, 3 scripts, 2 flags.
constexpr int32_t kCameraRecordBytes = 4 * (1 + 96 + 9 + 1 + 3 + 2);

}  // namespace

// Writes in the order that LoadState and Camera_ReadRecord read; a field moved here must move
// there too.
void CCameraManager::SaveState(IBuffer* buffer) {
  StateWriter out{buffer};
  out.Int(m_Capacity);
  for (int32_t slot = 0; slot < m_Capacity; ++slot) {
    const CCamera* camera = m_Slots[slot];
    out.Int(camera ? 1 : 0);
    if (camera == nullptr) continue;
    out.Int(camera->m_Id);
    for (const Matrix4* matrix :
         {&camera->m_Projection, &camera->m_View, &camera->m_ViewProjection,
          &camera->m_InverseProjection, &camera->m_InverseView, &camera->m_InverseViewProjection}) {
      for (float element : matrix->m) out.Float(element);
    }
    for (float value : {camera->m_ViewX, camera->m_ViewY, camera->m_ViewWidth, camera->m_ViewHeight,
                        camera->m_SpeedX, camera->m_SpeedY, camera->m_BorderX, camera->m_BorderY,
                        camera->m_Angle}) {
      out.Float(value);
    }
    out.Int(camera->m_Target);
    out.Int(camera->ScriptAsNumber(CameraScript::Begin));
    out.Int(camera->ScriptAsNumber(CameraScript::Update));
    out.Int(camera->ScriptAsNumber(CameraScript::End));
    out.Flag(camera->m_Is2D);
    out.Flag(camera->m_ViewDirty);
  }
}

// Stops at the first failed read and answers false, leaving the camera partly overwritten;
// LoadState deletes such a camera.
bool Camera_ReadRecord(CCamera* camera, IBuffer* buffer) {
  StateReader in(buffer);
  camera->m_Derived = false;  // the record brings its own derived matrices
  if (!in.Int(&camera->m_Id)) return false;
  for (Matrix4* matrix :
       {&camera->m_Projection, &camera->m_View, &camera->m_ViewProjection,
        &camera->m_InverseProjection, &camera->m_InverseView, &camera->m_InverseViewProjection}) {
    for (float& element : matrix->m) {
      if (!in.Float(&element)) return false;
    }
  }
  for (float* value : {&camera->m_ViewX, &camera->m_ViewY, &camera->m_ViewWidth,
                       &camera->m_ViewHeight, &camera->m_SpeedX, &camera->m_SpeedY,
                       &camera->m_BorderX, &camera->m_BorderY, &camera->m_Angle}) {
    if (!in.Float(value)) return false;
  }
  if (!in.Int(&camera->m_Target)) return false;
  for (RValue& script : camera->m_Scripts) {
    int32_t number;
    if (!in.Int(&number)) return false;
    // Releases what the script value holds before the number overwrites it. A saved -1 returns as
    // the number -1, which RunScript takes as no script, so Update follows the target instead.
    RValue_FreeIfRef(&script);
    RValue_FromReal(&script, number);
  }
  return in.Flag(&camera->m_Is2D) && in.Flag(&camera->m_ViewDirty);
}

// Replaces the whole table. The old cameras go before anything is read, so a bad record leaves an
// empty table, not the former one; an active camera from the table is cleared and not restored
// here.
bool CCameraManager::LoadState(IBuffer* buffer) {
  for (int32_t slot = 0; slot < m_Capacity; ++slot) DestroySlot(slot);
  StateReader in(buffer);
  int32_t count;
  bool loaded = in.Count(&count, 4, "the camera table's slot count");
  for (int32_t slot = 0; loaded && slot < count; ++slot) {
    bool present;
    if (!in.Flag(&present)) {
      loaded = false;
      break;
    }
    if (!present) continue;
    // The record is 112 values of 4 bytes, 448 in all; the test is made once, before a camera is
    // allocated.
    if (in.BytesLeft() < kCameraRecordBytes) {
      loaded = in.Fail("a camera record past the end");
      break;
    }
    auto* camera = new CCamera();
    // The id becomes the slot index in InsertAt, so it must lie from 0 to count - 1: with 8 slots,
    // 7 passes and 8 fails.
    if (!Camera_ReadRecord(camera, buffer) || camera->m_Id < 0 || camera->m_Id >= count) {
      delete camera;
      loaded = in.Fail("a camera record with an id outside the table");
      break;
    }
    // Ownership passes to the table. A second record with the same id destroys the first.
    InsertAt(camera, camera->m_Id);
  }
  if (!loaded) {
    for (int32_t slot = 0; slot < m_Capacity; ++slot) DestroySlot(slot);
  }
  // Runs after a failure too, so that the view table matches the emptied slots.
  RefreshViewCameras();
  return loaded;
}
