// The navigation step in a battle against the weasel, played with a pad connected at the start:
// as the draft's dice fly in the cursor (and the pointer) stands on the top-left tray die; A picks
// it up and the cursor stands on its drop target, and B sends the die home to the tray; Y takes
// the cursor to the hero's top-left item slot, where the frame shows the reticle; the right
// shoulder held peeks at the enemy's side and its release brings it back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/battle/BattlePlayer.h"
#include "tests/game/cursor/ReticlePixels.h"
#include "tests/game/harness/FightReading.h"
#include "tests/game/harness/ProgressReading.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPng.h"

namespace {

using ksl::Value;
using namespace battle;

constexpr int32_t kPadA = 0x8001, kPadB = 0x8002, kPadY = 0x8004, kPadRightShoulder = 0x8006;
constexpr int32_t kObjControl = 76, kObjInvBtn = 90, kObjStatusEffect = 20, kObjWoundBtn = 88;
constexpr uint32_t kSeed = 5;

class NavigationBattleRun : public battle_test::PlayedFight {
 protected:
  NavigationBattleRun() : PlayedFight("kv_navigation_battle") {}

  CInstance* Control() const { return run->Instances(kObjControl).front(); }
  // What the drawn reticle stands on, which the waits follow; the cursor's own target only checks.
  Value Current() const { return game_test::screen::ReticleOnId(*run); }
  Value Target() const { return run->Variable(Control(), "gp_current_btn"); }
  double Field(const Value& target, const char* name) const {
    return game_test::CallBuiltin("variable_instance_get", {target, name}).Real();
  }
  bool Live(const Value& target) const {
    return target.Real() >= 0 && game_test::CallBuiltin("instance_exists", {target}).Truth();
  }
  bool IsObject(const Value& target, int32_t object) const { return Live(target) && Field(target, "object_index") == object; }
  bool Until(const std::function<bool()>& done, int32_t limit = 600) {
    for (int32_t i = 0; i < limit && run->Running(); ++i) {
      if (done()) return true;
      run->Frames(1);
    }
    return done();
  }
  void Tap(int32_t button) {
    run->PadButton(0, button, true);
    run->Frames(2);
    run->PadButton(0, button, false);
  }
  // The top-left (smallest |x + y|) of the instances `keep` accepts.
  template <typename Keep>
  CInstance* TopLeft(int32_t object, Keep&& keep) const {
    CInstance* best = nullptr;
    double bestSum = 1e10;
    for (CInstance* i : run->Instances(object)) {
      if (!keep(i)) continue;
      const double sum = std::fabs(run->Variable(i, "x").Real() + run->Variable(i, "y").Real());
      if (sum < bestSum) bestSum = sum, best = i;
    }
    return best;
  }
  void PlayTheDraftTheBagThePeekAndADie();
  bool InTheTray(CInstance* die) const {
    const double x = run->Variable(die, "x").Real(), y = run->Variable(die, "y").Real();
    return run->Variable(die, "nest").Real() == -1 && run->Variable(die, "active").Truth() &&
           run->Variable(die, "alignment").Real() == kHero && x > 0 && x < 480 && y > 0 && y < 270;
  }
};

void NavigationBattleRun::PlayTheDraftTheBagThePeekAndADie() {
  StartFight("weasel", kSeed, 1);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(run->Global("g_gamepad_mode_enabled").Truth()) << "a pad at the start turns gamepad mode on";

  // The dice fly in: the cursor stands on the top-left tray die.
  ASSERT_TRUE(Until([&] { return Drafting() && TakeableDie() != nullptr; }, 900)) << "no draft";
  ASSERT_TRUE(Until([&] {
    CInstance* first = TopLeft(kObjDie, [&](CInstance* d) { return InTheTray(d); });
    return first != nullptr && Current().Real() == first->id;
  })) << "the cursor is not on the top-left tray die";

  // A on a tray die picks it up: the cursor stands on its drop target; B sends it home.
  CInstance* die = TopLeft(kObjDie, [&](CInstance* d) { return InTheTray(d); });
  ASSERT_NE(die, nullptr);
  ASSERT_TRUE(Until([&] { return TakeableDie() != nullptr && Current().Real() == die->id; }, 300));
  const Point at = Middle(die);
  EXPECT_EQ(run->Global("gp_x").Real(), at.x) << "the pointer on the die's middle";
  EXPECT_EQ(run->Global("gp_y").Real(), at.y);
  run->PadButton(0, kPadA, true);
  // Picked up: the die follows the pointer and the reticle goes on to a drop target.
  ASSERT_TRUE(Until([&] {
    return game_test::screen::DieCarried(*run) == die && Live(Current()) && Field(Current(), "target") != 0;
  }, 10)) << "A picked nothing";
  EXPECT_TRUE(run->Variable(Control(), "gp_die_grabbed").Truth());
  EXPECT_TRUE(Field(Target(), "target") != 0) << "the cursor on a drop target";
  run->PadButton(0, kPadA, false);
  run->Frames(2);
  Tap(kPadB);
  // Sent home: the die no longer follows the pointer and the reticle stands on it again.
  ASSERT_TRUE(Until([&] { return game_test::screen::DieCarried(*run) == nullptr && Current().Real() == die->id; }, 20))
      << "B did not drop it";
  EXPECT_FALSE(run->Variable(Control(), "gp_die_grabbed").Truth());
  EXPECT_EQ(run->Variable(die, "nest").Real(), -1) << "home in the tray";
  EXPECT_FALSE(run->Variable(die, "dragged").Truth());
  EXPECT_EQ(Target().Real(), die->id) << "the cursor back on the die";

  // Y: the hero's top-left item slot.
  Tap(kPadY);
  ASSERT_TRUE(Until([&] { return IsObject(Current(), kObjInvBtn); }, 10)) << "Y took the cursor nowhere";
  const auto valid = [&](CInstance* s) {
    return game_test::CallScript(game_test::ScriptNamed("gp_is_valid_btn"), {s->id}, Control()).Truth();
  };
  CInstance* slot = TopLeft(kObjInvBtn, [&](CInstance* s) {
    return run->Variable(s, "alignment").Real() == 2 && run->Variable(s, "type").Real() != 0 && valid(s);
  });
  if (slot == nullptr) {  // the hero's bag is empty: the first slot of the hero's side
    slot = TopLeft(kObjInvBtn, [&](CInstance* s) { return run->Variable(s, "player").Truth() && valid(s); });
  }
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(Target().Real(), slot->id);
  // The frame the player sees at the bag: the reticle's corners round the slot.
  run->Frames(40);
  double drawn[4];  // read out at once: the controller replaces the array as it steps
  {
    const Value bounds = run->Variable(Control(), "gp_reticle_bounds");
    for (int32_t i = 0; i < 4; ++i) drawn[i] = battle::At(bounds, i).Real();
  }
  EXPECT_NEAR(drawn[0], run->Variable(slot, "bbox_left").Real(), 4) << "the reticle stands round the slot";
  EXPECT_NEAR(drawn[2], run->Variable(slot, "bbox_top").Real(), 4);
  const std::string png = (dir / "bag.png").string();
  ASSERT_TRUE(run->WriteFramePng(png));
  EXPECT_TRUE(game_test::ReticleCornersIn(png, drawn).All()) << "the reticle's corners show round the slot";

  // The right shoulder held peeks at the enemy's side; its release brings the cursor back.
  run->PadButton(0, kPadRightShoulder, true);
  ASSERT_TRUE(Until([&] {
    return (IsObject(Current(), kObjStatusEffect) || IsObject(Current(), kObjWoundBtn)) &&
           Field(Current(), "alignment") != 0;
  }, 10)) << "no peek at the enemy's side";
  run->Frames(5);
  run->PadButton(0, kPadRightShoulder, false);
  ASSERT_TRUE(Until([&] { return Current().Real() == slot->id; }, 10)) << "the release did not bring it back";

}

TEST_F(NavigationBattleRun, ThePadWalksTheDraftTheBagAndThePeekAndCarriesADie) { PlayTheDraftTheBagThePeekAndADie(); }

TEST_F(NavigationBattleRun, ThePadCarriesADieInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  PlayTheDraftTheBagThePeekAndADie();
  // The window goes before the display guard puts the old display back.
  EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
  run.reset();
}

}  // namespace
