// Outside View and Boundary View. Each visible view is reduced, once per pass, to its four
// corners and their integer bounds: the legacy view rectangle (rotated about its centre when its
// angle is above 0.0001), or in version-2 data the camera's view mapped back from clip space.
// The bounds decide for an axis-aligned view; a rotated one is judged against its edges.
//
// Edge sides: for a point q and edge k, side = (q.y - P_k.y) * E_k.x - (q.x - P_k.x) * E_k.y.
// The two sources give their corners in opposite turning orders, so the sign that means "inside"
// is taken from the view's own centre: a point is outside when some edge puts it on the other
// side; a box when some edge puts all four corners there; a box straddles the boundary when some
// corner lies on or beyond an edge and the box is not outside.
#include <cmath>

#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Run/EventPassBoundary.h"
#include "runtime/Files/Run/EventPassWalk.h"
#include "runtime/Files/Runner/DataFileHeader.h"

ViewCameraQuery g_ViewCameraQuery;

namespace {

constexpr float kAxisAlignedAngle = 0.0001f;
constexpr float kDegreesToRadians = 0.017453292f;

struct ViewPoint {
  float x;
  float y;
};

struct ViewGeometry {
  bool active = false;  // views enabled and the view visible
  bool rotated = false;
  ViewPoint corners[4] = {};
  ViewPoint edges[4] = {};
  float insideSign = 1.0f;
  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
};

float Side(const ViewGeometry& view, int32_t k, float qx, float qy) {
  const ViewPoint& p = view.corners[k];
  const ViewPoint& e = view.edges[k];
  return view.insideSign * ((qy - p.y) * e.x - (qx - p.x) * e.y);
}

// Edges, the inside sign and the truncated bounds of corners already in place.
void FinishRotated(ViewGeometry* view) {
  float minX = view->corners[0].x, maxX = minX, minY = view->corners[0].y, maxY = minY;
  float centreX = 0, centreY = 0;
  for (int32_t k = 0; k < 4; ++k) {
    const ViewPoint& p = view->corners[k];
    const ViewPoint& q = view->corners[(k + 1) % 4];
    view->edges[k] = {q.x - p.x, q.y - p.y};
    minX = std::fmin(minX, p.x);
    maxX = std::fmax(maxX, p.x);
    minY = std::fmin(minY, p.y);
    maxY = std::fmax(maxY, p.y);
    centreX += p.x / 4;
    centreY += p.y / 4;
  }
  view->insideSign = 1.0f;
  view->insideSign = Side(*view, 0, centreX, centreY) < 0 ? -1.0f : 1.0f;
  view->minX = static_cast<int32_t>(minX);
  view->minY = static_cast<int32_t>(minY);
  view->maxX = static_cast<int32_t>(maxX);
  view->maxY = static_cast<int32_t>(maxY);
  view->rotated = true;
}

void CameraGeometry(const RoomView& source, ViewGeometry* view) {
  float m[16];
  if (g_ViewCameraQuery.inverseViewProjection == nullptr ||
      !g_ViewCameraQuery.inverseViewProjection(source.cameraId, m)) {
    return;  // no camera: bounds 0, axis-aligned
  }
  const ViewPoint clip[4] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  for (int32_t k = 0; k < 4; ++k) {
    view->corners[k] = {clip[k].x * m[0] + clip[k].y * m[4] + m[12], clip[k].x * m[1] + clip[k].y * m[5] + m[13]};
  }
  FinishRotated(view);
}

void LegacyGeometry(const RoomView& source, ViewGeometry* view) {
  const float x = source.viewX, y = source.viewY, w = source.viewWidth, h = source.viewHeight;
  const float a = source.angle;
  if (!(a > kAxisAlignedAngle)) {  // a negative angle counts as axis-aligned too
    view->minX = static_cast<int32_t>(std::nearbyint(x));
    view->minY = static_cast<int32_t>(std::nearbyint(y));
    view->maxX = static_cast<int32_t>(std::nearbyint(x + w));
    view->maxY = static_cast<int32_t>(std::nearbyint(y + h));
    return;
  }
  const float theta = -a * kDegreesToRadians;
  const float c = std::cos(theta), s = std::sin(theta);
  const float hw = w / 2, hh = h / 2;
  const float cx = x + hw, cy = y + hh;
  view->corners[0] = {cx + (-hw * c + hh * s), cy + (hw * s + hh * c)};
  view->corners[1] = {cx + (hw * c + hh * s), cy + (-hw * s + hh * c)};
  view->corners[2] = {cx + (hw * c - hh * s), cy + (-hw * s - hh * c)};
  view->corners[3] = {cx + (-hw * c - hh * s), cy + (hw * s - hh * c)};
  FinishRotated(view);
}

void BuildGeometry(const CRoom* room, ViewGeometry views[ROOM_VIEW_COUNT]) {
  for (int32_t j = 0; j < ROOM_VIEW_COUNT; ++j) {
    const RoomView* source = room->views[j];
    if (!room->viewsEnabled || source == nullptr || !source->visible) continue;
    views[j].active = true;
    if (LayoutGeneration2) CameraGeometry(*source, &views[j]);
    else LegacyGeometry(*source, &views[j]);
  }
}

bool BeyondBounds(const ViewGeometry& view, const InstanceExtent& e) {
  return e.right < static_cast<float>(view.minX) || e.left > static_cast<float>(view.maxX) ||
         e.bottom < static_cast<float>(view.minY) || e.top > static_cast<float>(view.maxY);
}

void CornersOf(const InstanceExtent& e, ViewPoint corners[4]) {
  corners[0] = {e.left, e.top};
  corners[1] = {e.right, e.top};
  corners[2] = {e.right, e.bottom};
  corners[3] = {e.left, e.bottom};
}

// Some edge leaves the whole shape on its outer side.
bool OutsideEdges(const ViewGeometry& view, const InstanceExtent& e) {
  if (!e.hasShape) {
    for (int32_t k = 0; k < 4; ++k) {
      if (Side(view, k, e.left, e.top) < 0) return true;
    }
    return false;
  }
  ViewPoint corners[4];
  CornersOf(e, corners);
  for (int32_t k = 0; k < 4; ++k) {
    bool allBeyond = true;
    for (const ViewPoint& q : corners) allBeyond = allBeyond && Side(view, k, q.x, q.y) < 0;
    if (allBeyond) return true;
  }
  return false;
}

bool StraddlesEdges(const ViewGeometry& view, const InstanceExtent& e) {
  if (OutsideEdges(view, e)) return false;
  ViewPoint corners[4];
  CornersOf(e, corners);
  for (int32_t k = 0; k < 4; ++k) {
    for (const ViewPoint& q : corners) {
      if (Side(view, k, q.x, q.y) <= 0) return true;
    }
  }
  return false;
}

bool OutsideView(const ViewGeometry& view, const InstanceExtent& e) {
  if (BeyondBounds(view, e)) return true;
  return view.rotated && OutsideEdges(view, e);
}

bool StraddlesView(const ViewGeometry& view, const InstanceExtent& e) {
  if (BeyondBounds(view, e)) return false;
  if (view.rotated) return StraddlesEdges(view, e);
  const bool strictlyInside = e.right < static_cast<float>(view.maxX) && e.left > static_cast<float>(view.minX) &&
                              e.bottom < static_cast<float>(view.maxY) && e.top > static_cast<float>(view.minY);
  return !strictlyInside;
}

}  // namespace

void EventPass_ViewEvents(CRoom* room) {
  ViewGeometry views[ROOM_VIEW_COUNT];
  BuildGeometry(room, views);
  const int64_t outsideStamp = EventPass_TakeStamp();
  for (int32_t j = 0; j < ROOM_VIEW_COUNT; ++j) {
    if (!views[j].active) continue;
    const int32_t number = EVENT_OTHER_OUTSIDE_VIEW0 + j;
    EventPass_ForEachListedInstance(EVENT_OTHER, number, outsideStamp, [&](CInstance* instance) {
      if (OutsideView(views[j], EventPass_ExtentOf(instance))) {
        Event_PerformOnInstance(instance, instance, EVENT_OTHER, number);
      }
    });
  }
  const int64_t boundaryStamp = EventPass_TakeStamp();
  for (int32_t j = 0; j < ROOM_VIEW_COUNT; ++j) {
    if (!views[j].active) continue;
    const int32_t number = EVENT_OTHER_BOUNDARY_VIEW0 + j;
    EventPass_ForEachListedInstance(EVENT_OTHER, number, boundaryStamp, [&](CInstance* instance) {
      const InstanceExtent extent = EventPass_ExtentOf(instance);
      if (extent.hasShape && StraddlesView(views[j], extent)) {
        Event_PerformOnInstance(instance, instance, EVENT_OTHER, number);
      }
    });
  }
}
