// The run state of one game on the default data, after the boot: define_globals (its objects
// made once per room, the slot buttons' places, the lists of an earlier call freed) and
// game_start, new or continued, watched through the stand-ins of the savers and the town.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

KV_DECLARE_SCRIPT(define_globals);
KV_DECLARE_SCRIPT(game_start);
KV_DECLARE_SCRIPT(get_char_stats);

namespace game_test {
namespace {

constexpr int32_t kObjHearts = 83;
constexpr int32_t kObjInvBtn = 90;
constexpr int32_t kObjTooltip = 26;
constexpr int32_t kObjWoundOverlay = 44;
constexpr int32_t kObjInventoryOverlay = 24;
constexpr int32_t kObjBg = 93;
constexpr int32_t kObjControl = 76;
constexpr int32_t kDsTypeList = 2;

class RunState : public DefaultDataRunTest {
 protected:
  static ksl::Value At(const ksl::Value& array, int32_t i) { return ArrayAt(array, i); }
  static double Length(const ksl::Value& array) { return ArrayLength(array); }
  size_t Count(int32_t object) { return run->Instances(object).size(); }
  std::vector<const LoggedCall*> CallsOf(const char* name) {
    std::vector<const LoggedCall*> found;
    for (const LoggedCall& c : run->Calls()) {
      if (c.name == name) found.push_back(&c);
    }
    return found;
  }
};

TEST_F(RunState, DefineGlobalsMakesThePanelsAndSeventyOneSlotButtonsOnce) {
  run->LogInsteadOf<"define_structures_spawn_chance">();  // its table is the map tests'
  CallScript(ksl_Script_define_globals, {});
  ASSERT_EQ(Count(kObjInvBtn), 71u);
  EXPECT_EQ(Count(kObjHearts), 3u);
  EXPECT_EQ(Count(kObjTooltip), 1u);
  EXPECT_EQ(Count(kObjWoundOverlay), 1u);
  EXPECT_EQ(Count(kObjInventoryOverlay), 1u);
  EXPECT_EQ(Count(kObjBg), 1u);

  // Per container: how many buttons, their row, and the order the bag's slots were made in.
  std::map<int32_t, std::vector<CInstance*>> byContainer;
  for (CInstance* b : run->Instances(kObjInvBtn)) byContainer[run->Variable(b, "alignment").Int()].push_back(b);
  const double step = run->Global("g_inv_xstep").Real();
  for (int32_t k = 6; k <= 9; ++k) {
    ASSERT_EQ(byContainer[k].size(), 3u) << k;
    for (int32_t j = 0; j < 3; ++j) {
      CInstance* b = byContainer[k][size_t(j)];
      EXPECT_EQ(run->Variable(b, "pos").Real(), j);
      EXPECT_TRUE(run->Variable(b, "equipable").Truth());
      EXPECT_FLOAT_EQ(b->x, float(160 + j * step));
      EXPECT_FLOAT_EQ(b->y, 235);
    }
  }
  ASSERT_EQ(byContainer[1].size(), 31u);
  EXPECT_EQ(run->Variable(byContainer[1].front(), "pos").Real(), 30);  // slot n first
  EXPECT_EQ(run->Variable(byContainer[1].back(), "pos").Real(), 0);
  EXPECT_FLOAT_EQ(byContainer[1].back()->x, 160);  // no shift for container 1
  EXPECT_FLOAT_EQ(byContainer[1].back()->y, 136);
  EXPECT_FALSE(run->Variable(byContainer[1].back(), "player").Truth());
  for (int32_t k = 2; k <= 5; ++k) {
    ASSERT_EQ(byContainer[k].size(), 7u) << k;
    CInstance* first = byContainer[k].back();  // slot 0, made last
    EXPECT_EQ(run->Variable(first, "type").Real(), 0);
    EXPECT_FLOAT_EQ(first->x, float(207 - 73));
    EXPECT_FLOAT_EQ(byContainer[k][5]->x, float(207 + step));
    EXPECT_FLOAT_EQ(first->y, 235);
    EXPECT_TRUE(run->Variable(first, "player").Truth());
  }
  std::vector<double> sides;
  for (CInstance* h : run->Instances(kObjHearts)) {
    if (run->Variable(h, "in_battle").Truth()) sides.push_back(run->Variable(h, "alignment").Real());
  }
  EXPECT_EQ(sides, (std::vector<double>{0, 1}));

  // The state: shapes and kinds.
  const ksl::Value stat = run->Global("g_stat");
  ASSERT_EQ(Length(stat), 4);
  const ksl::Value firstList = At(At(stat, 0), 0);
  EXPECT_NE(firstList.Real(), At(At(stat, 0), 1).Real());
  EXPECT_EQ(Length(run->Global("g_body")), 60);
  EXPECT_EQ(At(At(run->Global("g_base_value"), 4), 1).Real(), 0);  // stamina too
  EXPECT_EQ(run->Global("g_total_deaths").Kind(), uint32_t(KIND_BOOL));
  EXPECT_EQ(run->Global("g_current_quest").Kind(), uint32_t(KIND_INT64));
  EXPECT_EQ(Length(At(run->Global("g_smith_buff"), 3)), 4);
  for (int32_t c = 0; c < 4; ++c) {
    EXPECT_EQ(At(run->Global("g_starting_stamina"), c).Real(), CallScript(ksl_Script_get_char_stats, {c, 4}).Real());
  }
  // The per-map flags are defined, false, from here on (a room that reads one before the map
  // starts, as the victory room reads `choice`, finds it).
  for (const char* flag : {"blacksmith", "shop", "shrine", "tavern", "witch", "bank", "boss", "challenge", "choice",
                           "smoke_bomb_used"}) {
    EXPECT_EQ(run->Global(flag).Kind(), uint32_t(KIND_BOOL)) << flag;
    EXPECT_FALSE(run->Global(flag).Truth()) << flag;
  }
  EXPECT_EQ(CallsOf("define_structures_spawn_chance").size(), 1u);

  // A second call in the same room makes nothing more and frees the earlier lists.
  // Mark the first call's lists: a list left alive keeps its entry, a freed id given out again
  // comes back empty.
  const ksl::Value firstBg = run->Global("g_bg_object");
  CallBuiltin("ds_list_add", {firstList, 5});
  CallBuiltin("ds_list_add", {firstBg, 5});
  CallScript(ksl_Script_define_globals, {});
  EXPECT_EQ(Count(kObjInvBtn), 71u);
  EXPECT_EQ(Count(kObjHearts), 3u);
  EXPECT_EQ(Count(kObjTooltip), 1u);
  EXPECT_EQ(Count(kObjBg), 1u);
  const ksl::Value again = At(At(run->Global("g_stat"), 0), 0);
  EXPECT_TRUE(CallBuiltin("ds_exists", {again, kDsTypeList}).Truth());
  EXPECT_TRUE(CallBuiltin("ds_exists", {run->Global("g_bg_object"), kDsTypeList}).Truth());
  for (const ksl::Value& old : {firstList, firstBg}) {
    const bool alive = CallBuiltin("ds_exists", {old, kDsTypeList}).Truth();
    EXPECT_TRUE(!alive || CallBuiltin("ds_list_size", {old}).Real() == 0) << "a list of the first call is left";
  }
  int32_t live = 0;
  for (int32_t nest = 0; nest < 4; ++nest) {
    for (int32_t side = 0; side < 2; ++side) {
      if (CallBuiltin("ds_exists", {At(At(run->Global("g_stat"), nest), side), kDsTypeList}).Truth()) ++live;
    }
  }
  EXPECT_EQ(live, 8);
}

// The tooltip box outlives its room: a second game's set-up (a continue after a new game) that
// made another would draw every hovered icon's box twice, one over the other.
TEST_F(RunState, ASecondSetUpDrawsAHoveredIconsTooltipOnce) {
  constexpr int32_t kObjBtn = 84, kInfoIcon = 117;
  run->LogInsteadOf<"define_structures_spawn_chance">();
  run->LogInsteadOf<"draw_tooltip">();
  CallScript(ksl_Script_define_globals, {});
  CallScript(ksl_Script_define_globals, {});
  run->SetGlobal("g_battle_ui_visible", true);
  const ksl::Value icon = CallBuiltin("instance_create_depth", {300, 60, 0, kObjBtn});
  CallBuiltin("variable_instance_set", {icon, "type", kInfoIcon});
  CallBuiltin("variable_instance_set", {icon, "pos", 1});
  run->MouseMove(304, 64);
  run->Frames(2);
  ASSERT_TRUE(CallBuiltin("variable_instance_get", {icon, "mouseover"}).Truth()) << "the pointer rests on the icon";
  const auto boxes = [&] {
    size_t n = 0;
    for (const LoggedCall* c : CallsOf("draw_tooltip")) n += c->args.at(4).Real() == kInfoIcon;
    return n;
  };
  const size_t before = boxes();
  run->Frames(1);
  EXPECT_EQ(boxes() - before, 1u) << "one box for the hovered icon, not one per tooltip object";
}

TEST_F(RunState, ANewGameBuildsTheTownStateAndSelectsClassZero) {
  ASSERT_EQ(Count(kObjControl), 1u);
  run->LogInsteadOf<"apply_town_upgrades">();
  run->LogInsteadOf<"return_to_town">();
  run->SetGlobal("g_character_class", 3);
  // The starting weapon is recorded where it is given, for the order below.
  run->OverrideScript("ksl_Script_inv_push_starting_weapon",
                      [](KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
                        CallLog_Record("inv_push_starting_weapon", argc, args);
                        return result;
                      });
  CallScript(ksl_Script_game_start, {true});
  EXPECT_EQ(Count(kObjInvBtn), 71u);
  const auto upgrades = CallsOf("apply_town_upgrades");
  ASSERT_EQ(upgrades.size(), 5u);
  for (int32_t b = 0; b < 5; ++b) {
    EXPECT_EQ(upgrades[size_t(b)]->args.at(0).Real(), b);
    EXPECT_EQ(At(run->Global("g_building_level"), b).Real(), 1);
  }
  // The starting weapon, the town, then class 0 made current (which pushes its starting weapon).
  std::vector<std::string> order;
  for (const LoggedCall& c : run->Calls()) {
    if (c.name == "inv_push_starting_weapon" || c.name == "return_to_town") {
      order.push_back(c.name);
    }
  }
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3),
            (std::vector<std::string>{"inv_push_starting_weapon", "return_to_town", "inv_push_starting_weapon"}));
  EXPECT_TRUE(CallsOf("inv_push_starting_weapon")[0]->args.at(0).Truth());
  EXPECT_EQ(CallsOf("return_to_town").size(), 1u);
  EXPECT_STREQ(At(run->Global("g_character_name"), 0).Text(), "fleet");
  EXPECT_EQ(run->Global("g_gold").Real(), 0);
  EXPECT_EQ(run->Global("g_key_count").Real(), 0);
  EXPECT_EQ(run->Global("current_bank_items").Real(), -1);
  ASSERT_EQ(Length(run->Global("g_journal_unlocked")), 29);
  EXPECT_FALSE(At(run->Global("g_journal_unlocked"), 28).Truth());
  EXPECT_EQ(run->Global("g_character_class").Real(), 0);
  // The controller's timers: [stat][side] except the two by stat alone; g_chain [side][stat 0-3].
  CInstance* control = run->Instances(kObjControl).at(0);
  EXPECT_EQ(At(At(run->Variable(control, "stat_dir"), 4), 1).Real(), 1);
  EXPECT_EQ(Length(run->Variable(control, "stat_buff_time")), 5);
  EXPECT_EQ(Length(At(run->Variable(control, "stat_buff_time"), 0)), 2);
  EXPECT_EQ(Length(run->Variable(control, "stat_icon_time")), 5);
  EXPECT_EQ(At(run->Variable(control, "chest_lock_time"), 4).Real(), 0);
  EXPECT_EQ(Length(run->Global("g_chain")), 2);
  EXPECT_EQ(Length(At(run->Global("g_chain"), 1)), 4);
  EXPECT_EQ(At(At(run->Global("g_stat_value"), 4), 1).Real(), 0);
  EXPECT_TRUE(CallsOf("obj_save Create").empty());
}

TEST_F(RunState, AContinueHandsTheSaveFileToTheSaverTheSwitchChooses) {
  const struct {
    bool newSaving, challenge;
    std::vector<ksl::Value> arguments;
    const char* saver;
    const char* file;
    double mode;
  } kCases[] = {
      {true, false, {}, "obj_save", "default/slot1.hlm", 0},
      {true, false, {false}, "obj_save", "default/slot1.hlm", 0},
      {true, true, {}, "obj_save", "default/challengerun.hlm", 1},
      {false, false, {}, "obj_save_bak", "default/slot1.hlm", 0},
      {false, true, {}, "obj_save_bak", "default/challengerun.hlm", 1},
  };
  for (const auto& c : kCases) {
    run.reset();
    run = std::make_unique<GameRun>();
    ASSERT_TRUE(run->Running());
    run->LogInsteadOf<"return_to_town">();
    run->SetGlobal("DIP_new_saving", c.newSaving);
    run->SetGlobal("g_challenge_mode", c.challenge);
    run->SetGlobal("g_current_save", "default/slot1.hlm");
    run->SetGlobal("g_highest_chapter", 4);
    if (c.arguments.empty()) {
      CallScript(ksl_Script_game_start, {});
    } else {
      CallScript(ksl_Script_game_start, {c.arguments[0]});
    }
    EXPECT_EQ(run->Global("g_highest_chapter").Real(), 0);
    EXPECT_TRUE(CallsOf("return_to_town").empty());
    // Either saver is built: its fields show what it was handed, and it reads the file in its
    // first Step.
    const auto savers = run->Instances(std::string(c.saver) == "obj_save" ? 58 : 71);
    ASSERT_EQ(savers.size(), 1u) << c.saver;
    EXPECT_TRUE(run->Variable(savers[0], "loading").Truth());
    EXPECT_EQ(run->Variable(savers[0], "save_mode").Real(), c.mode);
    EXPECT_STREQ(run->Variable(savers[0], "load_filename").Text(), c.file);
    run->Frames(1);
    EXPECT_TRUE(run->Variable(savers[0], "init").Truth());
    EXPECT_TRUE(run->ScriptErrors().empty());
  }
}

}  // namespace
}  // namespace game_test
