// The click handler: every button type reaches its action, and the common tail plays the click
// sound only after a press, never after an action that stops, and even for a destroyed button.
#include <gtest/gtest.h>

#include <set>

#include "game/ui/ButtonActions.h"
#include "tests/game/ui/ButtonTestSupport.h"

namespace game_test {
namespace {

class ButtonDispatch : public ButtonRun {
 protected:
  void SetUp() override {
    ButtonRun::SetUp();
    if (run == nullptr) return;
    // The actions' requests of the menus, not the pages and closes they make.
    run->LogInsteadOf<"menu_goto">();
    run->LogInsteadOf<"pause_resume">();
  }
  // Presses the button (its user event 0) outside a frame; answers the sounds that played.
  std::vector<double> Press(CInstance* b) {
    Mark();
    ksl_Object_obj_btn_Other_10(b, b);
    std::vector<double> sounds;
    for (const LoggedCall& c : CallsOf("sound_play")) sounds.push_back(c.args.empty() ? -1 : c.args[0].Real());
    return sounds;
  }
};

std::vector<int32_t> AllTypes() {
  std::vector<int32_t> types;
  for (int32_t t = 100; t < 200; ++t) {
    if (t != 110 && t != 111 && t != 130 && t != 158 && t != 171) types.push_back(t);
  }
  for (int32_t t : {494, 495, 496, 497, 498, 499, 2007, 2008, 2009, 2010, 2012, 2013}) types.push_back(t);
  return types;
}

TEST(ButtonActionTable, The107TypesShare93ActionsAndNoOtherNumberHasOne) {
  std::set<button_actions::Action> actions;
  for (int32_t type : AllTypes()) {
    ASSERT_NE(button_actions::Find(type), nullptr) << type;
    actions.insert(button_actions::Find(type));
  }
  EXPECT_EQ(actions.size(), 93u);
  for (int32_t type : {-1, 0, 99, 110, 111, 130, 158, 171, 200, 493, 500, 2011, 2014}) {
    EXPECT_EQ(button_actions::Find(type), nullptr) << type;
  }
  const std::vector<std::vector<int32_t>> shared = {{123, 148, 149, 150, 135}, {122, 151, 152},
                                                    {137, 125, 127, 146, 164, 496}, {499, 2008},
                                                    {101, 142}, {175, 184}};
  for (const auto& group : shared) {
    for (int32_t type : group) EXPECT_EQ(button_actions::Find(type), button_actions::Find(group[0])) << type;
  }
}

TEST_F(ButtonDispatch, EveryTypeClicksWithTheClickSoundExceptTheInertOneWhichStops) {
  const std::vector<int32_t> types = AllTypes();
  ASSERT_EQ(types.size(), 107u);
  // A campaign's globals as a game's start leaves them: the option actions recompute the hero.
  CallScript(ScriptNamed("build_data"), {});
  CallScript(ScriptNamed("define_globals"), {});
  SetStartStatTable();
  run->SetGlobal("g_character_class", 0);
  run->SetGlobal("g_key_count", 1);  // as a game's start leaves it, for the door key to spend
  run->LogInsteadOf<"tutorial_end">();  // the tutorial skip stays on this screen
  // These leave the screen (a run starts or ends, the game quits to the title) or need the quest
  // board's fields: their clicks are checked with the run they start or end. The slot delete
  // asks, and its confirmation deletes, with a sound of its own first. The hero switch refuses
  // in the first chapter (and stops); the checkpoint continue finds no checkpoint and silences
  // the click.
  const std::set<int32_t> leaving = {101, 116, 128, 138, 142, 144, 145, 157, 175, 176, 178, 184, 192};
  // These act on their screen's state (a battle's dice, a floor, an offer, a hero's weapon):
  // their own tests click them there.
  const std::set<int32_t> ownScreen = {114, 126, 136, 495, 498};
  for (int32_t type : types) {
    if (leaving.count(type) != 0 || ownScreen.count(type) != 0) continue;
    CInstance* b = Button(type, -300, -300);
    // The information icon and a refused upgrade (no amsidian) sound 71 instead of the click.
    const bool stops = type == 131 || type == 163 || type == 195;
    std::vector<double> sounds = {19};
    if (stops) sounds.clear();
    if (type == 195) sounds = {75};
    if (type == 196) sounds = {71};
    if (type == 115) sounds = {177, 19};
    if (type == 172) sounds = {195, 19};
    if (type == 104) sounds = {6, 19};  // the options open the in-game menu, which sounds its opening
    if (type == 134) sounds = {154, 19};  // the journal opens with its own sound
    if (type == 117 || type == 163) sounds = {71};
    if (type == 132 || type == 177 || type == 497) sounds = {83, 19};  // a prompt's speech bubble opens
    if (type == 147) sounds = {189, 19};
    if (type == 2007) sounds = {82, 19};  // the offered item is used
    if (type == 187 && run->Global("g_gold").Real() >= 8) sounds = {174, 19};  // Greed's dodge is paid
    EXPECT_EQ(Press(b), sounds) << "type " << type;
    EXPECT_EQ(Truth(b, "sfx"), stops) << "type " << type << ": a stop leaves the request for the next click";
    Destroy(b);
    // The journal and the sound test a click opens are checked with their own screens.
    for (int32_t opened : {22, 67}) CallBuiltin("instance_destroy", {opened});
  }
  ASSERT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
}

TEST_F(ButtonDispatch, AButtonWithoutATypeOnlyPlaysTheClickSound) {
  CInstance* b = Button(-1, -300, -300);
  Mark();
  ksl_Object_obj_btn_Other_10(b, b);
  EXPECT_EQ(CallsOf("sound_play").size(), 1u);
  EXPECT_EQ(SoundsPlayed(19), 1u);
  EXPECT_FALSE(Truth(b, "sfx"));
  EXPECT_EQ(Real(b, "mouseover_time"), 0);
  Set(b, "type", "102");  // a text is no type number
  EXPECT_EQ(Press(b), std::vector<double>{19});
}

TEST_F(ButtonDispatch, ADirectClickPlaysNoSoundUntilAPressLeftItsRequest) {
  CInstance* b = Button(102, -300, -300);
  Mark();
  ksl_Object_obj_btn_Other_12(b, b);
  EXPECT_EQ(SoundsPlayed(19), 0u) << "a direct click of a button that was never pressed";
  CInstance* inert = Button(131, -300, -300);
  EXPECT_TRUE(Press(inert).empty());
  Set(inert, "type", 102);
  Mark();
  ksl_Object_obj_btn_Other_12(inert, inert);
  EXPECT_EQ(SoundsPlayed(19), 1u) << "the stopped click's request is still pending";
  EXPECT_FALSE(Truth(inert, "sfx"));
}

TEST_F(ButtonDispatch, ADestroyedButtonStillRunsTheTail) {
  CInstance* b = Button(125, -300, -300);
  Destroy(b);
  EXPECT_EQ(Press(b), std::vector<double>{19});
  EXPECT_FALSE(Truth(b, "sfx"));
}

TEST_F(ButtonDispatch, ThePauseButtonKeepsItsRampOnAPress) {
  CInstance* pause = Button(121, -300, -300);
  Set(pause, "mouseover_time", 4);
  Press(pause);
  EXPECT_EQ(Real(pause, "mouseover_time"), 4);
  CInstance* other = Button(120, -300, -300);
  Set(other, "mouseover_time", 4);
  Press(other);
  EXPECT_EQ(Real(other, "mouseover_time"), 0);
}

}  // namespace
}  // namespace game_test
