// The battle controller's Draw: the combatants' hit shake, flash, gem shader and shadows, the
// trap at its feet, the staging of Kohler, the cart and the necromancer, the highlight circle,
// and recorder goldens of whole frames (a plain one, Kohler, the necromancer, Greed's finale).
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/game/battle/BattleDrawSupport.h"
#include "tests/support/TestPaths.h"

namespace battle_test {
namespace {

using namespace battle;

constexpr int32_t kSprTrap = 75;
constexpr int32_t kSprQuarterDisc = 789;
constexpr int32_t kSprBlock = 1074;
constexpr int32_t kSprCart = 596;

int32_t SpriteNamed(const std::string& name) {
  return game_test::CallBuiltin("asset_get_index", {name.c_str()}).Int();
}

class CombatantDraw : public BattleDrawRun {
 protected:
  void SetUp() override {
    BattleDrawRun::SetUp();
    if (!run) return;
    States("_idle_1", "_idle_1");
  }
  void States(const char* hero, const char* enemy) {
    Battle("set_anim_state", {kHero, hero});
    Battle("set_anim_state", {kEnemy, enemy});
  }
  // The body of a sprite this frame: drawn upright, untinted.
  std::vector<game_test::RecordedDraw> Bodies(int32_t sprite) const {
    std::vector<game_test::RecordedDraw> out;
    for (const auto& d : Of(sprite)) {
      if (std::string(d.record.call) == "draw_sprite_ext" && d.record.yScale == 1 && d.record.colour == 0xFFFFFF) {
        out.push_back(d);
      }
    }
    return out;
  }
  std::vector<game_test::RecordedDraw> Shadows(int32_t sprite) const {
    std::vector<game_test::RecordedDraw> out;
    for (const auto& d : Of(sprite)) {
      if (d.record.yScale == -0.5f) out.push_back(d);
    }
    return out;
  }
};


TEST_F(CombatantDraw, AHitShakesTheHeroLeftForThirteenFramesAndTheEnemyRight) {
  run->SetGlobal("g_character_name", Array({"fleet", "dummy"}));
  States("_idle_1", "_idle_1");
  const int32_t hero = SpriteNamed("spr_fleet_idle_1");
  const int32_t enemy = SpriteNamed("spr_dummy_idle_1");
  ASSERT_GE(hero, 0);
  ASSERT_GE(enemy, 0);
  Set("shake_time", Array({12, 12}));
  std::vector<double> heroX, enemyX;
  for (int32_t frame = 0; frame < 14; ++frame) {
    Mark();
    Draw();
    ASSERT_EQ(Bodies(hero).size(), 1u) << frame;
    heroX.push_back(Bodies(hero)[0].record.x);
    if (!Bodies(enemy).empty()) enemyX.push_back(Bodies(enemy)[0].record.x);
  }
  EXPECT_NEAR(heroX[0], 240, 1e-4);
  EXPECT_NEAR(heroX[1], 240 + 5.5 * (std::cos(-3.0) - 1), 1e-3);
  EXPECT_NEAR(heroX[1], 240 - 10.94, 0.01);
  ASSERT_FALSE(enemyX.empty());
  EXPECT_NEAR(enemyX[1], 240 + 10.94, 0.01);
  EXPECT_EQ(At("shake_time", kHero).Real(), -1);
  EXPECT_NEAR(heroX[11], 240 + 0.5 * (std::cos(-33.0) - 1), 1e-3);
  EXPECT_NEAR(heroX[12], 240, 1e-4);  // the 13th frame counts the shake down from 0 to -1
}

TEST_F(CombatantDraw, AHurtHeroFlashesZeroThenPointThreeThenHalfThroughTheGemShader) {
  run->LogInsteadOf<"set_gem_shader">();
  States("_hurt", "_idle_1");
  const struct {
    int32_t frame;
    double flash;
  } kCases[] = {{0, 0}, {1, 0.3}, {2, 0.5}, {3, 1}};
  for (const auto& c : kCases) {
    SetField(battleId, "current_frame", Array({c.frame, 0}));
    SetField(battleId, "current_tick", Array({0, 0}));
    const size_t before = CallsOf("set_gem_shader").size();
    Draw();
    const auto calls = CallsOf("set_gem_shader");
    ASSERT_EQ(calls.size(), before + 2);  // the enemy's pass, then the hero's
    EXPECT_EQ(calls[before].args[0].Real(), 1) << c.frame;  // an idle enemy does not flash
    EXPECT_NEAR(calls[before + 1].args[0].Real(), c.flash, 1e-9) << c.frame;
  }
}

TEST_F(CombatantDraw, TheBodiesDrawUnderTheGemShaderAndTheShadowsFadeOnlyWhileDying) {
  const int32_t hero = SpriteNamed("spr_fleet_idle_1");
  Mark();
  Draw();
  ASSERT_EQ(Bodies(hero).size(), 1u);
  EXPECT_EQ(Bodies(hero)[0].record.shader, 5);
  ASSERT_EQ(Shadows(hero).size(), 1u);
  EXPECT_FLOAT_EQ(Shadows(hero)[0].record.alpha, 0.4f);
  EXPECT_EQ(Shadows(hero)[0].record.colour, 0u);
  EXPECT_FLOAT_EQ(Shadows(hero)[0].record.y, 215 - 2);  // fleet's shadow sits 2 px higher

  // A dying enemy's shadow fades by 0.005 a frame to 0.8, then by 0.02; a chest's never fades.
  States("_idle_1", "_death");
  for (int32_t i = 0; i < 40; ++i) Draw();
  EXPECT_NEAR(Get("enemy_shadow_mult").Real(), 0.8, 1e-9);
  Draw();
  EXPECT_NEAR(Get("enemy_shadow_mult").Real(), 0.78, 1e-9);
  EXPECT_EQ(Get("player_shadow_mult").Real(), 1);
  run->SetGlobal("g_character_name", Array({"fleet", "chest"}));
  Draw();
  EXPECT_EQ(Get("enemy_shadow_mult").Real(), 1);
}

TEST_F(CombatantDraw, ASprungTrapWidensFlattensAndFadesAtItsEnd) {
  Set("enemy_trap_frame", 3);
  Set("hud_trap_time", 25);
  Mark();
  Draw();
  const auto bands = Of(kSprTrap);
  ASSERT_EQ(bands.size(), 4u);  // upper band and its flash, lower band and its flash
  const DrawRecord& upper = bands[0].record;
  EXPECT_STREQ(upper.call, "draw_sprite_part_ext");
  EXPECT_EQ(upper.frame, 3);
  EXPECT_FLOAT_EQ(upper.xScale, 2.5f);
  EXPECT_FLOAT_EQ(upper.yScale, 0.5f);
  EXPECT_FLOAT_EQ(upper.x, 240 + 8 - 72);
  EXPECT_FLOAT_EQ(upper.y, 215 - 23 + 9.5f);
  EXPECT_FLOAT_EQ(upper.alpha, 0.375f);
  EXPECT_EQ(bands[1].record.blend, 1);
  EXPECT_NEAR(bands[1].record.alpha, 0.375 * (0.5 - 0.5 * std::cos(200.0)), 1e-6);
  EXPECT_FLOAT_EQ(bands[2].record.y, 215 - 23 + 19);  // the lower band keeps its line
  EXPECT_EQ(bands[3].record.blend, 1);

  // At the start of its spring the trap is unchanged and does not flash; hidden with the interface.
  Set("hud_trap_time", 0);
  Mark();
  Draw();
  ASSERT_EQ(Of(kSprTrap).size(), 2u);
  EXPECT_FLOAT_EQ(Of(kSprTrap)[0].record.xScale, 1);
  EXPECT_FLOAT_EQ(Of(kSprTrap)[0].record.alpha, 0.75f);
  run->SetGlobal("g_battle_ui_visible", false);
  Mark();
  Draw();
  EXPECT_TRUE(Of(kSprTrap).empty());
}

TEST_F(CombatantDraw, TheHerosTrapSitsLeftOfItAndTheNecromancersTakesItsCornerShift) {
  Set("player_trap_frame", 1);
  Set("enemy_trap_frame", 2);
  run->SetGlobal("g_character_name", Array({"fleet", "necromancer"}));
  Battle("set_anim_state", {kEnemy, "_idle_1"});
  Mark();
  Draw();
  const auto bands = Of(kSprTrap);
  ASSERT_EQ(bands.size(), 4u);
  EXPECT_FLOAT_EQ(bands[0].record.x, 0 + 8 + 248);  // the necromancer is drawn from the corner
  EXPECT_FLOAT_EQ(bands[0].record.y, 0 - 23 + 216);
  EXPECT_FLOAT_EQ(bands[2].record.x, 240 - 120);
  EXPECT_FLOAT_EQ(bands[2].record.y, 215 - 23);
}

// Every combatant's picture stands inside the strip of its trap (the jaws close on its feet),
// the necromancer too, whose pictures are drawn from the scene's corner.
TEST_F(CombatantDraw, EveryCombatantStandsInsideItsTrapsStrip) {
  Set("player_trap_frame", 1);
  Set("enemy_trap_frame", 2);
  const char* const kHeroes[] = {"fleet", "slade", "hamir", "artemis"};
  const char* const kEnemies[] = {"dummy", "weasel", "raccoon", "badger", "spearman", "water_digger", "crab",
                                  "lava_digger", "insect", "mineral_digger", "skeleton", "graverobber",
                                  "necromancer", "greed", "chest", "corrupted_weasel", "corrupted_raccoon",
                                  "corrupted_badger", "corrupted_water_digger", "corrupted_lava_digger",
                                  "corrupted_mineral_digger"};
  for (size_t e = 0; e < std::size(kEnemies); ++e) {
    const std::string hero = kHeroes[e % 4], enemy = kEnemies[e];
    run->SetGlobal("g_character_name", Array({hero.c_str(), enemy.c_str()}));
    States("_idle_1", "_idle_1");
    Mark();
    Draw();
    const auto bands = Of(kSprTrap);
    ASSERT_EQ(bands.size(), 4u) << enemy;
    const struct {
      const std::string& who;
      const game_test::RecordedDraw& band;
    } kSides[] = {{enemy, bands[0]}, {hero, bands[2]}};
    for (const auto& side : kSides) {
      const int32_t sprite = SpriteNamed("spr_" + side.who + "_idle_1");
      const auto bodies = Bodies(sprite);
      ASSERT_EQ(bodies.size(), 1u) << side.who;
      const double left = bodies[0].record.x - game_test::CallBuiltin("sprite_get_xoffset", {sprite}).Real();
      const double centre = left + game_test::CallBuiltin("sprite_get_width", {sprite}).Real() / 2;
      EXPECT_GE(centre, side.band.record.x + 8) << side.who << " against " << (side.who == hero ? enemy : hero);
      EXPECT_LE(centre, side.band.record.x + 116 - 8) << side.who;
    }
  }
}

TEST_F(CombatantDraw, KohlerShowsHisOverlaysByStateAndEntersFromTheRight) {
  run->SetGlobal("g_character_name", Array({"fleet", "kohler"}));
  States("_idle_1", "_idle_1");
  run->SetGlobal("g_current_game_frame", 4);  // no jitter on this frame
  Mark();
  Draw();
  for (const int32_t overlay : {334, 579, 618, 209}) EXPECT_EQ(Of(overlay).size(), 1u) << overlay;
  // The entry starts 400 px to the right and has decayed once when the overlays draw.
  EXPECT_EQ(Get("intro_kohler_x").Real(), 380);
  EXPECT_FLOAT_EQ(Of(618)[0].record.x, 240 + 380);
  ASSERT_EQ(Of(kSprCart).size(), 1u);  // the hero rides the cart in this battle
  EXPECT_TRUE(CallsOf("draw_attack_fx").size() >= 1u);

  States("_idle_1", "_parry");
  Mark();
  Draw();
  EXPECT_EQ(Of(334).size(), 1u);
  for (const int32_t overlay : {579, 618, 209}) EXPECT_TRUE(Of(overlay).empty()) << overlay;

  // The entry decays to 0 after 71 frames in all.
  for (int32_t i = 0; i < 69; ++i) Draw();
  EXPECT_EQ(Get("intro_kohler_x").Real(), 0);

  // His death slide starts at frame 3, where his remains (object 43) are left behind once.
  States("_idle_1", "_death");
  SetField(battleId, "current_frame", Array({0, 3}));
  SetField(battleId, "current_tick", Array({0, 0}));
  Set("kohler_x", 0);
  Draw();
  EXPECT_EQ(run->Instances(43).size(), 1u);
  EXPECT_NEAR(Get("kohler_x").Real(), 1.02, 1e-12);
  SetField(battleId, "current_tick", Array({0, 1}));
  Draw();
  EXPECT_EQ(run->Instances(43).size(), 1u);
  EXPECT_NEAR(Get("kohler_x").Real(), (1.02 + 1) * 1.02, 1e-12);
}

TEST_F(CombatantDraw, TheCartsWheelsFollowTheScrollAndNeverDivideByZero) {
  run->SetGlobal("g_character_name", Array({"fleet", "kohler"}));
  run->SetGlobal("g_current_game_frame", 13);
  if (run->Instances(kObjBg).empty()) Make(kObjBg);
  const Value bgId = double(run->Instances(kObjBg).at(0)->id);
  SetField(bgId, "ext_bg_enabled", false);
  const struct {
    double speed;
    int32_t wheel;
  } kCases[] = {{1, 2}, {0, 0}, {3, 6}, {12, 13}};  // past 6 the wheels turn every frame
  for (const auto& c : kCases) {
    SetField(bgId, "parallax_speed", c.speed);
    Mark();
    Draw();
    ASSERT_EQ(Of(kSprCart).size(), 1u) << c.speed;
    EXPECT_EQ(Of(kSprCart)[0].record.frame, c.wheel) << c.speed;
  }
  // Without scroll the cart stands still, a class-1 hero 12 px further left.
  SetField(bgId, "parallax_speed", 0);
  run->SetGlobal("g_character_class", 1);
  Mark();
  Draw();
  EXPECT_FLOAT_EQ(Of(kSprCart)[0].record.x, 240 - 12);
  EXPECT_TRUE(run->ScriptErrors().empty());
}

TEST_F(CombatantDraw, ABuffGlowsInBandsOfTwoColoursAndADebuffDarkensTheCastersOpponent) {
  if (run->Instances(kObjBg).empty()) Make(kObjBg);
  const Value bg = double(run->Instances(kObjBg).at(0)->id);
  SetField(bg, "ext_bg_enabled", false);
  SetField(bg, "buf_alpha", 1);
  SetField(bg, "buf_timer", 0);
  SetField(bg, "buf_caster", kHero);
  SetField(bg, "buf_debuff", false);
  SetField(bg, "buf_col", 0x0000FF);
  SetField(bg, "buf_col2", 0x00FF00);
  const int32_t hero = SpriteNamed("spr_fleet_idle_1");
  const int32_t rows = game_test::CallBuiltin("sprite_get_height", {hero}).Int();
  Mark();
  Draw();
  std::vector<game_test::RecordedDraw> strips;
  for (const auto& d : Of(hero)) {
    if (std::string(d.record.call) == "draw_sprite_part_ext") strips.push_back(d);
  }
  ASSERT_EQ(strips.size(), size_t(rows) * 8);
  bool first = false, second = false;
  for (const auto& d : strips) {
    first = first || d.record.colour == 0x0000FF;
    second = second || d.record.colour == 0x00FF00;
    EXPECT_EQ(d.record.blend, 1);
  }
  EXPECT_TRUE(first && second);
  EXPECT_EQ(Field(bg, "buf_timer").Real(), 2);  // once per pass
  EXPECT_EQ(Bodies(hero).size(), 1u);

  // A debuff cast by the enemy glows on the hero and darkens it by half the glow.
  SetField(bg, "buf_caster", kEnemy);
  SetField(bg, "buf_debuff", true);
  SetField(bg, "buf_col2", 0);
  Mark();
  Draw();
  int32_t darkened = 0;
  for (const auto& d : Of(hero)) {
    EXPECT_NE(d.record.colour, 0x00FF00u);
    darkened += std::string(d.record.call) == "draw_sprite_ext" && d.record.colour == 0 && d.record.yScale == 1 &&
                        d.record.alpha == 0.5f
                    ? 1
                    : 0;
  }
  EXPECT_EQ(darkened, 1);
}

TEST_F(CombatantDraw, AMissingCombatantSpriteIsLeftOutAndReportedOnce) {
  run->SetGlobal("g_character_name", Array({"fleet", "nobody_at_all"}));
  Draw();
  Draw();
  EXPECT_TRUE(run->ScriptErrors().empty());
  int32_t reports = 0;
  for (const std::string& m : run->DebugMessages()) {
    reports += m.find("spr_nobody_at_all_idle_1") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(reports, 1);
  Mark();
  Draw();
  EXPECT_EQ(Bodies(SpriteNamed("spr_fleet_idle_1")).size(), 1u);  // the hero still draws
}

TEST_F(CombatantDraw, TheHighlightCircleNarrowsOntoItsTargetAndOpensWhenReleased) {
  Set("hicircle_state", 1);
  Set("hicircle_width_dest", 48);
  Set("hicircle_x", 120);
  Set("hicircle_y", 90);
  for (int32_t i = 0; i < 42; ++i) Draw();
  EXPECT_GT(std::fabs(Get("hicircle_width").Real() - 48), 1);
  Mark();
  Draw();
  EXPECT_LT(std::fabs(Get("hicircle_width").Real() - 48), 1);
  const auto quarters = Of(kSprQuarterDisc);
  ASSERT_EQ(quarters.size(), 4u);
  for (int32_t k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(quarters[k].record.angle, 90.0f * k);
    EXPECT_EQ(quarters[k].record.colour, 0u);
    EXPECT_FLOAT_EQ(quarters[k].record.xScale, 48.0f / 270);
  }
  EXPECT_EQ(game_test::CallBuiltin("surface_get_target", {}).Real(), -1);

  // A lost surface is made again; the battle's wait releases the circle, which opens to the end.
  game_test::CallBuiltin("surface_free", {Get("hicircle_surf")});
  Set("wait", 1);
  Draw();
  EXPECT_TRUE(game_test::CallBuiltin("surface_exists", {Get("hicircle_surf")}).Truth());
  EXPECT_EQ(Get("hicircle_state").Real(), 2);
  for (int32_t i = 0; i < 80 && Get("hicircle_state").Real() > 0; ++i) Draw();
  EXPECT_EQ(Get("hicircle_state").Real(), -1);
  const double width = Get("hicircle_width").Real();
  Mark();
  Draw();
  EXPECT_TRUE(Of(kSprQuarterDisc).empty());
  EXPECT_EQ(Get("hicircle_width").Real(), width);
}

TEST_F(CombatantDraw, TheFinalesBarsSlideInAPixelAFrameAndStopAtTheEdge) {
  run->SetGlobal("g_character_name", Array({"fleet", "greed"}));
  States("_idle_1", "_death");
  for (int32_t i = 0; i < 40; ++i) Draw();
  Mark();
  Draw();
  std::vector<game_test::RecordedDraw> bars;
  for (const auto& d : Of(kSprBlock)) {
    if (d.record.xScale == 480) bars.push_back(d);
  }
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_FLOAT_EQ(bars[0].record.y, 0);
  EXPECT_FLOAT_EQ(bars[1].record.y, 270 - 28);
  EXPECT_EQ(bars[0].record.colour, 0u);
}

// The tutorial's opening story: the combatants stand, but nothing of the interface is drawn (no
// highlight circle, no plates, no text).
TEST_F(CombatantDraw, TheFirstTutorialStepDrawsTheCombatantsAlone) {
  run->SetGlobal("g_tutorial_progression", 1);
  run->SetGlobal("g_character_name", Array({"fleet", "dummy"}));
  States("_idle_1", "_idle_1");
  Set("hicircle_state", 1);
  Mark();
  Draw();
  EXPECT_EQ(Bodies(SpriteNamed("spr_fleet_idle_1")).size(), 1u);
  EXPECT_EQ(Bodies(SpriteNamed("spr_dummy_idle_1")).size(), 1u);
  for (const game_test::RecordedDraw& d : Since()) {
    EXPECT_TRUE(d.text.empty()) << d.record.call << " \"" << d.text << "\"";
    EXPECT_NE(std::string(d.record.call), "draw_surface") << "the highlight circle's veil";
  }
}

// --- Goldens: the recorder's listing of one Draw and one Draw End, against tests/game/battle/goldens.
// KV_UPDATE_GOLDENS=1 writes them afresh.

std::string GoldenPath(const std::string& name) {
  return test_paths::Source("tests/game/battle/goldens/") + name + ".txt";
}

void MatchGolden(const std::string& name, const std::string& listing) {
  const std::string path = GoldenPath(name);
  if (std::getenv("KV_UPDATE_GOLDENS") != nullptr) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << listing;
    return;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in.good()) << path << " is missing (KV_UPDATE_GOLDENS=1 writes it)";
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(listing, golden.str()) << name;
}

class GoldenFrames : public CombatantDraw {
 protected:
  std::string Frame() {
    Mark();
    Draw();
    DrawEnd();
    return Listing();
  }
};

TEST_F(GoldenFrames, APlainFrame) {
  Set("hud_names_wait", 0);
  Set("hud_names_a", 1);
  MatchGolden("plain", Frame());
}

TEST_F(GoldenFrames, Kohler) {
  run->SetGlobal("g_character_name", Array({"fleet", "kohler"}));
  States("_idle_1", "_attack");
  SetField(battleId, "current_frame", Array({0, 13}));
  run->SetGlobal("g_current_game_frame", 7);
  MatchGolden("kohler", Frame());
}

TEST_F(GoldenFrames, TheNecromancer) {
  run->SetGlobal("g_character_name", Array({"fleet", "necromancer"}));
  States("_idle_1", "_hurt");
  SetField(battleId, "current_frame", Array({0, 5}));
  MatchGolden("necromancer", Frame());
}

TEST_F(GoldenFrames, TheGreedFinale) {
  run->SetGlobal("g_character_name", Array({"fleet", "greed"}));
  run->SetGlobal("finale_progression", 2);
  Make(kObjDialog);
  for (CInstance* d : run->Instances(kObjDialog)) SetField(double(d->id), "preboss_wait", 0);
  States("_idle_1", "_idle_1");
  Set("finale_state", 1);
  Set("finale_timer", 426);
  Set("finale_necro_frame", 14);
  const std::string listing = Frame();
  EXPECT_NEAR(Get("finale_explosion_frame").Real(), 0.2777777777777778, 1e-12);  // started, then drawn once
  EXPECT_EQ(CallsOf("sound_play").size() >= 2u, true);
  MatchGolden("greed_finale", listing);
}

}  // namespace
}  // namespace battle_test
