// The battle's head-up display: the attack banner, the highlight dots, the damage and buff
// numbers, the passives showcase's cards and countdown and the finale explosion (Draw End); the
// marquee surfaces (Draw Begin); the name plates and the challenge's reroll indicators (Draw).
#include <cmath>
#include <string>
#include <vector>

#include "tests/game/battle/BattleDrawSupport.h"

namespace battle_test {
namespace {

using namespace battle;


constexpr int32_t kSprBanner = 418;
constexpr int32_t kSprDot = 1041;
constexpr int32_t kSprBlock = 1074;
constexpr int32_t kSprReroll = 960;
constexpr int32_t kSprIcons = 54;

class HudDraw : public BattleDrawRun {
 protected:
  void SetUp() override {
    BattleDrawRun::SetUp();
    if (!run) return;
    run->LogInsteadOf<"sound_play">();
    Battle("set_anim_state", {kHero, "_idle_1"});
    Battle("set_anim_state", {kEnemy, "_idle_1"});
  }
  // The texts drawn since the mark (the outline's copies included), in order.
  std::vector<game_test::RecordedDraw> Texts(const std::string& text) const {
    std::vector<game_test::RecordedDraw> out;
    for (const auto& d : Since()) {
      if (d.text == text) out.push_back(d);
    }
    return out;
  }
  double Width(const char* text, int32_t font) const {
    game_test::CallBuiltin("draw_set_font", {font});
    return game_test::CallBuiltin("string_width", {text}).Real();
  }
  // A name of "m"s, "a"s and "i"s exactly that wide in the card font; empty when none is.
  std::string NameOfWidth(double width) const {
    for (int32_t wide = 0; wide < 12; ++wide) {
      for (int32_t mid = 0; mid < 12; ++mid) {
        for (int32_t narrow = 0; narrow < 12; ++narrow) {
          const std::string name =
              std::string(size_t(wide), 'm') + std::string(size_t(mid), 'a') + std::string(size_t(narrow), 'i');
          if (!name.empty() && Width(name.c_str(), 5) == width) return name;
        }
      }
    }
    return {};
  }
};

TEST_F(HudDraw, TheAttackBannerShowsForNinetyFramesAndMirrorsForTheEnemy) {
  Set("hud_attack_id", 5);
  Set("hud_attack_string", "Slash");
  Set("hud_attack_side", 0);
  Set("hud_attack_time", 1);
  int32_t painted = 0;
  std::vector<double> xs;
  for (int32_t i = 0; i < 100; ++i) {
    Mark();
    DrawEnd();
    if (!Of(kSprBanner).empty()) {
      ++painted;
      xs.push_back(Of(kSprBanner)[0].record.x);
    }
  }
  EXPECT_EQ(painted, 90);
  EXPECT_EQ(Get("hud_attack_id").Real(), -1);
  EXPECT_EQ(Get("hud_attack_time").Real(), 0);
  EXPECT_NEAR(xs[0], 80 - 80, 1e-4);  // -100 eased once
  EXPECT_NEAR(xs[59], 80, 0.01);      // at rest after 60 frames
  EXPECT_LT(xs[89], xs[60]);          // then off to the left, faster and faster

  Set("hud_attack_id", 5);
  Set("hud_attack_side", 1);
  Set("hud_attack_time", 1);
  Mark();
  DrawEnd();
  ASSERT_EQ(Of(kSprBanner).size(), 1u);
  const double x = 320 + 80;  // x = 320 - (-80)
  EXPECT_FLOAT_EQ(Of(kSprBanner)[0].record.x, x + 80);
  EXPECT_FLOAT_EQ(Of(kSprBanner)[0].record.xScale, -1);
  ASSERT_FALSE(Texts("Slash").empty());
  EXPECT_FLOAT_EQ(Texts("Slash")[0].record.x, x + 31);
}

TEST_F(HudDraw, TheBannersBorderTakesTheKindsOfTheWoundButtonThatHoldsTheAttack) {
  const Value button = Make(kObjWoundBtn);
  SetField(button, "alignment", 0);
  SetField(button, "type", 2);
  SetField(button, "_border_color", 0x123456);
  run->SetGlobal("g_wound_id", Array({Array({0, 0, 7}), Array({0, 0, 0})}));
  run->SetGlobal("g_wound_should_connect", Array({Array({0, 0, true}), Array({0, 0, 0})}));
  run->SetGlobal("g_wound_is_a_trap", Array({Array({0, 0, false}), Array({0, 0, 0})}));
  run->SetGlobal("g_wound_is_a_tech", Array({Array({0, 0, true}), Array({0, 0, 0})}));
  Set("hud_attack_id", 7);
  Set("hud_attack_time", 1);
  Mark();
  DrawEnd();
  const auto halves = Of(630);
  ASSERT_EQ(halves.size(), 2u);  // connect and technique: two halves
  EXPECT_EQ(halves[0].record.colour, uint32_t(Global("g_cc_tech_lt").Real()));
  EXPECT_EQ(halves[1].record.colour, uint32_t(Global("g_cc_connect_lt").Real()));
  EXPECT_FLOAT_EQ(halves[1].record.xScale, -1);

  run->SetGlobal("g_wound_is_a_tech", Array({Array({0, 0, false}), Array({0, 0, 0})}));
  Set("hud_attack_time", 1);
  Mark();
  DrawEnd();
  ASSERT_EQ(Of(539).size(), 1u);  // a single kind: the button's border colour
  EXPECT_EQ(Of(539)[0].record.colour, 0x123456u);
}

TEST_F(HudDraw, TheHighlightDotsTravelTheLineAndRestartAfterTheMenu) {
  Set("hidots_enabled", true);
  Set("hidots_x1", 0);
  Set("hidots_y1", 0);
  Set("hidots_x2", 600);
  Set("hidots_y2", 60);
  Set("hidots_time", 0);
  Mark();
  DrawEnd();
  const auto dots = Of(kSprDot);
  ASSERT_EQ(dots.size(), 6u);
  EXPECT_EQ(dots[0].record.frame, 1);
  EXPECT_FLOAT_EQ(dots[0].record.alpha, 1);
  EXPECT_FLOAT_EQ(dots[0].record.x, 10);  // 1/60 of the way
  EXPECT_FLOAT_EQ(dots[5].record.x, 510);
  EXPECT_FLOAT_EQ(dots[5].record.alpha, 0.75f);
  EXPECT_EQ(dots[0].record.blend, 1);
  Make(91);  // the in-game menu
  Mark();
  DrawEnd();
  EXPECT_TRUE(Of(kSprDot).empty());
  EXPECT_EQ(Get("hidots_time").Real(), -1);
}

TEST_F(HudDraw, ADamageNumberRisesToItsApexAndBouncesThreeTimes) {
  Set("hud_damage_val", Array({7, -1}));
  Set("hud_damage_time", Array({1, 0}));
  std::vector<double> y, ysp, x;
  for (int32_t frame = 1; frame <= 61; ++frame) {
    Mark();
    DrawEnd();
    y.push_back(At("hud_damage_yshift", 0).Real());
    ysp.push_back(At("hud_damage_ysp", 0).Real());
    const auto number = Texts("-7");
    if (frame <= 60) {
      ASSERT_EQ(number.size(), 9u) << frame;  // eight outline copies and the number
      x.push_back(number.back().record.x);
    } else {
      EXPECT_TRUE(number.empty());
    }
  }
  EXPECT_DOUBLE_EQ(y[13], -52.5);  // frame 14
  for (double v : y) EXPECT_GE(v, -52.5);
  const struct {
    int32_t frame;
    double leaves;
  } kBounces[] = {{30, -3.6}, {46, -1.98}, {55, -1.134}};
  for (const auto& b : kBounces) {
    EXPECT_EQ(y[b.frame - 1], 0) << b.frame;
    EXPECT_NEAR(ysp[b.frame - 1], b.leaves, 1e-9) << b.frame;
    EXPECT_GT(ysp[b.frame - 2], 0) << b.frame;  // falling onto the line
  }
  EXPECT_EQ(At("hud_damage_val", 0).Real(), -1);
  EXPECT_FLOAT_EQ(x[0], 300 + 1 - 2);  // index 0 anchors at 300, drifts right, the icon moves it 2 left
  EXPECT_FLOAT_EQ(x[1], 300 + 2 - 2);
}

TEST_F(HudDraw, AMissShowsItsWordWithoutDriftAndADraftShowsTheNumber) {
  run->SetGlobal("attack_result", "_parry");
  Set("hud_damage_val", Array({-1, 3}));
  Set("hud_damage_time", Array({0, 1}));
  Mark();
  DrawEnd();
  EXPECT_EQ(At("hud_damage_type", 1).Real(), 2);
  ASSERT_FALSE(Texts("T5527").empty());
  EXPECT_FLOAT_EQ(Texts("T5527").back().record.x, 180);
  EXPECT_TRUE(Of(855).empty());  // a word has no icon
  run->SetGlobal("draft", true);
  Set("hud_damage_time", Array({0, 1}));
  Mark();
  DrawEnd();
  EXPECT_FALSE(Texts("-3").empty());
}

TEST_F(HudDraw, ABuffNumberPlaysItsSoundThenShowsSixtySixFramesAndTheNextFollows) {
  const auto record = [](int32_t stat, int32_t value, int32_t sign) {
    Value r = ksl::NewStruct();
    SetField(r, "_stat", stat);
    SetField(r, "_value", value);
    SetField(r, "_sign", sign);
    return r;
  };
  Set("hud_buff_left", Array({record(0, 2, 1), record(1, -1, -1)}));
  int32_t shown = 0;
  int32_t frames = 0;
  for (; frames < 100 && game_test::ArrayLength(Get("hud_buff_left")) == 2; ++frames) {
    Mark();
    DrawEnd();
    shown += Of(518).empty() ? 0 : 1;
  }
  EXPECT_EQ(shown, 66);
  EXPECT_EQ(frames, 67);
  ASSERT_EQ(CallsOf("sound_play").size(), 1u);
  EXPECT_EQ(CallsOf("sound_play")[0].args[0].Real(), 53);
  Mark();
  DrawEnd();  // the debuff starts on the next frame, with its own sound
  ASSERT_EQ(CallsOf("sound_play").size(), 2u);
  EXPECT_EQ(CallsOf("sound_play")[1].args[0].Real(), 165);
  Mark();
  DrawEnd();
  const auto label = Texts("-1 T2 ");
  ASSERT_FALSE(label.empty());
  EXPECT_EQ(label.back().record.colour, uint32_t(Global("g_cc_connect_lt").Real()));
  EXPECT_LT(label.back().record.y, 140);  // a debuff drops in from above
}

TEST_F(HudDraw, TheEnemyCardsXFollowsItsNamesWidth) {
  // An enemy passive card, its countdown over; the name's width decides the card's.
  const auto card = [&](const char* name) {
    const Value icon = Make(kObjStatusEffect);
    SetField(icon, "index", 3);
    SetField(icon, "name", name);
    SetField(icon, "desc", "");
    SetField(icon, "rollback_time", 0);
    Set("hud_enemy_passives", Array({icon}));
    Set("hud_triggered", Array({false}));
    Set("hud_show_description", Array({false}));
    Set("hud_passives_display", true);
    Set("hud_passives_index", 0);
    Set("hud_passives_countdown", 0);
    Set("hud_passives_x_offset", 100);
    Set("hud_passives_timer", Get("hud_passives_timer_max"));
    Mark();
    DrawEnd();
    const auto drawn = Texts(name);
    return drawn.empty() ? -1.0 : double(drawn.back().record.x) - 15;
  };
  // Names exactly 60 and 72 px wide in the card's font (a pixel font of 4 px glyphs): 79 px wide
  // cards, and 87 px ones.
  const std::string sixty = NameOfWidth(60), wider = NameOfWidth(72);
  ASSERT_FALSE(sixty.empty());
  ASSERT_FALSE(wider.empty());
  EXPECT_EQ(card(sixty.c_str()), 386 + 100);
  EXPECT_EQ(card(wider.c_str()), 378 + 100);
  EXPECT_EQ(CallsOf("sound_play").size(), 2u);  // each card's first frame
}

TEST_F(HudDraw, ThePlayersCardsSlideInFromTheLeftToExactlyTheirPlace) {
  const Value icon = Make(kObjStatusEffect);
  SetField(icon, "index", 2);
  SetField(icon, "name", "Grit");
  SetField(icon, "desc", "");
  SetField(icon, "rollback_time", 0);
  Set("hud_player_passives", Array({icon}));
  Set("hud_player_triggered", Array({false}));
  Set("hud_player_passives_display", true);
  Set("hud_passives_countdown", 0);
  std::vector<double> xs;
  for (int32_t i = 0; i < 25; ++i) {
    Mark();
    DrawEnd();
    ASSERT_FALSE(Texts("Grit").empty()) << i;
    xs.push_back(Texts("Grit").back().record.x - 15);
  }
  EXPECT_EQ(xs[0], 15 - 100);
  EXPECT_EQ(xs[1], 15 - 80);
  EXPECT_EQ(xs[2], 15 - 64);
  EXPECT_EQ(xs[3], 15 - 51);  // floored each frame
  EXPECT_EQ(xs.back(), 15);
  EXPECT_EQ(Get("hud_player_passives_x_offset").Real(), 0);
}

TEST_F(HudDraw, TheNecromancerStandingInGreedsPlaceHasItsOwnPlate) {
  run->SetGlobal("g_character_name", Array({"fleet", "greed"}));
  run->SetGlobal("finale_progression", 1);
  Set("hud_names_wait", 0);
  Set("hud_names_a", 1);
  Mark();
  Draw();
  EXPECT_FALSE(Texts("T717").empty());
  // and the four heroes' icons under the hero's plate, the chosen one first and lit
  const auto icons = Of(kSprIcons);
  ASSERT_EQ(icons.size(), 4u);
  EXPECT_EQ(icons[0].record.frame, 32);
  EXPECT_EQ(icons[0].record.colour, 0xFFFFFFu);
  EXPECT_EQ(icons[1].record.colour, 0x808080u);
}

TEST_F(HudDraw, ATriggeredCardIsYellowAndItsDescriptionTagResolves) {
  const Value icon = Make(kObjStatusEffect);
  SetField(icon, "index", 14);
  SetField(icon, "name", "Hook");
  SetField(icon, "desc", "Pulls");
  SetField(icon, "rollback_time", 6);
  Set("hud_enemy_passives", Array({icon}));
  Set("hud_triggered", Array({true}));
  Set("hud_show_description", Array({true}));
  Set("hud_passives_display", true);
  Set("hud_passives_countdown", 0);
  Set("hud_passives_a", 1);
  Mark();
  DrawEnd();
  const uint32_t yellow = uint32_t(Global("g_cc_yellow").Real());
  ASSERT_FALSE(Of(kSprIcons).empty());
  EXPECT_EQ(Of(kSprIcons)[0].record.colour, yellow);
  ASSERT_EQ(Of(289).size(), 1u);  // the rolling overlay of abilities 13 to 15
  EXPECT_EQ(Of(289)[0].record.frame, 3);
  EXPECT_FLOAT_EQ(Of(289)[0].record.y + 1, Of(kSprIcons)[0].record.y);
  EXPECT_EQ(Texts("T5807").back().record.colour, 0x2256BFu);
  // The text engine knows the showcase's colour name as the scheme's yellow.
  const Value colours = Global("__typeset_colours");
  EXPECT_EQ(game_test::CallBuiltin("ds_map_find_value", {colours, "cc_yellow"}).Real(), double(yellow));
}

TEST_F(HudDraw, TheCountdownWaitsForAConversationAndTheMenu) {
  Set("hud_passives_countdown", 90);
  DrawEnd();
  EXPECT_EQ(Get("hud_passives_countdown").Real(), 89);
  const Value dialog = Make(kObjDialog);
  SetField(dialog, "shown", true);
  DrawEnd();
  EXPECT_EQ(Get("hud_passives_countdown").Real(), 89);
  SetField(dialog, "shown", false);
  DrawEnd();
  EXPECT_EQ(Get("hud_passives_countdown").Real(), 88);
  run->SetGlobal("g_greed_trading", true);
  DrawEnd();
  EXPECT_EQ(Get("hud_passives_countdown").Real(), 88);
}

TEST_F(HudDraw, TheMarqueeSurfacesAreMadeClearedKeptAndTheTargetStackBalanced) {
  DrawBegin();
  for (int32_t i = 0; i < 2; ++i) {
    const Value surface = At("surf_marquee", i);
    ASSERT_TRUE(game_test::CallBuiltin("surface_exists", {surface}).Truth()) << i;
    EXPECT_EQ(game_test::CallBuiltin("surface_get_width", {surface}).Real(), 96);
    EXPECT_EQ(game_test::CallBuiltin("surface_get_height", {surface}).Real(), 120);
  }
  EXPECT_EQ(game_test::CallBuiltin("surface_get_target", {}).Real(), -1);
  // Kept from frame to frame (the names drawn into them stay while they do not change).
  const Value first = At("surf_marquee", 0);
  DrawBegin();
  EXPECT_EQ(At("surf_marquee", 0).Real(), first.Real());
  // Lost with the device: both are made again and cleared before the buttons draw.
  for (int32_t i = 0; i < 2; ++i) game_test::CallBuiltin("surface_free", {At("surf_marquee", i)});
  DrawBegin();
  for (int32_t i = 0; i < 2; ++i) {
    const Value surface = At("surf_marquee", i);
    EXPECT_TRUE(game_test::CallBuiltin("surface_exists", {surface}).Truth()) << i;
    EXPECT_EQ(uint32_t(game_test::CallBuiltin("surface_getpixel_ext", {surface, 5, 5}).Real()) >> 24, 0u) << i;
  }
  EXPECT_EQ(game_test::CallBuiltin("surface_get_target", {}).Real(), -1);
}

TEST_F(HudDraw, ThePlatesFadeInAfterTheWaitAndWidenForLongNames) {
  run->OverrideScript("ksl_Script_get_character_name", [](KVObjectBase*, KVObjectBase*, RValue* result, int32_t,
                                                          RValue** args) {
    return Answer(result, Value(args[0]) == Value("fleet") ? "Fl" : "A Remarkably Long Enemy Name");
  });
  // The top row of each plate (the left plate's rows are drawn first).
  const auto firstRow = [&](bool left) {
    std::vector<DrawRecord> rows;
    for (const auto& d : Of(kSprBlock)) {
      if (std::string(d.record.call) == "draw_sprite_stretched_ext" && d.record.y == 0) rows.push_back(d.record);
    }
    return rows.size() == 2 ? rows[left ? 0 : 1] : DrawRecord{};
  };
  // The wait counts down before the fade looks at it: the 45th frame starts the fade.
  for (int32_t i = 0; i < 44; ++i) Draw();
  EXPECT_EQ(Get("hud_names_a").Real(), 0);
  Draw();
  EXPECT_NEAR(Get("hud_names_a").Real(), 0.1, 1e-9);
  for (int32_t i = 0; i < 9; ++i) Draw();
  Mark();
  Draw();
  EXPECT_FLOAT_EQ(firstRow(true).xScale, 64 + 20);
  const double wide = Width("A Remarkably Long Enemy Name", 3);
  ASSERT_GT(wide, 52);
  EXPECT_FLOAT_EQ(firstRow(false).xScale, float(wide + 12 + 20));

  // Pausing fades them out again, without a new wait on unpausing.
  run->SetGlobal("g_paused", true);
  for (int32_t i = 0; i < 12; ++i) Draw();
  EXPECT_LE(Get("hud_names_a").Real(), 0);
  run->SetGlobal("g_paused", false);
  Draw();
  EXPECT_GT(Get("hud_names_a").Real(), 0);
}

TEST_F(HudDraw, AStartedRerollIndicatorPlaysToItsLastFrameAndStays) {
  run->SetGlobal("challenge", true);
  Set("reroll_time", Array({0, 1, 0}));
  std::vector<int32_t> frames;
  for (int32_t i = 0; i < 20; ++i) {
    Mark();
    Draw();
    const auto indicators = Of(kSprReroll);
    ASSERT_EQ(indicators.size(), 3u);
    EXPECT_EQ(indicators[0].record.frame, 0);
    frames.push_back(indicators[1].record.frame);
  }
  EXPECT_EQ(frames.front(), 0);
  EXPECT_EQ(frames.back(), 5);
  EXPECT_EQ(At("reroll_time", 1).Real(), 15);
}

TEST_F(HudDraw, TheFinaleExplosionPlaysFromZeroAtAFrameEvery3Point6) {
  Set("finale_explosion_frame", 0);
  Mark();
  for (int32_t i = 0; i < 4; ++i) DrawEnd();
  EXPECT_EQ(Of(985).size(), 4u);  // the placeholder has one frame: 0 .. 0.83
  EXPECT_NEAR(Get("finale_explosion_frame").Real(), 4 * 0.2777777777777778, 1e-12);
  Mark();
  DrawEnd();
  EXPECT_TRUE(Of(985).empty());
}

}  // namespace
}  // namespace battle_test
