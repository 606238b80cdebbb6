// The status icons as drawn and hovered: the slide-in, the removal and the gap it closes in its
// row, the shine, the tooltip, the hover that cuts the enemy's passives showcase short, and the
// delayed heal of passive 31 outside battle.
#include <string>
#include <vector>

#include "tests/game/battle/RulesFakes.h"

void ksl_Object_obj_status_effect_Alarm_0(KVObjectBase* self, KVObjectBase* other);
void ksl_Object_obj_status_effect_Alarm_1(KVObjectBase* self, KVObjectBase* other);

namespace battle_test {
namespace {

using namespace battle;

class IconsRun : public RulesRun {
 protected:
  void SetUp() override {
    RulesRun::SetUp();
    if (!run) return;
    run->LogInsteadOf<"sound_play">();
    run->LogInsteadOf<"draw_tooltip">();  // the tooltip an icon asks for
    run->OverrideScript("ksl_Script_set_icon_shine", LoggedShine);
    run->SetGlobal("g_battle_ui_visible", true);
    run->SetGlobal("g_bottom_bar_bump", 0);
    run->SetGlobal("g_paused", false);
    run->SetGlobal("g_attack_number", Array({2, 3}));
    run->SetGlobal("shield_of_courage", Array({false, false}));
    run->SetGlobal("drop_of_nourishment", Array({false, false}));
    run->SetGlobal("ember_of_destruction", Array({false, false}));
    run->SetGlobal("finale_progression", 2);
    game_test::CallBuiltin("instance_destroy", {kObjStatusEffect});
  }
  Value Icon(int32_t index, int32_t side) { return Battle("create_status_effect", {index, "name", "desc", side}); }
  double F(const Value& instance, const char* field) const { return Field(instance, field).Real(); }
  // The icons drawn last frame as (frame, x, y).
  std::vector<std::vector<double>> Drawn(int32_t sprite) const {
    std::vector<std::vector<double>> out;
    for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.record.sprite == sprite) out.push_back({double(d.record.frame), d.record.x, d.record.y});
    }
    return out;
  }
  KVObjectBase* Self(const Value& id) const {
    for (CInstance* icon : run->Instances(kObjStatusEffect)) {
      if (run->Variable(icon, "id").Real() == id.Real()) return reinterpret_cast<KVObjectBase*>(icon);
    }
    ADD_FAILURE() << "no icon " << id.Real();
    return nullptr;
  }
};

TEST_F(IconsRun, AnIconSlidesInAndOneWithoutIndexDrawsNothingButKeepsTime) {
  const Value icon = Icon(12, kHero);
  const Value blank = Icon(-1, kHero);
  const double y = F(icon, "y");
  for (double low : {3, 2, 1, 0, 0}) {
    run->Frames(1);
    EXPECT_EQ(Drawn(54), (std::vector<std::vector<double>>{{12, 16, y + low}}));
  }
  EXPECT_EQ(F(blank, "appear_time"), 0);
  SetField(blank, "decay_time", 1);
  run->Frames(2);
  EXPECT_FALSE(Exists(blank));  // removed without ever being drawn
}

TEST_F(IconsRun, ARemovedIconSinksAwayAndItsRowClosesUpEvenly) {
  const struct {
    int32_t side;
    std::vector<double> before, after;  // the icons' x: the row's anchor side first
  } cases[] = {
      {kHero, {16, 30, 44}, {16, 30}},
      {kEnemy, {450, 432, 414}, {450, 432}},  // by the enemy row's own spacing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    game_test::CallBuiltin("instance_destroy", {kObjStatusEffect});
    std::vector<Value> row;
    for (int32_t i = 0; i < 3; ++i) row.push_back(Icon(20 + i, c.side));
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(F(row[i], "x"), c.before[i]);
    run->Frames(4);  // slid in
    const double y = F(row[1], "y");
    SetField(row[1], "decay_time", 1);
    run->Frames(1);
    bool sunk = false;
    for (const auto& d : Drawn(54)) sunk = sunk || (d[0] == 21 && d[2] == y + 1);
    EXPECT_TRUE(sunk);
    run->Frames(1);
    EXPECT_FALSE(Exists(row[1]));
    EXPECT_EQ(F(row[0], "x"), c.after[0]);
    EXPECT_EQ(F(row[2], "x"), c.after[1]);
  }
}

TEST_F(IconsRun, AShinePlaysItsCyclesAboveTheBottomBarsBump) {
  const Value icon = Icon(4, kHero);
  run->Frames(4);
  run->SetGlobal("g_bottom_bar_bump", 4);
  SetField(icon, "shine_timer", 0);
  SetField(icon, "shine_remaining", 1);
  const double y = F(icon, "y");
  std::vector<double> frames;
  for (int32_t k = 0; k < 23; ++k) {
    run->Frames(1);
    for (const auto& d : Drawn(623)) {
      frames.push_back(d[0]);
      EXPECT_EQ(d[2], y);  // the shine ignores the bump
    }
    ASSERT_EQ(Drawn(54).size(), 1u);
    if (k == 0) {
      EXPECT_LT(Drawn(54)[0][2], y);  // the icon rides it (the bump dies down)
    }
  }
  ASSERT_EQ(frames.size(), 22u);  // one cycle of 11 frames, two drawings each
  EXPECT_EQ(frames.front(), 0);
  EXPECT_EQ(frames[21], 10);
  EXPECT_EQ(F(icon, "shine_remaining"), 0);
}

TEST_F(IconsRun, HoveringAnEnemyIconShowsItsTooltipAndCutsTheShowcaseShort) {
  const struct {
    const char* what;
    double countdown;
    bool display;  // the showcase keeps the entry on show; before it begins it keeps none
  } cases[] = {
      {"before the showcase begins", 50, false},
      {"during the showcase", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game_test::CallBuiltin("instance_destroy", {kObjStatusEffect});
    const Value icon = Icon(9, kEnemy);
    // The showcase's entries are the enemy's icons (its drawing skips an entry that is none).
    const Value before = Icon(10, kEnemy);
    const Value after = Icon(11, kEnemy);
    SetField(battleId, "hud_passives_display", true);
    SetField(battleId, "hud_passives_index", 1);
    SetField(battleId, "hud_passives_countdown", c.countdown);
    SetField(battleId, "hud_passives_timer", 100);
    SetField(battleId, "hud_enemy_passives", Array({before, icon, after}));
    SetField(battleId, "hud_show_description", Array({1, 1, 1}));
    SetField(battleId, "hud_triggered", Array({0, 0, 0}));
    run->MouseMove(int32_t(F(icon, "x")) + 5, int32_t(F(icon, "y")) + 5);
    run->Frames(2);
    run->MouseMove(0, 0);
    ASSERT_TRUE(Field(icon, "mouseover").Truth());
    EXPECT_EQ(Field(battleId, "hud_passives_display").Truth(), c.display);
    EXPECT_EQ(F(battleId, "hud_passives_index"), 0);
    const Value kept = Field(battleId, "hud_enemy_passives");
    const int32_t n = game_test::CallBuiltin("array_length", {kept}).Int();
    std::vector<double> ids;
    for (int32_t i = 0; i < n; ++i) ids.push_back(battle::At(kept, i).Real());
    EXPECT_EQ(ids, c.display ? std::vector<double>{icon.Real()} : std::vector<double>{});
    if (c.display) {
      // Cut to 30 by the hover of the first frame; the card's drawing counts down once a frame.
      EXPECT_EQ(F(battleId, "hud_passives_timer"), 28);
    }
  }
  const auto tips = CallsOf("draw_tooltip");
  ASSERT_FALSE(tips.empty());
  const auto& tip = tips.back().args;
  ASSERT_EQ(tip.size(), 5u);
  EXPECT_EQ(tip[0].Real(), 464);  // the enemy's anchor
  EXPECT_EQ(std::string(tip[2].Text()), "name");
  EXPECT_EQ(tip[4].Real(), 11);
  bool hovered = false;
  for (const auto& call : CallsOf("sound_play")) hovered = hovered || call.args.at(0).Real() == 68;
  EXPECT_TRUE(hovered);
}

TEST_F(IconsRun, PassiveThirtyOneHealsTheHeroForStaminaOutsideBattle) {
  run->LogInsteadOf<"heal">();
  run->LogInsteadOf<"buff_stamina">();
  const Value icon = Icon(31, kHero);
  ksl_Object_obj_status_effect_Alarm_0(Self(icon), Self(icon));
  EXPECT_EQ(Shines(), (std::vector<std::vector<double>>{{0, 31, 0}}));
  EXPECT_EQ(run->Alarm(reinterpret_cast<CInstance*>(Self(icon)), 1), 70);
  EXPECT_TRUE(CallsOf("heal").empty());
  ksl_Object_obj_status_effect_Alarm_1(Self(icon), Self(icon));
  ASSERT_EQ(CallsOf("heal").size(), 1u);
  EXPECT_EQ(CallsOf("heal")[0].args.at(1).Real(), 1);
  ASSERT_EQ(CallsOf("buff_stamina").size(), 1u);
  EXPECT_EQ(CallsOf("buff_stamina")[0].args.at(1).Real(), -5);
}

}  // namespace
}  // namespace battle_test
