// The two development objects on the default data: the attack list overlay (its columns of eleven,
// the split frame of an attack of two categories) and the town placement tool (sprite cycling,
// arrow steps, placed instances with rising depths).
#include <gtest/gtest.h>

#include <string>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

void ksl_Object_obj_town_position_test_Mouse_5(KVObjectBase* self, KVObjectBase* other);

namespace game_test {
namespace {

constexpr int32_t kObjAbilityTest = 47;
constexpr int32_t kObjTownPositionTest = 108;
constexpr int32_t kObjPlaced = 3;
constexpr int32_t kKeyRight = 39, kKeyDown = 40, kKeyEnter = 13;
constexpr uint32_t kConnect = 0x0000FF, kTech = 0x00FF00, kTrap = 0xFF0000;

using DebugOverlays = DefaultDataRunTest;

KV_VARIABLE(should_connect);
KV_VARIABLE(is_a_trap);
KV_VARIABLE(is_a_tech);

// Attack 1 connects and is a trap, attack 2 is a tech and a trap; every other one only a trap.
RValue* TwoCategoryAttacks(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  const int32_t id = RValue_ToInt32(args[0]);
  ksl::Value record = ksl::NewStruct();
  ksl::Scope fields(record.Object());
  fields[v_should_connect] = id == 1;
  fields[v_is_a_tech] = id == 2;
  fields[v_is_a_trap] = true;
  return ksl::Return(result, std::move(record));
}

TEST_F(DebugOverlays, TheAttackListFillsColumnsOfElevenAndSplitsTwoCategoryFrames) {
  run->SetGlobal("g_cc_connect_lt", double(kConnect));
  run->SetGlobal("g_cc_tech_lt", double(kTech));
  run->SetGlobal("g_cc_trap_lt", double(kTrap));
  run->OverrideScript("ksl_Script_get_attack_data", TwoCategoryAttacks);
  CallBuiltin("instance_create_depth", {0, 0, 0, kObjAbilityTest});
  run->Frames(1);
  std::vector<DrawRecord> icons, halves, frames;
  for (const RecordedDraw& d : run->DrawsOfFrame(1)) {
    if (std::string(d.record.call) != "draw_sprite_ext") continue;
    if (d.record.sprite == 346) icons.push_back(d.record);
    if (d.record.sprite == 630) halves.push_back(d.record);
    if (d.record.sprite == 539) frames.push_back(d.record);
  }
  ASSERT_EQ(icons.size(), 60u);
  EXPECT_EQ(icons[10].frame, 10);
  EXPECT_FLOAT_EQ(icons[10].x, 33);
  EXPECT_FLOAT_EQ(icons[10].y, 35 + 10 * 20 + 3);
  EXPECT_FLOAT_EQ(icons[11].x, 123);  // attack 11 opens the second column at (120, 35)
  EXPECT_FLOAT_EQ(icons[11].y, 38);
  EXPECT_FLOAT_EQ(icons[59].x, 30 + 5 * 90 + 3);
  ASSERT_EQ(halves.size(), 4u);
  EXPECT_EQ(halves[0].colour, kConnect);  // connect and trap
  EXPECT_EQ(halves[1].colour, kTrap);
  EXPECT_FLOAT_EQ(halves[1].xScale, -1);
  EXPECT_FLOAT_EQ(halves[1].x, 50);
  EXPECT_EQ(halves[2].colour, kTech);  // tech and trap
  EXPECT_EQ(halves[3].colour, kTrap);
  ASSERT_EQ(frames.size(), 58u);
  EXPECT_EQ(frames[0].colour, kTrap);
}

TEST_F(DebugOverlays, TheTownToolCyclesItsSpritesStepsAndPlacesInstances) {
  CallBuiltin("instance_create_depth", {100, 100, 0, kObjTownPositionTest});
  ASSERT_EQ(run->Instances(kObjTownPositionTest).size(), 1u);
  CInstance* tool = run->Instances(kObjTownPositionTest).at(0);
  EXPECT_EQ(run->Variable(tool, "sprite_index").Real(), 489);
  // The right-button press on the tool, as the mouse pass raises it under the pointer.
  for (double sprite : {850, 468, 812, 529, 619, 489}) {
    ksl_Object_obj_town_position_test_Mouse_5(tool, tool);
    EXPECT_EQ(run->Variable(tool, "sprite_index").Real(), sprite);
  }
  std::string shown;
  for (const std::string& m : run->DebugMessages()) {
    // Not the start-up lines of the text library and the input-device object.
    if (m.rfind("Typeset: ", 0) != 0 && m != "OBJ_GP IS CREATED") shown += m + " ";
  }
  EXPECT_EQ(shown, "1 2 3 4 5 0 ");

  run->Frames(1);
  for (int32_t key : {kKeyRight, kKeyRight, kKeyDown}) {
    run->KeyPress(key);
    run->Frames(1);
    run->KeyRelease(key);
    run->Frames(1);
  }
  EXPECT_FLOAT_EQ(tool->x, 104);
  EXPECT_FLOAT_EQ(tool->y, 102);
  for (int32_t i = 0; i < 3; ++i) {
    run->KeyPress(kKeyEnter);
    run->Frames(1);
    run->KeyRelease(kKeyEnter);
    run->Frames(1);
  }
  const std::vector<CInstance*> placed = run->Instances(kObjPlaced);
  ASSERT_EQ(placed.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(placed[i]->depth, float(i));
    EXPECT_FLOAT_EQ(placed[i]->x, 104);
    EXPECT_EQ(run->Variable(placed[i], "sprite_index").Real(), 489);
  }
  EXPECT_EQ(run->DebugMessages().back(), "y-->102");
}

}  // namespace
}  // namespace game_test
