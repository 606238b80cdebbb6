// What the buttons and their neighbours draw, read from the draw recorder and from the calls of
// the panel drawer and the text routines (stand-ins that log their arguments).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/game/ui/ButtonTestSupport.h"
#include "tests/game/harness/BattleInterface.h"

namespace game_test {
namespace {

constexpr int32_t kObjTooltip = 26;
constexpr int32_t kObjCogOverlay = 72;

// Logs the panel calls instead of running them and looks up recorded sprite draws by frame. Panel
// checks depend on Mark() being called just before the frames of interest, while sprite checks
// name their frame explicitly.
class ButtonDraw : public ButtonRun {
 protected:
  void SetUp() override {
    ButtonRun::SetUp();
    // The base setup can leave run null, so it is tested before use.
    if (run != nullptr) run->LogInsteadOf<"draw_tooltip">();  // the panels a button asks for
  }
  // Returns pointers to the recorder's entries, not copies. The tests read them before running
  // further frames, and a new test should do the same.
  std::vector<const RecordedDraw*> SpriteDraws(int32_t frame, int32_t sprite) {
    std::vector<const RecordedDraw*> found;
    for (const RecordedDraw& d : run->Draws()) {
      if (d.frame == frame && d.record.sprite == sprite) found.push_back(&d);
    }
    return found;
  }
  // The panels drawn since the mark: (x, y, text, second text, style).
  std::vector<std::vector<ksl::Value>> Panels() const {
    std::vector<std::vector<ksl::Value>> panels;
    for (const LoggedCall& c : CallsOf("draw_tooltip")) panels.push_back(c.args);
    return panels;
  }
};

TEST_F(ButtonDraw, APanelPopsOnEntryAndSettlesOverSixSteps) {
  CInstance* b = Button(-1);
  Set(b, "text", "OK");
  // This frame passes with the pointer still elsewhere, so the hover entry falls on the first step
  // of the loop and not on the button's own first step.
  run->Frames(1);
  PointAt(105, 105);
  std::vector<double> pop;
  for (int step = 0; step < 8; ++step) {
    Mark();
    run->Frames(1);
    const auto panels = Panels();
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0][0].Real(), 100);
    EXPECT_EQ(panels[0][1].Real(), 100);
    EXPECT_EQ(std::string(panels[0][2].Text()), "OK");
    EXPECT_EQ(panels[0][4].Real(), 4) << "the button style";
    // The panel grows by the pop, mouseover_time - mouseover_max, under the drawn caption.
    pop.push_back(Real(b, "mouseover_time") - Real(b, "mouseover_max"));
  }
  // On entry the time is 0 against a maximum of 6, giving -6. It gains one a step, reaches 0 on
  // the seventh step and holds there on the eighth.
  EXPECT_EQ(pop, (std::vector<double>{-6, -5, -4, -3, -2, -1, 0, 0}));
}

TEST_F(ButtonDraw, APlainCaptionReachesThePanelWithItsBracketsShownNotRead) {
  CInstance* name = Button(-1);
  Set(name, "text", "[c_red]Rival[/c]");
  Set(name, "text_plain", true);
  CInstance* own = Button(-1, 200, 100);
  Set(own, "text", "[c_red]Ours");
  Mark();
  run->Frames(1);
  const auto panels = Panels();
  std::set<std::string> captions;
  for (const auto& p : panels) captions.insert(p[2].Text());
  // Each opening bracket is doubled and closing ones are left alone, so "[c_red]" becomes
  // "[[c_red]". The second button, without text_plain, keeps its tag as written. A set is compared
  // because the drawing order of the two does not matter here.
  EXPECT_EQ(captions, (std::set<std::string>{"[[c_red]Rival[[/c]", "[c_red]Ours"}));
}

TEST_F(ButtonDraw, ALockedClearedQuestEntryDrawsItsSealUnderThePicture) {
  run->SetGlobal("g_quest_intro", CallBuiltin("array_create", {3, 5}));
  CInstance* entry = Button(144);
  Set(entry, "image", 25);  // a 16 x 16 picture
  Set(entry, "locked", true);
  run->Frames(1);
  const auto seals = SpriteDraws(run->FrameCount(), 113);
  ASSERT_EQ(seals.size(), 1u);
  EXPECT_EQ(seals[0]->record.frame, 1);
  // The x is the button's left edge plus half the picture's width of 16, plus 4, which makes 112.
  // The y below is 116, the picture's bottom edge.
  EXPECT_EQ(seals[0]->record.x, 100 + 8 + 4);
  EXPECT_EQ(seals[0]->record.y, 100 + 16);
  EXPECT_EQ(Real(entry, "frame"), 1) << "the picture's clock runs one per draw";
}

// The key counter shows the key the hero picks up there: the deep key before chapter 3 and in
// zones 3-5, each of zones 0-2 its own in a challenge; the picture the item table gives the key.
TEST_F(ButtonDraw, TheKeyCounterShowsTheKeyOfTheZone) {
  const struct {
    bool challenge;
    int32_t zone;
    int32_t key;
  } kCases[] = {{false, 1, 110}, {true, 0, 123}, {true, 1, 124}, {true, 2, 125}, {true, 4, 110}};
  run->SetGlobal("g_bottom_bar_visible", true);
  run->SetGlobal("g_bottom_bar_bump", 0);
  run->SetGlobal("g_quest_progression", 0);
  run->SetGlobal("g_key_count", 1);
  Button(185);
  for (const auto& c : kCases) {
    run->SetGlobal("g_challenge_mode", c.challenge);
    run->SetGlobal("g_dungeon_floor", 1);
    run->SetGlobal("g_current_zone", c.zone);
    run->Frames(1);
    const auto icons = SpriteDraws(run->FrameCount(), 146);
    ASSERT_EQ(icons.size(), 1u) << c.zone;
    // The expected picture is read from the item table, entry 2 of the key's row, so this check
    // follows the table when its pictures are renumbered.
    const double frame = ArrayAt(ArrayAt(run->Global("g_data"), c.key), 2).Real();
    EXPECT_EQ(icons[0]->record.frame, frame) << "challenge " << c.challenge << ", zone " << c.zone;
    EXPECT_EQ(icons[0]->record.x, 100 + 5);
  }
}

TEST_F(ButtonDraw, TheJournalBubbleGrowsAlongTheSpeechBubbleCurve) {
  run->SetGlobal("g_bottom_bar_visible", true);
  run->SetGlobal("g_bottom_bar_bump", 0);
  Button(134);
  // With the speed at 0 the time set on the next line is still 0.3 when the bubble is drawn. If it
  // moved on, the scale would no longer match the curve value computed below.
  Set(Control(), "quest_anim_speed", 0);  // the banner's clock stands still
  Set(Control(), "quest_time", 0.3);
  run->Frames(1);
  const auto bubbles = SpriteDraws(run->FrameCount(), 90);
  ASSERT_EQ(bubbles.size(), 1u);
  const double k = CallBuiltin("animcurve_channel_evaluate", {run->Global("g_speech_bubble_curve"), 0.3}).Real();
  // Guards the test itself: if the curve returned 0.3 for 0.3, the scale checks below could not
  // tell it from plain linear growth.
  EXPECT_NE(k, 0.3) << "the curve, not a straight line";
  EXPECT_FLOAT_EQ(bubbles[0]->record.xScale, float(k));
  EXPECT_FLOAT_EQ(bubbles[0]->record.yScale, float(k));
}

TEST_F(ButtonDraw, TheBottomBarLabelSlidesInFromTheThirdHoverStep) {
  run->SetGlobal("g_bottom_bar_visible", true);
  run->SetGlobal("g_bottom_bar_bump", 0);
  Button(121);
  PointAt(105, 105);
  std::vector<double> xs;
  for (int i = 0; i < 8; ++i) {
    Mark();
    run->Frames(1);
    for (const LoggedCall& c : CallsOf("draw_text_outline")) {
      // Other texts pass through the same routine in a frame, so the label is picked out by its
      // text in argument 4 and its x is taken from argument 0.
      if (std::string(c.args[4].Text()) == "T5509") xs.push_back(c.args[0].Real());
    }
  }
  // The x holds at 99 for the first three steps, then moves left one pixel a step to 95 and stays
  // there.
  EXPECT_EQ(xs, (std::vector<double>{99, 99, 99, 98, 97, 96, 95, 95}));
}

// The town's column buttons and the hero choice always draw their own pictures; a prompt joins
// them only in the keyboard and pad layout: a key cap when the keys drive it, the pad's button
// sheet when a pad does; the mouse layout draws no prompt at all.
TEST_F(ButtonDraw, ColumnButtonsShowAPromptOnlyInTheKeyboardAndPadLayout) {
  constexpr int32_t kObjGp = 89, kSprKeyCap = 29, kSprPadPrompts = 978, kSprMousePrompt = 758;
  run->SetGlobal("gp_ab_override", false);
  run->SetGlobal("g_on_steamdeck", false);
  run->SetGlobal("g_bottom_bar_visible", true);
  run->SetGlobal("g_bottom_bar_bump", 0);
  run->SetGlobal("g_paused", false);
  Set(Control(), "quest_time", 0);
  // Reuses a pad controller that already exists and makes one only if there is none, so the fields
  // set below belong to the first instance found.
  CInstance* gp = run->Instances(kObjGp).empty() ? Make(kObjGp) : run->Instances(kObjGp).front();
  Set(gp, "keyboard_active_check", true);
  Set(gp, "gp_icons_visible", true);
  Set(gp, "swap_ab", false);
  struct Shown { int32_t type, picture; };
  struct Mode { const char* name; bool gamepad, keyboard; int32_t prompt; };
  const Shown buttons[] = {{121, 668}, {134, 804}, {154, 563}};
  // The keyboard layout is gamepad mode with keyboard_active set as well, so "keys" has both flags
  // true. The -1 of the mouse mode matches no sprite in the list checked below, so that mode
  // expects no prompt.
  const Mode modes[] = {{"mouse", false, false, -1}, {"keys", true, true, kSprKeyCap}, {"pad", true, false, kSprPadPrompts}};
  for (const Shown& b : buttons) {
    CInstance* btn = Button(b.type, 200, 100);
    Set(btn, "active", true);
    Set(btn, "pos", 0);
    PointAt(10, 10);  // away from the button: a hovered button shows no prompt
    for (const Mode& m : modes) {
      run->SetGlobal("g_gamepad_mode_enabled", m.gamepad);
      Set(gp, "keyboard_active", m.keyboard);
      run->Frames(1);
      const int32_t f = run->FrameCount();
      EXPECT_FALSE(SpriteDraws(f, b.picture).empty()) << b.type << " in " << m.name << ": its own picture";
      // All three prompt sprites are checked in each mode, so a wrong prompt fails just as a
      // missing one does. The mouse prompt is listed although no mode expects it.
      for (int32_t prompt : {kSprKeyCap, kSprPadPrompts, kSprMousePrompt}) {
        const bool drawn = !SpriteDraws(f, prompt).empty();
        const bool wanted = prompt == m.prompt && b.type != 154;  // the hero choice has no prompt
        EXPECT_EQ(drawn, wanted) << b.type << " in " << m.name << ": prompt sprite " << prompt;
      }
    }
    // The next button is made at the same spot, and a leftover one would add its own prompts to
    // the draws being checked.
    Destroy(btn);
  }
}

TEST_F(ButtonDraw, AHiddenBattleInterfaceKeepsOnlyItsOwnButtonsAndHoverOnlyTypesNeedTheHover) {
  HideTheBattleInterfaceWithTheControllerStill(*run);
  CInstance* dialogBox = Button(133, 100, 100);
  CInstance* battle = Button(100, 100, 150);
  CInstance* info = Button(117, 300, 100);
  Set(dialogBox, "text", "box");
  Set(battle, "text", "battle");
  Mark();
  run->Frames(1);
  auto panels = Panels();
  // Of the three buttons only the type 133 one may draw here: type 100 is hidden with the battle
  // interface, and type 117 is not hovered.
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(std::string(panels[0][2].Text()), "box");
  ShowTheBattleInterfaceWithTheControllerBack(*run);
  Mark();
  run->Frames(1);
  // The two are the dialogue box's and the battle button's panels, now that the interface is back.
  EXPECT_EQ(Panels().size(), 2u) << "the information icon draws nothing until hovered";
  PointAt(305, 105);
  Mark();
  run->Frames(1);
  EXPECT_EQ(Panels().size(), 3u) << "hovered, it draws its panel";
  EXPECT_TRUE(Truth(info, "mouseover"));
}

TEST_F(ButtonDraw, TheTipOfAnOptionThatCannotChangeWaitsFifteenFramesThenRisesIntoPlace) {
  CInstance* language = Button(197);  // the language cannot change now: lang_ok answers no
  run->Frames(1);
  ASSERT_FALSE(Truth(language, "active"));
  PointAt(105, 105);
  std::vector<int> shownAt;
  std::vector<double> ys;
  for (int frame = 1; frame <= 24; ++frame) {
    Mark();
    run->Frames(1);
    for (const LoggedCall& c : CallsOf("draw_text_outline")) {
      if (std::string(c.args[4].Text()) != "T5815") continue;
      shownAt.push_back(frame);
      ys.push_back(c.args[1].Real());
    }
  }
  ASSERT_FALSE(shownAt.empty());
  EXPECT_EQ(shownAt.front(), 16) << "after 15 frames of rest";
  // The tip is drawn on frames 16 to 24, which is nine of the 24.
  EXPECT_EQ(shownAt.size(), 9u);
  // The y closes in on 118 while the steps get smaller. In whole pixels that shows as 117 twice
  // and then 118 until the end.
  EXPECT_EQ(ys, (std::vector<double>{114, 115, 116, 117, 117, 118, 118, 118, 118}));
  PointAt(300, 200);
  run->Frames(1);
  // Leaving the button puts the offset back to -1, so the tip's next appearance starts over.
  EXPECT_EQ(Real(language, "tip_yoffset"), -1);
  PointAt(105, 105);
  Mark();
  // Fifteen frames is just too short for the tip. If the wait went on from the earlier hover
  // instead of restarting, the text would show up here.
  run->Frames(15);
  for (const LoggedCall& c : CallsOf("draw_text_outline")) EXPECT_NE(std::string(c.args[4].Text()), "T5815");
}

TEST_F(ButtonDraw, TwoShineSweepsRun22FramesEachAndStop) {
  CInstance* b = Button(-1);
  Set(b, "shine_timer", 0);
  Set(b, "shine_remaining", 2);
  const int first = run->FrameCount() + 1;
  // Two sweeps need 44 frames. The six spare ones show that no third sweep starts.
  run->Frames(50);
  std::vector<int32_t> frames;
  for (int f = first; f < first + 50; ++f) {
    for (const RecordedDraw* d : SpriteDraws(f, 229)) {
      frames.push_back(d->record.frame);
      EXPECT_EQ(d->record.x, 103);
      EXPECT_EQ(d->record.y, 102);
    }
  }
  ASSERT_EQ(frames.size(), 44u);
  EXPECT_EQ(frames[0], 0);
  // Each picture lasts two frames, so pictures 0 to 10 fill the 22 frames of a sweep: index 21 is
  // still picture 10, and index 22 opens the second sweep at picture 0.
  EXPECT_EQ(frames[21], 10);
  EXPECT_EQ(frames[22], 0);
  EXPECT_EQ(Real(b, "shine_timer"), 0);
  EXPECT_EQ(Real(b, "shine_remaining"), 0);
}

TEST_F(ButtonDraw, PauseMenuButtonsLandOnThePauseSurfaceWhichIsMadeAgainWhenLost) {
  CInstance* menu = Make(kObjIngameMenu, -300, -300);
  for (CInstance* own : run->Instances(kObjBtn)) Destroy(own);  // the menu's own page buttons
  // The counter stands at its maximum, so the menu is not in mid-slide, and the y_offset of 10 is
  // what moves the buttons: 100 becomes 90 and 150 becomes 140.
  Set(menu, "anim_counter", 10);
  Set(menu, "anim_counter_max", 10);
  Set(menu, "y_offset", 10);
  CInstance* a = Button(102, 100, 100);
  CInstance* b = Button(103, 100, 150);
  Set(a, "menu", 203);
  Set(b, "menu", 203);
  Mark();
  run->Frames(1);
  const ksl::Value surface = run->Global("g_pause_surface");
  ASSERT_TRUE(CallBuiltin("surface_exists", {surface}).Truth());
  EXPECT_EQ(CallBuiltin("surface_get_width", {surface}).Real(), 480);
  const auto panels = Panels();
  ASSERT_EQ(panels.size(), 2u);
  // The sum is compared so that the test does not depend on which of the two buttons draws first.
  EXPECT_EQ(panels[0][1].Real() + panels[1][1].Real(), 90 + 140) << "both slide with the menu";
  // Freeing the surface by hand plays the part of losing it. The next frame must make a new one,
  // and the global is read again below because the value held here may be out of date.
  CallBuiltin("surface_free", {surface});
  run->Frames(1);
  EXPECT_TRUE(CallBuiltin("surface_exists", {run->Global("g_pause_surface")}).Truth());
  ASSERT_TRUE(run->ScriptErrors().empty());
}

TEST_F(ButtonDraw, ASpeechBubbleGrowsInThreeStepsAndMeasuresItsTextOnce) {
  Set(Control(), "speech_bubble_speed", 0.25);
  Set(Control(), "speech_bubble_base_speed", 0.25);  // the controller resets the speed to it
  CInstance* wide = Make(kObjSpeechBubble, 100, 100);
  Set(wide, "text", std::string(120, 'W').c_str());
  CInstance* empty = Make(kObjSpeechBubble, 100, 150);
  // Creation already counts as the first quarter, so three frames are enough to go from 0.25 to 1,
  // and the fourth only confirms that the time stays there.
  EXPECT_EQ(Real(wide, "time"), 0.25);
  std::vector<double> times;
  for (int i = 0; i < 4; ++i) {
    run->Frames(1);
    times.push_back(Real(wide, "time"));
  }
  EXPECT_EQ(times, (std::vector<double>{0.5, 0.75, 1, 1}));
  EXPECT_EQ(Real(wide, "speech_bubble_width"), 114);
  // An empty text still gets a bubble, 20 wide.
  EXPECT_EQ(Real(empty, "speech_bubble_width"), 20);
  // With the four frames above this makes 98, still inside the 100 steps. The six frames after it
  // reach 104, enough for the rest of the stay and the three steps of shrinking.
  run->Frames(94);
  ASSERT_EQ(run->Instances(kObjSpeechBubble).size(), 2u) << "the bubbles stay 100 steps";
  run->Frames(6);
  EXPECT_TRUE(run->Instances(kObjSpeechBubble).empty()) << "then shrink away in three";
}

TEST_F(ButtonDraw, TheBattleTooltipFollowsAHoveredInformationIcon) {
  // Any tooltip already in the room is removed first, since a second one would draw a second box
  // and break the count of one.
  for (CInstance* t : run->Instances(kObjTooltip)) Destroy(t);
  Make(kObjTooltip);
  CInstance* info = Button(117, 300, 100);
  Set(info, "pos", 2);
  PointAt(305, 105);
  run->Frames(4);
  Mark();
  run->Frames(1);
  std::vector<std::vector<ksl::Value>> boxes;
  for (const auto& p : Panels()) {
    // The style argument separates the tooltip's box from other panels logged in the same frame,
    // such as the icon's own.
    if (p[4].Real() == 117) boxes.push_back(p);
  }
  ASSERT_EQ(boxes.size(), 1u);
  // The box is read on the fifth hovered frame, four steps after entry. At half a pixel a step
  // that is the 2 added to 368.
  EXPECT_EQ(boxes[0][0].Real(), 368 + 2) << "right of the enemy's dice, half a pixel right per hovered step";
  EXPECT_EQ(boxes[0][1].Real(), 102);
  EXPECT_EQ(std::string(boxes[0][2].Text()), "T3102");
  EXPECT_EQ(std::string(boxes[0][3].Text()), "T3107");
  run->SetGlobal("g_debug_enabled", true);
  // The key is held while debugging is on, and the box must be gone in the very next frame.
  run->KeyPress(8);
  Mark();
  run->Frames(1);
  for (const auto& p : Panels()) EXPECT_NE(p[4].Real(), 117) << "backspace hides it while debugging";
  run->KeyRelease(8);
}

TEST_F(ButtonDraw, TheCogOverlayDrawsItsCogsAtThePauseMenusFrame) {
  CInstance* menu = Make(kObjIngameMenu, -300, -300);
  // Halfway through a page change's fold: frame 2, the panel at rest at x 50.
  Set(menu, "just_created", false);
  // The pair to compare is -4, which draws sprite 801 at frame 2, and the 0 set further down,
  // which draws no sprite 801 at all.
  Set(menu, "anim_counter", -4);
  Set(menu, "anim_xend", 50);
  Set(menu, "anim_yend", 60);
  // Making the menu also made this overlay, so the test takes that instance instead of creating
  // its own.
  CInstance* cogs = run->Instances(kObjCogOverlay).front();  // the menu's own
  EXPECT_EQ(Real(cogs, "depth"), -10000002);
  run->Frames(1);
  const int f = run->FrameCount();
  ASSERT_EQ(SpriteDraws(f, 801).size(), 1u);
  EXPECT_EQ(SpriteDraws(f, 801)[0]->record.frame, 2);
  ASSERT_EQ(SpriteDraws(f, 570).size(), 1u);
  EXPECT_EQ(SpriteDraws(f, 570)[0]->record.x, 50);
  EXPECT_EQ(SpriteDraws(f, 570)[0]->record.y, 60);
  Set(menu, "anim_counter", 0);  // the fold shut: frame 0
  run->Frames(1);
  EXPECT_TRUE(SpriteDraws(run->FrameCount(), 801).empty());
  // Sprite 570 is still drawn once while the fold is shut, so only sprite 801 depends on the
  // fold's frame.
  EXPECT_EQ(SpriteDraws(run->FrameCount(), 570).size(), 1u);
}

}  // namespace
}  // namespace game_test
