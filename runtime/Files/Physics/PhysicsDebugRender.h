// CPhysicsDebugRender: the library's debug-drawing callbacks, drawn with the ordinary drawing
// primitives into the current target in room pixels (metres divided by the world's scale).
#pragma once
#include <box2d/b2_draw.h>

#include <cstdint>

class CPhysicsWorld;
struct PhysicsParticleColour;

class CPhysicsDebugRender : public b2Draw {
 public:
  explicit CPhysicsDebugRender(const CPhysicsWorld* world) : world_(world) {}

  void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
  void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
  void DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour) override;
  void DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis, const b2Color& colour) override;
  void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) override;
  void DrawTransform(const b2Transform& transform) override;
  void DrawPoint(const b2Vec2& p, float size, const b2Color& colour) override;
  // Each particle an outline circle in its own colour (null colours: the current draw colour).
  void DrawParticles(const b2Vec2* centres, float radius, const PhysicsParticleColour* colours, int32 count);

 private:
  float Pixels(float metres) const;
  const CPhysicsWorld* world_;
};

// The script's debug flags as the library's drawing flags; bits 4, 5 and above 6 draw nothing.
uint32_t PhysicsDebug_LibraryFlags(uint32_t scriptFlags);
// A library colour as a draw colour: each component x 256 truncated, kept to 0..255.
int32_t PhysicsDebug_Colour(const b2Color& colour);

class CPhysicsObject;
// The instance's own body in the current draw colour: circles around the body position, polygon
// outlines (edges and chains draw nothing), then lines for its joints. `inverseScale` turns
// metres into pixels.
void PhysicsObject_DrawDebug(const CPhysicsObject* object, float inverseScale);
