// The line advance of the dialogue box on the default data: the music a conversation changes as
// it opens, the speakers' voices and colours, the text's wrapping, the guarded and the finale's
// staged cues, a flash that refuses the advance, reactions left out while skipping, a tiny line
// handed to the pointer box, conversation 45's line passed over, the town's music after a talk,
// the debug run-through, and the battle highlights and tutorial hooks per line.
#include <map>
#include <string>
#include <vector>

#include "tests/game/dialogue/DialogueTestSupport.h"

namespace {

using namespace dialogue_test;

constexpr int32_t kOpenSteps = 19;

class DialogueLineCues : public DialogueRun {
 protected:
  // A conversation's box, opened and fully shown on its first line.
  Value OpenShown(int32_t conversation) {
    const Value box = Open(conversation);
    run->Frames(kOpenSteps);
    return box;
  }
  static Value Element(const Value& box) { return Field(box, "box"); }
  static std::vector<double> Voices(const Value& element) {
    std::vector<double> out;
    const Value sounds = Field(element, "tw_sound_array");
    for (int32_t i = 0; i < Length(sounds); ++i) out.push_back(At(sounds, i).Real());
    return out;
  }
  // Runs frames until no screen flash holds the advance.
  void FlashOver() {
    for (int32_t i = 0; i < 200 && Field(Control(), "flash_time").Real() > 0; ++i) run->Frames(1);
  }
  static Value Control() { return game_test::CallBuiltin("instance_find", {kObjControl, 0}); }
  int32_t Heard(const char* call) const {
    int32_t n = 0;
    for (const std::string& c : Logged({"sound_play"})) n += c == call ? 1 : 0;
    return n;
  }
};

TEST_F(DialogueLineCues, TheFirstLinesMusicPlaysOrFadesAsTheBoxOpens) {
  struct Case {
    int32_t conversation;
    const char* music;
  };
  for (const Case c : {Case{15, "bgm_play(47,0)"}, Case{29, "bgm_play(117,1)"}, Case{60, "bgm_play(33,1)"},
                       Case{27, "bgm_set_fade(0,0.01)"}, Case{28, "bgm_set_fade(0,0.01)"},
                       Case{44, "bgm_set_fade(0,0.01)"}, Case{77, "bgm_set_fade(0,0.01)"}}) {
    const Value box = Open(c.conversation);
    ASSERT_TRUE(Exists(box)) << c.conversation;
    Mark();
    run->Frames(1);
    const std::vector<std::string> music = Logged({"bgm_play", "bgm_set_fade"});
    ASSERT_FALSE(music.empty()) << c.conversation;
    EXPECT_EQ(music.front(), c.music) << c.conversation;  // a queued track fades the music out itself
    if (std::string(c.music).starts_with("bgm_set_fade")) {
      const Value music = game_test::CallBuiltin("instance_find", {kObjMusic, 0});
      EXPECT_EQ(Field(music, "queued_id").Real(), -1) << c.conversation;
    }
  }
}

TEST_F(DialogueLineCues, EachSpeakerTypesInItsVoiceAndColourWrappedAt360) {
  struct Case {
    int32_t conversation;
    int32_t style;
    std::vector<double> voices;
    bool lumeth;
  };
  // 89: speaker 15; 81: speaker 16 (silent); 88: speaker 14; 78: speaker 1.
  for (const Case& c : {Case{89, 2, {143}, true}, Case{81, 0, {}, true}, Case{88, 2, {143}, false},
                        Case{78, 1, {160}, false}}) {
    const Value box = Open(c.conversation);
    run->Frames(1);
    EXPECT_EQ(Field(box, "dialog_style").Real(), c.style) << c.conversation;
    const Value element = Element(box);
    ASSERT_EQ(element.Kind(), KIND_STRUCT) << c.conversation;
    EXPECT_EQ(Voices(element), c.voices) << c.conversation;
    const std::string text = Field(element, "text").Text();
    const std::string head = c.lumeth ? "[fnt_dialog][c_lumeth]" : "[fnt_dialog]";
    EXPECT_EQ(text.substr(0, head.size()), head) << c.conversation;
    EXPECT_EQ(text.find("[c_lumeth]") != std::string::npos, c.lumeth) << c.conversation;
    EXPECT_EQ(Field(element, "wrap_max_width").Real(), 360) << c.conversation;
    EXPECT_EQ(Field(element, "line_height_min").Real(), 16) << c.conversation;
    EXPECT_TRUE(Global("g_paused").Truth());
    if (!c.voices.empty()) {
      EXPECT_EQ(Field(element, "tw_sound_pitch_min").Real(), 1);
    }
  }
}

// The text engine hands back the element it made before for the same text: a silent line must
// not keep the voice that element was given.
TEST_F(DialogueLineCues, ASilentSpeakersCachedLineLosesTheVoiceItHadBefore) {
  const Value line = Call("gtxt", {2800});
  const std::string markup = std::string("[fnt_dialog][c_lumeth]") + game_test::CallBuiltin("string", {line}).Text();
  const Value cached = Call("typeset", {markup.c_str()});
  const Value voice = game_test::CallBuiltin("array_create", {1, 160});
  Call("__typeset_element_typewriter_sound", {voice, 0, 1, 1}, cached.Object());
  ASSERT_EQ(Voices(cached), std::vector<double>{160});
  const Value box = Open(81);
  run->Frames(1);
  EXPECT_EQ(Voices(Element(box)), std::vector<double>{});
}

// A box that closed, or moved on during a line's wait, leaves its element paused, and the text
// engine hands that element back for the same text. The line's set-up restarts its reveal and
// keeps the pause: a first line's wait lets it go when it runs out, and so does the box reopening
// for a new speaker; a line that comes neither way keeps it.
TEST_F(DialogueLineCues, ACachedLinesPauseIsLetGoByAFirstLinesWaitOrANewSpeakersReopening) {
  constexpr int32_t kClosingWords = 2, kFirstText = 6030;  // speakers 0 1 0 1 0 0 1 0 1
  const struct {
    const char* how;
    int32_t line;
    bool letGo;
  } kCases[] = {
      {"the first line, held by its wait", 0, true},
      {"a new speaker's line", 1, true},
      {"the same speaker's line after a line of no wait", 5, false},
  };
  for (const auto& c : kCases) {
    const Value words = game_test::CallBuiltin("string", {Call("gtxt", {kFirstText + c.line})});
    const std::string markup = std::string("[fnt_dialog]") + words.Text();
    const auto leftPaused = [&] {
      const Value cached = Call("typeset", {markup.c_str()});
      Call("__typeset_element_typewriter_pause", {}, cached.Object());
      return cached;
    };
    Value cached;
    Value box;
    if (c.line == 0) {
      cached = leftPaused();
      box = Open(kClosingWords);
      run->Frames(1);
      ASSERT_EQ(Element(box), cached) << c.how;
      EXPECT_TRUE(Field(cached, "tw_paused").Truth()) << c.how << ": the wait holds it";
    } else {
      box = OpenShown(kClosingWords);
      run->Frames(20);  // the opening wait runs out
      cached = leftPaused();
      AdvanceTo(box, c.line);
      ASSERT_EQ(Element(box), cached) << c.how;
    }
    run->Frames(2 * kOpenSteps + 2);
    EXPECT_NEAR(Field(box, "time").Real(), 1, 1e-5) << c.how << ": the box stands open";
    EXPECT_EQ(Field(cached, "tw_paused").Truth(), !c.letGo) << c.how;
    if (!c.letGo) continue;
    // A press skips the reveal to its end at the element's next advance.
    Call("__typeset_element_typewriter_skip", {}, cached.Object());
    Call("__update_typewriter", {}, cached.Object());
    EXPECT_EQ(Call("__typeset_element_get_typewriter_state", {}, cached.Object()).Real(), 1) << c.how << ": shown whole";
  }
}

TEST_F(DialogueLineCues, InJapaneseALineWrapsBetweenAnyCharactersAtLineHeight14) {
  run->SetGlobal("g_language", 1);
  const Value box = Open(78);
  run->Frames(1);
  const Value element = Element(box);
  EXPECT_EQ(Field(element, "wrap_max_width").Real(), 360);
  EXPECT_TRUE(Field(element, "wrap_per_char").Truth());
  EXPECT_EQ(Field(element, "line_height_min").Real(), 14);
}

// Conversation 35's flash at line 12 fires once; while a screen flash runs the advance is refused.
TEST_F(DialogueLineCues, TheStagedFlashIsGuardedAndNoLineMovesDuringAFlash) {
  const Value box = OpenShown(35);
  Mark();
  AdvanceTo(box, 12);
  EXPECT_EQ(Field(box, "current_text").Real(), 12);
  EXPECT_EQ(Field(box, "dialog_wait").Real(), 120);
  EXPECT_EQ(Field(box, "temp_shift_dest").Real(), 1);
  EXPECT_TRUE(Field(box, "flash").Truth());
  EXPECT_EQ(Heard("sound_play(157)"), 1);
  ASSERT_GT(Field(Control(), "flash_time").Real(), 0);
  Advance(box);
  EXPECT_EQ(Field(box, "current_text").Real(), 12) << "refused during the flash";
  FlashOver();
  SetField(box, "dialog_wait", -1);
  AdvanceTo(box, 12);
  EXPECT_EQ(Heard("sound_play(157)"), 1) << "the flash does not come again";
  EXPECT_EQ(Field(box, "dialog_wait").Real(), -1);
}

TEST_F(DialogueLineCues, TheFinalConversationHoldsItsLinesForThePanels) {
  const Value box = OpenShown(62);
  Mark();
  AdvanceTo(box, 2);
  EXPECT_EQ(Field(box, "dialog_force_countdown").Real(), 300);
  EXPECT_EQ(Field(box, "dialog_wait").Real(), 300);
  EXPECT_EQ(Field(box, "temp_shift_dest").Real(), 1);
  EXPECT_TRUE(Field(box, "flash").Truth());
  const Value bg = game_test::CallBuiltin("instance_find", {kObjBg, 0});
  if (Exists(bg)) {
    EXPECT_EQ(Field(bg, "atk_shake_power").Real(), 2);
  }
  FlashOver();
  Mark();
  AdvanceTo(box, 6);
  EXPECT_EQ(Field(box, "dialog_force_countdown").Real(), 420);
  EXPECT_EQ(Field(box, "dialog_wait").Real(), 420);
  EXPECT_EQ(Field(box, "finale_panel_glowrate").Real(), 20);
  EXPECT_EQ(Logged({"bgm_stop"}), std::vector<std::string>{"bgm_stop()"});
  if (Exists(bg)) {
    EXPECT_EQ(Field(bg, "atk_shake_countdown").Real(), 0);
  }
}

TEST_F(DialogueLineCues, AReactionRunsUnlessTheConversationIsSkipped) {
  for (const bool skipping : {false, true}) {
    const Value box = OpenShown(9);
    SetField(box, "skipping", skipping);
    Mark();
    AdvanceTo(box, 6);  // 6: flash
    EXPECT_EQ(Heard("sound_play(153)"), skipping ? 0 : 1) << skipping;
    EXPECT_EQ(Field(box, "thud_flash_countdown").Real(), skipping ? 0 : 2) << skipping;
    AdvanceTo(box, 2);  // 2: flinch
    EXPECT_EQ(Field(box, "thud_power").Real(), skipping ? 0 : 8) << skipping;
  }
}

TEST_F(DialogueLineCues, APortraitSentAwayByAReactionIsAskedForLast) {
  const Value box = OpenShown(27);
  AdvanceTo(box, 10);  // 10: the left portrait walks out
  EXPECT_EQ(Field(box, "imgchar_do_exit").Real(), 1);
  const Value other = OpenShown(88);
  AdvanceTo(other, 2);  // a silent flash, then the right portrait walks out
  EXPECT_EQ(Field(other, "imgchar_do_exit").Real(), 0);
  EXPECT_EQ(Field(other, "thud_flash_countdown").Real(), 2);
}

TEST_F(DialogueLineCues, ATinyLineGoesToAPointerBoxAndTheBoxClosesWithoutItsText) {
  const Value box = Open(73);
  run->Frames(1);
  ASSERT_EQ(Count(kObjDialogPointer), 1);
  const Value pointer = game_test::CallBuiltin("instance_find", {kObjDialogPointer, 0});
  EXPECT_EQ(Field(pointer, "x").Real(), 196);
  EXPECT_EQ(Field(pointer, "y").Real(), 124);
  EXPECT_EQ(Field(pointer, "type").Real(), 73);
  EXPECT_EQ(std::string(Field(pointer, "headline").Text()), Call("gtxt", {3511}).Text());
  EXPECT_EQ(std::string(Field(pointer, "text").Text()), At(Field(box, "text"), 0).Text());
  EXPECT_TRUE(Field(box, "tiny_shown").Truth());
  EXPECT_EQ(Field(box, "auto_countdown").Real(), 120);
  EXPECT_TRUE(Field(box, "deleting").Truth());
  EXPECT_EQ(Field(box, "inc").Real(), -1);
  EXPECT_EQ(Field(box, "box").Real(), -1) << "no text set up for a tiny line";
}

TEST_F(DialogueLineCues, Conversation45PassesLine12OverWhenTheTownWasNeverUpgraded) {
  const Value box = OpenShown(45);
  SetField(box, "dialog_wait", -1);
  AdvanceTo(box, 12);
  EXPECT_EQ(Field(box, "current_text").Real(), 13);
  run->SetGlobal("g_building_level", game_test::CallBuiltin("array_create", {16, 2}));
  AdvanceTo(box, 12);
  EXPECT_EQ(Field(box, "current_text").Real(), 12);
}

TEST_F(DialogueLineCues, PastTheLastLineInTheTownTheTownMusicIsQueuedButForThreeTalks) {
  run->EnterRoom(kRoomTown);
  run->Frames(2);
  const Value music = game_test::CallBuiltin("instance_find", {kObjMusic, 0});
  ASSERT_TRUE(Exists(music));
  for (const int32_t conversation : {12, 13, 14, 30}) {
    const Value box = OpenShown(conversation);
    SetField(box, "dialog_wait", -1);
    SetField(music, "town_music", 167);
    Mark();
    AdvanceTo(box, Field(box, "length").Int());
    EXPECT_TRUE(Field(box, "deleting").Truth()) << conversation;
    const bool queued = conversation == 12;
    EXPECT_EQ(Logged({"bgm_queue"}), queued ? std::vector<std::string>{"bgm_queue(167)"} : std::vector<std::string>{})
        << conversation;
    EXPECT_FALSE(Logged({"bgm_stop"}).empty()) << conversation;
  }
}

TEST_F(DialogueLineCues, TheDebugRunThroughOnlyLaysLinesOutAndDestroysTheBoxAtTheEnd) {
  run->SetGlobal("DIP_dialog_test", true);
  const Value box = Open(78);
  run->Frames(1);
  EXPECT_EQ(Field(box, "current_text").Real(), 0);
  EXPECT_NE(Field(box, "box").Real(), -1);
  Mark();
  Advance(box);
  Advance(box);
  EXPECT_EQ(Field(box, "current_text").Real(), 2);
  EXPECT_TRUE(Logged({"bgm_stop"}).empty());
  Advance(box);
  EXPECT_EQ(Logged({"bgm_stop"}), std::vector<std::string>{"bgm_stop()"});
  EXPECT_EQ(Count(kObjDialog), 0);
}

}  // namespace

namespace {

using namespace dialogue_test;

class DialogueHighlightCues : public DialogueRun {
 protected:
  void SetUp() override {
    DialogueRun::SetUp();
    if (IsSkipped()) return;
    run->LogInsteadOf<"hidot_set">();
    run->LogInsteadOf<"hidot_reset">();
    run->LogInsteadOf<"hicircle_set">();
    run->LogInsteadOf<"hicircle_reset">();
  }
  // What the battle's highlights were asked as the conversation moved to the line.
  std::vector<std::string> CuesAt(int32_t conversation, int32_t line) {
    const Value box = Open(conversation);
    run->Frames(1);
    SetField(game_test::CallBuiltin("instance_find", {kObjControl, 0}), "flash_time", 0);
    Mark();
    AdvanceTo(box, line);
    return Logged({"hidot_set", "hidot_reset", "hicircle_set", "hicircle_reset"});
  }
};

TEST_F(DialogueHighlightCues, EachLineSwitchesTheBattlesDotsAndCircleInItsOrder) {
  using Calls = std::vector<std::string>;
  struct Case {
    int32_t conversation, line;
    Calls calls;
  };
  const Case cases[] = {
      {1, 9, {"hicircle_reset(1)", "hidot_set(214,14,266,31)"}},
      {1, 23, {"hicircle_set(266,106,32)", "hidot_set(268,108,164,14)"}},
      {74, 1, {"hicircle_set(187,66,40)", "hidot_set(214,65,266,65)"}},  // its two rows, in order
      {74, 2, {"hicircle_reset()", "hidot_reset()"}},
      {78, 1, {"hicircle_set(240,37,188)"}},
      {91, 4, {"hidot_set(163,30,163,48)"}},
      {71, 3, {"hicircle_set(318,66,40)", "hidot_reset()"}},
      {12, 3, {}},  // a conversation without highlights
      {78, 0, {}},  // a line without an entry
  };
  for (const Case& c : cases) EXPECT_EQ(CuesAt(c.conversation, c.line), c.calls) << c.conversation << ", " << c.line;
}

TEST_F(DialogueHighlightCues, TheStaminaLessonBoxesThePlusButtonAndThePadCursorGoesThere) {
  run->SetGlobal("g_gamepad_mode_enabled", true);
  const Value lesson = Open(70);
  run->Frames(1);
  // The button stands as the battle made it (no frame runs it here, outside a battle).
  const Value button = Make(kObjStaminaBtn, 150, 8);
  SetField(button, "type", 0);
  SetField(button, "plus", true);
  SetField(button, "alignment", 0);
  AdvanceTo(lesson, 4);
  ASSERT_EQ(Count(kObjTutorialHighlight), 1);
  const Value box = game_test::CallBuiltin("instance_find", {kObjTutorialHighlight, 0});
  EXPECT_EQ(Field(box, "x").Real(), 138) << "made at (140, 4), its corner 2 up and left";
  EXPECT_EQ(Field(box, "y").Real(), 2);
  EXPECT_EQ(Field(box, "width").Real(), 20);
  EXPECT_EQ(Field(box, "height").Real(), 20);
  const Value control = game_test::CallBuiltin("instance_find", {kObjControl, 0});
  EXPECT_EQ(Field(control, "gp_btn_autohover"), Field(button, "id"));
  EXPECT_TRUE(Field(control, "gp_battle_draft_ended").Truth());
}

// The lesson spends three stamina on ATK, then more to beat the foe's DEF: a hero who comes with
// less than three (the town's first arrival leaves none until a rest) is given his class's own
// stamina (10) at the line that asks; one with enough keeps his own.
TEST_F(DialogueHighlightCues, TheStaminaLessonGivesAHeroWithoutEnoughTheStaminaItAsksFor) {
  const struct {
    int32_t pool, after;
  } cases[] = {{0, 10}, {2, 10}, {3, 3}, {7, 7}};
  for (const auto& c : cases) {
    game_test::CallBuiltin("array_set", {At(run->Global("g_stat_value"), 4), 0, c.pool});
    const Value lesson = Open(70);
    run->Frames(1);
    AdvanceTo(lesson, 3);
    EXPECT_EQ(At(run->Global("g_stat_value"), 4, 0).Real(), c.pool) << "not before the line that asks";
    AdvanceTo(lesson, 4);
    EXPECT_EQ(At(run->Global("g_stat_value"), 4, 0).Real(), c.after) << "a pool of " << c.pool;
    game_test::CallBuiltin("instance_destroy", {lesson});
    run->Frames(1);
  }
}

// Every line of every conversation, read through: the reactions the table holds, by kind.
TEST_F(DialogueHighlightCues, ReadingEveryConversationThroughFiresTheReactionTablesCues) {
  run->LogInsteadOf<"dialog_shudder">();
  run->LogInsteadOf<"dialog_flinch">();
  run->LogInsteadOf<"dialog_smack">();
  run->LogInsteadOf<"dialog_thud">();
  run->LogInsteadOf<"dialog_flash">();
  const Value control = game_test::CallBuiltin("instance_find", {kObjControl, 0});
  Mark();
  int32_t rows = 0;
  const ConversationRow* table = ConversationRows(&rows);
  for (int32_t r = 0; r < rows; ++r) {
    const Value box = Open(table[r].number);
    if (!Exists(box)) continue;
    for (int32_t line = 0; line < Field(box, "length").Int(); ++line) {
      SetField(control, "flash_time", 0);
      SetField(box, "tiny", game_test::CallBuiltin("array_create", {100, false}));  // every line in the box
      AdvanceTo(box, line);
    }
  }
  std::map<std::string, int32_t> kinds;
  for (const std::string& call : Logged({"dialog_shudder", "dialog_flinch", "dialog_smack", "dialog_thud", "dialog_flash"})) {
    ++kinds[call];
  }
  EXPECT_EQ(kinds["dialog_shudder()"], 55);
  EXPECT_EQ(kinds["dialog_flinch()"], 26);
  EXPECT_EQ(kinds["dialog_smack()"], 4);
  EXPECT_EQ(kinds["dialog_thud()"] + kinds["dialog_thud(0,0)"], 5);
  EXPECT_EQ(kinds["dialog_flash()"], 42);
  EXPECT_EQ(kinds["dialog_flash(0)"], 25);
}

}  // namespace
