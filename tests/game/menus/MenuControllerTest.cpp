// The main menu controller's steps: the black start and the music, the first page, the fade-out
// to each destination (a kept bank loaded first), the idle return to the title and the slides
// between the challenge and leaderboard pages.
#include "tests/game/menus/MenuTestSupport.h"

namespace menus_test {
namespace {

constexpr int32_t kSprFill = 1074;

class MenuController : public MenuRun {
 protected:
  void SetUp() override {
    MenuRun::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    run->LogInsteadOf<"sound_play">();
  }
  // The controller's black covers of a frame: their alphas. The title scene's opening fade covers
  // the view in black and at once in white over it on its first steps; those are not counted.
  std::vector<float> Covers(int32_t frame) const {
    std::vector<float> out;
    const auto draws = run->DrawsOfFrame(frame);
    const auto cover = [&](size_t i, uint32_t colour) {
      return i < draws.size() && draws[i].record.sprite == kSprFill && draws[i].record.colour == colour &&
             draws[i].record.xScale == 480;
    };
    for (size_t i = 0; i < draws.size(); ++i) {
      if (cover(i, 0) && !cover(i + 1, 0xFFFFFF)) out.push_back(draws[i].record.alpha);
    }
    return out;
  }
  // Frames until the fade-out, which has begun, reaches its destination at its 60th step.
  void FadeToTheEnd() {
    for (int32_t i = 0; i < 60; ++i) run->Frames(1);
  }
  void StartFadeTo(int32_t dest) {
    SetMenuField("fadeout_dest", dest);
    run->Frames(1);
    ASSERT_EQ(MenuField("fadeout_timer").Real(), 1);
  }
};

TEST_F(MenuController, TheScreenIsBlackForThreeStepsAndTheMusicStartsOnTheFourth) {
  Mark();
  run->EnterRoom(kRoomMenu);
  for (int32_t step = 1; step <= 3; ++step) {
    run->Frames(1);
    EXPECT_EQ(Covers(run->FrameCount()), (std::vector<float>{1})) << step;
    EXPECT_TRUE(Logged({"bgm_play"}).empty()) << step;
  }
  EXPECT_EQ(MenuField("spawn_timer").Real(), 2);
  EXPECT_EQ(PageButtons().size(), 5u) << "Alarm 0 built the top page on the first step";
  run->Frames(1);
  EXPECT_TRUE(Covers(run->FrameCount()).empty());
  EXPECT_EQ(Logged({"sound_play", "bgm_play"}), (std::vector<std::string>{"sound_play(170)", "bgm_play(47)"}));
  run->Frames(5);
  EXPECT_EQ(Logged({"bgm_play"}).size(), 1u);
  EXPECT_EQ(run->Instances(kObjBg).size(), 1u);
}

TEST_F(MenuController, AWonChallengeOpensTheLeaderboardWithTheTopPageBeforeIt) {
  run->SetGlobal("challenge_mode_victory", true);
  EnterMenu();
  EXPECT_EQ(run->Global("g_menu_current").Real(), 205);
  EXPECT_EQ(run->Global("g_menu_previous").Real(), 201);
  EXPECT_EQ(run->Instances(kObjLeaderboardTab).size(), 2u);
}

TEST_F(MenuController, AFadeToARoomBlackensOverSixtyStepsThenGoesThere) {
  EnterMenu(5);
  Mark();
  StartFadeTo(0);
  EXPECT_TRUE(run->Instances(kObjBtn).empty()) << "the buttons go with the fade's first step";
  EXPECT_EQ(Covers(run->FrameCount()), (std::vector<float>{1 / 60.0f}));
  for (int32_t i = 0; i < 58; ++i) run->Frames(1);
  EXPECT_EQ(run->Room(), kRoomMenu);
  EXPECT_FLOAT_EQ(Covers(run->FrameCount()).at(0), 59 / 60.0f);
  run->Frames(1);
  EXPECT_EQ(run->Room(), 0);
  EXPECT_EQ(CallsOf("bgm_stop"), 60u) << "the music is stopped on every step of the fade";
}

TEST_F(MenuController, TheOtherDestinationsResumeQuitOrSetUpAChallengeRun) {
  run->LogInsteadOf<"game_start">();
  run->LogInsteadOf<"run_start">();
  EnterMenu(5);
  Mark();
  StartFadeTo(kFadeResume);
  FadeToTheEnd();
  EXPECT_EQ(Logged({"game_start", "run_start"}), (std::vector<std::string>{"game_start()"}));

  // A new challenge run with the third character, no bank kept.
  run->EnterRoom(kRoomMenu);
  run->Frames(5);
  Mark();
  SetMenuField("fadeout_pos", 2);
  StartFadeTo(kFadeChallenge);
  FadeToTheEnd();
  EXPECT_EQ(Logged({"game_start", "run_start"}), (std::vector<std::string>{"game_start(true)", "run_start()"}));
  EXPECT_TRUE(run->Global("g_challenge_mode").Truth());
  EXPECT_TRUE(run->Global("loading_challenge").Truth());
  EXPECT_EQ(run->Global("g_character_class").Real(), 2);
  EXPECT_EQ(run->Global("g_quest_progression").Real(), 10000000000.0);
  EXPECT_EQ(run->Global("g_difficulty").Real(), 1);
  EXPECT_EQ(game_test::ArrayAt(game_test::ArrayAt(run->Global("g_stat_value"), 4), 0).Real(), 5);
  EXPECT_TRUE(game_test::ArrayAt(run->Global("g_ability_discovered"), 59).Truth());
  EXPECT_EQ(game_test::ArrayLength(run->Global("g_character_tutorial")), 4);
  EXPECT_EQ(run->Instances(kObjTown).size(), 1u);
}

TEST_F(MenuController, AFadeToQuitEndsTheGameWithExitCodeZero) {
  EnterMenu(5);
  StartFadeTo(kFadeQuit);
  for (int32_t i = 0; i < 58; ++i) run->Frames(1);
  ASSERT_TRUE(run->Running());
  run->Frames(2);
  EXPECT_FALSE(run->Running());
  EXPECT_EQ(run->ExitCode(), 0);
}

TEST_F(MenuController, AKeptBankIsLoadedFirst) {
  run->LogInsteadOf<"game_start">();
  run->LogInsteadOf<"run_start">();
  run->LogInsteadOf<"instance_create_v">();  // the saver's load is the saves' own
  game_test::CallBuiltin("directory_create", {"default"});
  game_test::CallBuiltin("file_text_close", {game_test::CallBuiltin("file_text_open_write", {"default/bank.hlm"})});
  ASSERT_TRUE(game_test::CallBuiltin("file_exists", {"default/bank.hlm"}).Truth());
  run->SetGlobal("DIP_new_saving", false);
  EnterMenu(5);
  Mark();
  StartFadeTo(kFadeChallenge);
  FadeToTheEnd();
  EXPECT_EQ(Logged({"instance_create_v", "run_start"}), (std::vector<std::string>{"instance_create_v(0,0,71,true,3)"}));
}

// The saver's load of a kept bank starts the challenge run itself, an empty bank too.
TEST_F(MenuController, TheKeptBanksLoadStartsTheChallengeRun) {
  run->LogInsteadOf<"run_start">();
  game_test::CallBuiltin("directory_create", {"default"});
  game_test::CallBuiltin("file_text_close", {game_test::CallBuiltin("file_text_open_write", {"default/bank.hlm"})});
  EnterMenu(5);
  Mark();
  StartFadeTo(kFadeChallenge);
  FadeToTheEnd();
  for (int32_t i = 0; i < 60 && CallsOf("run_start") == 0; ++i) run->Frames(1);
  EXPECT_EQ(CallsOf("run_start"), 1u);
}

TEST_F(MenuController, TheIdleReturnAlternatesTheTitlesStatesAndTheClickSoundHoldsIt) {
  EnterMenu(5);
  EXPECT_EQ(MenuField("attract_countdown").Real(), 1505 - 5) << "counted on the top page from the first step";
  const struct {
    double before, after;
  } states[] = {{0, 1}, {9, 1}, {8, 0}, {1, 0}};
  for (const auto& c : states) {
    run->EnterRoom(kRoomMenu);
    run->Frames(3);
    run->SetGlobal("intro_state", c.before);
    SetMenuField("attract_countdown", 1);
    run->Frames(1);
    EXPECT_EQ(MenuField("fadeout_dest").Real(), 0) << c.before;
    EXPECT_EQ(run->Global("intro_state").Real(), c.after) << c.before;
  }
  for (int32_t sound : {19, 69}) {  // the click and the hover sound
    run->EnterRoom(kRoomMenu);
    run->Frames(3);
    SetMenuField("attract_countdown", 2);
    game_test::CallBuiltin("audio_play_sound", {sound, 0, false});
    run->Frames(1);
    EXPECT_EQ(MenuField("attract_countdown").Real(), 1500) << sound;
    EXPECT_EQ(MenuField("fadeout_dest").Real(), -1) << sound;
  }
  Call("menu_goto", {202});
  SetMenuField("attract_countdown", 7);
  run->Frames(1);
  EXPECT_EQ(MenuField("attract_countdown").Real(), 1500) << "another page holds it full";
}

// A button's destination set earlier in the step survives the countdown's end in that step.
TEST_F(MenuController, TheCountdownNeverOverwritesADestinationSetInTheSameStep) {
  EnterMenu(5);
  run->SetGlobal("intro_state", 0);
  SetMenuField("attract_countdown", 1);
  SetMenuField("fadeout_dest", kFadeQuit);
  run->Frames(1);
  EXPECT_EQ(MenuField("fadeout_dest").Real(), kFadeQuit);
  EXPECT_EQ(run->Global("intro_state").Real(), 0);
}

TEST_F(MenuController, ASlideActsOnceOnItsEighteenthStepAndNotAfterThePageChanged) {
  EnterMenu(5);
  Call("menu_goto", {207});
  SetMenuField("lb_anim_state", 2);
  for (int32_t step = 1; step <= 17; ++step) {
    run->Frames(1);
    ASSERT_EQ(run->Global("g_menu_current").Real(), 207) << step;
  }
  run->Frames(1);
  EXPECT_EQ(run->Global("g_menu_current").Real(), 205);
  CInstance* back = PageButtons().at(0);
  EXPECT_EQ(run->Variable(back, "x").Real(), 421 - 9);
  EXPECT_EQ(MenuField("lb_anim_timer").Real(), 0) << "the leaderboard's panels slide in";
  run->Frames(20);
  EXPECT_EQ(run->Global("g_menu_current").Real(), 205) << "state 2 does nothing on page 205";
  EXPECT_EQ(MenuField("lb_anim_timer").Real(), 18) << "the timer rests";

  SetMenuField("lb_anim_state", 1);
  SetMenuField("lb_anim_timer", 0);
  run->Frames(18);
  EXPECT_EQ(run->Global("g_menu_current").Real(), 201);
}

// The language key swaps the texts and makes the dialogue test available; on the leaderboard page
// its own keys arm it.
TEST_F(MenuController, TheDevelopmentKeysSwitchTheLanguageAndArmTheDialogueTest) {
  EnterMenu(5);
  Mark();
  for (int32_t key : {17, 9, int32_t('J')}) run->KeyPress(key);
  run->Frames(1);
  run->KeyPress('P');
  run->Frames(1);
  EXPECT_EQ(run->Global("g_language").Real(), 1);
  EXPECT_EQ(MenuField("DEBUG_dialog_test_enabled").Real(), 0);
  EXPECT_EQ(Logged({"sound_play"}), (std::vector<std::string>{"sound_play(66)"}));
  for (int32_t key : {'J', 'P'}) run->KeyRelease(key);

  Call("menu_goto", {205});
  run->KeyPress('2');
  run->Frames(1);
  run->KeyPress('9');
  run->Frames(1);
  EXPECT_EQ(MenuField("DEBUG_dialog_test_enabled").Real(), 1);
  for (int32_t key : {17, 9, int32_t('2'), int32_t('9')}) run->KeyRelease(key);
  EXPECT_TRUE(run->Variable(PageButtons().at(0), "visible").Truth()) << "no test conversation is open";
}

}  // namespace
}  // namespace menus_test
