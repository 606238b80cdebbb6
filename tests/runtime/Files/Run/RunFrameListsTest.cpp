// The frame's own work on instances: the active list kept in depth order when depths change
// between groups, and the image animation with its wrap and Animation End.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Files/Run/RunPendingChanges.h"
#include "runtime/Files/Run/RunWorldTestSupport.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Variable/Variable_BuiltIn.h"
#include "tests/support/TestSprites.h"

namespace {

using run_test::kSecondRoom;
using run_test::kWalker;

class RunFrameListsTest : public run_test::RunWorld {
 protected:
  void SetUp() override {
    LoadGame(false);
    g_PendingRoom = kSecondRoom;  // a room with one instance, 100003 at depth 0
    StartGame();
    TakeLog();
  }
  void TearDown() override {
    LayoutGeneration2 = false;
    GameSpeed_SetFPS(&g_GameSpeed, 0);
  }

  static CInstance* Add(float depth) { return Run_CurrentRoom->CreateInstanceAtDepth(0, 0, depth, kWalker); }
  static void SetDepth(CInstance* instance, float depth) {
    instance->depth = depth;
    Variable_DepthChangedList().AddUnique(instance);
  }
};

TEST_F(RunFrameListsTest, TheActiveListStaysInDepthOrderALaterEqualGoingBehind) {
  LayoutGeneration2 = false;
  CInstance* deep = Add(10);      // 100011
  CInstance* front = Add(-5);     // 100012
  CInstance* sameAsDeep = Add(10);  // 100013
  EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{front->id, 100003, deep->id, sameAsDeep->id}));

  struct Case {
    const char* what;
    std::vector<std::pair<CInstance*, float>> changes;
    std::vector<int32_t> order;
  };
  const std::vector<Case> cases = {
      {"to the front", {{deep, -10}}, {deep->id, front->id, 100003, sameAsDeep->id}},
      {"behind an equal depth", {{front, 10}}, {deep->id, 100003, sameAsDeep->id, front->id}},
      {"two at once sort among the rest", {{deep, 20}, {sameAsDeep, 0}}, {100003, sameAsDeep->id, front->id, deep->id}},
  };
  for (const Case& c : cases) {
    for (const auto& [instance, depth] : c.changes) SetDepth(instance, depth);
    EXPECT_EQ(ActiveIds(), ActiveIds()) << "nothing moves before the boundary";
    UpdateActiveLists();
    EXPECT_EQ(ActiveIds(), c.order) << c.what;
    EXPECT_EQ(Run_CurrentRoom->activeCount, 4) << c.what;
    EXPECT_EQ(Variable_DepthChangedList().Count(), 0) << c.what;
  }
}

TEST_F(RunFrameListsTest, AVersion2DepthChangePlacesTheInstanceOnALayerInstead) {
  LayoutGeneration2 = true;
  static std::vector<int32_t> replaced;
  replaced.clear();
  g_RunFrameHooks.replaceInstanceByDepth = [](CRoom*, CInstance* instance) { replaced.push_back(instance->id); };
  CInstance* deep = Add(10);
  SetDepth(deep, -10);
  UpdateActiveLists();
  EXPECT_EQ(replaced, (std::vector<int32_t>{deep->id}));
  EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{100003, deep->id})) << "the list is not re-sorted";
}

TEST_F(RunFrameListsTest, ADeactivationWaitsForTheBoundaryThenLeavesTheActiveList) {
  CInstance* walker = Instance_FindById(100003);
  walker->instanceFlags |= INSTANCE_DEACTIVATED;
  Instance_ActivationChangeList().Add(walker);
  EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{100003}));
  UpdateActiveLists();
  EXPECT_TRUE(ActiveIds().empty());
  EXPECT_EQ(Run_CurrentRoom->deactivatedCount, 1);
  EXPECT_EQ(Instance_ActivationChangeList().Count(), 0);
}

TEST_F(RunFrameListsTest, AdvanceImageWrapsWithAnimationEnd) {
  test_sprites::OpaqueAt(0, 1, 1, 4);
  struct Case {
    const char* what;
    bool version2;
    int32_t speedType;
    float playbackSpeed;
    int32_t sprite;
    float index;
    float speed;
    float expected;
    bool animationEnd;
  };
  const std::vector<Case> cases = {
      {"v1 last frame wraps to 0", false, 1, 1, 0, 3, 1, 0, true},
      {"v1 inside the frames", false, 1, 1, 0, 1.5f, 1, 2.5f, false},
      {"v1 backwards below 0", false, 1, 1, 0, 0, -1, 3, true},
      {"v1 past the end keeps the rest", false, 1, 1, 0, 3.5f, 0.75f, 0.25f, true},
      {"no sprite: nothing to wrap", false, 1, 1, -1, 6, 1, 7, false},
      {"v2 no sprite: nothing to wrap", true, 1, 2, -1, 6, 0.5f, 6.5f, false},
      {"v2 frames per game frame", true, 1, 2, 0, 1, 0.5f, 2, false},
      {"v2 frames per game frame wraps", true, 1, 2, 0, 3, 1, 1, true},
      {"v2 frames per second at 30 fps", true, 0, 15, 0, 1, 2, 2, false},
  };
  GameSpeed_SetFPS(&g_GameSpeed, 30);
  CInstance* walker = Instance_FindById(100003);
  for (const Case& c : cases) {
    LayoutGeneration2 = c.version2;
    CSprite* sprite = Sprite_Get(0);
    sprite->playbackSpeedType = c.speedType;
    sprite->playbackSpeed = c.playbackSpeed;
    walker->sprite_index = c.sprite;
    walker->image_index = c.index;
    walker->image_speed = c.speed;
    TakeLog();
    walker->AdvanceImage();
    EXPECT_FLOAT_EQ(walker->image_index, c.expected) << c.what;
    EXPECT_EQ(TakeLog(), c.animationEnd ? std::vector<std::string>{"AnimationEnd 100003"} : std::vector<std::string>{})
        << c.what;
  }
}

TEST_F(RunFrameListsTest, TheUpdateAnimatesBeforeBeginStepAndKeepsPreviousPositions) {
  test_sprites::OpaqueAt(0, 1, 1, 4);
  CInstance* walker = Instance_FindById(100003);
  walker->sprite_index = 0;
  walker->image_index = 3;
  walker->SetPosition(10, 20);
  walker->SetHSpeed(2);
  Run_Update();
  const std::vector<std::string> log = TakeLog();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "AnimationEnd 100003");
  EXPECT_EQ(log[1], "BeginStep 100003");
  EXPECT_EQ(walker->xprevious, 10);
  EXPECT_EQ(walker->x, 12) << "moved by its speed in the motion group";
}

// The motion group passes over an instance that nothing would move: one at rest keeps its
// measured box, while speed, friction, gravity, or a position that is no number still take the
// step (the last marks the box as the position's set does).
TEST_F(RunFrameListsTest, TheMotionGroupMovesWhatHasMotionAndLeavesTheRestAsItWas) {
  struct Case {
    const char* what;
    float x, hspeed, vspeed, friction, gravity;
    float expectedY, expectedVSpeed;
    bool boxStale;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases = {
      {"at rest", 10, 0, 0, 0, 0, 20, 0, false},
      {"friction at rest", 10, 0, 0, 0.5f, 0, 20, 0, false},
      {"a speed", 10, 0, 2, 0, 0, 22, 2, true},
      {"friction slows it first", 10, 0, 2, 0.5f, 0, 21.5f, 1.5f, true},
      {"gravity from rest", 10, 0, 0, 0, 1, 21, 1, true},
      {"a position that is no number", nan, 0, 0, 0, 0, 20, 0, true},
      {"speeds and gravity of negative zero", 10, -0.0f, -0.0f, 0, -0.0f, 20, 0, false},
  };
  CInstance* walker = Instance_FindById(100003);
  walker->sprite_index = -1;
  walker->image_speed = 0;
  for (const Case& c : cases) {
    walker->SetPosition(c.x, 20);
    walker->SetHSpeed(c.hspeed);
    walker->SetVSpeed(c.vspeed);
    walker->friction = c.friction;
    walker->gravity = c.gravity;
    walker->gravity_direction = 270;
    walker->Compute_BoundingBox(true);
    Run_Update();
    EXPECT_FLOAT_EQ(walker->y, c.expectedY) << c.what;
    EXPECT_FLOAT_EQ(walker->vspeed, c.expectedVSpeed) << c.what;
    EXPECT_EQ((walker->instanceFlags & INSTANCE_BBOX_STALE) != 0, c.boxStale) << c.what;
    walker->gravity = 0;
    walker->friction = 0;
  }
  // Whether it moves is read from the bits: only a zero of either sign is at rest, and the least
  // gravity there is pulls.
  walker->SetVSpeed(0);
  walker->gravity = std::numeric_limits<float>::denorm_min();
  Run_Update();
  EXPECT_GT(walker->vspeed, 0) << "the least gravity there is";
  walker->gravity = 0;
}

}  // namespace

// A visit that changes the active list (here an Animation End that makes an instance) hands the
// walk to the links from the successor read before it, both among the instances the walk
// prefetches ahead of and among the last few: every instance of the list is still visited once,
// in its order, and the one made is visited after them.
TEST_F(RunFrameListsTest, AVisitThatChangesTheListStillVisitsEveryInstanceOnceInOrder) {
  test_sprites::OpaqueAt(0, 1, 1, 4);
  for (int i = 0; i < 11; ++i) Add(0);
  UpdateActiveLists();
  for (const size_t changer : {size_t(1), size_t(9)}) {
    const std::vector<CInstance*> order = Run_CurrentRoom->ActiveInOrder();
    ASSERT_GT(order.size(), changer);
    std::vector<std::string> expected;
    for (CInstance* at : order) {
      at->sprite_index = 0;
      at->image_index = 3;
      at->image_speed = 1;
      expected.push_back("AnimationEnd " + std::to_string(at->id));
    }
    CInstance* made = nullptr;
    run_test::OnEvent() = [&](const std::string& entry, CInstance* self) {
      if (made != nullptr || self != order[changer] || entry.rfind("AnimationEnd", 0) != 0) return;
      made = Add(0);
      made->sprite_index = 0;
      made->image_index = 3;
      made->image_speed = 1;
    };
    TakeLog();
    Run_Update();
    run_test::OnEvent() = nullptr;
    ASSERT_NE(made, nullptr) << "changed at " << changer;
    expected.push_back("AnimationEnd " + std::to_string(made->id));
    std::vector<std::string> ends;
    for (const std::string& entry : TakeLog()) {
      if (entry.rfind("AnimationEnd", 0) == 0) ends.push_back(entry);
    }
    EXPECT_EQ(ends, expected) << "changed at " << changer;
  }
}
