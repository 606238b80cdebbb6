// A camera's matrices: building them from the rectangle, deriving the inverses, and handing them
// to the graphics module.
#include "runtime/Files/Graphics/Camera.h"

#include <cmath>
#include <cstring>

#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics/CameraProxy.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Functions.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"

namespace {

// With a near plane at 0 and the far plane at 32000, an orthographic eye here sees room depths
// from -16000 to 16000, with depth 0 in the middle.
constexpr float kEyeDistance = -16000.0f;
constexpr float kFar = 32000.0f;
constexpr double kTwoPi = 6.283185307179586;

// The distance between two clip-space points taken back into the room; 0 when the squared
// length is not above 0.
float ClipDistance(const Matrix4& inverse, const float a[3], const float b[3], float direction[3]) {
  float pa[4], pb[4];
  Matrix_TransformVertex(&inverse, a[0], a[1], a[2], 1.0f, pa);
  Matrix_TransformVertex(&inverse, b[0], b[1], b[2], 1.0f, pb);
  for (int i = 0; i < 3; ++i) direction[i] = pb[i] - pa[i];
  const float squared =
      direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2];
  // The direction is left at full length for the caller to divide. A NaN length also fails the
  // test and gives 0.
  return squared > 0.0f ? std::sqrt(squared) : 0.0f;
}

}  // namespace

// Identity is its own inverse, so the six matrices agree without a Derive. m_Derived starts false,
// so the first Derive does the full work.
CCamera::CCamera()
    : m_Projection(Matrix_Identity()),
      m_View(Matrix_Identity()),
      m_ViewProjection(Matrix_Identity()),
      m_InverseProjection(Matrix_Identity()),
      m_InverseView(Matrix_Identity()),
      m_InverseViewProjection(Matrix_Identity()) {
  for (RValue& script : m_Scripts) RValue_FromReal(&script, -1.0);
}

CCamera::~CCamera() {
  CameraProxy_Detach(m_Proxy);
  m_Proxy = nullptr;
  for (RValue& script : m_Scripts) RValue_FreeIfRef(&script);
}

void CCamera::Derive() {
  // Compares bytes, not numbers: 0 and -0 count as different, which only costs one more
  // derivation.
  if (m_Derived && std::memcmp(&m_DerivedView, &m_View, sizeof(Matrix4)) == 0 &&
      std::memcmp(&m_DerivedProjection, &m_Projection, sizeof(Matrix4)) == 0) {
    return;
  }
  m_DerivedView = m_View;
  m_DerivedProjection = m_Projection;
  m_Derived = true;
  // Matrix_Inverse works in place, so each inverse starts as a copy and the source matrix
  // survives.
  m_InverseView = m_View;
  Matrix_Inverse(&m_InverseView);
  m_InverseProjection = m_Projection;
  Matrix_Inverse(&m_InverseProjection);
  // View first, then projection, as row vectors need; the inverse below undoes both in one step.
  Matrix_Multiply(&m_ViewProjection, &m_View, &m_Projection);
  m_InverseViewProjection = m_ViewProjection;
  Matrix_Inverse(&m_InverseViewProjection);
  const float* p = m_Projection.m;
  const float* v = m_View.m;
  // Flat means that no projection axis mixes into another, there is no perspective term (p[11]),
  // and room x and y do not change view depth (v[2], v[6]). A turn about the depth axis sits in
  // v[0], v[1], v[4] and v[5], so a rotated camera can still be flat.
  m_Is2D = p[1] == 0 && p[2] == 0 && p[4] == 0 && p[6] == 0 && p[8] == 0 && p[9] == 0 &&
           p[11] == 0 && v[2] == 0 && v[6] == 0;
}

// Leaves the dirty flag alone: if it is set, the next Apply rebuilds from the rectangle over this
// matrix.
void CCamera::SetViewMat(const float m[16]) {
  for (int i = 0; i < 16; ++i) m_View.m[i] = m[i];
  Derive();
}

void CCamera::SetProjMat(const float m[16]) {
  for (int i = 0; i < 16; ++i) m_Projection.m[i] = m[i];
  Derive();
}

void CCamera::SetMatrices(const float view[16], const float projection[16]) {
  for (int i = 0; i < 16; ++i) m_View.m[i] = view[i];
  for (int i = 0; i < 16; ++i) m_Projection.m[i] = projection[i];
  Derive();
}

void CCamera::BuildOrthographic(float cx, float cy) {
  const float a = -m_Angle * kMatrixDegreesToRadians;
  const float eye[3] = {cx, cy, kEyeDistance};
  const float at[3] = {cx, cy, 0.0f};
  // The view angle enters only through the up vector: angle 0 gives (0, 1, 0).
  const float up[3] = {std::sin(a), std::cos(a), 0.0f};
  Matrix4 view, projection;
  Matrix_BuildLookAt(&view, eye, at, up);
  Matrix_BuildOrtho(&projection, m_ViewWidth, m_ViewHeight, 0.0f, kFar);
  SetMatrices(view.m, projection.m);
  // The matrices now match the rectangle and angle, so Apply need not build them again.
  m_ViewDirty = false;
}

void CCamera::BuildPerspective(float cx, float cy) {
  const float a = -m_Angle * kMatrixDegreesToRadians;
  // The eye stands back by the view's width. The frustum is 1 wide at distance 1, so at room depth
  // 0 it spans the whole rectangle: for 1280 by 720, 0.5625 high at distance 1 becomes 720 at
  // distance 1280.
  const float eye[3] = {cx, cy, -m_ViewWidth};
  const float at[3] = {cx, cy, 0.0f};
  const float up[3] = {std::sin(a), std::cos(a), 0.0f};
  Matrix4 view, projection;
  Matrix_BuildLookAt(&view, eye, at, up);
  Matrix_BuildPerspective(&projection, 1.0f, -(m_ViewHeight / m_ViewWidth), 1.0f, kFar);
  SetMatrices(view.m, projection.m);
  m_ViewDirty = false;
}

void CCamera::Rebuild() {
  const float cx = m_ViewX + m_ViewWidth * 0.5f;
  const float cy = m_ViewY + m_ViewHeight * 0.5f;
  // The kind is read from the present projection before it is replaced. A new camera's identity
  // matrix counts as orthographic.
  if (IsOrthographic()) {
    BuildOrthographic(cx, cy);
  } else {
    BuildPerspective(cx, cy);
  }
}

// Id, scripts, proxy, target, speed, border and the dirty, keep and room-owned flags stay this
// camera's own.
void CCamera::CopyFrom(const CCamera& other) {
  m_Projection = other.m_Projection;
  m_View = other.m_View;
  m_ViewProjection = other.m_ViewProjection;
  m_InverseProjection = other.m_InverseProjection;
  m_InverseView = other.m_InverseView;
  m_InverseViewProjection = other.m_InverseViewProjection;
  // The inputs of the last Derive travel with its results, so the copy's next Derive can still
  // skip equal matrices.
  m_DerivedView = other.m_DerivedView;
  m_DerivedProjection = other.m_DerivedProjection;
  m_Derived = other.m_Derived;
  m_Is2D = other.m_Is2D;
  m_ViewX = other.m_ViewX;
  m_ViewY = other.m_ViewY;
  m_ViewWidth = other.m_ViewWidth;
  m_ViewHeight = other.m_ViewHeight;
  m_Angle = other.m_Angle;
}

void CCamera::GetInverseViewProjection(float out[16]) const {
  for (int i = 0; i < 16; ++i) out[i] = m_InverseViewProjection.m[i];
}

Matrix4 CCamera::ProjectionForDrawing() const {
  // The y column (the second of a row-vector matrix) times the back end's vertical factor, as
  // the fixed view's projection is built, so a camera draws room y downwards like it.
  Matrix4 projection = m_Projection;
  const float flip = GR_VerticalFlipFactor();
  // Changes the local copy only; the stored projection and the matrices derived from it stay
  // unflipped.
  for (int row = 0; row < 4; ++row) projection.m[row * 4 + 1] *= flip;
  return projection;
}

void CCamera::Apply() {
  // Must come first, since everything below reads the matrices and not the stored rectangle.
  if (m_ViewDirty) Rebuild();
  float x, y, width, height, angle = 0.0f;
  if (IsOrthographic()) {
    const float left[3] = {-1, 0, 0}, right[3] = {1, 0, 0};
    const float bottom[3] = {0, -1, 0}, top[3] = {0, 1, 0};
    float horizontal[3], vertical[3];
    // The rectangle is measured from the matrices, so it is also right for matrices set directly
    // by SetViewMat or SetProjMat.
    width = ClipDistance(m_InverseViewProjection, left, right, horizontal);
    height = ClipDistance(m_InverseViewProjection, bottom, top, vertical);
    // Elements 12 and 13 of the inverse view are the eye's room position, taken as the centre. An
    // eye at (420, 230) with a 640 by 360 view gives the corner (100, 50).
    x = m_InverseView.m[12] - width / 2;
    y = m_InverseView.m[13] - height / 2;
    // A degenerate matrix gives height 0; skipping avoids the division and leaves the angle at 0.
    if (height > 0.0f) {
      float up = vertical[1] / height;
      // Rounding can push the cosine just past 1 or -1, where acos would return NaN.
      up = up < -1.0f ? -1.0f : (up > 1.0f ? 1.0f : up);
      double radians = std::acos(double(up));
      // acos covers only 0 to 180 degrees, and the sign of x picks the other half. A vertical of
      // (-200, 0) has cosine 0, so 90 degrees becomes 270.
      if (vertical[0] < 0.0f) radians = kTwoPi - radians;
      angle = float(radians / kTwoPi * 360.0);
    }
  } else {
    // A perspective view has no single room rectangle, so the whole room stands in, or 1 by 1 when
    // no room is current.
    x = 0;
    y = 0;
    width = Run_CurrentRoom ? float(Run_CurrentRoom->width) : 1.0f;
    height = Run_CurrentRoom ? float(Run_CurrentRoom->height) : 1.0f;
  }
  g_Display.viewX = x;
  g_Display.viewY = y;
  g_Display.viewWidth = width;
  g_Display.viewHeight = height;
  g_Display.viewAngle = angle;
  GR_SetViewClipRect(x, y, width, height, angle);
  // The flip is applied only here, after the rectangle and angle were measured with the unflipped
  // projection.
  const Matrix4 projection = ProjectionForDrawing();
  GR_SetMatrices(nullptr, &m_View, &projection);
}

void CCamera::SetScript(CameraScript which, const RValue* value) {
  // Created before the assignment because the context pushed next must already name it. Later
  // structs reuse the same proxy.
  if (RValue_Kind(value) == KIND_STRUCT && m_Proxy == nullptr) m_Proxy = CameraProxy_Create(this);
  // The proxy receives the reference, so the write barrier records it.
  GC_PushContext(m_Proxy);
  RValue_Assign(&m_Scripts[int(which)], value);
  GC_PopContext(1);
}

// A struct has no whole number to save, so it reads as -1, the same as no script.
int32_t CCamera::ScriptAsNumber(CameraScript which) const {
  const RValue& value = m_Scripts[int(which)];
  if (RValue_Kind(&value) == KIND_STRUCT) return -1;
  return RValue_ToInt32(&value);
}
