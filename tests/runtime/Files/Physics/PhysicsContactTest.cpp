// Contacts of a physics world: the pairs gathered over an update's sub-steps, delivered as one
// pair of collision events with the points and normals readable while they run, sensors only in
// the update they begin to touch, and fixtures forgotten before they are destroyed.
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Physics/PhysicsContactStack.h"
#include "runtime/Files/Physics/PhysicsFixture_Class.h"
#include "runtime/Files/Physics/PhysicsObject.h"
#include "runtime/Files/Physics/PhysicsWorld_Class.h"
#include "tests/runtime/Files/Object/ObjectTestSupport.h"

namespace {

constexpr int32_t kBox = 0;
constexpr int32_t kGround = 1;
constexpr int32_t kWatcher = 2;

// What one collision event saw.
struct Seen {
  int32_t object, other, points;
  std::vector<float> xs, ys, normalXs, normalYs;
  int32_t watcherPoints;
  bool pointPastTheEnd;
};
std::vector<Seen> g_Seen;
CInstance* g_Watcher = nullptr;

void Note(KVObjectBase* selfObject, KVObjectBase* otherObject) {
  const CInstance* self = Instance_FromObject(selfObject);
  const CInstance* other = Instance_FromObject(otherObject);
  const CPhysicsWorld* world = Run_CurrentRoom->physicsWorld;
  Seen seen{self->object_index, other->object_index, world->CollisionPointCount(self), {}, {}, {}, {}, 0, false};
  for (int32_t n = 0; n < seen.points; ++n) {
    float x = 0, y = 0, nx = 0, ny = 0;
    EXPECT_TRUE(world->CollisionPoint(self, n, &x, &y));
    EXPECT_TRUE(world->CollisionNormal(self, n, &nx, &ny));
    seen.xs.push_back(x);
    seen.ys.push_back(y);
    seen.normalXs.push_back(nx);
    seen.normalYs.push_back(ny);
  }
  float x = 0, y = 0;
  seen.pointPastTheEnd = world->CollisionPoint(self, seen.points, &x, &y);
  seen.watcherPoints = g_Watcher != nullptr ? world->CollisionPointCount(g_Watcher) : 0;
  g_Seen.push_back(seen);
}

}  // namespace

KV_OBJECT_EVENT(obj_contact_box, Collision, 1) { Note(ksl.self.Object(), ksl.other.Object()); }
KV_OBJECT_EVENT(obj_contact_ground, Collision, 0) { Note(ksl.self.Object(), ksl.other.Object()); }

namespace {

using object_test::MakeEvent;
using object_test::MakeObject;

class PhysicsContactTest : public object_test::ObjectFixture {
 protected:
  void SetUp() override {
    g_Seen.clear();
    g_Watcher = nullptr;
    std::optional<kvd::Object> box = MakeObject("obj_contact_box", -1, {MakeEvent(EVENT_COLLISION, kGround, "ksl_Object_obj_contact_box_Collision_1")});
    std::optional<kvd::Object> ground = MakeObject("obj_contact_ground", -1, {MakeEvent(EVENT_COLLISION, kBox, "ksl_Object_obj_contact_ground_Collision_0")});
    box->usesPhysics = true;  // a game with physics keeps the pair set
    ASSERT_TRUE(Load({box, ground, MakeObject("obj_contact_watcher")})) << Errors();
    ObjectLists_Build();
    if (Run_CurrentRoom == nullptr) InstanceSeam_StartRoom();
  }
  void TearDown() override {
    delete Run_CurrentRoom->physicsWorld;
    Run_CurrentRoom->physicsWorld = nullptr;
    CPhysicsFixture::DeleteAll();
  }
  // A world of this room: 10 pixels a metre, gravity 10 down.
  CPhysicsWorld* MakeWorld(int32_t updateSpeed) {
    delete Run_CurrentRoom->physicsWorld;
    Run_CurrentRoom->physicsWorld = new CPhysicsWorld(0.1f, updateSpeed);
    return Run_CurrentRoom->physicsWorld;
  }
  // An instance at (x, y) pixels with a box of half size `half` pixels.
  CInstance* Place(int32_t object, float x, float y, float half, float density, bool sensor = false) {
    CInstance* instance = Spawn(object);
    instance->x = x;
    instance->y = y;
    CPhysicsFixture* f = CPhysicsFixture::Create();
    f->SetBoxShape(0.1f * half, 0.1f * half);
    f->definition.density = density;
    f->definition.isSensor = sensor;
    EXPECT_EQ(Run_CurrentRoom->physicsWorld->BindFixture(f, instance, 0, 0, false), 0);
    return instance;
  }
};

// A box resting on the ground: each update raises the event of one party for the other and then
// the other's, once, whatever the number of sub-steps; the points are those of every sub-step's manifold (eight at
// most), on the ground's top edge, with the normal pointing from one body to the other.
TEST_F(PhysicsContactTest, ARestingPairRaisesOneEventPairPerUpdateWithTheirPoints) {
  struct Case {
    int32_t updateSpeed;
    int32_t manifolds;
  };
  for (const Case c : {Case{60, 1}, Case{120, 2}, Case{540, 8} /* nine sub-steps: the ninth dropped */}) {
    MakeWorld(c.updateSpeed);
    // Ground top at 100 pixels; the box's bottom starts on it.
    Place(kGround, 50, 110, 10, 0);
    Place(kBox, 50, 95, 5, 1);
    g_Watcher = Spawn(kWatcher);
    for (int32_t frame = 0; frame < 30; ++frame) Run_CurrentRoom->physicsWorld->Update(60, false);
    ASSERT_EQ(g_Seen.size(), 60u) << c.updateSpeed;
    for (size_t i = 0; i < g_Seen.size(); i += 2) {
      EXPECT_EQ(g_Seen[i].object + g_Seen[i].other, kBox + kGround);
      EXPECT_NE(g_Seen[i].object, g_Seen[i].other);
      EXPECT_EQ(g_Seen[i + 1].object, g_Seen[i].other);
      EXPECT_EQ(g_Seen[i + 1].other, g_Seen[i].object);
    }
    const Seen& last = g_Seen[g_Seen.size() - 2];
    EXPECT_EQ(last.points, 2 * c.manifolds) << "a box on a box touches at two points each step";
    ASSERT_EQ(last.ys.size(), static_cast<size_t>(last.points));
    for (int32_t n = 0; n < last.points; ++n) {
      EXPECT_NEAR(last.ys[n], 100, 0.5f) << n;
      EXPECT_GE(last.xs[n], 44.5f) << n;
      EXPECT_LE(last.xs[n], 55.5f) << n;
      EXPECT_NEAR(last.normalXs[n], 0, 1e-4f);
      EXPECT_NEAR(std::fabs(last.normalYs[n]), 1, 1e-4f);
    }
    EXPECT_FALSE(last.pointPastTheEnd);
    EXPECT_EQ(last.watcherPoints, 0) << "an instance outside the contact reads no points";
    EXPECT_EQ(Run_CurrentRoom->physicsWorld->CollisionPointCount(Run_CurrentRoom->activeFirst), 0)
        << "and nobody does once the events are over";
    EXPECT_EQ(Run_CurrentRoom->physicsWorld->Contacts().Count(), 0);
    delete Run_CurrentRoom->physicsWorld;
    Run_CurrentRoom->physicsWorld = nullptr;
    FreeRoomInstances();
    g_Seen.clear();
  }
}

// Points are numbered over all manifolds of the pair in order.
TEST_F(PhysicsContactTest, APointIsFoundInTheManifoldWhoseRunningTotalPassesIt) {
  PhysicsContactEntry entry;
  entry.manifoldCount = 2;
  entry.manifolds[0].pointCount = 2;
  entry.manifolds[1].pointCount = 1;
  EXPECT_EQ(entry.PointCount(), 3);
  struct Case {
    int32_t n, manifold, point;
  };
  for (const Case c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{2, 1, 0}, Case{3, -1, -1}, Case{-1, -1, -1}}) {
    int32_t point = -1;
    EXPECT_EQ(entry.ManifoldOfPoint(c.n, &point), c.manifold) << c.n;
    if (c.manifold >= 0) {
      EXPECT_EQ(point, c.point) << c.n;
    }
  }
}

// A sensor raises its events in the update in which the overlap begins, not while it lasts.
TEST_F(PhysicsContactTest, ASensorRaisesEventsOnlyWhenTheOverlapBegins) {
  MakeWorld(60)->SetGravity(0, 0);
  Place(kGround, 50, 50, 10, 0, true);
  Place(kBox, 52, 50, 2, 1);
  for (int32_t frame = 0; frame < 5; ++frame) Run_CurrentRoom->physicsWorld->Update(60, false);
  ASSERT_EQ(g_Seen.size(), 2u);
  EXPECT_EQ(g_Seen[0].object + g_Seen[1].object, kBox + kGround);
  EXPECT_EQ(g_Seen[0].points, 0) << "a sensor's contact has no manifold points";
}

// Gathered contacts forget a fixture that is removed or whose body goes, and deliver nothing for it.
TEST_F(PhysicsContactTest, GatheredContactsForgetRemovedFixturesAndDestroyedBodies) {
  for (const bool destroyBody : {false, true}) {
    CPhysicsWorld* world = MakeWorld(60);
    Place(kGround, 50, 110, 10, 0);
    CInstance* box = Place(kBox, 50, 95, 5, 1);
    world->paused = true;  // gathered contacts stay queued
    world->World()->Step(1 / 60.0f, 10, 10);
    ASSERT_EQ(world->Contacts().Count(), 1);
    if (destroyBody) {
      PhysicsObject_DestroyOf(box);
    } else {
      ASSERT_TRUE(box->physicsObject->RemoveFixture(0));
    }
    world->paused = false;
    world->Update(60, false);
    EXPECT_TRUE(g_Seen.empty()) << destroyBody;
    delete Run_CurrentRoom->physicsWorld;
    Run_CurrentRoom->physicsWorld = nullptr;
    FreeRoomInstances();
  }
}

}  // namespace
