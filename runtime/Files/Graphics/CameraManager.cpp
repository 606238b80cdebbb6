// The camera table: slots by id, the active and default cameras, the cameras of the current
// room's views, and the script instance that camera scripts run as.
#include <cstring>

#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/Graphics/CameraScriptReference.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Platform/MemoryManager.h"

CCameraManager g_CameraManager;
int32_t g_DefaultCameraId = -1;

void CCameraManager::Grow(int32_t capacity) {
  if (capacity <= m_Capacity) return;
  m_Slots = static_cast<CCamera**>(KV_REALLOC(m_Slots, size_t(capacity) * sizeof(CCamera*)));
  // The scans take a null slot as free, so the new part must be cleared: growing from 4 to 8
  // clears slots 4 to 7.
  std::memset(m_Slots + m_Capacity, 0, size_t(capacity - m_Capacity) * sizeof(CCamera*));
  m_Capacity = capacity;
}

// Returns the index of an empty slot without claiming it, so the caller must fill it before asking
// again.
int32_t CCameraManager::TakeFreeSlot() {
  if (m_Capacity == 0) Grow(1);
  int32_t from = m_FirstFree < 0 ? 0 : m_FirstFree;
  for (;;) {
    for (int32_t slot = from; slot < m_Capacity; ++slot) {
      if (m_Slots[slot] == nullptr) return slot;
    }
    const int32_t old = m_Capacity;
    // A full table doubles, but must also reach the start position: with from at 5, capacity 4
    // grows to 8 and capacity 1 grows to 6, and slot 5 is returned. The search resumes past the
    // slots already checked.
    Grow(old * 2 > from ? old * 2 : from + 1);
    from = old > from ? old : from;
  }
}

// Tries the cheap places first: the last slot used, then the view table, then a scan. The cached
// index is only a hint, as the bounds, null and id tests reject a stale one.
CCamera* CCameraManager::GetCamera(int32_t id) {
  if (m_CachedIndex >= 0 && m_CachedIndex < m_Capacity) {
    CCamera* cached = m_Slots[m_CachedIndex];
    if (cached != nullptr && cached->m_Id == id) return cached;
  }
  for (CCamera* camera : m_ViewCameras) {
    if (camera != nullptr && camera->m_Id == id) return camera;
  }
  if (id == -1) return nullptr;
  const int32_t slot = IndexOf(id);
  return slot >= 0 ? m_Slots[slot] : nullptr;
}

int32_t CCameraManager::IndexOf(int32_t id) {
  if (id == -1) return -1;
  if (m_CachedIndex >= 0 && m_CachedIndex < m_Capacity && m_Slots[m_CachedIndex] != nullptr &&
      m_Slots[m_CachedIndex]->m_Id == id) {
    return m_CachedIndex;
  }
  for (int32_t slot = 0; slot < m_Capacity; ++slot) {
    if (m_Slots[slot] != nullptr && m_Slots[slot]->m_Id == id) {
      m_CachedIndex = slot;
      return slot;
    }
  }
  return -1;
}

// An unknown id leaves no camera active, as the null result is stored too.
CCamera* CCameraManager::SetActive(int32_t id) {
  m_Active = GetCamera(id);
  return m_Active;
}

CCamera* CCameraManager::CreateCamera() {
  auto* camera = new CCamera();
  const int32_t slot = TakeFreeSlot();
  m_Slots[slot] = camera;
  // The id equals the slot index, and caching it lets the next lookup of the new camera skip the
  // scan.
  camera->m_Id = slot;
  m_CachedIndex = slot;
  return camera;
}

CCamera* CCameraManager::CreateFromView(const RoomView& view) {
  CCamera* camera = CreateCamera();
  camera->m_ViewX = view.viewX;
  camera->m_ViewY = view.viewY;
  camera->m_ViewWidth = view.viewWidth;
  camera->m_ViewHeight = view.viewHeight;
  camera->m_SpeedX = float(view.speedX);
  camera->m_SpeedY = float(view.speedY);
  camera->m_BorderX = float(view.borderX);
  camera->m_BorderY = float(view.borderY);
  camera->m_Target = view.followedObject;
  camera->m_Angle = 0;
  // The centre of the view's rectangle is passed: x 100 with width 640 gives 420.
  camera->BuildOrthographic(view.viewX + view.viewWidth * 0.5f, view.viewY + view.viewHeight * 0.5f);
  return camera;
}

CCamera* CCameraManager::CloneCamera(int32_t id) {
  CCamera* source = GetCamera(id);
  // Tested before CreateCamera so that a failed clone takes no slot.
  if (source == nullptr) return nullptr;
  CCamera* camera = CreateCamera();
  camera->m_ViewX = source->m_ViewX;
  camera->m_ViewY = source->m_ViewY;
  camera->m_ViewWidth = source->m_ViewWidth;
  camera->m_ViewHeight = source->m_ViewHeight;
  camera->m_SpeedX = source->m_SpeedX;
  camera->m_SpeedY = source->m_SpeedY;
  camera->m_BorderX = source->m_BorderX;
  camera->m_BorderY = source->m_BorderY;
  camera->m_Angle = source->m_Angle;
  camera->m_Target = source->m_Target;
  static const char* const kSetters[3] = {"camera_set_begin_script", "camera_set_update_script",
                                          "camera_set_end_script"};
  for (int which = 0; which < 3; ++which) {
    const RValue* value = &source->m_Scripts[which];
    // A rejected script is reported under its setter's name and not copied; the clone keeps the
    // value it was created with.
    if (Script_CheckReference(value, kSetters[which])) camera->SetScript(CameraScript(which), value);
  }
  camera->SetMatrices(source->m_View.m, source->m_Projection.m);
  // Puts the clone under EndRoom's sweep whatever the source was, unless the copied keep flag
  // spares it.
  camera->m_RoomOwned = true;
  camera->m_Keep = source->m_Keep;
  return camera;
}

// Places a camera under a chosen id, or in a free slot for -1. Other negative indexes are ignored,
// and the camera then still belongs to the caller.
void CCameraManager::InsertAt(CCamera* camera, int32_t index) {
  if (camera == nullptr) return;
  if (index == -1) {
    index = TakeFreeSlot();
  } else {
    if (index < 0) return;
    if (index >= m_Capacity) {
      const int32_t doubled = m_Capacity * 2;
      // Capacity 8 and index 10 give 16; index 40 is beyond double, so the table grows to 56.
      Grow(doubled > index ? doubled : index + 16);
    }
    // The occupant is destroyed, except when it is the camera being inserted, which would
    // otherwise be stored after its deletion.
    if (m_Slots[index] != nullptr && m_Slots[index] != camera) DestroySlot(index);
  }
  m_Slots[index] = camera;
  camera->m_Id = index;
}

void CCameraManager::DestroySlot(int32_t slot) {
  CCamera* camera = m_Slots[slot];
  if (camera == nullptr) return;
  if (m_Active == camera) m_Active = nullptr;
  // Without a room the refresh leaves the view table alone: no entry may keep the camera.
  for (CCamera*& entry : m_ViewCameras) {
    if (entry == camera) entry = nullptr;
  }
  // The active pointer, view entries, slot and cache are cleared before the delete, so no lookup
  // here can reach the freed camera.
  m_Slots[slot] = nullptr;
  if (m_CachedIndex == slot) m_CachedIndex = -1;
  delete camera;
}

void CCameraManager::DestroyCamera(int32_t id) {
  if (id == -1) return;
  const int32_t slot = IndexOf(id);
  if (slot < 0) return;
  DestroySlot(slot);
  RefreshViewCameras();
}

// With the collector on, an instance taken out of the object container is the collector's to free.
static void ReleaseScriptInstance(CInstance* instance) {
  if (instance == nullptr) return;
  if (GC_IsEnabled()) {
    GC_RemoveFromObjectContainer(instance);
  } else {
    delete instance;
  }
}

void CCameraManager::Clear() {
  for (int32_t slot = 0; slot < m_Capacity; ++slot) DestroySlot(slot);
  for (CCamera*& entry : m_ViewCameras) entry = nullptr;
  m_Active = nullptr;
  ReleaseScriptInstance(m_ScriptInstance);
  m_ScriptInstance = nullptr;
  m_CachedIndex = -1;
  m_FirstFree = 0;
}

void CCameraManager::Free() {
  Clear();
  KV_FREE(m_Slots);
  m_Slots = nullptr;
  m_Capacity = 0;
}

void CCameraManager::RefreshViewCameras() {
  const CRoom* room = Run_CurrentRoom;
  if (room == nullptr) return;
  // Results are gathered here first because GetCamera searches m_ViewCameras itself; filling it in
  // place would change what later lookups see. Entry 0 is the default camera and entry n + 1 is
  // view n's.
  CCamera* cameras[CAMERA_VIEW_TABLE_SIZE];
  cameras[0] = GetCamera(g_DefaultCameraId);
  for (int32_t view = 0; view < ROOM_VIEW_COUNT; ++view) {
    cameras[view + 1] = room->views[view] ? GetCamera(room->views[view]->cameraId) : nullptr;
  }
  for (int32_t entry = 0; entry < CAMERA_VIEW_TABLE_SIZE; ++entry) m_ViewCameras[entry] = cameras[entry];
}

void CCameraManager::BeginRoom() {
  if (m_ScriptInstance == nullptr) {
    m_ScriptInstance = new CInstance(0, 0, 0, g_InternalObjectIndex);
    // Nothing in the room refers to it: the container keeps it from the collector.
    if (GC_IsEnabled()) GC_AddToObjectContainer(m_ScriptInstance);
  }
  RefreshViewCameras();
}

void CCameraManager::EndRoom() {
  ReleaseScriptInstance(m_ScriptInstance);
  m_ScriptInstance = nullptr;
  // Slots below m_FirstFree are not examined, so cameras there outlive the room whatever their
  // flags.
  for (int32_t slot = m_FirstFree < 0 ? 0 : m_FirstFree; slot < m_Capacity; ++slot) {
    CCamera* camera = m_Slots[slot];
    if (camera != nullptr && camera->m_RoomOwned && !camera->m_Keep) DestroySlot(slot);
  }
  for (CCamera*& entry : m_ViewCameras) entry = nullptr;
}

// Shields the slots below the cached index from EndRoom and from the slot search: with index 3,
// slots 0 to 2 are left alone. The cache must still name the intended camera, and a lookup through
// IndexOf can move it.
void CCameraManager::KeepLoadedCameras() {
  if (m_CachedIndex >= 0) m_FirstFree = m_CachedIndex;
}
