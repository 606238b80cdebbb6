// The physics world, its fixtures and bodies on a small instance world: the sub-step arithmetic,
// the write-back of place and angle, removal of destroyed instances' bodies, body kinds and
// offsets, and the shape checks that keep the physics library from aborting.
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "runtime/Files/Physics/PhysicsFixture_Class.h"
#include "runtime/Files/Physics/PhysicsHooks.h"
#include "runtime/Files/Physics/PhysicsObject.h"
#include "runtime/Files/Physics/PhysicsWorld_Class.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Platform/MemoryManager.h"
#include "tests/runtime/Files/Code/ValueTestSupport.h"
#include "tests/runtime/Files/Object/InstanceTestWorld.h"
#include "tests/support/TestSprites.h"

namespace {

// Binds fixture templates to spawned instances and checks the resulting Box2D bodies. BindFixture
// gives an instance its physicsObject and body on the first bind, and returns the fixture's index
// in that body, or -1 when the shape is refused. Update then steps the world and copies place and
// angle back to the instance. Bodies work in metres and instances in pixels, at 0.1 m per pixel in
// these tests, so expected values differ by a factor of ten between the two sides.
class PhysicsWorldTest : public instance_test::InstanceWorld {
 protected:
  void SetUp() override {
    InstanceWorld::SetUp();
    Define(0, "obj_body");
  }
  void TearDown() override {
    // The world goes first, because its teardown clears the physicsObject links of instances,
    // which must therefore still exist. The templates and then the instances follow.
    world.reset();
    CPhysicsFixture::DeleteAll();
    InstanceWorld::TearDown();
  }
  // A box template of the given half size in metres and density.
  static CPhysicsFixture* Box(float half, float density) {
    CPhysicsFixture* f = CPhysicsFixture::Create();
    f->SetBoxShape(half, half);
    // The density also picks the body kind: a first fixture with density 0 makes a static body,
    // one above 0 a dynamic body, unless the template is set kinematic.
    f->definition.density = density;
    return f;
  }
  // Made before SetUp runs. Tests may replace or reset it, and the reset in TearDown accepts a
  // pointer that is already null.
  std::unique_ptr<CPhysicsWorld> world = std::make_unique<CPhysicsWorld>(0.1f, 60);
};

// Update speed / frames per second gives whole steps of 1/speed and a last part step; a body
// falling from rest under gravity 10 shows the total time stepped in its speed.
TEST_F(PhysicsWorldTest, AnUpdateStepsTheWorldInWholeAndPartSubSteps) {
  // speed is given to the world, fps to Update, and seconds is the time the body should have
  // fallen.
  struct Case {
    int32_t speed, fps;
    float seconds;
  };
  // 90 / 60 = 1.5 gives one step of 1/90 s and a half step, together 1/60 s. 30 / 60 gives only a
  // half step of 1/30 s, again 1/60 s. An fps of 0 or less steps nothing, and a speed of 0 behaves
  // like 60.
  for (const Case& c : {Case{60, 60, 1 / 60.0f}, Case{90, 60, 1.5f / 90}, Case{120, 60, 2 / 120.0f},
                        Case{30, 60, 0.5f / 30}, Case{90, 0, 0}, Case{90, -1, 0},
                        Case{0, 60, 1 / 60.0f} /* made before the game speed was known */}) {
    world = std::make_unique<CPhysicsWorld>(0.1f, c.speed);
    CInstance* body = Spawn(0, 100, 100);
    ASSERT_EQ(world->BindFixture(Box(1, 1), body, 0, 0, false), 0);
    world->Update(c.fps, false);
    // From rest the speed is gravity times time, so 1/60 s gives about 0.167 m/s.
    EXPECT_NEAR(body->physicsObject->body->GetLinearVelocity().y, 10 * c.seconds, 1e-5)
        << c.speed << " @ " << c.fps;
    // The world is dropped while the instance still lives, so its cleared link can be read.
    world.reset();
    EXPECT_EQ(body->physicsObject, nullptr) << "the world's teardown leaves no link behind";
  }
}

TEST_F(PhysicsWorldTest, TheUpdateWritesPlaceAndAngleBackAndRemovesDestroyedInstancesBodies) {
  // Without gravity the bodies stay at rest, and the step leaves the place and angle set below
  // unchanged.
  world->SetGravity(0, 0);
  CInstance* a = Spawn(0, 100, 50);
  CInstance* b = Spawn(0, 10, 10);
  ASSERT_EQ(world->BindFixture(Box(1, 1), a, 0, 0, false), 0);
  ASSERT_EQ(world->BindFixture(Box(1, 1), b, 0, 0, false), 0);
  a->physicsObject->SetPosition(3, 4);
  a->physicsObject->SetRotation(30);
  // Only the flag is set here; taking the body out of the world is left to Update.
  b->instanceFlags |= INSTANCE_DESTROYED;
  world->Update(60, false);
  // 3 m at 0.1 m per pixel is 30 pixels.
  EXPECT_FLOAT_EQ(a->x, 30);
  EXPECT_FLOAT_EQ(a->y, 40);
  EXPECT_NEAR(a->image_angle, -30, 1e-3) << "image_angle is the negated body angle";
  EXPECT_EQ(b->physicsObject, nullptr);
  EXPECT_EQ(world->World()->GetBodyCount(), 1);
}

// Without collision pairs an object collides with nothing: category 0, mask 0.
TEST_F(PhysicsWorldTest, BodyKindComesFromTheFirstFixtureAndAnObjectWithoutPairsGetsNoCategory) {
  CInstance* a = Spawn(0, 0, 0);
  // An object without collision pairs gets -1 and uses up no category.
  EXPECT_EQ(world->AssignCollisionCategory(0), -1);
  ASSERT_EQ(world->BindFixture(Box(1, 0), a, 0, 0, false), 0);
  EXPECT_EQ(a->physicsObject->body->GetType(), b2_staticBody);
  EXPECT_EQ(world->BindFixture(Box(1, 1), a, 0, 0, false), 1);
  EXPECT_EQ(a->physicsObject->body->GetType(), b2_staticBody) << "the kind is set only while the body has no fixture";
  EXPECT_EQ(a->physicsObject->FindFixture(1)->GetUserData().pointer, 0u);
  // The density is 0 here too, so this shows that the kinematic setting wins over the static kind
  // a zero density would give.
  CPhysicsFixture* kinematic = Box(1, 0);
  kinematic->SetKinematic();
  CInstance* b = Spawn(0, 0, 0);
  world->BindFixture(kinematic, b, 0, 0, false);
  EXPECT_EQ(b->physicsObject->body->GetType(), b2_kinematicBody);
  // Box2D applies forces to dynamic bodies only, so a kinematic body keeps its velocity.
  b->physicsObject->ApplyForce(0, 0, 5, 5);
  EXPECT_EQ(b->physicsObject->body->GetLinearVelocity().x, 0);
  // A static body set moving becomes kinematic; a zero velocity leaves it static.
  CInstance* c = Spawn(0, 0, 0);
  world->BindFixture(Box(1, 0), c, 0, 0, false);
  c->physicsObject->SetLinearVelocity(0, 0);
  EXPECT_EQ(c->physicsObject->body->GetType(), b2_staticBody);
  // Box2D ignores a velocity set on a static body, so the kind has to change before the velocity
  // can take effect.
  c->physicsObject->SetLinearVelocity(1, 0);
  EXPECT_EQ(c->physicsObject->body->GetType(), b2_kinematicBody);
}

// Offset (10, 0) pixels at image_angle 90 and 0.1 m per pixel: a script bind shifts the shape by
// (0, -1) m inside a body at the instance point; an object bind moves the body instead.
TEST_F(PhysicsWorldTest, ABindOffsetShiftsTheShapeOrTheBodyRotatedByTheImageAngle) {
  CInstance* a = Spawn(0, 50, 50);
  a->image_angle = 90;
  // At 90 degrees counter-clockwise on a y-down screen the offset (10, 0) becomes (0, -10) pixels,
  // or (0, -1) m.
  world->BindFixture(Box(0.5f, 1), a, 10, 0, false);
  const b2Body* body = a->physicsObject->body;
  EXPECT_NEAR(body->GetPosition().x, 5, 1e-5);
  EXPECT_NEAR(body->GetPosition().y, 5, 1e-5);
  const auto* shape = static_cast<const b2PolygonShape*>(a->physicsObject->FindFixture(0)->GetShape());
  EXPECT_NEAR(shape->m_centroid.x, 0, 1e-5);
  // The box is symmetric about its own centre, so its centroid equals the shift applied to the
  // shape.
  EXPECT_NEAR(shape->m_centroid.y, -1, 1e-5);
  CInstance* b = Spawn(0, 50, 50);
  b->image_angle = 90;
  world->BindFixture(Box(0.5f, 1), b, 10, 0, true);
  EXPECT_NEAR(b->physicsObject->body->GetPosition().x, 5, 1e-5);
  // The body goes the opposite way from the offset: (50, 50) - (0, -10) = (50, 60) pixels, or (5,
  // 6) m. The write-back then adds (0, -10) and returns to (50, 50).
  EXPECT_NEAR(b->physicsObject->body->GetPosition().y, 6, 1e-5);
  // With gravity on, the step would move the body and hide whether the offset is undone exactly.
  world->SetGravity(0, 0);
  world->Update(60, false);
  EXPECT_NEAR(b->x, 50, 1e-4) << "the write-back adds the rotated offset again";
  EXPECT_NEAR(b->y, 50, 1e-4);
}

// Point lists the library cannot take give a message and no fixture, never an abort.
TEST_F(PhysicsWorldTest, ShapesTheLibraryCannotTakeAreReportedAndNotBound) {
  value_test::ErrorCapture errors;
  CPhysicsFixture* polygon = CPhysicsFixture::Create();
  polygon->definition.density = 1;
  polygon->SetPolygonShape();
  EXPECT_TRUE(polygon->AddPoint(0, 0));
  EXPECT_TRUE(polygon->AddPoint(1, 0));
  EXPECT_TRUE(polygon->AddPoint(1, 1)) << "clockwise on screen";
  polygon->SetPolygonShape();
  EXPECT_TRUE(polygon->points.empty()) << "a new shape starts with no points";
  polygon->AddPoint(0, 0);
  polygon->AddPoint(1, 1);
  // The turn is judged from the third point on: edge (1, 1) followed by edge (0, -1) has cross
  // product -1, the wrong direction. The accepted triangle above gives (1, 0) and (0, 1), cross
  // product 1.
  EXPECT_FALSE(polygon->AddPoint(1, 0));
  EXPECT_EQ(errors.Last(), "ERROR: The polygon shape for fixture " + std::to_string(polygon->id) +
                               " is concave or ordered anti-clockwise");
  EXPECT_EQ(polygon->points.size(), 3u) << "the point stays in the list";

  // closed matters only for chains, and message is a part of the expected error text, not the
  // whole.
  struct Case {
    const char* what;
    PhysicsShapeKind kind;
    bool closed;
    std::vector<b2Vec2> points;
    const char* message;
  };
  // The welded case has two corners 0.001 m apart, closer than the distance at which Box2D merges
  // polygon vertices. An open chain needs two points and a loop three.
  const Case cases[] = {
      {"two points", PhysicsShapeKind::Polygon, false, {{0, 0}, {1, 0}}, "Too few vertices"},
      {"anti-clockwise", PhysicsShapeKind::Polygon, false, {{0, 0}, {1, 1}, {1, 0}}, "concave"},
      {"flat", PhysicsShapeKind::Polygon, false, {{0, 0}, {1, 0}, {2, 0}}, "flat"},
      {"welded", PhysicsShapeKind::Polygon, false, {{0, 0}, {1, 0}, {1, 0.001f}, {0, 1}}, "on one another"},
      {"chain of one", PhysicsShapeKind::Chain, false, {{0, 0}}, "too few points"},
      {"chain repeat", PhysicsShapeKind::Chain, false, {{0, 0}, {1, 0}, {1, 0}}, "too close"},
      {"loop of two", PhysicsShapeKind::Chain, true, {{0, 0}, {1, 0}}, "too few points"},
  };
  for (const Case& c : cases) {
    errors.Clear();
    CPhysicsFixture* f = CPhysicsFixture::Create();
    if (c.kind == PhysicsShapeKind::Polygon) f->SetPolygonShape();
    else f->SetChainShape(c.closed);
    // The list is set directly because AddPoint would already report some of these errors. This
    // way the message has to come from BindFixture's own checks.
    f->points = c.points;
    // A fresh instance each time lets the null physicsObject below prove that a refused first bind
    // leaves no empty body behind.
    CInstance* a = Spawn(0, 0, 0);
    EXPECT_EQ(world->BindFixture(f, a, 0, 0, false), -1) << c.what;
    EXPECT_EQ(a->physicsObject, nullptr) << c.what;
    EXPECT_NE(errors.Last().find(c.message), std::string::npos) << c.what << ": " << errors.Last();
  }
  for (float half : {0.0f, -1.0f}) {
    errors.Clear();
    EXPECT_EQ(world->BindFixture(Box(half, 1), Spawn(0, 0, 0), 0, 0, false), -1) << half;
    EXPECT_NE(errors.Last().find("no area"), std::string::npos) << half;
  }
  // Sound chains and loops bind.
  for (bool closed : {false, true}) {
    CPhysicsFixture* chain = CPhysicsFixture::Create();
    chain->SetChainShape(closed);
    // Three points are the fewest a loop accepts, so the closed round tests the lower limit.
    for (const b2Vec2& p : {b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(1, 1)}) EXPECT_TRUE(chain->AddPoint(p.x, p.y));
    EXPECT_EQ(world->BindFixture(chain, Spawn(0, 0, 0), 0, 0, false), 0) << closed;
  }
  errors.Clear();
  EXPECT_EQ(world->BindFixture(CPhysicsFixture::Create(), Spawn(0, 0, 0), 0, 0, false), -1);
  EXPECT_EQ(errors.Last(), "No fixture shape data present for obj_body\n");
}

// An object's physics settings make the body when the instance enters a room with a world, and
// instance_change drops it and makes the new object's; freeing the instance takes the body away.
TEST_F(PhysicsWorldTest, ObjectSettingsMakeTheBodyAndAnObjectChangeRemakesIt) {
  Physics_InstallHooks();
  test_sprites::EmptyAt(0);
  CObjectDef* crate = Define(1, "obj_crate");
  CObjectDef* ball = Define(2, "obj_ball");
  // Object vertices are in pixels. The circle's 5 becomes a radius of 5 * 0.1 = 0.5 m, as checked
  // below.
  const ObjectPhysicsVertex square[] = {{-8, -8}, {8, -8}, {8, 8}, {-8, 8}};
  const ObjectPhysicsVertex circle[] = {{0, 0}, {5, 0}};
  for (auto [def, vertices, count, shape] : {std::tuple{crate, square, 4, 1}, std::tuple{ball, circle, 2, 0}}) {
    def->usesPhysics = 1;
    def->shape = shape;
    def->density = 1;
    def->spriteIndex = 0;
    def->vertexCount = count;
    // The definitions outlive this test body and its local arrays, so each gets its own copy of
    // the vertices.
    def->physicsVertices = static_cast<ObjectPhysicsVertex*>(KV_ALLOC(sizeof(ObjectPhysicsVertex) * count));
    std::copy(vertices, vertices + count, def->physicsVertices);
  }
  // The room only borrows the world. The pointer is cleared at the end of the test, before
  // TearDown destroys the world, so that the room is not left with a dangling one.
  Run_CurrentRoom->physicsWorld = world.get();
  // No BindFixture call is made here: spawning alone creates the body, through the installed hooks
  // and the room's world.
  CInstance* a = Spawn(1, 20, 20);
  ASSERT_NE(a->physicsObject, nullptr);
  EXPECT_EQ(a->physicsObject->body->GetType(), b2_dynamicBody);
  EXPECT_EQ(a->physicsObject->FindFixture(0)->GetShape()->GetType(), b2Shape::e_polygon);
  a->ChangeObject(2);
  ASSERT_NE(a->physicsObject, nullptr);
  EXPECT_EQ(a->physicsObject->FindFixture(0)->GetShape()->GetType(), b2Shape::e_circle);
  EXPECT_NEAR(a->physicsObject->FindFixture(0)->GetShape()->m_radius, 0.5f, 1e-6);
  EXPECT_EQ(world->World()->GetBodyCount(), 1) << "the crate's body left the world";
  a->ChangeObject(0);
  EXPECT_EQ(a->physicsObject, nullptr) << "an object without physics has no body";
  EXPECT_EQ(world->World()->GetBodyCount(), 0);
  CInstance* b = Spawn(2, 0, 0);
  ASSERT_NE(b->physicsObject, nullptr);
  FreeRoomInstances();
  EXPECT_EQ(world->World()->GetBodyCount(), 0) << "a freed instance's body goes with it";
  Run_CurrentRoom->physicsWorld = nullptr;
  // The hooks are globals, so leaving them set would give later tests physics behaviour they did
  // not ask for.
  g_RoomHooks = RoomHooks{};
  g_RunFrameHooks = RunFrameHooks{};
  g_InstanceFreePhysics = nullptr;
}

// Growth from 8 adds half each time: 8 + 4 = 12, 12 + 6 = 18, 18 + 9 = 27. The nineteenth point is
// the one that needs 27.
TEST_F(PhysicsWorldTest, AChainGrowsByHalfItsCapacityAndHasNoPointLimit) {
  CPhysicsFixture* chain = CPhysicsFixture::Create();
  chain->SetChainShape(false);
  std::vector<size_t> capacities;
  for (int32_t i = 0; i < 20; ++i) {
    chain->AddPoint(static_cast<float>(i), 0);
    // Records a capacity only when it changes, so the list shows the growth steps and not one
    // entry per point.
    if (capacities.empty() || capacities.back() != chain->points.capacity()) capacities.push_back(chain->points.capacity());
  }
  EXPECT_EQ(capacities, (std::vector<size_t>{8, 12, 18, 27}));
}

}  // namespace
