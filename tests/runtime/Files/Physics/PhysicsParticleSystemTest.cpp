// The particle system's step against a physics world: particles dropped into an open static box
// settle inside it without passing through its floor or walls or through each other, a rigid
// group falls as one, wall particles stay put, and a falling particle pushes a body it lands on.
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Files/Physics/PhysicsParticleSystem.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// An open box: floor from x -5 to 5 with its top at y = 10 (y points down), walls up to y = 0.
b2Body* StaticBox(b2World* world) {
  b2BodyDef def;
  b2Body* body = world->CreateBody(&def);
  b2PolygonShape part;
  part.SetAsBox(5.5f, 0.25f, b2Vec2(0, 10.25f), 0);
  body->CreateFixture(&part, 0);
  part.SetAsBox(0.25f, 5.0f, b2Vec2(-5.25f, 5.0f), 0);
  body->CreateFixture(&part, 0);
  part.SetAsBox(0.25f, 5.0f, b2Vec2(5.25f, 5.0f), 0);
  body->CreateFixture(&part, 0);
  return body;
}

PhysicsParticleGroupDef BoxGroup(const b2PolygonShape* shape, float x, float y, uint32_t groupFlags = 0) {
  PhysicsParticleGroupDef d;
  d.position.Set(x, y);
  d.shape = shape;
  d.groupFlags = groupFlags;
  return d;
}

TEST(PhysicsParticleSystemTest, ParticlesDroppedIntoABoxSettleInsideIt) {
  b2World world(b2Vec2(0, 10));
  StaticBox(&world);
  CPhysicsParticleSystem system(&world);
  system.radius = 0.1f;
  b2PolygonShape block;
  block.SetAsBox(2.0f, 2.0f);
  system.CreateParticleGroup(BoxGroup(&block, 0, 2));
  const int32_t count = system.Count();
  ASSERT_GT(count, 300);
  float lowest = 0;
  for (int32_t step = 0; step < 600; ++step) {
    world.Step(kStep, 8, 3);
    system.Step(kStep);
    for (const b2Vec2& p : system.positions) lowest = std::max(lowest, p.y);
  }
  EXPECT_EQ(system.Count(), count);
  EXPECT_LE(lowest, 10.0f - 0.09f) << "no particle ever sank into the floor";
  float fastest = 0;
  for (int32_t i = 0; i < count; ++i) {
    const b2Vec2& p = system.positions[i];
    EXPECT_GT(p.x, -5.0f + 0.09f) << i;
    EXPECT_LT(p.x, 5.0f - 0.09f) << i;
    EXPECT_LT(p.y, 10.0f - 0.09f) << i;
    fastest = std::max(fastest, system.velocities[i].Length());
  }
  EXPECT_LT(fastest, 0.5f) << "settled";
  // Spread over the floor rather than stacked through each other: the pile is lower than the
  // block was tall, and no two particles lie on each other.
  float top = 10;
  for (const b2Vec2& p : system.positions) top = std::min(top, p.y);
  EXPECT_GT(top, 10.0f - 4.0f);
  float closest = 1;
  for (int32_t a = 0; a < count; ++a) {
    for (int32_t b = a + 1; b < count; ++b) closest = std::min(closest, (system.positions[a] - system.positions[b]).Length());
  }
  EXPECT_GT(closest, 0.1f) << "at least half a diameter apart";
}

TEST(PhysicsParticleSystemTest, ARigidGroupFallsAsOneAndWallParticlesStay) {
  b2World world(b2Vec2(0, 10));
  CPhysicsParticleSystem system(&world);
  system.radius = 0.25f;
  b2PolygonShape block;
  block.SetAsBox(1.0f, 0.5f);
  PhysicsParticleGroupDef spinning = BoxGroup(&block, 0, 0, PHYSICS_PARTICLE_GROUP_RIGID);
  spinning.angularVelocity = 1;
  CPhysicsParticleGroup* rigid = system.CreateParticleGroup(spinning);
  PhysicsParticleDef wall;
  wall.flags = PHYSICS_PARTICLE_WALL;
  wall.position.Set(20, 0);
  const int32_t wallIndex = system.CreateParticle(wall);
  const float across = (system.positions[rigid->first] - system.positions[rigid->last - 1]).Length();
  for (int32_t step = 0; step < 60; ++step) system.Step(kStep);
  EXPECT_NEAR((system.positions[rigid->first] - system.positions[rigid->last - 1]).Length(), across, 1e-3f)
      << "the group keeps its shape";
  system.UpdateStatistics(rigid);
  EXPECT_NEAR(rigid->linearVelocity.y, 10, 0.05f) << "a second of free fall";
  EXPECT_NEAR(rigid->angularVelocity, 1, 0.02f) << "and keeps turning";
  EXPECT_NEAR(rigid->transform.q.GetAngle(), 1, 0.05f) << "its transform turns with it";
  EXPECT_NEAR(rigid->transform.p.y, 5, 0.2f);
  EXPECT_EQ(system.positions[wallIndex], b2Vec2(20, 0));
}

TEST(PhysicsParticleSystemTest, ParticlesLandingOnADynamicBodyPushIt) {
  b2World world(b2Vec2(0, 0));
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(0, 5);
  b2Body* body = world.CreateBody(&def);
  b2PolygonShape plate;
  plate.SetAsBox(2, 0.5f);
  body->CreateFixture(&plate, 1);
  CPhysicsParticleSystem system(&world);
  system.radius = 0.1f;
  PhysicsParticleDef falling;
  falling.velocity.Set(0, 5);
  for (int32_t i = 0; i < 10; ++i) {
    falling.position.Set(-1 + 0.2f * i, 3);
    system.CreateParticle(falling);
  }
  for (int32_t step = 0; step < 60; ++step) {
    world.Step(kStep, 8, 3);
    system.Step(kStep);
  }
  EXPECT_GT(body->GetLinearVelocity().y, 0.01f) << "pushed down";
  for (const b2Vec2& p : system.positions) EXPECT_LT(p.y, body->GetPosition().y - 0.5f) << "and not passed through";
}

}  // namespace
