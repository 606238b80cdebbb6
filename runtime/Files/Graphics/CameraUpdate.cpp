// A camera's per-frame update: its update script, or following its target inside the border at
// the limited speed and within the room.
#include <cmath>

#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Script/ScriptChunk.h"

namespace {

// While a camera script runs, `event_object` is the camera's id; the result is released and the
// event object restored even when the script throws.
struct CameraScriptScope {
  explicit CameraScriptScope(int32_t cameraId) : saved(g_EventState.object) {
    g_EventState.object = cameraId;
    RValue_InitUndefined(&result);
  }
  ~CameraScriptScope() {
    RValue_FreeIfRef(&result);
    g_EventState.object = saved;
  }
  CameraScriptScope(const CameraScriptScope&) = delete;
  CameraScriptScope& operator=(const CameraScriptScope&) = delete;

  int32_t saved;
  RValue result;
};

// One axis of following: where the rectangle's start goes so that `target` stays `border` away
// from its edges (centred when the border leaves no room).
float FollowAxis(float start, float size, float border, float target) {
  if (2.0f * border >= size) return target - size / 2;
  if (start > target - border) return target - border;
  if (target + border > start + size) return target + border - size;
  return start;
}

// Inside the room: not before 0, and not past the room's far edge (which wins, so a camera wider
// than the room ends before 0).
float ClampToRoom(float start, float size, bool roomRuns, int32_t roomSize) {
  if (start < 0.0f) start = 0.0f;
  if (roomRuns && start + size > float(roomSize)) start = float(roomSize) - size;
  return start;
}

// A move of more than `speed` either way stops at `speed`; a negative speed is unlimited.
float LimitSpeed(float from, float to, float speed) {
  if (speed < 0.0f) return to;
  if (to < from - speed) return from - speed;
  if (to > from + speed) return from + speed;
  return to;
}

}  // namespace

bool CCamera::RunScript(const RValue& value) {
  const uint32_t kind = RValue_Kind(&value);
  if (kind == KIND_UNSET || kind == KIND_UNDEFINED) return false;
  const bool isMethod = kind == KIND_STRUCT;
  if (!isMethod && RValue_ToInt32(&value) == -1) return false;
  CInstance* self = g_CameraManager.GetScriptInstance();
  CameraScriptScope scope(m_Id);
  if (self == nullptr) return true;
  if (isMethod) {
    Method_CallIfCallable(self, &scope.result, &value, 0, nullptr);
  } else {
    Script_Perform(RValue_ToInt32(&value), self, self, 0, &scope.result, nullptr);
  }
  return true;
}

CInstance* CCamera::FindTarget() const { return Camera_FindFollowed(m_Target); }

CInstance* Camera_FindFollowed(int32_t target) {
  if (target < 0) return nullptr;
  if (target >= INSTANCE_ID_BASE) {
    CInstance* instance = Instance_FindById(target);
    return instance != nullptr && instance->IsAlive() ? instance : nullptr;
  }
  CObjectDef* object = Object_Get(target);
  if (object == nullptr) return nullptr;
  for (auto* node = object->allInstances.First(); node != nullptr; node = node->newer) {
    if (node->item != nullptr && node->item->IsAlive()) return node->item;
  }
  return nullptr;
}

void CCamera::Follow(float tx, float ty) {
  const CRoom* room = Run_CurrentRoom;
  float x = FollowAxis(m_ViewX, m_ViewWidth, m_BorderX, tx);
  float y = FollowAxis(m_ViewY, m_ViewHeight, m_BorderY, ty);
  x = ClampToRoom(x, m_ViewWidth, room != nullptr, room ? room->width : 0);
  y = ClampToRoom(y, m_ViewHeight, room != nullptr, room ? room->height : 0);
  m_ViewX = LimitSpeed(m_ViewX, x, m_SpeedX);
  m_ViewY = LimitSpeed(m_ViewY, y, m_SpeedY);
  Rebuild();
}

void CCamera::Update() {
  if (!RunScript(m_Scripts[int(CameraScript::Update)])) {
    if (CInstance* target = FindTarget()) {
      if ((target->instanceFlags & INSTANCE_BBOX_STALE) != 0) target->Compute_BoundingBox(true);
      Follow(std::floor(target->x), std::floor(target->y));
    }
  }
  if (m_ViewDirty) Rebuild();
}
