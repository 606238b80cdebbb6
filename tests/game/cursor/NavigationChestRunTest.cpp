// A chest challenge played with a pad alone (a pad connected at the start, no mouse): the d-pad
// carries the cursor from the tray down to the roll button and A rolls the tray's dice again,
// spending one of the challenge's rerolls. The frame shows the reticle round the roll button.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/battle/BattlePlayer.h"
#include "tests/game/cursor/ReticlePixels.h"
#include "tests/game/harness/ProgressReading.h"

namespace {

using ksl::Value;
using namespace battle;

constexpr int32_t kPadA = 0x8001, kPadDown = 0x800E;
constexpr int32_t kObjControl = 76, kObjBtn = 84;
constexpr int32_t kRollButton = 114, kDialogueAdvance = 133;
constexpr int32_t kLoot = 1;
constexpr uint32_t kSeed = 5;

class NavigationChestRun : public battle_test::PlayedFight {
 protected:
  NavigationChestRun() : PlayedFight("kv_navigation_chest") {}
  CInstance* Control() const { return run->Instances(kObjControl).front(); }
  // What the drawn reticle stands on; the cursor's own target (gp_current_btn) only checks it.
  Value Current() const { return game_test::screen::ReticleOnId(*run); }
  bool OnTheRollButton() const {
    CInstance* on = game_test::screen::ReticleButton(*run);
    return on != nullptr && run->Variable(on, "type").Real() == kRollButton;
  }
  // A line's advance arrow shows: it takes A whatever the cursor stood on.
  bool AdvanceShown() const {
    CInstance* modal = game_test::screen::ModalButtonShown(*run);
    return modal != nullptr && run->Variable(modal, "type").Real() == kDialogueAdvance;
  }
  void Tap(int32_t button) {
    run->PadButton(0, button, true);
    Watch(3);
    run->PadButton(0, button, false);
    Watch(4);
  }
  // The dice lying in the tray: their ids, which a roll replaces.
  std::set<double> TrayDice() const {
    std::set<double> ids;
    for (CInstance* die : run->Instances(kObjDie)) {
      if (run->Variable(die, "nest").Real() == -1) ids.insert(die->id);
    }
    return ids;
  }
  // The hero meets a chest on the map: the state a challenge room's entry leaves for the fight.
  void EnterTheChestChallenge() {
    StartWithANewHero(kSeed, 1);
    ASSERT_FALSE(HasFatalFailure());
    // A new game, as the menu's start leaves it (the controller's battle timers cleared).
    game_test::CallScript(game_test::ScriptNamed("game_start"), {true});
    run->Frames(2);
    run->SetGlobal("g_enemy_ability", -1);
    game_test::CallBuiltin("array_set", {run->Global("g_attack_number"), kEnemy, 0});
    run->SetGlobal("g_word_on_a_wall", "");
    run->SetGlobal("g_character_name", Names("fleet", ""));
    run->SetGlobal("boss", false);
    run->SetGlobal("challenge", true);
    run->SetGlobal("choice", false);
    game_test::CallScript(game_test::ScriptNamed("inv_init"), {kLoot});
    run->EnterRoom(kBattleRoom);
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
  }
};

TEST_F(NavigationChestRun, TheDpadReachesTheRollButtonAndARollsTheTrayAgain) {
  EnterTheChestChallenge();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(run->Global("g_gamepad_mode_enabled").Truth());
  // A presses through the challenge's opening lines until the draft's dice lie in the tray, the
  // cursor on one, and no line comes for a while.
  for (int32_t f = 0, quiet = 0; f < 3000 && quiet < 60; ++f) {
    if (AdvanceShown()) {
      Tap(kPadA);
      quiet = 0;
    } else {
      Watch(1);
      quiet = TakeableDie() != nullptr ? quiet + 1 : 0;
    }
  }
  ASSERT_NE(TakeableDie(), nullptr) << "no die came into the tray";
  // Down from the tray: the roll button below it.
  for (int32_t i = 0; i < 6 && !OnTheRollButton(); ++i) Tap(kPadDown);
  ASSERT_TRUE(OnTheRollButton()) << "the d-pad did not reach the roll button";
  EXPECT_EQ(Current(), run->Variable(Control(), "gp_current_btn")) << "the cursor's own target";

  Watch(40);
  // Read out at once: the controller replaces the array as it steps, and a frame may collect it.
  double drawn[4];
  {
    const Value b = run->Variable(Control(), "gp_reticle_bounds");
    for (int32_t i = 0; i < 4; ++i) drawn[i] = At(b, i).Real();
  }
  const std::string png = (dir / "roll.png").string();
  ASSERT_TRUE(run->WriteFramePng(png));
  EXPECT_TRUE(game_test::ReticleCornersIn(png, drawn).All()) << "the reticle drawn";
  CInstance* roll = nullptr;
  for (CInstance* btn : run->Instances(kObjBtn)) roll = btn->id == Current().Real() ? btn : roll;
  ASSERT_NE(roll, nullptr);
  const Point middle = Middle(roll);
  EXPECT_TRUE(drawn[0] < middle.x && middle.x < drawn[1] && drawn[2] < middle.y && middle.y < drawn[3])
      << "the reticle round the roll button";

  const double rerolls = run->Global("challenge_rerolls").Real();
  const std::set<double> before = TrayDice();
  ASSERT_FALSE(before.empty());
  Tap(kPadA);
  EXPECT_EQ(run->Global("challenge_rerolls").Real(), rerolls - 1) << "A spent no reroll";
  for (int32_t f = 0; f < 120 && TrayDice() == before; ++f) Watch(1);
  const std::set<double> after = TrayDice();
  EXPECT_FALSE(after.empty()) << "the roll left the tray empty";
  for (double id : after) EXPECT_EQ(before.count(id), 0u) << "a die of the old tray stayed";
}

}  // namespace
