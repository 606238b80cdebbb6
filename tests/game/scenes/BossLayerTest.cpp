// The boss lair and the finale as the draw recorder sees them on the default data: the middle
// layer's resting glow until the gem shows, the gem's appearance driven by the battle's finale
// stage and timer while the dialogue box waits before the boss, the darkness pulsing in
// sixteenths, the gem's glow, and the final gate idling over its first 19 frames until the finale
// opens it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/game/scenes/SceneTestSupport.h"

namespace game_test {
namespace {

constexpr double kSeconds = 0.25;

constexpr int32_t kObjDialog = 46;
constexpr int32_t kSceneLair = 319;
constexpr int32_t kSceneFinale = 915;
constexpr int32_t kSprGem = 807;
constexpr int32_t kSprGemAppears = 565;
constexpr int32_t kSprGemGlow = 125;
constexpr int32_t kSprGate = 728;
constexpr int32_t kSprFill = 1074;
constexpr int32_t kLastGem = 11;  // sprite 807 has 12 frames
constexpr int32_t kGateFrames = 26;

class BossLayer : public SceneRun {
 protected:
  void SetUp() override {
    SceneRun::SetUp();
    if (run == nullptr) return;
    HoldClock(kSeconds);
  }
  void TearDown() override {
    if (run != nullptr) run->SetGlobal("finale_progression", 0);
    SceneRun::TearDown();
  }
  // The battle against a boss with its controller kept: its fields drive the finale. The passes
  // are raised by the test, between frames, so that neither the controller nor the box steps.
  void EnterBossFight(const char* boss, double fp) {
    SetFight(0, boss);
    run->SetGlobal("finale_progression", fp);
    run->SetGlobal("boss_music", false);
    run->EnterRoom(kRoomBattle);
    ASSERT_EQ(run->Instances(kObjBattleController).size(), 1u);
    // The camera held at rest; the battle's Draw has a foreground pass.
    Set("bg_pan_enabled", false);
    for (const char* field : {"bg_xreal", "bg_yreal", "bg_xdest", "bg_ydest"}) Set(field, 0);
    Set("fg_mode", true);
  }
  CInstance* Battle() { return run->Instances(kObjBattleController).front(); }
  void Finale(double state, double timer, double frame, bool drawGem) {
    Set(Battle(), "finale_state", state);
    Set(Battle(), "finale_timer", timer);
    Set(Battle(), "finale_frame", frame);
    Set(Battle(), "finale_ext1", 100);
    Set(Battle(), "finale_draw_gem", drawGem);
  }
  void Dialog(double prebossWait, double type = 0) {
    for (CInstance* d : run->Instances(kObjDialog)) CallBuiltin("instance_destroy", {d->id});
    if (prebossWait == -2) return;  // none
    CInstance* box = Make(kObjDialog);
    Set(box, "preboss_wait", prebossWait);
    Set(box, "type", type);
  }
  // One background pass, raised now.
  void BackgroundPass() {
    Set("fg_is_drawing", false);
    ksl_Object_obj_bg_Other_24(Bg(), Bg());
  }
};

TEST_F(BossLayer, LairAndFinaleShowTheMiddleLayersRestingGlowUntilTheGemShows) {
  for (const auto& [boss, fp, scene] : {std::tuple{"necromancer", 0.0, kSceneLair}, {"greed", 1.0, kSceneFinale}}) {
    SCOPED_TRACE(boss);
    EnterBossFight(boss, fp);
    DueCaches();
    Mark();
    BackgroundPass();
    EXPECT_EQ(Real("bg_fx"), 11);
    std::vector<int32_t> plain;
    std::vector<RecordedDraw> glow;
    for (const RecordedDraw& d : DrawsOf(scene)) {
      if (std::string(d.record.call) == "draw_sprite" && d.record.frame < 5) plain.push_back(d.record.frame);
      if (d.record.frame >= 5) glow.push_back(d);
    }
    EXPECT_EQ(plain, (std::vector<int32_t>{0, 1, 2}));
    ASSERT_EQ(glow.size(), 2u);
    EXPECT_EQ(glow[0].record.frame, 5);
    EXPECT_EQ(glow[0].record.x, -80);
    EXPECT_EQ(glow[1].record.frame, 6);
    EXPECT_NEAR(glow[1].record.alpha, 0.5 + 0.5 * std::sin(0.1 + 3 * kSeconds), 1e-6);
    EXPECT_TRUE(DrawsOf(kSprGate).empty()) << "no gate before the second stage";
  }
}

TEST_F(BossLayer, GemAppearsAsTheFinaleRunsWhileTheBoxWaitsBeforeTheBoss) {
  struct Case {
    const char* what;
    double fp;
    double wait;  // the box's preboss_wait; -2: no box
    double state, timer, frame;
    bool drawGemBefore;
    int32_t gem;          // frame of 807 drawn, -1 none
    int32_t appearance;   // frame of 565 drawn, -1 none
    double alpha;         // of the appearance
    bool drawGemAfter;
  } cases[] = {
      {"no box, gem not shown", 2, -2, 1, 220, 16, false, -1, -1, 0, false},
      {"no box, gem shown", 2, -2, 1, 220, 16, true, 0, -1, 0, true},
      {"a box not waiting", 2, -1, 1, 220, 16, false, -1, -1, 0, false},
      {"fading in before ext1", 2, 90, 0, 85, 0, false, -1, 0, 0.5, false},
      {"too early to fade in", 2, 90, 0, 60, 0, false, -1, -1, 0, false},
      {"frame 15 shows the gem", 2, 90, 1, 220, 15.5, false, 0, 15, 1 - 10.0 / 30, true},
      {"before frame 15", 2, 90, 1, 100, 14.9, false, -1, 14, 1, false},
      {"past its last frame", 2, 90, 1, 100, 25, false, 0, 0, 1, true},
      {"the gem turns", 2, 90, 1, 320, 55, true, 5, -1, 0, true},
      {"the gem before its turn", 2, 90, 1, 320, 40, true, 0, -1, 0, true},
      {"the gem at rest", 2, 90, 1, 320, 70, true, kLastGem, -1, 0, true},
      {"a later stage", 2, 90, 3, 10, 0, true, kLastGem, -1, 0, true},
      {"the third step", 3, -2, 0, 0, 0, true, kLastGem, -1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnterBossFight("greed", c.fp);
    Finale(c.state, c.timer, c.frame, c.drawGemBefore);
    Dialog(c.wait);
    Mark();
    BackgroundPass();
    const auto gems = DrawsOf(kSprGem);
    if (c.gem < 0) {
      EXPECT_TRUE(gems.empty());
    } else {
      ASSERT_EQ(gems.size(), 1u);
      EXPECT_EQ(gems[0].record.frame, c.gem);
    }
    const auto appearing = DrawsOf(kSprGemAppears);
    if (c.appearance < 0) {
      EXPECT_TRUE(appearing.empty());
    } else {
      ASSERT_EQ(appearing.size(), 1u);
      EXPECT_EQ(appearing[0].record.frame, c.appearance);
      EXPECT_NEAR(appearing[0].record.alpha, c.alpha, 1e-6);
    }
    EXPECT_EQ(run->Variable(Battle(), "finale_draw_gem").Truth(), c.drawGemAfter);
    // The gem's glow, additive, only while it shows its last frame.
    const auto glow = DrawsOf(kSprGemGlow);
    if (c.gem == kLastGem && !glow.empty()) {
      EXPECT_EQ(glow[0].record.blend, 1);
    }
    if (c.gem != kLastGem) {
      EXPECT_TRUE(glow.empty());
    }
  }
  // Once the gem shows, the resting glow is no longer redrawn.
  EnterBossFight("greed", 2);
  Finale(1, 220, 15.5, false);
  Dialog(90);
  BackgroundPass();
  DueCaches();
  Mark();
  BackgroundPass();
  for (const RecordedDraw& d : DrawsOf(kSceneFinale)) EXPECT_LT(d.record.frame, 5);
}

TEST_F(BossLayer, DarknessPulsesInSixteenthsAndTheGlowAnswersIt) {
  EnterBossFight("greed", 3);
  Finale(2, 0, 0, true);
  Dialog(90);
  std::vector<double> pulses;
  double strength = 0;
  for (int32_t pass = 0; pass < 120; ++pass) {
    Mark();
    BackgroundPass();
    strength = std::min(1.0, strength + 0.02);
    EXPECT_NEAR(Real("gate_dim_str"), strength, 1e-9);
    double darkness = -1, glow = 0;
    for (const RecordedDraw& d : DrawsOf(kSprFill)) {
      if (std::string(d.record.call) == "draw_sprite_stretched_ext" && d.record.colour == 0) darkness = d.record.alpha;
    }
    for (const RecordedDraw& d : DrawsOf(kSprGemGlow)) glow = d.record.alpha;
    const double q = std::floor(16 * (0.5 + 0.5 * std::sin(0.04 * (pass + 1)))) / 16;
    if (q > 0) {
      ASSERT_NEAR(darkness, 0.25 * strength * q, 1e-6) << "pass " << pass;
      pulses.push_back(darkness / (0.25 * strength) * 16);
    }
    EXPECT_NEAR(glow, q < 1 ? 0.4 * (1 - q) : 0, 1e-6) << "pass " << pass;
  }
  ASSERT_FALSE(pulses.empty());
  for (double p : pulses) EXPECT_NEAR(p, std::round(p), 1e-4) << "a sixteenth";
  // Without the box the darkness fades out again.
  Dialog(-2);
  BackgroundPass();
  EXPECT_NEAR(Real("gate_dim_str"), 0.98, 1e-9);
}

TEST_F(BossLayer, GateIdlesOverItsFirstNineteenFramesUntilTheFinaleOpensIt) {
  EnterBossFight("greed", 2);
  Finale(0, 0, 0, false);
  Dialog(-2);
  Mark();
  std::vector<int32_t> shown;
  for (int32_t pass = 0; pass < 5 * 21; ++pass) BackgroundPass();
  for (const RecordedDraw& d : DrawsOf(kSprGate)) shown.push_back(d.record.frame);
  ASSERT_EQ(shown.size(), 105u);
  for (int32_t pass = 0; pass < 105; ++pass) EXPECT_EQ(shown[pass], (pass / 5) % 19) << "pass " << pass;
  const RecordedDraw first = DrawsOf(kSprGate).front();  // a copy: the list is a temporary
  EXPECT_NEAR(first.record.x, -80 + 232, 1e-3);
  EXPECT_NEAR(first.record.y, -90 + 147, 1e-3);

  // The opening, by the fourth stage or a box of type 62: 19 on, then 20 to the last in a loop.
  for (const auto& [what, fp, type] : {std::tuple{"the fourth stage", 4.0, 0.0}, {"the box of type 62", 2.0, 62.0}}) {
    SCOPED_TRACE(what);
    EnterBossFight("greed", fp);
    Dialog(type == 62 ? -1 : -2, type);
    Set("gate_current_frame", 19);
    Mark();
    for (int32_t pass = 0; pass < 5 * 12; ++pass) BackgroundPass();
    std::vector<int32_t> frames;
    for (const RecordedDraw& d : DrawsOf(kSprGate)) {
      if (frames.empty() || frames.back() != d.record.frame) frames.push_back(d.record.frame);
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{19, 20, 21, 22, 23, 24, 25, 20, 21, 22, 23, 24}));
  }
  EXPECT_EQ(kGateFrames, CallBuiltin("sprite_get_number", {kSprGate}).Int());
}

}  // namespace
}  // namespace game_test
