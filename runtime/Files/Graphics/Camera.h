// Cameras: a camera turns a rectangle of the room into the view and projection matrices a view
// is drawn with, can follow an instance (or the instances of an object) inside a border at a
// limited speed, or run an update script instead; begin and end scripts run around its view.
// The camera manager keeps every camera in a table of slots by id, knows the active camera, the
// default camera and the cameras of the current room's eight views.
//
// Invariants:
// - a camera's id is its slot in the manager's table (-1 until entered); a slot holds at most one
//   camera and the manager owns every camera in its table;
// - the three inverse matrices and the view-projection always follow the last SetViewMat or
//   SetProjMat (a singular matrix leaves its uninverted copy in the inverse slot), and the 2-D
//   flag follows them too;
// - "view dirty" means the rectangle or angle changed since the matrices were built; readers of
//   the matrices rebuild first;
// - a camera holds a collector proxy as soon as one of its script values is a struct or method,
//   so the collector keeps those objects alive while the camera lives.
// Main thread only.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"
#include "runtime/Files/Graphics_API/Matrix.h"

class CInstance;
class Camera_GCProxy;
class IBuffer;
struct RoomView;

enum class CameraScript : uint8_t { Begin = 0, Update = 1, End = 2 };

class CCamera {
 public:
  // The values at creation: identity matrices, an empty rectangle at 0, 0, no target, the
  // scripts the real -1, 2-D.
  CCamera();
  // Detaches the proxy and releases the script values.
  ~CCamera();
  CCamera(const CCamera&) = delete;
  CCamera& operator=(const CCamera&) = delete;

  // Makes the camera's rectangle and matrices the current view of the graphics module.
  void Apply();
  // Runs the update script, or follows the target; rebuilds a dirty camera.
  void Update();
  // Runs a script value with the manager's script instance as self; false when the value names
  // nothing (missing or the number -1).
  bool RunScript(const RValue& value);
  bool RunBeginScript() { return RunScript(m_Scripts[int(CameraScript::Begin)]); }
  bool RunEndScript() { return RunScript(m_Scripts[int(CameraScript::End)]); }

  // Flat view centred at (cx, cy), orthographic or perspective; clears view dirty.
  void BuildOrthographic(float cx, float cy);
  void BuildPerspective(float cx, float cy);
  // Builds again at the rectangle's centre, keeping the kind of projection.
  void Rebuild();
  void SetViewMat(const float m[16]);
  void SetProjMat(const float m[16]);
  // Both at once, derived once.
  void SetMatrices(const float view[16], const float projection[16]);
  // The six matrices, the rectangle and the angle of another camera.
  void CopyFrom(const CCamera& other);

  // Stores a script value already checked with Script_CheckReference (a string, array or
  // struct is shared); a struct or method gets the camera a proxy.
  void SetScript(CameraScript which, const RValue* value);
  const RValue& GetScript(CameraScript which) const { return m_Scripts[int(which)]; }
  // The whole number a script value saves as: -1 for a struct or method.
  int32_t ScriptAsNumber(CameraScript which) const;

  // The projection as Apply hands it to the graphics module: its y column times the back end's
  // vertical factor.
  Matrix4 ProjectionForDrawing() const;

  // --- Accessors --------------------------------------------------------------------------------
  int32_t GetID() const { return m_Id; }
  float GetViewX() const { return m_ViewX; }
  float GetViewY() const { return m_ViewY; }
  float GetViewWidth() const { return m_ViewWidth; }
  float GetViewHeight() const { return m_ViewHeight; }
  float GetViewAngle() const { return m_Angle; }
  float GetSpeedX() const { return m_SpeedX; }
  float GetSpeedY() const { return m_SpeedY; }
  float GetBorderX() const { return m_BorderX; }
  float GetBorderY() const { return m_BorderY; }
  int32_t GetTarget() const { return m_Target; }
  bool Is2D() const { return m_Is2D; }
  bool IsViewDirty() const { return m_ViewDirty; }
  bool IsOrthographic() const { return m_Projection.m[11] == 0.0f; }
  bool IsRoomOwned() const { return m_RoomOwned; }
  bool IsKept() const { return m_Keep; }
  const Matrix4& GetViewMatrix() const { return m_View; }
  const Matrix4& GetProjectionMatrix() const { return m_Projection; }
  const Matrix4& GetViewProjection() const { return m_ViewProjection; }
  void GetInverseViewProjection(float out[16]) const;
  // The stored values only; the view dirty flag is not touched.
  void SetViewX(float x) { m_ViewX = x; }
  void SetViewY(float y) { m_ViewY = y; }
  void SetViewWidth(float width) { m_ViewWidth = width; }
  void SetViewHeight(float height) { m_ViewHeight = height; }
  void SetViewAngle(float angle) { m_Angle = angle; }
  void SetSpeed(float x, float y) { m_SpeedX = x; m_SpeedY = y; }
  void SetBorder(float x, float y) { m_BorderX = x; m_BorderY = y; }
  void SetTarget(int32_t target) { m_Target = target; }
  void SetViewDirty(bool dirty) { m_ViewDirty = dirty; }
  void SetKeep(bool keep) { m_Keep = keep; }
  void SetRoomOwned(bool owned) { m_RoomOwned = owned; }

 private:
  friend class CCameraManager;
  friend class Camera_GCProxy;
  friend bool Camera_ReadRecord(CCamera* camera, IBuffer* buffer);

  // Inverse, view-projection and its inverse, then the 2-D test; nothing when the view and
  // projection are those last derived (a surface target set and reset every draw derives the
  // same two cameras over and over).
  void Derive();
  // The followed instance, or null.
  CInstance* FindTarget() const;
  // The camera's position after one step of following the point (tx, ty).
  void Follow(float tx, float ty);

  Camera_GCProxy* m_Proxy = nullptr;
  Matrix4 m_Projection;
  Matrix4 m_View;
  Matrix4 m_ViewProjection;
  Matrix4 m_InverseProjection;
  Matrix4 m_InverseView;
  Matrix4 m_InverseViewProjection;
  Matrix4 m_DerivedView, m_DerivedProjection;  // the inputs of the last Derive, when m_Derived
  bool m_Derived = false;
  float m_ViewX = 0, m_ViewY = 0;
  float m_ViewWidth = 0, m_ViewHeight = 0;
  float m_SpeedX = 0, m_SpeedY = 0;
  float m_BorderX = 0, m_BorderY = 0;
  float m_Angle = 0;
  int32_t m_Target = -1;
  int32_t m_Id = -1;
  RValue m_Scripts[3];  // begin, update, end
  bool m_Is2D = true;
  bool m_ViewDirty = false;
  bool m_RoomOwned = false;
  bool m_Keep = false;
};

constexpr int32_t CAMERA_VIEW_TABLE_SIZE = 9;  // entry 0 the default camera, 1-8 views 0-7

class CCameraManager {
 public:
  CCameraManager() = default;
  CCameraManager(const CCameraManager&) = delete;
  CCameraManager& operator=(const CCameraManager&) = delete;

  // The camera with the id, or null (id -1 always gives null).
  CCamera* GetCamera(int32_t id);
  // The slot of the camera with the id, or -1.
  int32_t IndexOf(int32_t id);
  // The camera with the id becomes the active one (null when there is none); answers it.
  CCamera* SetActive(int32_t id);
  CCamera* GetActive() const { return m_Active; }
  // A new camera with the values at creation in the first free slot.
  CCamera* CreateCamera();
  // A new camera from a view record, built orthographic at the rectangle's centre.
  CCamera* CreateFromView(const RoomView& view);
  // A room-owned copy of a camera (scripts, matrices, keep flag); null when there is none.
  CCamera* CloneCamera(int32_t id);
  // Enters a camera at a slot (-1: the first free one), destroying a camera that held it.
  void InsertAt(CCamera* camera, int32_t index);
  void DestroyCamera(int32_t id);
  // Destroys every camera; no active camera, no script instance.
  void Clear();
  void RefreshViewCameras();
  // Room start and end.
  void BeginRoom();
  void EndRoom();

  CInstance* GetScriptInstance() const { return m_ScriptInstance; }
  CCamera* GetViewCamera(int32_t entry) const {
    return entry >= 0 && entry < CAMERA_VIEW_TABLE_SIZE ? m_ViewCameras[entry] : nullptr;
  }
  int32_t Capacity() const { return m_Capacity; }
  CCamera* SlotAt(int32_t slot) const {
    return slot >= 0 && slot < m_Capacity && m_Slots ? m_Slots[slot] : nullptr;
  }
  int32_t FirstFreeSearchStart() const { return m_FirstFree; }
  // After the rooms' cameras are made: later cameras are placed after the last one made.
  void KeepLoadedCameras();

  // The camera table record of a game save; the load answers false, with the reason reported,
  // when the record is damaged (the table is then empty).
  void SaveState(IBuffer* buffer);
  bool LoadState(IBuffer* buffer);

  // Frees the table itself (shutdown and tests).
  void Free();

 private:
  // Destroys the camera in a slot and empties it.
  void DestroySlot(int32_t slot);
  // Grows the table to at least `capacity` slots (new slots empty).
  void Grow(int32_t capacity);
  // The first empty slot at or after the search start, growing the table when none is left.
  int32_t TakeFreeSlot();

  CCamera* m_Active = nullptr;
  CInstance* m_ScriptInstance = nullptr;
  CCamera** m_Slots = nullptr;
  CCamera* m_ViewCameras[CAMERA_VIEW_TABLE_SIZE] = {};
  int32_t m_Capacity = 0;
  int32_t m_FirstFree = 0;
  int32_t m_CachedIndex = -1;
};

extern CCameraManager g_CameraManager;
extern int32_t g_DefaultCameraId;  // -1 until the chunk pass makes the default camera

// What a camera or a view follows: an alive instance by id (100000 and up), else the first alive
// instance of that object; null for -1 or when there is none.
CInstance* Camera_FindFollowed(int32_t target);

// Runtime initialisation: the camera table and the camera and view built-ins, and the hooks of
// the rooms, the window views and the textured quads that read cameras.
void Camera_Init();
// The hooks alone: rooms make and copy their views' cameras here, the window view conversions
// read camera matrices, and the textured quads ask whether the active camera is flat.
void Camera_InstallHooks();
// The start of the data file's chunk pass: an empty table and a new default camera.
void Camera_ResetForChunkPass();
// Reads one camera record into a new camera; false when the buffer ends inside it.
bool Camera_ReadRecord(CCamera* camera, IBuffer* buffer);
