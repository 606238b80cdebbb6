// The activation built-ins over a small world of 16x16 instances: by target, all at once and by
// region, with the frame's application of the queued changes in between where it matters.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/BuiltinCallTestSupport.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Function/FunctionInstance.h"
#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Files/Object/InstanceTestWorld.h"
#include "runtime/Files/Run/RunPendingChanges.h"

namespace {

using instance_test::InstanceWorld;
using value_test::Number;
using value_test::Value;
using namespace game_builtins;

// kHero must stay the highest number, because SetUp gives the sprite to objects 0 to kHero in a
// loop. The tests rely on a change having two stages: the built-in sets or clears an instance's
// deactivated flag at once, and UpdateActiveLists later moves the instance between the room's
// lists.
constexpr int32_t kTile = 0;
constexpr int32_t kCrackedTile = 1;  // child of kTile
constexpr int32_t kHero = 2;

class GameActivationBuiltinsTest : public InstanceWorld {
 protected:
  void SetUp() override {
    InstanceWorld::SetUp();
    // One opaque 16x16 sprite serves all three objects, so an instance at x covers x to x + 15,
    // which the region tests count on.
    test_sprites::OpaqueAt(0, 16, 16, 1);
    Define(kTile, "obj_tile");
    Define(kCrackedTile, "obj_cracked_tile", kTile);
    Define(kHero, "obj_hero");
    for (int32_t i = 0; i <= kHero; ++i) Object_Get(i)->spriteIndex = 0;
  }

  // Passes no other instance, so a target of -2 has nothing to name in these tests.
  static void Call(BuiltinFunctionHandler handler, KVObjectBase* self, std::initializer_list<double> arguments) {
    call_test::CallHandler(handler, "builtin", self, nullptr, call_test::Numbers(arguments));
  }
  static bool Deactivated(const CInstance* instance) { return (instance->instanceFlags & INSTANCE_DEACTIVATED) != 0; }
};

TEST_F(GameActivationBuiltinsTest, DeactivateAllWithAndWithoutNotMe) {
  CInstance* hero = Spawn(kHero, 0, 0);
  CInstance* tile = Spawn(kTile, 50, 0);
  // The 1 is notme: it spares the hero, who is self. With 0 further down, the hero goes too.
  Call(F_InstanceDeactivateAll, hero, {1});
  EXPECT_FALSE(Deactivated(hero));
  EXPECT_TRUE(Deactivated(tile));
  Call(F_InstanceActivateAll, nullptr, {});
  // Applies the queued activations, so the second round starts with both instances back in the
  // active list.
  UpdateActiveLists();
  EXPECT_FALSE(Deactivated(tile));
  Call(F_InstanceDeactivateAll, hero, {0});
  EXPECT_TRUE(Deactivated(hero));
  EXPECT_TRUE(Deactivated(tile));
}

TEST_F(GameActivationBuiltinsTest, DeactivatedThisFrameIsAlreadyInTheDeactivatedList) {
  CInstance* tile = Spawn(kTile, 0, 0);
  Call(F_InstanceDeactivateObject, nullptr, {kTile});
  ASSERT_EQ(Run_CurrentRoom->activeFirst, tile);  // the frame has not moved it yet
  // The tile carries the flag but still heads the active list, so this list has to include
  // instances waiting to be moved. Otherwise the activation below would miss something deactivated
  // in the same frame.
  PointerList<CInstance>& deactivated = Room_DeactivatedInstances();
  ASSERT_EQ(deactivated.Count(), 1);
  EXPECT_EQ(deactivated[0], tile);
  Call(F_InstanceActivateObject, nullptr, {kTile});
  EXPECT_FALSE(Deactivated(tile));
}

TEST_F(GameActivationBuiltinsTest, ActivateObjectByTarget) {
  CInstance* plain = Spawn(kTile, 0, 0);
  CInstance* cracked = Spawn(kCrackedTile, 20, 0);
  CInstance* hero = Spawn(kHero, 40, 0);
  struct Case {
    const char* name;
    double target;
    std::vector<CInstance*> activated;
  };
  const Case cases[] = {
      {"object with its descendants", kTile, {plain, cracked}},
      {"child object only", kCrackedTile, {cracked}},
      {"an id", double(hero->id), {hero}},
      {"all", -3, {plain, cracked, hero}},
      {"self", -1, {plain}},
      {"noone", -4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with all three instances deactivated and moved, so whatever is awake
    // afterwards was woken by that case's target alone.
    Call(F_InstanceDeactivateAll, nullptr, {0});
    UpdateActiveLists();
    // Self is the plain tile, itself deactivated at this point, and target -1 must still find it.
    Call(F_InstanceActivateObject, plain, {c.target});
    for (CInstance* instance : {plain, cracked, hero}) {
      const bool wanted = std::find(c.activated.begin(), c.activated.end(), instance) != c.activated.end();
      EXPECT_EQ(Deactivated(instance), !wanted) << instance->id;
    }
  }
  // An active instance named by id stays as it is.
  Call(F_InstanceActivateAll, nullptr, {});
  // Empties the queue of the activations just made, so that a count of 0 below can only mean the
  // last call added nothing.
  UpdateActiveLists();
  Call(F_InstanceActivateObject, nullptr, {double(hero->id)});
  EXPECT_EQ(Instance_ActivationChangeList().Count(), 0);
}

TEST_F(GameActivationBuiltinsTest, DeactivateRegionInsideAndOutside) {
  CInstance* inside = Spawn(kTile, 10, 10);    // box 10..25
  CInstance* touching = Spawn(kTile, 40, 10);  // box 40..55: its left edge is the region's right edge
  CInstance* away = Spawn(kTile, 200, 200);
  // Region 0,0 to 40,40 (left, top, width, height).
  Call(F_InstanceDeactivateRegion, nullptr, {0, 0, 40, 40, 1, 0});
  EXPECT_TRUE(Deactivated(inside));
  EXPECT_TRUE(Deactivated(touching));
  EXPECT_FALSE(Deactivated(away));

  Call(F_InstanceActivateAll, nullptr, {});
  UpdateActiveLists();
  // With inside 0 the choice is reversed, and the touching tile is spared because it still counts
  // as inside. Self lies in the region as well, so notme makes no difference to the result.
  Call(F_InstanceDeactivateRegion, inside, {0, 0, 40, 40, 0, 1});
  EXPECT_FALSE(Deactivated(inside));
  EXPECT_FALSE(Deactivated(touching));
  EXPECT_TRUE(Deactivated(away));
}

TEST_F(GameActivationBuiltinsTest, ActivateRegionWakesWhatTheRegionTouches) {
  CInstance* inside = Spawn(kTile, 10, 10);
  CInstance* away = Spawn(kTile, 200, 200);
  CInstance* shapeless = Spawn(kHero, 30, 30);
  // Without a sprite the hero has no box to test, yet its position 30,30 lies within 0 to 40 both
  // ways.
  shapeless->SetSpriteIndex(-1);
  Call(F_InstanceDeactivateAll, nullptr, {0});
  UpdateActiveLists();
  ASSERT_EQ(Run_CurrentRoom->deactivatedCount, 3);
  Call(F_InstanceActivateRegion, nullptr, {0, 0, 40, 40, 1});
  EXPECT_FALSE(Deactivated(inside));
  EXPECT_TRUE(Deactivated(away));
  EXPECT_FALSE(Deactivated(shapeless));  // tested by its position
  UpdateActiveLists();
  // Two of the three were woken, but the count drops from 3 to 1 only once the lists are updated.
  EXPECT_EQ(Run_CurrentRoom->deactivatedCount, 1);

  // The final 0 selects what lies outside the region, which wakes the tile at 200,200.
  Call(F_InstanceActivateRegion, nullptr, {0, 0, 40, 40, 0});
  EXPECT_FALSE(Deactivated(away));
}

}  // namespace
