// The collision pass on a small world of 16 x 16 blocks: a mover walks into a target frame by
// frame (the frame's own motion step is played by the test: previous position, then the move),
// and the pass finds and dispatches the pair.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Files/Run/EventPassTestWorld.h"

namespace {

constexpr int32_t kMover = 0;   // Collision with kTarget
constexpr int32_t kTarget = 1;  // Collision with kMover
constexpr int32_t kBystander = 2;  // no collision event with anyone

}  // namespace

PASS_TEST_EVENT(obj_pass_mover, Collision, 1)
PASS_TEST_EVENT(obj_pass_target, Collision, 0)

namespace {

using object_test::MakeEvent;
using object_test::MakeObject;
using pass_test::kBlockSprite;
using pass_test::RaisedEvents;

class EventPassCollisionTest : public pass_test::EventPassWorld {
 protected:
  void SetUp() override {
    EventPassWorld::SetUp();
    Build({
        MakeObject("obj_pass_mover", -1, {MakeEvent(EVENT_COLLISION, kTarget, "ksl_Object_obj_pass_mover_Collision_1")}),
        MakeObject("obj_pass_target", -1, {MakeEvent(EVENT_COLLISION, kMover, "ksl_Object_obj_pass_target_Collision_0")}),
        MakeObject("obj_pass_bystander"),
    });
  }

  // One frame: every instance remembers its position and moves by its speed; then collisions.
  static void Frame() {
    for (CInstance* at = Run_CurrentRoom->activeFirst; at != nullptr; at = at->roomNext) {
      at->xprevious = at->x;
      at->yprevious = at->y;
      if (at->hspeed != 0 || at->vspeed != 0) at->SetPosition(at->x + at->hspeed, at->y + at->vspeed);
    }
    HandleCollision();
  }
};

TEST_F(EventPassCollisionTest, ThePairCollidesInTheFrameOfContactAndInEveryFrameAfterWhileItOverlaps) {
  CInstance* mover = Create(kMover, 0, 0, kBlockSprite);
  CInstance* target = Create(kTarget, 40, 0, kBlockSprite);
  CInstance* bystander = Create(kBystander, 30, 0, kBlockSprite);
  mover->SetHSpeed(8);
  std::vector<int32_t> moverHits, targetHits;
  for (int32_t frame = 1; frame <= 8; ++frame) {
    if (frame == 5) mover->SetHSpeed(0);  // x = 32 from frame 4 on: overlapping, standing still
    RaisedEvents().clear();
    Frame();
    moverHits.push_back(Count(EVENT_COLLISION, kTarget, mover));
    targetHits.push_back(Count(EVENT_COLLISION, kMover, target));
    EXPECT_EQ(RaisedEvents().size(), static_cast<size_t>(moverHits.back() + targetHits.back()));
  }
  EXPECT_EQ(moverHits, (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 1, 1}));
  EXPECT_EQ(targetHits, moverHits);
  for (const pass_test::Raised& r : RaisedEvents()) {
    EXPECT_NE(r.self, bystander->id);
    EXPECT_EQ(r.other, r.self == mover->id ? target->id : mover->id);
  }

  // Apart again: no more events.
  mover->SetPosition(-100, 0);
  RaisedEvents().clear();
  Frame();
  Frame();
  EXPECT_TRUE(RaisedEvents().empty());
}

TEST_F(EventPassCollisionTest, ASolidIsPutBackBeforeTheEventsAndStaysBackWhenMovingOnStillOverlaps) {
  CInstance* mover = Create(kMover, 24, 0, kBlockSprite);
  CInstance* target = Create(kTarget, 40, 0, kBlockSprite);
  target->instanceFlags |= INSTANCE_SOLID;
  mover->SetHSpeed(8);
  std::vector<float> moverXInEvent;
  pass_test::OnEvent() = [&](CInstance* self, CInstance*) {
    if (self == mover) moverXInEvent.push_back(mover->x);
  };
  for (int32_t frame = 0; frame < 3; ++frame) {
    Frame();
    EXPECT_EQ(mover->x, 24) << frame;
    EXPECT_EQ(mover->hspeed, 8);
  }
  EXPECT_EQ(moverXInEvent, (std::vector<float>{24, 24, 24}));
  EXPECT_EQ(Count(EVENT_COLLISION, kMover, target), 3);
  EXPECT_EQ(target->x, 40);
}

TEST_F(EventPassCollisionTest, ASolidThatCanMoveOnAfterItsEventDoesSo) {
  CInstance* mover = Create(kMover, 24, 0, kBlockSprite);
  CInstance* target = Create(kTarget, 40, 0, kBlockSprite);
  target->instanceFlags |= INSTANCE_SOLID;
  mover->SetHSpeed(8);
  // The mover's event turns it round: after the push-back it moves away to 16.
  pass_test::OnEvent() = [&](CInstance* self, CInstance*) {
    if (self == mover) mover->SetHSpeed(-8);
  };
  Frame();
  EXPECT_EQ(mover->x, 16);
}

TEST_F(EventPassCollisionTest, WithoutSolidsInstancesStayWhereTheyMoved) {
  CInstance* mover = Create(kMover, 24, 0, kBlockSprite);
  Create(kTarget, 40, 0, kBlockSprite);
  mover->SetHSpeed(8);
  Frame();
  EXPECT_EQ(mover->x, 32);
  EXPECT_EQ(CountType(EVENT_COLLISION, kTarget), 1);
}

TEST_F(EventPassCollisionTest, DeactivatedAndDestroyedInstancesTakeNoCollisionEvent) {
  for (uint32_t flag : {INSTANCE_DEACTIVATED, INSTANCE_DESTROYED}) {
    CInstance* mover = Create(kMover, 32, 0, kBlockSprite);
    CInstance* target = Create(kTarget, 40, 0, kBlockSprite);
    target->instanceFlags |= flag;
    RaisedEvents().clear();
    Frame();
    EXPECT_TRUE(RaisedEvents().empty()) << flag;
    mover->instanceFlags |= INSTANCE_DESTROYED;
    target->instanceFlags |= INSTANCE_DESTROYED;
  }
}

TEST_F(EventPassCollisionTest, ThePassNumberGrowsAndTheListEmpties) {
  Create(kMover, 0, 0, kBlockSprite);
  const int32_t before = g_CollisionPassNumber;
  Frame();
  EXPECT_EQ(g_CollisionPassNumber, before + 1);
  EXPECT_EQ(g_InstanceCollisionList.next, &g_InstanceCollisionList);
}

}  // namespace
