// CPhysicsFixture: a script-built template of one collision shape and its material. Binding it to
// an instance copies it into a library fixture, so one template serves many bodies and may be
// deleted after binding. Shape coordinates are metres. Templates live in a global table by id
// (1, 2, ... never reused) until the program ends.
#pragma once
#include <box2d/b2_fixture.h>

#include <cstdint>
#include <memory>
#include <vector>

class CInstance;

enum class PhysicsShapeKind : uint8_t { None, Circle, Box, Edge, Polygon, Chain };

constexpr int32_t PHYSICS_POLYGON_MAX_POINTS = 8;

class CPhysicsFixture {
 public:
  // A new template in the table.
  static CPhysicsFixture* Create();
  static CPhysicsFixture* Find(int32_t id);
  static bool Delete(int32_t id);
  static void DeleteAll();  // program end

  void SetCircleShape(float radius);
  void SetBoxShape(float halfWidth, float halfHeight);
  void SetEdgeShape(float x1, float y1, float x2, float y2);
  void SetPolygonShape();
  void SetChainShape(bool closed);
  // Appends a point of a polygon (convex, clockwise on screen, at most 8) or a chain.
  bool AddPoint(float x, float y);
  // Makes the library shape from the gathered points. False, reported, when the shape is one the
  // library cannot take (polygon points too few, concave or degenerate, chain points on one
  // another, a box without area, a circle without radius, an edge without length, a point that
  // is not a number); the shape is then left unusable for this bind.
  bool BuildShape(const CInstance* instance);
  // The shape ready for binding, or null when there is none.
  const b2Shape* Shape() const { return built_ ? shape_.get() : nullptr; }
  b2Shape* MutableShape() { return built_ ? shape_.get() : nullptr; }

  void SetFriction(float value) { definition.friction = value < 0 ? 0 : value; }
  void SetKinematic() { kinematic = true; }

  float linearDamping = 0;
  float angularDamping = 0;
  bool awake = true;
  bool kinematic = false;
  bool chainClosed = false;
  int32_t id = 0;
  b2FixtureDef definition;  // its shape pointer is set only while a bind runs
  PhysicsShapeKind kind = PhysicsShapeKind::None;
  std::vector<b2Vec2> points;

 private:
  CPhysicsFixture();
  void ClearShape();
  bool PolygonIsConvexClockwise() const;

  std::unique_ptr<b2Shape> shape_;
  bool built_ = false;  // the shape holds a usable library shape
};

// Moves a shape by (dx, dy) metres: a circle's centre, an edge's ends, every polygon or chain
// vertex.
void PhysicsShape_Translate(b2Shape* shape, float dx, float dy);
