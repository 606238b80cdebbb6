// The title scene of the main menu as the draw recorder sees it on the default data: the camera's
// slow descent onto the title page, the logo fading in, playing its intro and sparkling, the veil
// behind the other pages, the opening fade from black through white, the version line of the
// title page, the wave band's columns, and the tutorial's camera outside the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/game/scenes/SceneTestSupport.h"

namespace game_test {
namespace {

constexpr double kSeconds = 0.5;

constexpr int32_t kRoomMenu = 1;
constexpr int32_t kObjMenu = 97;
constexpr int32_t kObjSoundTest = 67;
constexpr int32_t kSprLogoIntro = 314;
constexpr int32_t kSprLogo = 719;
constexpr int32_t kSprWave = 51;
constexpr int32_t kSprFill = 1074;

class TitleScene : public SceneRun {
 protected:
  void SetUp() override {
    SceneRun::SetUp();
    if (run == nullptr) return;
    HoldClock(kSeconds);
  }
  void TearDown() override {
    if (run != nullptr) {
      for (CInstance* s : run->Instances(kObjSoundTest)) CallBuiltin("instance_destroy", {s->id});
    }
    SceneRun::TearDown();
  }
  void EnterMenu(double page) {
    Enter(kRoomMenu);
    Page(page);
  }
  void Page(double page) { run->SetGlobal("g_menu_current", page); }
  CInstance* Menu() { return run->Instances(kObjMenu).front(); }
  // The camera held where the title page puts it.
  void HoldAtTheTitle() {
    Set("bg_yreal", -300);
    Set("bg_ydest", -300);
  }
  // Full-view covers of the fill sprite in one colour, their alphas.
  std::vector<double> Covers(uint32_t colour) const {
    std::vector<double> out;
    for (const RecordedDraw& d : DrawsOf(kSprFill)) {
      if (std::string(d.record.call) == "draw_sprite_stretched_ext" && d.record.colour == colour) out.push_back(d.record.alpha);
    }
    return out;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const RecordedDraw& d : DrawsSinceMark()) {
      if (!d.text.empty()) out.push_back(d.text);
    }
    return out;
  }
};

TEST_F(TitleScene, CameraComesDownSlowlyOntoTheTitlePage) {
  EnterMenu(201);
  Set("bg_yreal", -500);
  run->Frames(1);
  EXPECT_EQ(Real("bg_fx"), 9);
  EXPECT_EQ(Real("fg_at_layer"), 6);
  EXPECT_EQ(Real("bg_ydest"), -300);
  EXPECT_NEAR(Real("bg_yreal"), -500 + 200 * 0.01, 1e-9) << "the slow descent";
  struct Case {
    double page;
    bool soundTest;
    double lbState, lbTimer;  // the menu's leaderboard slide
    double ydest;
  } cases[] = {
      {203, false, 0, 0, -80},
      {203, true, 0, 0, 0},
      {207, false, 0, 10, -300},   // the leaderboard's slide still running
      {207, false, 0, 18, -80},    // past its 17 steps
      {207, false, 1, 0, -80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(int32_t(c.page)));
    Page(c.page);
    for (CInstance* s : run->Instances(kObjSoundTest)) CallBuiltin("instance_destroy", {s->id});
    if (c.soundTest) Set(Make(kObjSoundTest), "destroying", false);
    Set(Menu(), "lb_anim_state", c.lbState);
    Set(Menu(), "lb_anim_timer", c.lbTimer);
    Set("bg_yreal", -400);
    Raise(ksl_Object_obj_bg_Other_24);
    EXPECT_EQ(Real("bg_ydest"), c.ydest);
    // Toward the rest of the other pages the camera eases at 0.05.
    const double rate = c.ydest != -80 ? 0.01 : 0.05;
    EXPECT_NEAR(Real("bg_yreal"), -400 + (c.ydest + 400) * rate, 1e-9);
  }
}

TEST_F(TitleScene, LogoFadesInPlaysItsIntroAndThenSparkles) {
  EnterMenu(201);
  // Above -420 the logo waits.
  Set("bg_yreal", -480);
  Set("bg_logo_alpha", 0);
  Raise(ksl_Object_obj_bg_Other_24);
  EXPECT_EQ(Real("bg_logo_alpha"), 0);
  // From -420 it fades in; from -330 its intro plays, 0.2 frames a pass.
  Set("bg_yreal", -400);
  Raise(ksl_Object_obj_bg_Other_24);
  EXPECT_NEAR(Real("bg_logo_alpha"), 0.01, 1e-9);
  EXPECT_EQ(At("bg_logo_frame", 0).Real(), 0);
  HoldAtTheTitle();
  Set("bg_logo_alpha", 0);
  for (int32_t pass = 1; pass <= 85; ++pass) {
    Mark();
    Raise(ksl_Object_obj_bg_Other_24);
    const double glow = pass < 75 ? 0 : 0.05 * (pass - 74);
    if (pass < 85) {
      ASSERT_EQ(Real("bg_logo_state"), 0) << "pass " << pass;
      EXPECT_NEAR(At("bg_logo_frame", 0).Real(), 0.2 * pass, 1e-9);
      EXPECT_NEAR(Real("bg_logo_glow"), glow, 1e-9) << "pass " << pass;
      // The intro, then its additive glow, at the logo's place.
      const auto intro = DrawsOf(kSprLogoIntro);
      ASSERT_EQ(intro.size(), 2u);
      EXPECT_EQ(intro[0].record.x, 240);
      EXPECT_NEAR(intro[0].record.y, -188 + 2.25 * 0.4 * 300, 1e-3);
      EXPECT_NEAR(intro[0].record.alpha, std::min(1.0, 0.01 * pass), 1e-6);
      EXPECT_EQ(intro[1].record.blend, 1);
    }
  }
  EXPECT_EQ(Real("bg_logo_state"), 1) << "after frame 17";
  EXPECT_EQ(At("bg_logo_frame", 0).Real(), 0);
  EXPECT_NEAR(Real("bg_logo_glow"), 0.55, 1e-9);
  // At rest: the logo and its four sparkles, then all five again as the glow; the glow dies away.
  Mark();
  Raise(ksl_Object_obj_bg_Other_24);
  EXPECT_NEAR(Real("bg_logo_glow"), 0.5, 1e-9);
  std::vector<int32_t> order;
  for (const RecordedDraw& d : DrawsSinceMark()) {
    for (int32_t s : {kSprLogo, 477, 212, 665, 161}) {
      if (d.record.sprite == s) order.push_back(s);
    }
  }
  EXPECT_EQ(order, (std::vector<int32_t>{kSprLogo, 477, 212, 665, 161, kSprLogo, 477, 212, 665, 161}));
  EXPECT_TRUE(DrawsOf(kSprLogoIntro).empty());
  // Each sparkle plays 0.2 frames a pass, returns to 0 past frame 8 and waits 150 or 90 passes.
  for (int32_t k = 1; k <= 4; ++k) {
    Variable_SetOnObject(Bg(), Variable_GetSlotForName("bg_logo_wait"), k, ksl::Value(k == 2 ? 3 : 0).Raw());
    Variable_SetOnObject(Bg(), Variable_GetSlotForName("bg_logo_frame"), k, ksl::Value(0).Raw());
  }
  for (int32_t pass = 0; pass < 41; ++pass) Raise(ksl_Object_obj_bg_Other_24);
  EXPECT_EQ(At("bg_logo_frame", 1).Real(), 0);
  EXPECT_EQ(At("bg_logo_wait", 1).Real(), 150);
  EXPECT_EQ(At("bg_logo_wait", 4).Real(), 90);
  EXPECT_NEAR(At("bg_logo_frame", 2).Real(), 0.2 * 38, 1e-9) << "three passes later";
  EXPECT_EQ(At("bg_logo_wait", 2).Real(), 0);
  EXPECT_NEAR(Real("bg_logo_glow"), 0, 1e-9) << "the glow has died away";
}

// A page whose camera scrolls the logo out of the view takes the played logo away at once (its
// plate comes down where the logo stood); back on the title page the logo comes back a twentieth
// a pass as the camera rises to it, not the first descent's hundredth.
TEST_F(TitleScene, AStoryPageTakesTheLogoAwayAndTheTitlePageBringsItBack) {
  EnterMenu(201);
  HoldAtTheTitle();
  Set("bg_logo_state", 1);
  Set("bg_logo_alpha", 3.5);  // risen a hundredth a pass since the descent
  Page(202);
  Raise(ksl_Object_obj_bg_Other_24);
  EXPECT_EQ(Real("bg_ydest"), -80);
  EXPECT_EQ(Real("bg_logo_alpha"), 0) << "the story page takes the logo away at once";
  Page(201);
  for (int32_t pass = 1; pass <= 20; ++pass) {
    Raise(ksl_Object_obj_bg_Other_24);
    EXPECT_NEAR(Real("bg_logo_alpha"), 0.05 * pass, 1e-9) << "pass " << pass;
  }
  Raise(ksl_Object_obj_bg_Other_24);
  EXPECT_NEAR(Real("bg_logo_alpha"), 1.01, 1e-9) << "then on a hundredth a pass, as the descent's";
}

TEST_F(TitleScene, VeilRisesBehindOtherPagesAndTwoPagesKeepIt) {
  EnterMenu(203);
  Set("bg_menu_dim", 0);
  for (int32_t pass = 0; pass < 24; ++pass) Raise(ksl_Object_obj_bg_Other_24);
  EXPECT_LT(Real("bg_menu_dim"), 0.5 - 1e-6);
  Mark();
  Raise(ksl_Object_obj_bg_Other_24);
  EXPECT_NEAR(Real("bg_menu_dim"), 0.5, 1e-9) << "in 25 passes";
  EXPECT_FLOAT_EQ(Covers(0).back(), float(Real("bg_menu_dim")));
  Raise(ksl_Object_obj_bg_Other_24);
  EXPECT_NEAR(Real("bg_menu_dim"), 0.5, 1e-9) << "and no further";
  for (double page : {202, 208}) {
    Page(page);
    Set("bg_menu_dim", 0.3);
    for (int32_t pass = 0; pass < 5; ++pass) Raise(ksl_Object_obj_bg_Other_24);
    EXPECT_EQ(Real("bg_menu_dim"), 0.3) << "page " << page;
  }
  Page(201);
  Set("bg_menu_dim", 0.5);
  for (int32_t pass = 0; pass < 25; ++pass) Raise(ksl_Object_obj_bg_Other_24);
  EXPECT_NEAR(Real("bg_menu_dim"), 0, 1e-9) << "the title page clears it";
}

TEST_F(TitleScene, OpeningFadeGoesFromBlackThroughWhiteAndClears) {
  EnterMenu(201);
  HoldAtTheTitle();
  Set(Menu(), "fadein_white", 0);
  Set(Menu(), "fadein_alpha", 1);
  int32_t black = 0, white = 0;
  for (int32_t pass = 0; pass < 80; ++pass) {
    Mark();
    Raise(ksl_Object_obj_bg_Other_24);
    const auto blacks = Covers(0), whites = Covers(0xFFFFFF);
    black += blacks.empty() || blacks.front() != 1 ? 0 : 1;
    if (!whites.empty()) {
      ++white;
      EXPECT_NEAR(whites.front(), run->Variable(Menu(), "fadein_alpha").Real() * run->Variable(Menu(), "fadein_white").Real(), 1e-6);
    }
  }
  EXPECT_EQ(black, 27) << "black until the white has come up";
  EXPECT_EQ(white, 27 + 39) << "the white clears in 40 passes after";
  EXPECT_NEAR(run->Variable(Menu(), "fadein_alpha").Real(), 0, 1e-9);
}

TEST_F(TitleScene, VersionLineOnTheTitlePageAndTheLogoOnlyHighUp) {
  const std::string copyright = run->Global("copyright").Text();
  ASSERT_FALSE(copyright.empty());
  struct Case {
    double page, yreal;
    bool version, logo;
  } cases[] = {
      {201, -300, true, true},
      {201, -50, true, false},   // the version line wherever the camera is
      {203, -80, false, false},
      {203, -200, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(int32_t(c.page)) + " at " + std::to_string(int32_t(c.yreal)));
    EnterMenu(c.page);
    Set("bg_yreal", c.yreal);
    Set("bg_ydest", c.yreal);
    Set("bg_logo_state", 1);
    Mark();
    Raise(ksl_Object_obj_bg_Other_24);
    const auto texts = Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "v1.09") > 0, c.version);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), copyright) > 0, c.version);
    EXPECT_EQ(!DrawsOf(kSprLogo).empty(), c.logo);
    EXPECT_EQ(!DrawsOf(835).empty(), c.logo) << "the tall sprite above the logo";
  }
  EXPECT_EQ(CallBuiltin("draw_get_halign", {}).Real(), 0) << "the alignment put back";
}

TEST_F(TitleScene, WaveBandRunsAcrossTheTwoMiddleLayers) {
  EnterMenu(201);
  HoldAtTheTitle();
  DueCaches();
  Mark();
  Raise(ksl_Object_obj_bg_Other_24);
  std::vector<RecordedDraw> columns[2];
  std::vector<RecordedDraw> overlays;
  for (const RecordedDraw& d : DrawsOf(kSprWave)) {
    if (std::string(d.record.call) == "draw_sprite_part_ext") columns[d.record.frame == 0 ? 0 : 1].push_back(d);
    if (std::string(d.record.call) == "draw_sprite") overlays.push_back(d);
  }
  ASSERT_EQ(columns[0].size(), 640u);
  ASSERT_EQ(columns[1].size(), 640u);
  for (int32_t k = 0; k < 2; ++k) {
    const double s = k == 0 ? 0.75 * kSeconds : kSeconds;
    for (int32_t c = 0; c < 640; c += 53) {
      const double w = 1.2 * std::sin(0.06 * (c - s / 0.07));
      EXPECT_EQ(columns[k][c].record.x, -80 + c);
      EXPECT_NEAR(columns[k][c].record.y, 16 - 2 * w * w, 1e-4) << "layer " << 2 + k << " column " << c;
    }
  }
  ASSERT_EQ(overlays.size(), 1u) << "layer 2's overlay, once";
  EXPECT_EQ(overlays[0].record.frame, 1);
  EXPECT_EQ(overlays[0].record.x, -80);
  EXPECT_EQ(overlays[0].record.y, 16);
}

TEST_F(TitleScene, TutorialEasesTheCameraAt004OutsideTheMenuWithoutTheLogo) {
  Enter(kRoomBattle);
  SetFight(0, "goblin");
  run->SetGlobal("g_tutorial_progression", 1);
  Set("bg_yreal", -90);
  Set("bg_ydest", 0);
  Set("bg_logo_frame", CallBuiltin("array_create", {5, 0}));
  Raise(ksl_Object_obj_bg_Other_24);
  EXPECT_EQ(Real("ext_bg"), 1067);
  EXPECT_NEAR(Real("bg_yreal"), -90 + 90 * 0.04, 1e-9);
  EXPECT_EQ(At("bg_logo_frame", 0).Real(), 0);
  run->SetGlobal("g_tutorial_progression", 0);
}

}  // namespace
}  // namespace game_test
