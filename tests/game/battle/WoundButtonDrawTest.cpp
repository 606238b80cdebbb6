// The wound buttons as drawn (the draw recorder): the reach bar and the row's colours, the cap,
// the enemy's pulsing warning, the discovery pip, the short names with and without the battle's
// name surfaces, and the overlay's warning sign on the hovered hero attack.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/game/battle/HudTestSupport.h"
#include "tests/game/battle/RulesFakes.h"
#include "tests/game/battle/SurfaceDraws.h"

namespace battle_test {
namespace {

using namespace battle;

constexpr uint32_t kConnect = 0x0000C0, kTech = 0x00C000, kTrap = 0xC00000, kRed = 0x2020E0, kGreen = 0x20E020;
constexpr uint32_t kDimName = 87 | 87 << 8 | 120 << 16;

class WoundDrawRun : public RulesRun {
 protected:
  void SetUp() override {
    RulesRun::SetUp();
    if (!run) return;
    run->LogInsteadOf<"sound_play">();
    run->SetGlobal("g_battle_ui_visible", true);
    run->SetGlobal("g_paused", false);
    run->SetGlobal("g_attack_number", Array({3, 3}));
    run->SetGlobal("g_pointer", Array({0, 0, 0, 0}));
    run->SetGlobal("g_wound_id", Table(2, 4));
    run->SetGlobal("g_wound_short_name", Table(2, 4, ""));
    run->SetGlobal("g_wound_should_connect", Table(2, 60, false));
    run->SetGlobal("g_wound_is_a_tech", Table(2, 60, false));
    run->SetGlobal("g_ability_discovered", game_test::CallBuiltin("array_create", {60, false}));
    run->SetGlobal("g_cc_connect_lt", double(kConnect));
    run->SetGlobal("g_cc_tech_lt", double(kTech));
    run->SetGlobal("g_cc_trap_lt", double(kTrap));
    run->SetGlobal("g_cc_red", double(kRed));
    run->SetGlobal("g_cc_lt_green", double(kGreen));
    run->SetGlobal("g_cc_yellow", double(0x00FFFF));
    const char* names[2][4] = {{"", "Jab", "Cut", "Hook"}, {"", "Bite", "Maul", "Claw"}};
    const int32_t ids[2][4] = {{0, 3, 7, 13}, {0, 8, 20, 5}};
    for (int32_t side = 0; side < 2; ++side) {
      for (int32_t slot = 1; slot < 4; ++slot) {
        SetCell("g_wound_short_name", side, slot, names[side][slot]);
        SetCell("g_wound_id", side, slot, ids[side][slot]);
      }
    }
    game_test::CallBuiltin("instance_destroy", {kObjWoundBtn});
    Battle("create_wound_buttons", {});
    surfaces = std::make_unique<SurfaceDraws>(*run);
    run->Frames(1);
  }
  void TearDown() override {
    surfaces.reset();
    RulesRun::TearDown();
  }
  std::unique_ptr<SurfaceDraws> surfaces;  // what the battle's name surfaces hold
  Value Button(int32_t side, int32_t type) const { return WoundButton(*run, side, type); }
  double F(const Value& instance, const char* field) const { return Field(instance, field).Real(); }
  std::vector<game_test::RecordedDraw> Last() const { return run->DrawsOfFrame(run->FrameCount()); }
  // The wound buttons' sprites drawn last frame in the hero's band of rows [top, bottom).
  std::vector<game_test::RecordedDraw> SpritesIn(double top, double bottom) const {
    static const std::vector<int32_t> kRowSprites = {53, 90, 115, 179, 308, 346, 413, 425, 493, 539, 630, 753, 943};
    std::vector<game_test::RecordedDraw> out;
    for (const auto& d : Last()) {
      const bool row = std::find(kRowSprites.begin(), kRowSprites.end(), d.record.sprite) != kRowSprites.end();
      if (row && d.record.y >= top && d.record.y < bottom && d.record.x < 240) out.push_back(d);
    }
    return out;
  }
  // The bright copies of the hero row's name characters (draw_text; the outlined copy goes through
  // draw_text_ext) as the battle's name surface of the hero's side holds them (at the surface's
  // coordinates) when it keeps one, else as drawn in place last frame.
  std::string Bright(double y) const {
    const Value surfaceY = Field(battleId, "surf_marquee_y");
    const bool held = !surfaceY.IsUndefined();
    const double top = held ? battle::At(surfaceY, kHero).Real() : 0;
    std::string out;
    for (const auto& d : held ? surfaces->Of(battle::At(Field(battleId, "surf_marquee"), kHero).Int()) : Last()) {
      if (std::string(d.record.call) == "draw_text" && d.record.y == float(y + 1 - top)) out += d.text;
    }
    return out;
  }
  std::vector<const game_test::RecordedDraw*> Of(int32_t sprite, const std::vector<game_test::RecordedDraw>& draws) {
    std::vector<const game_test::RecordedDraw*> out;
    for (const auto& d : draws) {
      if (d.record.sprite == sprite) out.push_back(&d);
    }
    return out;
  }
};

TEST_F(WoundDrawRun, ASlotComingIntoReachFillsItsBarThenShowsItsKindAndItsName) {
  SetCell("g_wound_should_connect", kHero, 2, true);
  const Value slot = Button(kHero, 2);
  const double x = F(slot, "x"), y = F(slot, "y");
  SetField(slot, "fill_time", 1);
  SetField(slot, "fill_dir", 1);
  std::vector<double> bars;
  for (int32_t fill = 1; fill <= 16; ++fill) {
    SCOPED_TRACE(fill);
    run->Frames(1);
    const bool lit = fill >= 12;  // the frame takes its kind's colour 3 steps before the end
    EXPECT_EQ(uint32_t(F(slot, "_border_color")), lit ? kConnect : kDimName);
    EXPECT_EQ(Bright(y), fill >= 8 ? "Cut" : "");  // the name whitens from 9 on, as this drawing's advance leaves it
    const auto row = SpritesIn(y - 1, y + 16);
    const auto bar = Of(53, row);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0]->record.x, float(x - 8));  // the hero's bar, left of the column
    bars.push_back(bar[0]->record.frame);
    // The flash of a slot coming into reach, over the frame, while the bar passes 9 to 14.
    const auto flash = Of(753, row);
    EXPECT_EQ(flash.size(), fill > 8 && fill < 15 ? 1u : 0u);
    if (!flash.empty()) {
      EXPECT_EQ(flash[0]->record.frame, fill / 3 - 3);
    }
  }
  EXPECT_EQ(F(slot, "fill_time"), 15);  // it rests full
  EXPECT_EQ(bars.front(), 0);
  EXPECT_EQ(bars.back(), 5);
}

TEST_F(WoundDrawRun, TheRowsColoursFollowFlashesAndTheAttacksKinds) {
  const struct {
    const char* what;
    bool connect, trap, tech;
    int32_t damage, buff;
    uint32_t border, icon;
    std::vector<int32_t> frames;  // the frame sprites drawn
  } cases[] = {
      {"a trap", false, true, false, 0, 0, kTrap, 0xFFFFFF, {539}},
      {"a technique", false, false, true, 0, 0, kTech, 0xFFFFFF, {539}},
      {"connect and trap", true, true, false, 0, 0, 30 | 90 << 8 | 255 << 16, 0xFFFFFF, {630, 630}},
      {"a damage flash", true, false, false, 8, 0, 159 | 40 << 8 | 50 << 16, kRed, {539}},
      {"a buff flash", false, false, false, 0, 3, kGreen, kGreen, {539}},
  };
  const Value slot = Button(kHero, 1);
  const double y = F(slot, "y");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetCell("g_wound_should_connect", kHero, 1, c.connect);
    SetCell("g_wound_is_a_trap", kHero, 1, c.trap);
    SetCell("g_wound_is_a_tech", kHero, 1, c.tech);
    SetField(slot, "fill_time", 15);
    SetField(slot, "damage_time", c.damage);
    SetField(slot, "buff_time", c.buff);
    run->Frames(1);
    EXPECT_EQ(uint32_t(F(slot, "_border_color")), c.border);
    EXPECT_EQ(uint32_t(F(slot, "_icon_color")), c.icon);
    const auto row = SpritesIn(y - 1, y + 16);
    std::vector<int32_t> frames;
    for (const auto& d : row) {
      if (d.record.sprite == 539 || d.record.sprite == 630) frames.push_back(d.record.sprite);
    }
    EXPECT_EQ(frames, c.frames);
    const auto icon = Of(346, row);
    ASSERT_EQ(icon.size(), 1u);
    EXPECT_EQ(icon[0]->record.frame, 3);  // the attack's id
    EXPECT_EQ(icon[0]->record.colour, c.icon);
  }
}

TEST_F(WoundDrawRun, TheCapDrawsOnlyItsBarTwelvePixelsLower) {
  const Value cap = Button(kHero, 0);
  const double x = F(cap, "x"), y = F(cap, "y");
  SetField(cap, "fill_time", 15);
  run->Frames(1);
  const auto drawn = SpritesIn(y - 4, y + 16);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].record.sprite, 179);
  EXPECT_EQ(drawn[0].record.x, float(x - 8));
  EXPECT_EQ(drawn[0].record.y, float(y + 12));
}

TEST_F(WoundDrawRun, TheEnemysDangerousChoicePulsesAndItsTrapLightsTheBattle) {
  const Value slot = Button(kEnemy, 1);  // attack 8
  SetCell("g_wound_is_a_trap", kEnemy, 1, true);
  SetField(slot, "fill_time", 15);
  SetField(slot, "selected", true);
  SetField(battleId, "trap_visual_active", false);
  run->Frames(3);
  EXPECT_EQ(F(slot, "highlight_glow_timer"), 3);
  EXPECT_TRUE(Field(battleId, "trap_visual_active").Truth());
  const double amount = std::min(1.0, 0.75 + 0.5 * std::sin(3.0 / 4));
  const double pulse = game_test::CallBuiltin("merge_color", {191 | 86 << 8 | 34 << 16, 0x00FFFF, amount}).Real();
  bool seen = false;
  for (const auto& d : Last()) {
    if (std::string(d.record.call) == "draw_text" && d.text == "B") {
      EXPECT_EQ(d.record.colour, uint32_t(pulse));
      seen = true;
    }
  }
  EXPECT_TRUE(seen);
  // Another attack, or no longer chosen: the pulse restarts.
  SetField(slot, "selected", false);
  run->Frames(1);
  EXPECT_EQ(F(slot, "highlight_glow_timer"), 0);
  SetCell("g_wound_id", kEnemy, 1, 9);
  SetField(slot, "selected", true);
  run->Frames(2);
  EXPECT_EQ(F(slot, "highlight_glow_timer"), 0);
}

TEST_F(WoundDrawRun, ADiscoveryPipShrinksAwayAndTheAttackIsDiscoveredOnEveryRow) {
  SetCell("g_wound_id", kEnemy, 3, 20);  // two enemy rows of attack 20
  const Value started = Button(kEnemy, 2);
  const Value waiting = Button(kEnemy, 3);
  auto pips = [&] {
    std::vector<double> ys;
    for (const auto& d : Last()) {
      if (d.record.sprite == 90) ys.push_back(d.record.y);
    }
    std::sort(ys.begin(), ys.end());
    return ys;
  };
  run->Frames(1);
  // Every enemy row shows its pip, no hero row does.
  EXPECT_EQ(pips(), (std::vector<double>{F(Button(kEnemy, 1), "y") + 7, F(started, "y") + 7, F(waiting, "y") + 7}));
  SetField(started, "ability_pip_time", 0.9);  // as a hover starts it
  run->Frames(8);
  EXPECT_FALSE(battle::At(Global("g_ability_discovered"), 20).Truth());
  run->Frames(1);
  EXPECT_TRUE(battle::At(Global("g_ability_discovered"), 20).Truth());
  EXPECT_EQ(F(waiting, "ability_pip_time"), 1);
  run->Frames(1);
  EXPECT_EQ(pips(), (std::vector<double>{F(Button(kEnemy, 1), "y") + 7}));
}

TEST_F(WoundDrawRun, WithoutTheBattlesNameSurfacesNamesAreDrawnInPlaceHeroForwardEnemyBackward) {
  // A battle controller whose set-up has not made its name surfaces (nor drawn any).
  SetField(battleId, "init", false);
  SetField(battleId, "surf_marquee", Value());
  for (int32_t side : {kHero, kEnemy}) SetField(Button(side, 2), "fill_time", 15);
  run->Frames(1);
  const double heroY = F(Button(kHero, 2), "y");  // both columns' second rows
  std::vector<std::pair<float, std::string>> hero, enemy;
  for (const auto& d : Last()) {
    if (std::string(d.record.call) != "draw_text" || d.record.y != float(heroY + 1)) continue;
    (d.record.x < 240 ? hero : enemy).emplace_back(d.record.x, d.text);
  }
  ASSERT_EQ(hero.size(), 3u);
  ASSERT_EQ(enemy.size(), 4u);
  const double heroX = F(Button(kHero, 2), "x") - 2 + 23;
  EXPECT_EQ(hero[0], std::make_pair(float(heroX), std::string("C")));
  EXPECT_LT(hero[0].first, hero[2].first);
  const double enemyX = F(Button(kEnemy, 2), "x") - 2 + 23 + 20;
  EXPECT_EQ(enemy[0], std::make_pair(float(enemyX), std::string("l")));  // right-aligned, from the end
  EXPECT_GT(enemy[0].first, enemy[3].first);
}

// The battle's per-side name surfaces, as the battle controller keeps them.
class MarqueeRun : public WoundDrawRun {
 protected:
  void SetUp() override {
    WoundDrawRun::SetUp();
    if (!run) return;
    SetField(battleId, "surf_marquee", Array({-1, -1}));
    SetField(battleId, "surf_marquee_w", 96);
    SetField(battleId, "surf_marquee_h", 120);
    SetField(battleId, "surf_marquee_x", Array({46, 390}));
    SetField(battleId, "surf_marquee_y", Array({140, 140}));
    SetField(battleId, "marquee_select", Array({-1, -1}));
    SetField(battleId, "marquee_state", Array({0, 0}));
    SetField(battleId, "marquee_timer", Array({45, 45}));
    SetField(battleId, "marquee_timer_max", 45);
    SetField(battleId, "marquee_xshift", Array({0, 0}));
    SetField(battleId, "marquee_str_wshift", Table(2, 6));
  }
  double Shift() const { return battle::At(Field(battleId, "marquee_xshift"), kHero).Real(); }
  double State() const { return battle::At(Field(battleId, "marquee_state"), kHero).Real(); }
};

TEST_F(MarqueeRun, ALongLitNameWaitsScrollsPastItsEndWaitsAndJumpsBack) {
  const char* name = "Thunderclap";
  SetCell("g_wound_short_name", kHero, 1, name);
  const Value slot = Button(kHero, 1);
  SetField(slot, "selected", true);
  run->Frames(1);
  const Value surface = battle::At(Field(battleId, "surf_marquee"), kHero);
  EXPECT_TRUE(game_test::CallBuiltin("surface_exists", {surface}).Truth());
  const double w = battle::At(Field(battleId, "marquee_str_wshift"), kHero, 0).Real();
  ASSERT_GT(w, 40);
  EXPECT_EQ(battle::At(Field(battleId, "marquee_str_wshift"), kHero, 1).Real(),
            game_test::CallBuiltin("string_width", {"Cut"}).Real());
  // The name goes into the surface: at its screen place less the surface's.
  const double slide = std::floor(F(slot, "mouseover_time") / 2);
  bool inSurface = false;
  for (const auto& d : Last()) {
    if (d.text == "T" && d.record.x == float(F(slot, "x") - 2 + slide + 1 + 23 - 46)) inSurface = true;
  }
  EXPECT_TRUE(inSurface);
  // The bottom button, drawn after the rows above it, drew the surface back and let the lit row go.
  EXPECT_EQ(battle::At(Field(battleId, "marquee_select"), kHero).Real(), -1);
  run->Frames(45);  // 46 frames at the start
  EXPECT_EQ(Shift(), 0);
  run->Frames(1);
  EXPECT_EQ(Shift(), -0.25);
  int32_t frames = 0;
  while (State() == 0 && frames < 2000) {
    run->Frames(1);
    ++frames;
  }
  EXPECT_LT(Shift(), -(w - 40) - 3);
  EXPECT_GE(Shift(), -(w - 40) - 3.25);
  run->Frames(46);  // the wait at the end
  EXPECT_EQ(State(), 1);
  run->Frames(1);
  EXPECT_EQ(State(), 0);
  EXPECT_EQ(Shift(), 0);
  // A short name never scrolls.
  SetField(slot, "selected", false);
  const Value shortSlot = Button(kHero, 2);
  SetField(shortSlot, "selected", true);
  run->Frames(60);
  EXPECT_EQ(Shift(), 0);
}

// The overlay's warning on the hovered hero attack.
TEST_F(WoundDrawRun, TheOverlayWarnsOnAHoveredAttackThatWouldGoWrong) {
  game_test::CallBuiltin("instance_destroy", {44});
  Make(44);
  const struct {
    const char* what;
    int32_t attack;
    bool connect;
    double atk, def, sta, gold, robbed;
    bool warns;
  } cases[] = {
      {"a connecting attack under the enemy's DEF", 3, true, 1, 1, 0, 50, 0, true},
      {"a connecting attack over it", 3, true, 2, 1, 0, 50, 0, false},
      {"attack 7 with stamina over 3", 7, false, 0, 0, 4, 50, 0, true},
      {"attack 7 with 3 stamina", 7, false, 0, 0, 3, 50, 0, false},
      {"attack 1 after robberies", 1, false, 0, 0, 0, 50, 7, true},
      {"attack 13 short of gold", 13, false, 0, 0, 0, 9, 0, true},
      {"attack 13 with gold", 13, false, 0, 0, 0, 10, 0, false},
  };
  const Value slot = Button(kHero, 2);
  const double x = F(slot, "x"), y = F(slot, "y");
  run->MouseMove(int32_t(x) + 30, int32_t(y) + 8);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetCell("g_wound_id", kHero, 2, c.attack);
    SetCell("g_wound_should_connect", kHero, 2, c.connect);
    SetCell("g_stat_value", kAtk, kHero, c.atk);
    SetCell("g_stat_value", kDef, kEnemy, c.def);
    SetCell("g_stat_value", kSta, kHero, c.sta);
    run->SetGlobal("g_gold", c.gold);
    run->SetGlobal("g_gold_robbed", c.robbed);
    run->SetGlobal("g_challenge_mode", false);
    run->Frames(2);
    ASSERT_TRUE(Field(slot, "mouseover").Truth());
    std::vector<DrawRecord> signs;
    for (const auto& d : Last()) {
      if (d.record.sprite == 91) signs.push_back(d.record);
    }
    ASSERT_EQ(signs.size(), c.warns ? 1u : 0u);
    if (c.warns) {
      EXPECT_EQ(signs[0].x, float(x + 61));
      EXPECT_EQ(signs[0].y, float(y));
    }
  }
  EXPECT_FALSE(CallsOf("draw_speech_bubble").empty());
}

}  // namespace
}  // namespace battle_test
