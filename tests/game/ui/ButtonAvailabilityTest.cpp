// The button Step's availability rules: in a world set up by the case (pause menu, unlock popup,
// fade, dialogue, journal, map overview and a few type-specific states), a button of the case's
// type shows (`visible`), takes clicks (`active`) and sits at the depth it should after a step.
#include <gtest/gtest.h>

#include <functional>

#include "tests/game/ui/ButtonTestSupport.h"

namespace game_test {
namespace {

// Makes one button per case, changes the world around it, runs a single step and compares the
// button's `active`, `visible` and `depth`. A case's setup receives a World, whose `make` and
// `global` record what they touch so that the loop can undo it before the next case. All cases
// share one run and one control object, which makes that undoing part of the test: a leftover menu
// or fade would switch off the buttons that follow. Two further tests cover the colour of a button
// and the hover a sub-button takes from its parent.
struct World;
using Setup = std::function<void(World&)>;

// `setup` runs once the button exists, so it may change the button as well as the world. `depth`
// is the value expected after the step, 0 where a row gives none.
struct Case {
  const char* name;
  int32_t type;
  Setup setup;
  bool active;
  bool visible;
  double depth = 0;
};

class ButtonAvailability : public ButtonRun {
 protected:
  void SetUp() override {
    ButtonRun::SetUp();
    // A fatal failure in the base set-up only returns from that function, so it has to be asked
    // for here before `run` is used.
    if (!run || HasFatalFailure()) return;
    // No smith buff bought yet by any hero: what the smith's reset button asks.
    ksl::Value bought = CallBuiltin("array_create", {4, 0});
    // Each hero gets an inner array of its own in place of the 0 the outer one was filled with.
    for (int32_t hero = 0; hero < 4; ++hero) CallBuiltin("array_set", {bought, hero, CallBuiltin("array_create", {4, 0})});
    run->SetGlobal("g_smith_buff", bought);
    run->SetGlobal("g_character_class", 0);
  }
};

// What a case made, so that it can be taken down before the next.
struct World {
  ButtonAvailability* test;
  CInstance* control;
  // Instances made through this are destroyed after the case; one made in another way would stay
  // for the next.
  std::function<CInstance*(int32_t)> make;
  // Still null when the World is built; the loop fills it in before the setup runs.
  CInstance* button = nullptr;
  std::vector<const char*> globals;
  // Keeps the old value before setting the new one. A setup should set a given global once,
  // because values go back in the order they were saved, and a second save would put the case's
  // own value back last.
  std::function<void(const char*, const ksl::Value&)> global;
};

// The counter runs against a maximum of 10: at 10 the menu is in and its page buttons take clicks,
// at 5 it is still sliding and they do not.
void PauseMenu(World& w, double counter) {
  CInstance* menu = w.make(kObjIngameMenu);
  ButtonRun::Set(menu, "anim_counter", counter);
  ButtonRun::Set(menu, "anim_counter_max", 10);
  ButtonRun::Set(menu, "y_offset", 0);
}
// The box exists in both variants. With `shown` false a plain button keeps its clicks, so it is
// the showing that blocks and not the mere presence of a box.
void Dialogue(World& w, bool shown) {
  CInstance* d = w.make(kObjDialog);
  for (auto [name, value] : {std::pair<const char*, double>{"preboss_wait", -1}, {"dialog_force_countdown", -1},
                             {"time", 1}, {"inc", 1}, {"init", 1}}) {  // on its line: no first advance
    ButtonRun::Set(d, name, value);
  }
  ButtonRun::Set(d, "shown", shown);
  if (!shown) ButtonRun::Set(d, "time", 0);  // the box's own step keeps `shown` as time > 0
  ButtonRun::Set(d, "deleting", false);
}
// Writes to the shared control object, which neither `make` nor `global` records; the loop saves
// and restores these two fields itself.
void Fade(World& w) {
  ButtonRun::Set(w.control, "fade_time", 0.5);
  ButtonRun::Set(w.control, "fade_inc", 1);
}

TEST_F(ButtonAvailability, EachWorldGivesItsButtonsTheirActivityVisibilityAndDepth) {
  const Case cases[] = {
      {"plain button", 102, [](World&) {}, true, true},
      {"pause menu: a button outside its pages", 102, [](World& w) { PauseMenu(w, 10); }, false, true},
      {"pause menu: a page button while the menu slides in", 102,
       [](World& w) { PauseMenu(w, 5); ButtonRun::Set(w.button, "menu", 203); }, false, true},
      {"pause menu: a page button once it is in", 102,
       [](World& w) { PauseMenu(w, 10); ButtonRun::Set(w.button, "menu", 203); }, true, true},
      {"pause menu: a hovered page button is drawn one step nearer", 102,
       [](World& w) {
         PauseMenu(w, 10);
         ButtonRun::Set(w.button, "menu", 203);
         ButtonRun::Set(w.button, "base_depth", -10000001);
         // Setups run after the loop has moved the pointer away, so this hover holds for the step.
         // The button then goes one below its base: -10000001 becomes -10000002.
         w.test->PointAt(105, 105);
       },
       true, true, -10000002},
      {"unlock popup: another button", 102, [](World& w) { w.make(kObjUnlockPopup); }, false, true},
      {"unlock popup: its continue before the popup is in", 162,
       [](World& w) {
         // Halfway in, the popup's own continue button is still refused; the next case differs
         // only in the 1 that lets it through.
         ButtonRun::Set(w.make(kObjUnlockPopup), "appear_time", 0.5);
         ButtonRun::Set(w.button, "is_unlock_continue", true);
       },
       false, true},
      {"unlock popup: its continue once it is in", 162,
       [](World& w) {
         ButtonRun::Set(w.make(kObjUnlockPopup), "appear_time", 1);
         ButtonRun::Set(w.button, "is_unlock_continue", true);
       },
       true, true},
      {"fade to black: another button", 102, Fade, false, true},
      {"fade to black: continue", 196, Fade, true, true},
      {"fade to black: save and quit", 184, Fade, true, true},
      {"fade to black: exit", 101, Fade, true, true},
      {"dialogue shown: a button outside menus", 102, [](World& w) { Dialogue(w, true); }, false, true},
      {"dialogue shown: a menu page button", 102,
       [](World& w) { Dialogue(w, true); ButtonRun::Set(w.button, "menu", 201); }, true, true},
      {"dialogue shown: the journal toggle hides", 134, [](World& w) { Dialogue(w, true); }, false, false},
      {"dialogue shown: the dialogue box", 133, [](World& w) { Dialogue(w, true); }, true, true},
      {"dialogue shown: the skip button", 179, [](World& w) { Dialogue(w, true); }, true, true},
      {"dialogue shown: the battle button", 100, [](World& w) { Dialogue(w, true); }, true, true},
      {"dialogue not shown", 102, [](World& w) { Dialogue(w, false); }, true, true},
      // The book takes the bar's back button as its own, shown once a tab is open.
      {"journal: its back button", 167,
       [](World& w) {
         w.make(kObjJournalNew);
         ButtonRun::Set(w.button, "visible", true);
       },
       true, true},
      {"journal: a tutorial entry", 160,
       [](World& w) { w.make(kObjJournalNew); ButtonRun::Set(w.button, "tutorial", true); }, true, true},
      {"journal: another button", 102, [](World& w) { w.make(kObjJournalNew); }, false, true},
      {"map overview: its toggle, on the shown bottom bar, lifted in front of it", 173,
       [](World& w) { w.make(kObjMapUi); w.global("g_bottom_bar_visible", true); }, true, true, -10000001},
      {"bottom bar hidden: the map overview toggle", 173, [](World& w) { w.global("g_bottom_bar_visible", false); }, true, false},
      {"map overview: another button", 102, [](World& w) { w.make(kObjMapUi); }, false, true},
      {"delete prompt: another button", 102, [](World& w) { w.global("g_delete_save_promt", true); }, false, true},
      {"delete prompt: confirm", 2012, [](World& w) { w.global("g_delete_save_promt", true); }, true, true},
      {"delete prompt: cancel", 2013, [](World& w) { w.global("g_delete_save_promt", true); }, true, true},
      {"reroll without rerolls", 114, [](World& w) { w.global("challenge_rerolls", 0); }, false, true},
      {"reroll with six dice drafted", 114,
       [](World& w) { w.global("challenge_rerolls", 2); w.global("dice_drafted", 6); }, false, true},
      {"reroll", 114, [](World& w) { w.global("challenge_rerolls", 2); w.global("dice_drafted", 3); }, true, true},
      {"relocation end while relocating", 140, [](World& w) { w.global("dice_relocated", true); }, true, true},
      {"relocation end otherwise", 140, [](World& w) { w.global("dice_relocated", false); }, true, false},
      {"character change before it is available", 165,
       [](World& w) { ButtonRun::Set(w.button, "available", false); }, true, false},
      {"language while it cannot change", 197, [](World&) {}, false, true},
      {"smith reset with nothing bought", 497, [](World&) {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CInstance*> made;
    // The functions start empty because the lambdas assigned below capture `made` and `saved`,
    // locals of this round of the loop.
    World w{this, Control(), nullptr, nullptr, {}, nullptr};
    w.make = [&](int32_t object) {
      // Placed at negative coordinates, away from the button and from the points the cases hover.
      CInstance* i = Make(object, -300, -300);
      made.push_back(i);
      return i;
    };
    std::vector<std::pair<std::string, ksl::Value>> saved;
    w.global = [&](const char* name, const ksl::Value& value) {
      saved.emplace_back(name, run->Global(name));
      run->SetGlobal(name, value);
    };
    const double fadeTime = Real(Control(), "fade_time");
    const double fadeInc = Real(Control(), "fade_inc");
    // Moves the pointer off the buttons and ends the hover of an earlier case, which would
    // otherwise lower the depth by one.
    PointAt(-100, -100);
    w.button = Button(c.type);
    c.setup(w);
    run->Frames(1);
    EXPECT_EQ(Truth(w.button, "active"), c.active);
    EXPECT_EQ(Truth(w.button, "visible"), c.visible);
    // The journal toggle's depth is not compared, so the 0 in its row is no expectation.
    if (c.type != 134) {
      EXPECT_EQ(Real(w.button, "depth"), c.depth);
    }
    Destroy(w.button);
    for (CInstance* i : made) Destroy(i);
    for (auto& [name, value] : saved) run->SetGlobal(name.c_str(), value);
    Set(Control(), "fade_time", fadeTime);
    Set(Control(), "fade_inc", fadeInc);
    // One step in the restored world before the next button is made; errors from the case and from
    // its taking down are both caught below.
    run->Frames(1);
    // Stops the whole loop, not just this case. The message is built only on failure, so `front()`
    // is never asked of an empty list.
    ASSERT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
  }
}

TEST_F(ButtonAvailability, TheSmithResetTakesTheYellowOnlyWhileItCanBeUsed) {
  CInstance* b = Button(497);
  run->Frames(1);
  // The same 153 in each of the three colour bytes, a grey: 10066329 in all.
  EXPECT_EQ(Real(b, "color"), 153 + 153 * 256 + 153 * 65536);
  // Only the script's answer changes; the bought array set up earlier still holds zeros.
  run->OverrideScript("ksl_Script_get_smith_buffs_purchased", Yes);
  run->Frames(1);
  EXPECT_TRUE(Truth(b, "active"));
  EXPECT_EQ(Real(b, "color"), run->Global("g_cc_yellow").Real());
}

TEST_F(ButtonAvailability, TheSubButtonFollowsItsParentsHoverAndRestartsItsRampOnEntry) {
  run->SetGlobal("g_town_window", 3);
  CInstance* parent = Button(-1);
  // Far from the pointer's (105, 105), so its `mouseover` can come only through `parent_btn`.
  CInstance* sub = Button(131, 300, 200);
  Set(sub, "parent_btn", parent->id);
  run->Frames(1);
  EXPECT_FALSE(Truth(sub, "mouseover"));
  PointAt(105, 105);
  run->Frames(1);
  EXPECT_TRUE(Truth(sub, "mouseover"));
  // At most 1 after the first hovered step: the ramp starts afresh on entry.
  EXPECT_LE(Real(sub, "mouseover_time"), 1);
  run->SetGlobal("g_town_window", -1);
}

}  // namespace
}  // namespace game_test
