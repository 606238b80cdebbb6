/*
 * Keeps the table of fixture templates and turns the shape data a script gives into Box2D shapes
 * the library will accept. Each shape setter first drops the old shape. Circles, boxes and edges
 * are usable at once, while polygons and chains gather points through AddPoint and stay unusable
 * until BuildShape has checked them and made the library shape. BuildShape also checks the simple
 * kinds, so calling it before a bind catches bad sizes as well as bad point lists. Failures are
 * reported and returned as false instead of reaching the library's assertions.
 */
#include "runtime/Files/Physics/PhysicsFixture_Class.h"

#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <unordered_map>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/Object_Main.h"

namespace {

// A function-local static is built on first use, so the table exists whatever order the program's
// globals are initialised in. The unique_ptr keeps each template at a fixed address while the map
// grows, so pointers from Create and Find hold until that id is deleted.
std::unordered_map<int32_t, std::unique_ptr<CPhysicsFixture>>& Table() {
  static std::unordered_map<int32_t, std::unique_ptr<CPhysicsFixture>> table;
  return table;
}
int32_t g_FixtureCounter = 0;

// Accepts a null instance and never returns null, so the result can go straight to a %s in a
// report.
const char* ObjectName(const CInstance* instance) {
  const char* name = instance != nullptr ? Object_GetName(instance->object_index) : nullptr;
  return name != nullptr ? name : "<undefined>";
}

// The library welds points closer than half its linear slop; such points would leave the
// polygon with too few vertices, which it does not survive.
constexpr float kWeldDistanceSquared = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);

}  // namespace

CPhysicsFixture::CPhysicsFixture() {
  definition.friction = 0.2f;
  definition.restitution = 0;
  definition.density = 0;
  definition.isSensor = false;
  // With group index 0 the category and mask bits decide collisions; the full mask means a new
  // template shuts out no category from its side.
  definition.filter.categoryBits = 1;
  definition.filter.maskBits = 0xFFFF;
  definition.filter.groupIndex = 0;
}

CPhysicsFixture* CPhysicsFixture::Create() {
  // The constructor is private, so make_unique cannot reach it; the table entry below takes
  // ownership of the raw pointer.
  auto* fixture = new CPhysicsFixture();
  fixture->id = ++g_FixtureCounter;
  Table()[fixture->id].reset(fixture);
  return fixture;
}

CPhysicsFixture* CPhysicsFixture::Find(int32_t id) {
  auto found = Table().find(id);
  return found != Table().end() ? found->second.get() : nullptr;
}

bool CPhysicsFixture::Delete(int32_t id) { return Table().erase(id) != 0; }

void CPhysicsFixture::DeleteAll() { Table().clear(); }

// Leaves material, filter and damping alone, so they survive a change of shape.
void CPhysicsFixture::ClearShape() {
  shape_.reset();
  built_ = false;
  points.clear();
  points.shrink_to_fit();
  kind = PhysicsShapeKind::None;
}

void CPhysicsFixture::SetCircleShape(float radius) {
  ClearShape();
  auto circle = std::make_unique<b2CircleShape>();
  circle->m_radius = radius;
  shape_ = std::move(circle);
  kind = PhysicsShapeKind::Circle;
  built_ = true;
}

void CPhysicsFixture::SetBoxShape(float halfWidth, float halfHeight) {
  ClearShape();
  auto box = std::make_unique<b2PolygonShape>();
  box->SetAsBox(halfWidth, halfHeight);
  shape_ = std::move(box);
  kind = PhysicsShapeKind::Box;
  built_ = true;
}

void CPhysicsFixture::SetEdgeShape(float x1, float y1, float x2, float y2) {
  ClearShape();
  auto edge = std::make_unique<b2EdgeShape>();
  edge->SetTwoSided(b2Vec2(x1, y1), b2Vec2(x2, y2));
  shape_ = std::move(edge);
  // The ends are kept here as well so that BuildShape can check them for bad numbers and zero
  // length.
  points = {b2Vec2(x1, y1), b2Vec2(x2, y2)};
  kind = PhysicsShapeKind::Edge;
  built_ = true;
}

void CPhysicsFixture::SetPolygonShape() {
  ClearShape();
  shape_ = std::make_unique<b2PolygonShape>();
  points.reserve(PHYSICS_POLYGON_MAX_POINTS);
  kind = PhysicsShapeKind::Polygon;
}

void CPhysicsFixture::SetChainShape(bool closed) {
  ClearShape();
  shape_ = std::make_unique<b2ChainShape>();
  chainClosed = closed;
  points.reserve(8);
  kind = PhysicsShapeKind::Chain;
}

// Every point lies on the inner side of every edge (y down: clockwise on screen); collinear
// points pass.
bool CPhysicsFixture::PolygonIsConvexClockwise() const {
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t k = (i + 1) % n;
    for (size_t j = 0; j < n; ++j) {
      if (j == i || j == k) continue;
      // Cross product of the edge from i to k with the vector from i to j. For (0,0), (1,0), (1,1)
      // it is 1*1 - 1*0 = 1, inside; for (0,0), (0,1), (1,1) it is 1*0 - 1*1 = -1, and the outline
      // is refused. The small negative tolerance lets rounding errors pass.
      const float cross = (points[j].y - points[i].y) * (points[k].x - points[i].x) -
                          (points[j].x - points[i].x) * (points[k].y - points[i].y);
      if (cross <= -0.00001f) return false;
    }
  }
  return true;
}

bool CPhysicsFixture::AddPoint(float x, float y) {
  switch (kind) {
    case PhysicsShapeKind::None:
      Error_Report("physics_fixture_add_point called without shape having been set");
      return false;
    case PhysicsShapeKind::Polygon:
      // A ninth point is refused without a report, and the eight already there stay.
      if (points.size() >= PHYSICS_POLYGON_MAX_POINTS) return false;
      points.emplace_back(x, y);
      built_ = false;
      // One or two points cannot be judged yet. A point that fails the check stays in the list,
      // and BuildShape judges the whole outline again.
      if (points.size() < 3 || PolygonIsConvexClockwise()) return true;
      Error_Report("ERROR: The polygon shape for fixture %d is concave or ordered anti-clockwise", id);
      return false;
    case PhysicsShapeKind::Chain:
      // Grows by half from the 8 places reserved at the start: a ninth point asks for room for 12,
      // a thirteenth for 18.
      if (points.size() == points.capacity()) points.reserve(points.size() * 3 / 2);
      points.emplace_back(x, y);
      built_ = false;
      return true;
    default:
      return false;  // circle, box and edge have no point list to grow
  }
}

bool CPhysicsFixture::BuildShape(const CInstance* instance) {
  if (kind == PhysicsShapeKind::Box) {
    // The library's mass computation asserts on a box without area (or turned inside out, or
    // not a number).
    const b2Vec2 corner = static_cast<const b2PolygonShape*>(shape_.get())->m_vertices[2];
    // Vertex 2 of a box made by SetAsBox is (halfWidth, halfHeight), so 4 * x * y is the full
    // area: 0.5 by 0.25 gives 0.5. The test negates the good case so that not-a-number, which
    // fails the comparisons, is refused too.
    if (!(corner.x > 0 && corner.y > 0 && 4 * corner.x * corner.y > b2_epsilon && corner.IsValid())) {
      Error_Report("%ls %s", L"The box shape of fixture has no area:", ObjectName(instance));
      return false;
    }
    return true;
  }
  if (kind == PhysicsShapeKind::Circle) {
    const float radius = shape_->m_radius;
    if (!(radius > 0 && std::isfinite(radius))) {
      Error_Report("%ls %s", L"The circle shape of fixture has no radius:", ObjectName(instance));
      return false;
    }
    return true;
  }
  // A point that is not a number passes every comparison below and would reach the library.
  for (const b2Vec2& p : points) {
    if (!p.IsValid()) {
      Error_Report("%ls %s", L"The shape of fixture has a point that is not a number:", ObjectName(instance));
      return false;
    }
  }
  if (kind == PhysicsShapeKind::Edge) {
    if (points.size() != 2 || !(b2DistanceSquared(points[0], points[1]) > b2_epsilon * b2_epsilon)) {
      Error_Report("%ls %s", L"The edge shape of fixture has no length:", ObjectName(instance));
      return false;
    }
    return true;
  }
  if (kind == PhysicsShapeKind::Polygon) {
    // Cleared before the checks, so that a failed rebuild does not leave an earlier shape on offer
    // through Shape().
    built_ = false;
    if (points.size() <= 2) {
      Error_Report("Too few vertices in polygon shape fixture for %s", ObjectName(instance));
      return false;
    }
    // The library asserts on a point set it cannot make a polygon of: check it here.
    float twiceArea = 0;
    // Sums the shoelace terms while comparing every pair of points; a unit square gives 2, twice
    // its area. Neighbours alone would not do, because the library welds any two points that are
    // close.
    for (size_t i = 0; i < points.size(); ++i) {
      const b2Vec2& a = points[i];
      const b2Vec2& b = points[(i + 1) % points.size()];
      twiceArea += a.x * b.y - b.x * a.y;
      for (size_t j = i + 1; j < points.size(); ++j) {
        if (b2DistanceSquared(a, points[j]) <= kWeldDistanceSquared) {
          Error_Report("%ls %s", L"The polygon shape of fixture has points on one another:", ObjectName(instance));
          return false;
        }
      }
    }
    // The area test is needed because points on one line pass the convexity test.
    if (!PolygonIsConvexClockwise() || std::fabs(twiceArea) <= 2 * b2_epsilon) {
      Error_Report("%ls %s", L"The polygon shape of fixture is concave, anti-clockwise or flat:", ObjectName(instance));
      return false;
    }
    static_cast<b2PolygonShape*>(shape_.get())->Set(points.data(), static_cast<int32_t>(points.size()));
    built_ = true;
  } else if (kind == PhysicsShapeKind::Chain) {
    built_ = false;
    // A loop needs three points to enclose anything, an open chain two for a single segment.
    const size_t need = chainClosed ? 3 : 2;
    bool apart = points.size() >= need;
    for (size_t i = 1; apart && i < points.size(); ++i) {
      apart = b2DistanceSquared(points[i - 1], points[i]) > b2_linearSlop * b2_linearSlop;
    }
    // The library itself joins the last point to the first, so a list that repeats its first point
    // at the end is refused here.
    if (apart && chainClosed) apart = b2DistanceSquared(points.front(), points.back()) > b2_linearSlop * b2_linearSlop;
    if (!apart) {
      Error_Report("%ls %s", L"The chain shape of fixture has too few points or points too close together:",
                   ObjectName(instance));
      return false;
    }
    auto chain = std::make_unique<b2ChainShape>();  // a chain is made once per shape object
    const int32_t n = static_cast<int32_t>(points.size());
    if (chainClosed) {
      chain->CreateLoop(points.data(), n);
    } else {
      // The ghost ends carry each end segment straight on.
      const b2Vec2 before = 2.0f * points[0] - points[1];
      // For points (0,0) and (1,0), before is (-1,0) and after is (2,0).
      const b2Vec2 after = 2.0f * points[n - 1] - points[n - 2];
      chain->CreateChain(points.data(), n, before, after);
    }
    shape_ = std::move(chain);
    built_ = true;
  }
  // With no shape set, none of the branches above applies and this returns false without a report.
  return built_;
}

// The shape must not be null. A move changes positions only; radii and edge normals stay valid.
void PhysicsShape_Translate(b2Shape* shape, float dx, float dy) {
  const b2Vec2 d(dx, dy);
  switch (shape->GetType()) {
    case b2Shape::e_circle:
      static_cast<b2CircleShape*>(shape)->m_p += d;
      break;
    case b2Shape::e_edge: {
      auto* edge = static_cast<b2EdgeShape*>(shape);
      edge->m_vertex0 += d;
      edge->m_vertex1 += d;
      edge->m_vertex2 += d;
      edge->m_vertex3 += d;
      break;
    }
    case b2Shape::e_polygon: {
      auto* polygon = static_cast<b2PolygonShape*>(shape);
      for (int32_t i = 0; i < polygon->m_count; ++i) polygon->m_vertices[i] += d;
      // The centroid is a stored value, so it has to move along with the vertices.
      polygon->m_centroid += d;
      break;
    }
    case b2Shape::e_chain: {
      auto* chain = static_cast<b2ChainShape*>(shape);
      // A closed chain stores its first point again at the end and m_count includes that copy, so
      // the loop stays closed. The ghost vertices lie outside the array and are moved separately.
      for (int32_t i = 0; i < chain->m_count; ++i) chain->m_vertices[i] += d;
      chain->m_prevVertex += d;
      chain->m_nextVertex += d;
      break;
    }
    default:
      break;
  }
}
