// The title sequence's states on the default data: the first state by the start (first boot,
// returning player, development run, later entries), the skip inputs, the ending and its exits,
// and the attract demo's timing.
#include "tests/game/menus/TitleSequenceTestSupport.h"

namespace title_test {
namespace {

TEST_F(TitleRun, AFirstStartShowsTheFirstBootMenuOverTheNoticeAndSkipsNothing) {
  Start();
  run->LogInsteadOf<"sound_play">();
  EXPECT_EQ(Var("state").Real(), 8);
  EXPECT_TRUE(Var("bootmenu_active").Truth());
  run->Frames(2);
  EXPECT_EQ(run->Instances(kObjIngameMenu).size(), 1u);
  EXPECT_EQ(run->Instances(kObjControl).size(), 1u);  // the menu needs the controller
  EXPECT_EQ(run->Global("g_first_boot_done").Real(), 1);
  EXPECT_EQ(run->Global("g_menu_previous").Real(), 201);
  for (int32_t key : {kKeySpace, kKeyEnter, kKeyBackspace}) Tap(key);
  // Backspace is the select action, which the open menu takes as its mute (a sound of the same
  // number as the title's skip); the title itself answers none of the keys.
  const bool muted = run->Variable(run->Instances(kObjIngameMenu).at(0), "temp_mute").Truth();
  const size_t mutes = muted ? 1 : 0;
  Click();
  run->Frames(200);
  EXPECT_EQ(run->Room(), 0);
  EXPECT_EQ(Var("state").Real(), 8);
  EXPECT_FALSE(Var("intro_is_ending").Truth());
  // No skip sound of the title's (the first-boot menu answers the keys with sounds of its own).
  size_t seventyTwo = 0;
  for (double sound : Logged("sound_play")) {
    EXPECT_NE(sound, kSndSecondClick);
    seventyTwo += sound == kSndSkip ? 1 : 0;
  }
  EXPECT_EQ(seventyTwo, mutes);
}

// The menu's closing clears bootmenu_active; the notice's frame count is long past, so the film
// starts at once, at the size it is drawn at (the surface stayed 480 wide through the notice).
TEST_F(TitleRun, ClosingTheFirstBootMenuStartsTheFilmFullSize) {
  Start();
  run->Frames(130);
  // The notice stands on the surface the start-up gave (the window's size on a fresh run, the
  // game's after an earlier run in the process); whichever it was, the film takes its full size.
  SetVar("bootmenu_active", false);
  run->Frames(2);
  EXPECT_EQ(Var("state").Real(), 0);
  EXPECT_EQ(SurfaceWidth(), 960);
  EXPECT_EQ(run->Global("intro_state").Real(), 8);
  UntilFilm(1);
  EXPECT_GT(Var("timer").Real(), 0.9);
}

TEST_F(TitleRun, AReturningPlayerGetsTheFilmAtOnce) {
  Returning();
  Start();
  EXPECT_EQ(Var("state").Real(), 0);
  EXPECT_FALSE(Var("bootmenu_active").Truth());
  EXPECT_EQ(SurfaceWidth(), 960);
  run->Frames(29);
  EXPECT_TRUE(Logged("bgm_play_once").empty());
  EXPECT_EQ(Var("timer").Real(), -1);
  run->Frames(2);
  EXPECT_EQ(Logged("bgm_play_once"), std::vector<double>{139});
  EXPECT_GE(Var("timer").Real(), 0);
  EXPECT_TRUE(run->Instances(kObjControl).empty());  // the title runs without the controller
}

// Later entries keep the game's globals: no second set-up; the state the other screens left.
TEST_F(TitleRun, ALaterEntryTakesTheStateItWasLeft) {
  Returning();
  Start();
  run->Frames(2);
  run->SetGlobal("intro_loop", 3);
  run->SetGlobal("intro_state", 9);
  run->EnterRoom(0);
  EXPECT_EQ(run->Global("intro_loop").Real(), 3);
  EXPECT_EQ(Var("state").Real(), 9);
  run->Frames(2);
  EXPECT_EQ(run->Room(), 1);  // a development run's state skips the title
  EXPECT_EQ(Logged("bgm_play_once"), std::vector<double>{});
  // The main menu's room gets the controller back.
  EXPECT_EQ(run->Instances(kObjControl).size(), 1u);
}

TEST_F(TitleRun, TheDemoRunStartsWithTheHeroOfItsTurn) {
  Returning();
  Start();
  run->Frames(2);
  const double kFirst[5] = {0, 0, 1, 2, 3};
  for (int32_t loop = 0; loop < 5; ++loop) {
    SCOPED_TRACE(loop);
    run->SetGlobal("intro_loop", loop);
    run->SetGlobal("intro_state", 1);
    run->EnterRoom(0);
    EXPECT_EQ(Var("scene_real").Real(), kFirst[loop]);
  }
}

// A click only skips with a second within 90 steps.
TEST_F(TitleRun, AClickNeedsASecondWithinItsWindow) {
  Returning();
  Start();
  run->LogInsteadOf<"sound_play">();
  UntilFilm(1);
  Click();
  EXPECT_EQ(Var("click_countdown").Real(), 89);
  EXPECT_FALSE(Var("intro_is_ending").Truth());
  run->Frames(91);
  EXPECT_EQ(Var("click_countdown").Real(), 0);
  Click();  // a new first click: the window had closed
  EXPECT_FALSE(Var("intro_is_ending").Truth());
  run->Frames(29);
  Click();
  EXPECT_TRUE(Var("intro_is_ending").Truth());
  EXPECT_EQ(Logged("sound_play"), (std::vector<double>{72, 72, 19}));
  run->Frames(50);
  EXPECT_EQ(run->Room(), 1);
}

// A key skips at once; a skip during the first logo shows the second one while the film fades.
TEST_F(TitleRun, AKeySkipsAtOnceAndShowsTheSecondLogoWhileItFades) {
  for (const int32_t key : {kKeySpace, kKeyEnter, kKeyBackspace}) {
    SCOPED_TRACE(key);
    Returning();
    Start();
    run->LogInsteadOf<"sound_play">();
    UntilFilm(1);
    Tap(key);
    EXPECT_TRUE(Var("intro_is_ending").Truth());
    EXPECT_EQ(Logged("sound_play"), std::vector<double>{72});
    const double timer = Var("timer").Real();
    EXPECT_NEAR(Var("timer_s").Real(), 3.2 - timer, 0.05);
    run->Frames(1);
    EXPECT_FALSE(DrawsOf(1024).empty());
    run->Frames(50);
    EXPECT_EQ(run->Room(), 1);
    EXPECT_EQ(run->ConsoleText().find("ERROR"), std::string::npos) << run->ConsoleText();
    run.reset();
  }
}

TEST_F(TitleRun, TheTitleEndsWithItsMusicOrItsLastPanel) {
  struct Case {
    const char* what;
    void (*end)(TitleRun&);
  } kCases[] = {
      {"music stopped", [](TitleRun&) { game_test::CallBuiltin("audio_stop_all", {}); }},
      {"last panel", [](TitleRun&) {
         const Value voice = game_test::CallBuiltin("variable_instance_get", {56, "player_c"});
         game_test::CallBuiltin("audio_sound_set_track_position", {voice, 57.5});
       }},
      {"ending faded", [](TitleRun& t) {
         t.SetVar("intro_is_ending", true);
         t.SetVar("ending_fade", 0.99);
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Returning();
    Start();
    UntilFilm(2);
    c.end(*this);
    run->Frames(40);  // the film's clock follows the music's position within a few steps
    EXPECT_EQ(run->Room(), 1);
    EXPECT_EQ(run->ConsoleText().find("ERROR"), std::string::npos) << run->ConsoleText();
    run.reset();
  }
}

// The attract demo: the run's music, the hero's attack at 140 with its banner, one enemy reaction,
// the fighters frozen after the fight, the card, the next scene at 830, the end at 950.
TEST_F(TitleRun, TheDemoPlaysItsFightsByTheClock) {
  Returning();
  Start();
  run->Frames(2);
  run->LogInsteadOf<"vfx_create">();
  run->SetGlobal("intro_loop", 7);
  run->SetGlobal("intro_state", 1);
  run->EnterRoom(0);
  run->Frames(31);
  EXPECT_EQ(Logged("bgm_play"), std::vector<double>{171});
  EXPECT_EQ(run->Global("intro_loop").Real(), 8);
  EXPECT_EQ(Var("scene_real").Real(), 1);  // 7 mod 5 = 2: the second hero first
  auto until = [&](double step) {
    while (Var("scene_timer").Real() < step) run->Frames(1);
  };
  until(139);
  EXPECT_EQ(Var("hud_attack_id").Real(), -1);
  until(140);  // the step starts the banner, the frame's drawing shows it first at -80
  EXPECT_EQ(Var("hud_attack_time").Real(), 2);
  EXPECT_EQ(Var("hud_attack_id").Real(), 13);
  EXPECT_NEAR(Var("hud_attack_xshift").Real(), -80, 1e-9);
  until(339);
  const std::string frames = game_test::CallBuiltin("string", {Var("demo_frame")}).Text();
  EXPECT_EQ(Logged("vfx_create").size(), 1u);
  until(829);
  EXPECT_EQ(game_test::CallBuiltin("string", {Var("demo_frame")}).Text(), frames);
  EXPECT_FALSE(DrawsOf(742).empty()) << "Slade's card shows his own portrait";
  run->Frames(1);
  EXPECT_EQ(Var("scene").Real(), 1);
  EXPECT_EQ(Var("scene_timer").Real(), 0);
  SetVar("scene", 3);
  until(949);
  EXPECT_EQ(run->Room(), 0);
  run->Frames(1);
  EXPECT_EQ(run->Room(), 1);
}

// Each hero's card shows that hero's own portrait, in the frame the scene gives it, and no other
// hero's (nor the companion's, whom the conversations show).
TEST_F(TitleRun, EachDemoCardShowsItsOwnHerosPortrait) {
  Returning();
  Start();
  run->Frames(2);
  run->LogInsteadOf<"vfx_create">();
  run->SetGlobal("intro_loop", 0);  // scenes in their own order: Fleet, Slade, Artemis, Hamir
  run->SetGlobal("intro_state", 1);
  run->EnterRoom(0);
  run->Frames(31);
  constexpr struct {
    const char* hero;
    int32_t portrait;
  } kCards[] = {{"fleet", 235}, {"slade", 742}, {"artemis", 260}, {"hamir", 268}};
  constexpr int32_t kCompanion = 1037;
  for (int32_t scene = 0; scene < 4; ++scene) {
    SetVar("scene", scene);
    SetVar("scene_timer", 400);  // the card at rest
    run->Frames(1);
    ASSERT_EQ(Var("scene_real").Real(), scene);
    for (const auto& card : kCards) {
      const bool own = &card == &kCards[scene];
      EXPECT_EQ(DrawsOf(card.portrait).empty(), !own)
          << kCards[scene].hero << "'s card and " << card.hero << "'s portrait";
    }
    EXPECT_TRUE(DrawsOf(kCompanion).empty()) << kCards[scene].hero << "'s card";
  }
}

}  // namespace
}  // namespace title_test
