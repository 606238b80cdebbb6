// The animated removal: the break effect plays on the item's slot button and removes the item
// when it ends, after which every button shows the shifted contents and is no longer consumed.
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "tests/game/items/SlotButtons.h"

KV_DECLARE_SCRIPT(item_delete);

namespace items_test {
namespace {

using ksl::Value;
using namespace items;

constexpr int32_t kObjFx = 96;
constexpr int32_t kBreakSprite = 152;

class ItemDelete : public ItemsRun {
 protected:
  Value Var(const Value& instance, const char* name) const {
    return game_test::CallBuiltin("variable_instance_get", {instance, name});
  }
  std::vector<Value> Effects() const {
    std::vector<Value> out;
    for (CInstance* i : run->Instances(kObjFx)) out.push_back(Value(double(i->id)));
    return out;
  }
};

TEST_F(ItemDelete, TheBreakEffectRemovesItsSlotWhenItEnds) {
  Push({2, 20});
  Push({2, 21});
  Push({2, 22});
  const Value first = MakeSlotButton(2, 0);
  const Value target = MakeSlotButton(2, 1);
  const Value other = MakeSlotButton(3, 1);  // the same slot of another container
  game_test::CallBuiltin("variable_instance_set", {target, "x", 140});
  game_test::CallBuiltin("variable_instance_set", {target, "y", 90});
  for (const Value& b : {first, target, other}) game_test::CallBuiltin("variable_instance_set", {b, "consumed", true});

  game_test::CallScript(ksl_Script_item_delete, {2, 1});
  const std::vector<Value> effects = Effects();
  ASSERT_EQ(effects.size(), 1u);
  const Value effect = effects[0];
  EXPECT_EQ(Var(effect, "sprite_index").Real(), kBreakSprite);
  EXPECT_EQ(Var(effect, "anim_speed").Real(), 3);
  EXPECT_EQ(Var(effect, "x").Real(), 140);
  EXPECT_EQ(Var(effect, "y").Real(), 90);
  EXPECT_EQ(Var(effect, "inv_alignment").Real(), 2);
  EXPECT_EQ(Var(effect, "inv_type").Real(), 1);
  EXPECT_EQ(run->Alarm(Instance_FindById(target.Int()), 3), 3);  // shown as consumed from the third step
  EXPECT_EQ(run->Alarm(Instance_FindById(first.Int()), 3), -1);

  // The item stays in its slot while the effect plays.
  const double length = game_test::CallBuiltin("sprite_get_number", {kBreakSprite}).Real() * 3;
  run->Frames(int32_t(length) - 1);
  EXPECT_EQ(Size(2), 3);
  EXPECT_EQ(Slot(2, 1, kItemId).Real(), 21);
  for (int32_t n = 0; n < 5 && !Effects().empty(); ++n) run->Frames(1);
  EXPECT_TRUE(Effects().empty());
  EXPECT_EQ(Size(2), 2);
  EXPECT_EQ(Slot(2, 1, kItemId).Real(), 22);
  EXPECT_EQ(Var(target, "ind").Real(), 22);
  for (const Value& b : {first, target, other}) EXPECT_FALSE(Var(b, "consumed").Truth());
}

TEST_F(ItemDelete, ASlotWithoutAButtonRemovesNothing) {
  Push({2, 20});
  MakeSlotButton(2, 3);
  game_test::CallScript(ksl_Script_item_delete, {2, 0});
  EXPECT_TRUE(Effects().empty());
  run->Frames(30);
  EXPECT_EQ(Size(2), 1);
}

}  // namespace
}  // namespace items_test
