// The battle's HUD buttons: the wound buttons' attack choice (pressed with the mouse, as the
// player does) and the stamina buttons' rules of when stamina may be spent.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/game/battle/DiceTestSupport.h"
#include "tests/game/battle/HudTestSupport.h"

namespace battle_test {
namespace {

using namespace battle;

inline bool g_half_draft = false;  // has_wound(_, 25) answers

inline RValue* HalfDraft(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  return Answer(result, g_half_draft && Value(args[1]) == Value(25));
}

class HudRun : public RulesRun {
 protected:
  void SetUp() override {
    RulesRun::SetUp();
    if (!run) return;
    g_half_draft = false;
    run->OverrideScript("ksl_Script_has_wound", HalfDraft);
    run->LogInsteadOf<"sound_play">();
    run->LogInsteadOf<"calculate_attack_result">();
    run->LogInsteadOf<"buff_stat_with_stamina">();
    run->SetGlobal("g_stat_multiplier", Table(5, 2, 1));
    run->SetGlobal("g_stamina", Table(5, 2));
    for (const char* flag : {"g_paused", "g_greed_trading", "g_greed_voracity_pause", "miss_tooltip", "relocate",
                             "can_discard", "discard_tooltip", "can", "steal_tooltip", "DEF_is_ATK"}) {
      run->SetGlobal(flag, false);
    }
    run->SetGlobal("g_tutorial_progression", 0);
    run->SetGlobal("g_bait_tutorial", 0);
    run->SetGlobal("finale_progression", 0);
    run->SetGlobal("dice_drafted", 6);
    run->SetGlobal("g_pointer", Array({0, 0}));
    run->SetGlobal("g_attack_number", Array({3, 3}));
  }
  // The stat table as [ATK, DEF, ACC, SPD, STA] of the hero and of the enemy.
  void Stats(std::vector<double> hero, std::vector<double> enemy) {
    for (int32_t stat = 0; stat < 5; ++stat) {
      SetCell("g_stat_value", stat, kHero, hero.at(stat));
      SetCell("g_stat_value", stat, kEnemy, enemy.at(stat));
    }
  }
  // Both columns of three attacks made afresh, as the battle makes them.
  void Columns() {
    game_test::CallBuiltin("instance_destroy", {kObjWoundBtn});
    Battle("create_wound_buttons", {});
    run->Frames(1);
  }
  Value Button(int32_t side, int32_t type) const { return WoundButton(*run, side, type); }
  // A click in the middle of the row, then one more frame.
  void Click(const Value& button) {
    run->MouseMove(Field(button, "x").Int() + 30, Field(button, "y").Int() + 8);
    run->Frames(1);
    run->MousePress();
    run->Frames(1);
    run->MouseRelease();
    run->Frames(1);
  }
  // The log from here on only.
  void ClearCalls() { mark_ = run->Calls().size(); }
  std::vector<game_test::LoggedCall> CallsOf(const char* name) const {
    std::vector<game_test::LoggedCall> out;
    const auto& calls = run->Calls();
    for (size_t i = mark_; i < calls.size(); ++i) {
      if (calls[i].name == name) out.push_back(calls[i]);
    }
    return out;
  }
  double F(const Value& instance, const char* field) const { return Field(instance, field).Real(); }
  KVObjectBase* Self(const Value& id) const {
    for (int32_t object : {kObjWoundBtn, kObjStaminaBtn}) {
      for (CInstance* instance : run->Instances(object)) {
        if (run->Variable(instance, "id") == id) return reinterpret_cast<KVObjectBase*>(instance);
      }
    }
    ADD_FAILURE() << "no button " << id.Real();
    return nullptr;
  }
  std::vector<double> Sounds() const {
    std::vector<double> out;
    for (const auto& call : CallsOf("sound_play")) out.push_back(call.args.at(0).Real());
    return out;
  }
  std::vector<std::string> Tooltips() const {
    std::vector<std::string> out;
    for (const auto& call : CallsOf("show_tooltip")) out.push_back(call.args.at(0).Text());
    return out;
  }
  std::vector<double> Attacks() const {
    std::vector<double> out;
    for (const auto& call : CallsOf("calculate_attack_result")) out.push_back(call.args.at(0).Real());
    return out;
  }

  size_t mark_ = 0;
};

TEST_F(HudRun, TheBattleMakesBothColumnsAndTheStaminaButtons) {
  Columns();
  EXPECT_EQ(run->Instances(kObjWoundBtn).size(), 8u);  // three slots and the cap per side
  EXPECT_EQ(F(Button(kHero, 3), "y"), 240);
  EXPECT_EQ(F(Button(kEnemy, 0), "x"), 391);
  EXPECT_FALSE(Field(Button(kHero, 0), "active").Truth());  // the cap never takes the pointer
  EXPECT_TRUE(Field(Button(kHero, 1), "active").Truth());
  EXPECT_EQ(F(Button(kHero, 1), "mouseover_max"), 4);
  // Each battle controller's Create made one minus and one plus button per stat row.
  EXPECT_GE(run->Instances(kObjStaminaBtn).size(), 8u);
}

TEST_F(HudRun, APressRefusedOrWarnedDoesNotAttack) {
  const struct {
    const char* what;
    std::vector<const char*> globals;  // set true
    int32_t side, type, drafted;
    std::vector<double> sounds;
    std::vector<std::string> tooltips;
  } cases[] = {
      {"an enemy slot", {}, kEnemy, 1, 6, {71}, {}},
      {"an incomplete draft", {}, kHero, 1, 5, {71}, {"T919"}},
      {"too many dice drafted", {}, kHero, 1, 7, {71}, {"T919"}},
      {"a greed trade", {"g_greed_trading"}, kHero, 1, 5, {71}, {}},
      {"out of reach", {}, kHero, 3, 6, {168}, {"T913"}},
      {"a relocation", {"relocate"}, kHero, 1, 6, {168, 71}, {}},
      {"a discard left", {"can_discard"}, kHero, 1, 6, {168}, {"T916"}},
      {"a steal left", {"can"}, kHero, 1, 6, {168}, {"T917"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearCalls();
    for (const char* flag : {"g_greed_trading", "relocate", "can_discard", "can", "miss_tooltip",
                             "discard_tooltip", "steal_tooltip"}) {
      run->SetGlobal(flag, false);
    }
    for (const char* flag : c.globals) run->SetGlobal(flag, true);
    run->SetGlobal("dice_drafted", c.drafted);
    Stats({5, 0, 1, 0, 0}, {0, 1, 0, 0, 0});
    Columns();
    ClearCalls();
    Click(Button(c.side, c.type));
    std::vector<double> sounds = Sounds();
    std::erase(sounds, 68);  // the hover's, when the pointer entered the new row
    EXPECT_EQ(sounds, c.sounds);
    EXPECT_EQ(Tooltips(), c.tooltips);
    EXPECT_TRUE(Attacks().empty());
    EXPECT_FALSE(Global("g_paused").Truth());
  }
}

TEST_F(HudRun, TheMissWarningShowsOnceThenTheAttackIsChosen) {
  Stats({5, 0, 1, 4, 0}, {0, 1, 0, 4, 0});  // ATK beats DEF, ACC 1 reaches slot 1 only
  Columns();
  const Value slot = Button(kHero, 2);
  Click(slot);
  EXPECT_EQ(Tooltips(), (std::vector<std::string>{"T913"}));
  EXPECT_TRUE(Global("miss_tooltip").Truth());
  run->SetGlobal("can", true);  // the steal flag is cleared by the choice
  run->SetGlobal("steal_tooltip", true);
  ClearCalls();
  SetField(slot, "mouseover", false);
  Click(slot);
  EXPECT_EQ(Sounds(), (std::vector<double>{68, 168}));
  EXPECT_EQ(Attacks(), (std::vector<double>{0}));  // a speed tie goes to the hero
  EXPECT_EQ(battle::At(Global("g_pointer"), kHero), 2);
  EXPECT_TRUE(Global("g_paused").Truth());
  EXPECT_FALSE(Global("can").Truth());
  EXPECT_FALSE(Global("draft").Truth());
  EXPECT_TRUE(Field(slot, "selected").Truth());
  EXPECT_GT(F(slot, "click_time"), 0);  // the click flash runs (the drawing advances it)
  EXPECT_FALSE(CallsOf("tooltip_clear").empty());
  const auto lines = run->DebugMessages();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "drafted_dice_needed--6"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "global.dice_drafted--6"), lines.end());
  // Paused now: every button is inactive and a further press does nothing.
  ClearCalls();
  Click(Button(kHero, 1));
  EXPECT_TRUE(Attacks().empty());
}

TEST_F(HudRun, TheHalfDraftWoundNeedsTwoDiceAndTheSlowerHeroStrikesSecond) {
  g_half_draft = true;
  run->SetGlobal("dice_drafted", 2);
  Stats({1, 0, 3, 2, 0}, {0, 1, 0, 5, 0});
  Columns();
  Click(Button(kHero, 1));
  EXPECT_EQ(Attacks(), (std::vector<double>{1}));
  const auto lines = run->DebugMessages();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "drafted_dice_needed--2"), lines.end());
}

TEST_F(HudRun, TheTutorialsKeepTheHeroToTheirSlot) {
  const struct {
    const char* what;
    int32_t step, bait, type;
    std::vector<std::string> tooltips;
    size_t attacks;
  } cases[] = {
      {"step 4 wants slot 2", 4, 0, 1, {"T945"}, 0},
      {"step 8 wants slot 3", 8, 0, 2, {"T945"}, 0},
      {"bait 7 wants slot 2", 0, 7, 1, {"T945"}, 0},
      {"bait 2 holds the attack", 0, 2, 1, {"T914"}, 0},
      {"step 8 on slot 3 with ATK under DEF", 8, 0, 3, {"T943"}, 0},
      {"step 4 on slot 2", 4, 0, 2, {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    run->SetGlobal("g_paused", false);
    run->SetGlobal("g_tutorial_progression", c.step);
    run->SetGlobal("g_bait_tutorial", c.bait);
    Stats({0, 0, 3, 0, 0}, {0, 1, 0, 0, 0});
    Columns();
    ClearCalls();
    Click(Button(kHero, c.type));
    EXPECT_EQ(Tooltips(), c.tooltips);
    EXPECT_EQ(Attacks().size(), c.attacks);
  }
  EXPECT_EQ(Global("g_tutorial_progression"), 5);  // the chosen attack moved the tutorial on
}

// Before the lesson's first roll its draft is dealt full, and a press on an attack is refused: it
// moves the lesson's line on the attacks on 30 steps later, however often the player presses.
TEST_F(HudRun, InTheLessonARefusedAttackArmsTheLessonsWaitOnce) {
  run->SetGlobal("g_tutorial_progression", 2);
  Stats({0, 0, 3, 0, 0}, {0, 1, 0, 0, 0});
  Columns();
  constexpr int32_t kObjTutorial = 6;
  Make(kObjTutorial);
  game_test::CallScript(game_test::ScriptNamed("build_data"), {});  // the conversation's texts and voices
  game_test::CallScript(game_test::ScriptNamed("dialog_create"), {1});
  run->Frames(1);
  const Value box = game_test::CallBuiltin("instance_find", {kObjDialog, 0});
  SetField(box, "current_text", 8);
  SetField(box, "visible", false);  // its typing plays voices, which this run only logs
  run->SetGlobal("g_paused", false);  // the line on the attacks lets the battle run
  CInstance* lesson = run->Instances(kObjTutorial).at(0);
  ClearCalls();
  Click(Button(kHero, 1));
  EXPECT_EQ(Sounds(), (std::vector<double>{71}));
  EXPECT_TRUE(Attacks().empty());
  EXPECT_EQ(run->Alarm(lesson, 0), 29) << "armed with 30, one step run";
  run->Frames(10);
  const int32_t left = run->Alarm(lesson, 0);
  Click(Button(kHero, 1));
  EXPECT_LT(run->Alarm(lesson, 0), left) << "a second refusal leaves the wait running";
}

TEST_F(HudRun, SelectionFollowsThePointer) {
  Columns();
  run->SetGlobal("g_pointer", Array({0, 2}));
  const Value slot = Button(kEnemy, 2);
  SetField(slot, "mouseover_time", 4);
  game_test::CallScript(DiceTestUserEvent, {3}, Self(slot));
  EXPECT_TRUE(Field(slot, "selected").Truth());
  EXPECT_EQ(F(slot, "click_time"), 1);
  EXPECT_EQ(F(slot, "mouseover_time"), 0);
}

TEST_F(HudRun, StaminaMayBeSpentOnlyWhereTheRulesAllow) {
  const struct {
    const char* what;
    double sta, onStat;
    int32_t step, characterClass;
    bool challenge, canPress;
  } cases[] = {
      {"stamina left", 3, 0, 0, 0, false, true},
      {"no stamina", 0, 0, 0, 0, false, false},
      {"nine on the stat", 3, 9, 0, 0, false, false},
      {"eight on the stat", 3, 8, 0, 0, false, true},
      {"tutorial step 3", 3, 0, 3, 0, false, false},
      {"tutorial step 6", 3, 0, 6, 0, false, true},
      {"class 1", 3, 0, 0, 1, false, false},
      {"class 1 in a challenge", 3, 0, 0, 1, true, true},
  };
  // The chest challenge's own set-up gives the battle its reroll counters, which its drawing
  // reads; the chest asks for more ATK than the hero has, or the challenge would be won (and the
  // battle paused) at once.
  SetField(battleId, "reroll_time", Array({0, 0, 0}));
  SetField(battleId, "max_reroll_time", 15);
  SetCell("g_stat_value", kAtk, kEnemy, 9);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetCell("g_stat_value", kSta, kHero, c.sta);
    SetCell("g_stamina", kDef, kHero, c.onStat);
    run->SetGlobal("g_tutorial_progression", c.step);
    run->SetGlobal("g_character_class", c.characterClass);
    run->SetGlobal("challenge", c.challenge);
    run->Frames(1);
    for (CInstance* b : run->Instances(kObjStaminaBtn)) {
      if (run->Variable(b, "type") != Value(kDef) || !run->Variable(b, "plus").Truth()) continue;
      EXPECT_EQ(run->Variable(b, "can_press").Truth(), c.canPress);
      EXPECT_EQ(run->Variable(b, "active").Truth(), c.canPress);
    }
  }
}

TEST_F(HudRun, AStaminaPressSpendsAndTheMinusTakesBack) {
  SetCell("g_stat_value", kSta, kHero, 3);
  run->Frames(1);
  Value plus, minus;
  for (CInstance* b : run->Instances(kObjStaminaBtn)) {
    if (run->Variable(b, "type") != Value(kAcc)) continue;
    (run->Variable(b, "plus").Truth() ? plus : minus) = run->Variable(b, "id");
  }
  run->MouseMove(Field(plus, "x").Int() + 2, Field(plus, "y").Int() + 2);
  run->Frames(1);
  run->MousePress();
  run->Frames(1);
  run->MouseRelease();
  const auto spent = CallsOf("buff_stat_with_stamina");
  ASSERT_FALSE(spent.empty());
  EXPECT_EQ(spent.back().args.at(0).Real(), kAcc);
  EXPECT_EQ(spent.back().args.at(2).Real(), 1);
  EXPECT_EQ(Sounds().back(), 67);
  // The minus button takes one back only while the stat holds stamina.
  ClearCalls();
  game_test::CallScript(DiceTestUserEvent, {2}, Self(minus));
  EXPECT_TRUE(CallsOf("buff_stat_with_stamina").empty());
  SetCell("g_stamina", kAcc, kHero, 1);
  game_test::CallScript(DiceTestUserEvent, {2}, Self(minus));
  ASSERT_EQ(CallsOf("buff_stat_with_stamina").size(), 1u);
  EXPECT_EQ(CallsOf("buff_stat_with_stamina")[0].args.at(2).Real(), -1);
}

}  // namespace
}  // namespace battle_test

namespace battle_test {
namespace {

using namespace battle;

// The battle's life panels, drawn on the battle screen.
class HeartsRun : public RulesRun {
 protected:
  void SetUp() override {
    RulesRun::SetUp();
    if (!run) return;
    run->SetGlobal("g_battle_ui_visible", true);
    run->SetGlobal("g_fgeneration_phase", 0);
    run->SetGlobal("g_debug_enabled", false);
    run->SetGlobal("g_bottom_bar_bump", 0);
    run->SetGlobal("g_stats_section_y", 2);
    run->SetGlobal("draft", false);
    game_test::CallBuiltin("instance_destroy", {kObjHearts});
  }
  Value Panel(int32_t side, const Value& life) {
    run->SetGlobal("g_life", Array({life, life}));
    const Value panel = Make(kObjHearts);
    SetField(panel, "in_battle", true);
    SetField(panel, "alignment", side);
    run->Frames(1);  // the layout's alarm
    return panel;
  }
  // The hearts drawn on the last frame, left to right, as (sprite, frame).
  std::vector<std::pair<int32_t, int32_t>> Hearts() const {
    std::vector<std::pair<int32_t, int32_t>> out;
    int32_t last = -1;
    for (const auto& d : run->Draws()) last = std::max(last, d.frame);
    for (const auto& d : run->Draws()) {
      const int32_t s = d.record.sprite;
      if (d.frame == last && (s == 855 || s == 594 || s == 592)) out.emplace_back(s, d.record.frame);
    }
    return out;
  }
};

using HeartRow = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(HeartsRun, AHitBreaksItsLastLostHeartsTogether) {
  const Value panel = Panel(kHero, 4);
  EXPECT_EQ(Field(panel, "x").Real(), 13);
  EXPECT_EQ(Field(panel, "width").Real(), 56);
  const struct {
    int32_t damage, wounds;
    HeartRow hearts;  // the hero loses hearts from the right, nearest the centre
  } cases[] = {
      {4, 4, {{855, 3}, {855, 3}, {855, 3}, {855, 3}}},
      {1, 2, {{855, 0}, {855, 0}, {855, 3}, {855, 15}}},
      {5, 4, {{855, 3}, {855, 3}, {855, 3}, {855, 15}}},  // a hit of 5 animates three
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    run->SetGlobal("g_wounds", Array({c.wounds, 0}));
    SetField(panel, "damage", c.damage);
    SetField(panel, "damage_time", 9);
    run->Frames(1);
    EXPECT_EQ(Hearts(), c.hearts);
  }
  // The break runs out past 45 and the hit size returns to 1.
  SetField(panel, "damage_time", 46);
  run->Frames(1);
  EXPECT_EQ(Field(panel, "damage_time").Real(), 0);
  EXPECT_EQ(Field(panel, "damage").Real(), 1);
}

TEST_F(HeartsRun, TheHerosLastHeartPulsesTheEnemysDoesNot) {
  run->SetGlobal("g_wounds", Array({2, 2}));
  Panel(kHero, 3);
  const HeartRow hero = Hearts();
  ASSERT_EQ(hero.size(), 3u);
  EXPECT_EQ(hero[0].first, 592);
  EXPECT_LT(hero[0].second, 4);
  EXPECT_EQ(hero[1], std::make_pair(855, 15));
  game_test::CallBuiltin("instance_destroy", {kObjHearts});
  const Value enemy = Panel(kEnemy, 3);
  EXPECT_EQ(Field(enemy, "x").Real(), 456 - 42);
  EXPECT_EQ(Hearts(), (HeartRow{{855, 15}, {855, 15}, {855, 0}}));
}

// The bottom bar's panel outlives the battle room and shows every heart the hero has (four with
// the armour), not a fixed three.
TEST_F(HeartsRun, TheBottomBarShowsEveryHeartOfTheHeroInTheNextRoom) {
  run->SetGlobal("g_wounds", Array({1, 0}));
  run->SetGlobal("g_stat_names", Array({"ATK", "DEF", "ACC", "SPD", "STA"}));
  run->SetGlobal("g_c_custom", Array({0, 0, 0, 0, 0xFFFFFF}));
  run->SetGlobal("g_cc_orange", 0x3090FF);
  const Value panel = Panel(kHero, 4);
  SetField(panel, "in_battle", false);
  run->EnterRoom(7);
  run->Frames(1);
  ASSERT_TRUE(Exists(panel));
  EXPECT_EQ(Hearts(), (HeartRow{{855, 0}, {855, 0}, {855, 0}, {855, 15}}));
}

}  // namespace
}  // namespace battle_test

namespace battle_test {
namespace {

using namespace battle;

class OverlayRun : public DiceRun {};

TEST_F(OverlayRun, BadgesShowOnTheBaseDiceOfChangedNestsAndOnSladeDice) {
  run->SetGlobal("g_battle_ui_visible", true);
  // One overlay, as the battle room makes it (the fixture's plain instances are of its object too).
  game_test::CallBuiltin("instance_destroy", {kObjBattleOverlay});
  game_test::CallBuiltin("instance_create_depth", {0, 0, -25, kObjBattleOverlay});
  SetCell("g_stat_debuff", kDef, kHero, 1);
  SetCell("g_stat_buff", kDef, kHero, 2);
  SetCell("g_stat_buff", kAtk, kHero, 1);
  const Value base = Spawn({kHero, 1, 1, false, true});  // the DEF nest's base die
  SetField(base, "debuff_time", 9);
  SetField(base, "buff_time", 5);
  SetField(base, "nest", kDef);
  SetField(base, "ind", 0);
  const Value forced = Die(kHero, 4, 3);  // a colour-4 die never shows a stat badge
  SetField(forced, "nest", kAtk);
  SetField(forced, "ind", 0);
  SetField(forced, "slade_debuff_time", 13);
  run->Frames(1);
  std::vector<std::pair<int32_t, int32_t>> badges;
  int32_t last = -1;
  for (const auto& d : run->Draws()) last = std::max(last, d.frame);
  for (const auto& d : run->Draws()) {
    const int32_t s = d.record.sprite;
    if (d.frame == last && (s == 55 || s == 774 || s == 257)) badges.emplace_back(s, d.record.frame);
  }
  // Debuff under buff on the base die, the slade badges after every stat badge.
  EXPECT_EQ(badges, (std::vector<std::pair<int32_t, int32_t>>{{55, 2}, {774, 1}, {257, 3}}));
}

}  // namespace
}  // namespace battle_test
