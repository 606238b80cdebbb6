// The dialogue box's life frame by frame: one box at a time, its opening, its line wait, the
// layout shift, the pad's skip prompt, auto-advance of a hint line, the reopening after a change
// of speaker, the closing that clears the pause, and the final conversation's cues.
#include "tests/game/dialogue/DialogueTestSupport.h"

namespace {

using namespace dialogue_test;

class DialogueBox : public DialogueRun {};

TEST_F(DialogueBox, ANewBoxReplacesTheOlderOneAndAsksForItsTwoBarButtons) {
  const Value first = Open(4);
  const Value second = Open(78);
  EXPECT_FALSE(Exists(first));
  EXPECT_TRUE(Exists(second));
  EXPECT_EQ(Count(kObjDialog), 1);
  EXPECT_EQ(ButtonsOfType(kBtnAdvance), 1);
  EXPECT_EQ(ButtonsOfType(kBtnSkip), 1);
  EXPECT_EQ(Field(second, "depth").Real(), -100);
  const Value advance = At(Field(second, "button"), 0), skip = At(Field(second, "button"), 1);
  EXPECT_EQ(Field(advance, "type").Real(), kBtnAdvance);
  EXPECT_EQ(Field(advance, "depth").Real(), -101);
  EXPECT_EQ(Field(advance, "y").Real(), -100);
  EXPECT_EQ(Field(skip, "type").Real(), kBtnSkip);
  EXPECT_EQ(Field(skip, "force_fadein_countdown").Real(), 180);
  EXPECT_NE(Open(85).Real(), kNoone) << "the gone box's id";
  EXPECT_EQ(Count(kObjDialog), 0);
  EXPECT_EQ(ButtonsOfType(kBtnAdvance) + ButtonsOfType(kBtnSkip), 0);  // the buttons go with the box
}

TEST_F(DialogueBox, ABoxClosedOutsideTheTownLeavesTheMusicAlone) {
  Open(4);
  Mark();
  game_test::CallBuiltin("instance_destroy", {kObjDialog});
  EXPECT_TRUE(Logged({"bgm_play", "bgm_queue"}).empty());
}

TEST_F(DialogueBox, ItOpensInNineteenStepsAndHoldsItsFirstLineFifteen) {
  const Value box = Open(78);
  run->Frames(1);
  EXPECT_TRUE(Field(box, "init").Truth());
  run->Frames(17);
  EXPECT_LT(Field(box, "time").Real(), 1 - 1e-5);
  EXPECT_EQ(Field(box, "dialog_wait").Real(), -1);  // its wait is over
  run->Frames(1);
  EXPECT_NEAR(Field(box, "time").Real(), 1, 1e-9);
  run->Frames(5);
  EXPECT_NEAR(Field(box, "time").Real(), 1, 1e-9);  // open: it stays
}

TEST_F(DialogueBox, TheLineWaitRunsOutOnItsSixteenthStepAndFreezesUnderThePauseMenu) {
  const Value box = Open(78);
  run->Frames(15);
  EXPECT_EQ(Field(box, "dialog_wait").Real(), 0);
  SetField(box, "temp_shift_dest", 1);
  run->Frames(1);
  EXPECT_EQ(Field(box, "dialog_wait").Real(), -1);
  EXPECT_EQ(Field(box, "temp_shift_dest").Real(), 0);  // the wait's end drops the shift
  run->Frames(3);
  EXPECT_EQ(Field(box, "dialog_wait").Real(), -1);

  const Value held = Open(4);
  const Value menu = Make(kObjIngameMenu);
  run->Frames(10);
  EXPECT_EQ(Field(held, "dialog_wait").Real(), 15);
  game_test::CallBuiltin("instance_destroy", {menu});
  run->Frames(1);
  EXPECT_EQ(Field(held, "dialog_wait").Real(), 14);
}

TEST_F(DialogueBox, TheLayoutShiftRisesInSevenStepsAndFallsInTwentyNine) {
  const Value box = Open(36);  // no line wait to reset the shift
  SetField(box, "temp_shift_dest", 1);
  int32_t up = 0;
  while (Field(box, "temp_shift").Real() < 1 && up < 50) {
    run->Frames(1);
    ++up;
  }
  EXPECT_EQ(up, 7);
  SetField(box, "temp_shift_dest", 0);
  int32_t down = 0;
  while (Field(box, "temp_shift").Real() > 0 && down < 50) {
    run->Frames(1);
    ++down;
  }
  EXPECT_EQ(down, 29);
}

// The pad's view button as the input table would answer it, pressed on the frames a test asks.
bool gSkipDown = false;
RValue* SkipPressed(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  const bool skip = argc > 0 && ksl::Value(args[0]) == ksl::Value(12);
  return ksl::Return(result, ksl::Value(skip && gSkipDown));
}

TEST_F(DialogueBox, APadSkipAsksForASecondPressWithinItsPromptTime) {
  run->OverrideScript("ksl_Script_input_pressed", SkipPressed);
  run->SetGlobal("g_gamepad_mode_enabled", true);
  const Value box = Open(78);
  gSkipDown = true;
  Mark();
  run->Frames(1);  // still opening: nothing happens
  EXPECT_FALSE(Field(box, "gp_skip_toggle").Truth());
  gSkipDown = false;
  run->Frames(18);
  ASSERT_NEAR(Field(box, "time").Real(), 1, 1e-9);
  gSkipDown = true;
  run->Frames(1);
  gSkipDown = false;
  EXPECT_TRUE(Field(box, "gp_skip_toggle").Truth());
  EXPECT_EQ(Field(box, "gp_skip_a").Real(), 1);
  run->Frames(100);
  EXPECT_TRUE(Field(box, "gp_skip_toggle").Truth());
  EXPECT_EQ(Field(box, "gp_text_offset").Real(), 6);
  gSkipDown = true;
  run->Frames(1);
  gSkipDown = false;
  EXPECT_FALSE(Field(box, "gp_skip_toggle").Truth());
  EXPECT_EQ(Field(box, "dialog_wait").Real(), -1);
  EXPECT_EQ(LoggedUnvoiced({"sound_play"}), (std::vector<std::string>{"sound_play(72)", "sound_play(19)"}));

  // Left alone the prompt goes after 180 steps, and the next press starts over.
  gSkipDown = true;
  run->Frames(1);
  gSkipDown = false;
  run->Frames(181);
  EXPECT_FALSE(Field(box, "gp_skip_toggle").Truth());
}

TEST_F(DialogueBox, AutoAdvanceCountsAHintLineDownOnlyWhileItIsOn) {
  const Value box = Open(36);
  run->Frames(19);
  SetField(box, "tiny_shown", true);
  SetField(box, "auto_countdown", 120);
  run->Frames(5);
  EXPECT_EQ(Field(box, "auto_countdown").Real(), 120);
  run->SetGlobal("dialog_auto", true);
  run->Frames(5);
  EXPECT_EQ(Field(box, "auto_countdown").Real(), 115);
}

// A change of speaker while the box is still opening closes it with the new line loaded; when it
// has closed it reopens on that line instead of moving past it.
TEST_F(DialogueBox, AChangeOfSpeakerWhileOpeningReopensOnTheLoadedLine) {
  const Value box = Open(2);
  run->Frames(5);
  SetField(box, "current_text", 1);  // the next line, loaded as its speaker changes
  SetField(box, "inc", -1);
  SetField(box, "swap_chars", true);
  run->Frames(6);
  EXPECT_LE(Field(box, "time").Real(), Field(box, "anim_speed").Real() + 1e-9);
  EXPECT_EQ(Field(box, "inc").Real(), 1);  // reopening
  EXPECT_EQ(Field(box, "current_text").Real(), 1);
  run->Frames(19);
  EXPECT_NEAR(Field(box, "time").Real(), 1, 1e-9);
  EXPECT_FALSE(Field(box, "swap_chars").Truth());
  EXPECT_EQ(Field(box, "current_text").Real(), 1);
  EXPECT_TRUE(Exists(box));
}

// A player advances a fully open box onto another speaker's line: the box closes, reopens on
// that line, and takes the next press again (it used to stand still, open, for good).
TEST_F(DialogueBox, AChangeOfSpeakerOnAnOpenBoxClosesAndReopensOnTheNextLine) {
  const Value box = Open(0);
  run->Frames(19);
  ASSERT_NEAR(Field(box, "time").Real(), 1, 1e-9);
  const Value speakers = Field(box, "char");
  const int32_t lines = game_test::CallBuiltin("array_length", {speakers}).Int();
  int32_t change = -1;
  for (int32_t line = 1; line < lines && change < 0; ++line) {
    const bool tiny = game_test::ArrayAt(Field(box, "tiny"), line).Truth();
    if (!tiny && game_test::ArrayAt(speakers, line - 1) != game_test::ArrayAt(speakers, line)) change = line;
  }
  ASSERT_GT(change, 0) << "a change of speaker in the conversation";
  AdvanceTo(box, change);
  EXPECT_EQ(Field(box, "current_text").Real(), change);
  run->Frames(1);
  EXPECT_LT(Field(box, "time").Real(), 1 - 1e-5) << "closing for the new speaker";
  run->Frames(60);
  EXPECT_NEAR(Field(box, "time").Real(), 1, 1e-9) << "open again";
  EXPECT_FALSE(Field(box, "swap_chars").Truth());
  EXPECT_EQ(Field(box, "current_text").Real(), change);
}

TEST_F(DialogueBox, ClosingAfterTheLastLineClearsThePauseUnlessThePauseMenuOrTheFinalHintHoldsIt) {
  const struct {
    int32_t conversation;
    bool menu;
    bool pausedAfter, boxAfter;
  } kCases[] = {{78, false, false, true}, {78, true, true, true}, {94, false, true, false}};
  for (const auto& c : kCases) {
    const Value box = Open(c.conversation);
    run->SetGlobal("g_paused", true);
    run->SetGlobal("g_was_paused", true);
    Value menu;
    if (c.menu) menu = Make(kObjIngameMenu);
    run->Frames(19);
    SetField(box, "current_text", Field(box, "length") - Value(1));
    PlayLine(box);
    run->Frames(19);
    EXPECT_EQ(Global("g_paused").Truth(), c.pausedAfter) << c.conversation << c.menu;
    EXPECT_EQ(Global("g_was_paused").Truth(), c.conversation == 94) << c.conversation;
    EXPECT_EQ(Exists(box), c.boxAfter) << c.conversation;
    if (c.boxAfter) {
      run->Frames(5);  // closed and idle
      EXPECT_LE(Field(box, "time").Real(), 0);
    }
    if (c.menu) game_test::CallBuiltin("instance_destroy", {menu});
  }
}

TEST_F(DialogueBox, TheFinalConversationsForcedWaitRunsItsCues) {
  const Value box = Open(62);
  run->Frames(19);
  SetField(box, "current_text", 2);
  SetField(box, "dialog_force_countdown", 61);
  run->Frames(1);
  EXPECT_EQ(Field(box, "finale_panel").Real(), 0);
  EXPECT_EQ(Field(box, "finale_panel_layering").Real(), 1);
  SetField(box, "current_text", 6);
  SetField(box, "dialog_force_countdown", 361);
  Mark();
  run->Frames(1);
  EXPECT_TRUE(Field(box, "d_flash").Truth());
  EXPECT_EQ(Field(box, "d_flash_hold").Real(), 60);
  EXPECT_EQ(Field(box, "finale_panel_layering").Real(), 0);
  run->Frames(90);
  EXPECT_EQ(LoggedUnvoiced({"sound_play", "bgm_play"}), (std::vector<std::string>{"sound_play(157)", "bgm_play(55)"}));
  run->Frames(270);
  EXPECT_TRUE(Field(box, "finale_panel_darken").Truth());
  EXPECT_EQ(Field(box, "dialog_force_countdown").Real(), -1);
}

}  // namespace

namespace {

using namespace dialogue_test;

class TownMusicRule : public DialogueRun {
 protected:
  // A box closes in the town while nothing holds the town's music; `closingLeft` seconds of the
  // closing track (sound 180) are left, or it does not play when negative.
  std::vector<std::string> CloseInTown(double closingLeft, const char* fadeText = "") {
    game_test::CallBuiltin("audio_stop_all", {});
    const Value control = game_test::CallBuiltin("instance_find", {kObjControl, 0});
    if (Exists(control)) SetField(control, "fade_text", fadeText);
    const Value music = game_test::CallBuiltin("instance_find", {kObjMusic, 0});
    if (closingLeft >= 0) {
      const Value voice = game_test::CallBuiltin("audio_play_sound", {180, 0, false});
      const double length = game_test::CallBuiltin("audio_sound_length", {voice}).Real();
      game_test::CallBuiltin("audio_sound_set_track_position", {voice, length - closingLeft});
      run->Frames(1);  // the new position takes effect as the mixer moves on
      game_test::CallBuiltin("audio_stop_sound", {Field(music, "town_music")});  // the frame's own music step
      SetField(music, "player_c", voice);
    }
    Open(4);
    Mark();
    game_test::CallBuiltin("instance_destroy", {kObjDialog});
    return Logged({"bgm_play", "bgm_queue"});
  }
};

TEST_F(TownMusicRule, AClosingBoxBringsTheTownTrackBackAtOnceOnlyWhenTheClosingTrackEnds) {
  run->EnterRoom(kRoomTown);
  run->Frames(2);
  ASSERT_EQ(run->Room(), kRoomTown);
  const Value music = game_test::CallBuiltin("instance_find", {kObjMusic, 0});
  ASSERT_TRUE(Exists(music));
  const std::string town = game_test::ValueText(Field(music, "town_music"));
  EXPECT_EQ(CloseInTown(-1), std::vector<std::string>{"bgm_play(" + town + ")"});
  EXPECT_EQ(CloseInTown(1.5), std::vector<std::string>{"bgm_play(" + town + ",1)"});
  EXPECT_EQ(CloseInTown(5), std::vector<std::string>{"bgm_queue(" + town + ")"});
  EXPECT_TRUE(CloseInTown(-1, "Night falls").empty());  // a fade's title holds the music
}

}  // namespace
