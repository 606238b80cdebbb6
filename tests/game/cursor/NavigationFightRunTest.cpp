// The fight against the weasel played to its victory with a pad alone (a pad connected at the
// start, no mouse): each turn A picks each die the hero may take up from the tray, the d-pad
// carries it to the nest of its colour and A drops it there; with the draft done the d-pad goes
// down to the hero's first attack's wound button (the first time the frame shows the reticle
// round it) and A attacks, until the weasel falls and the game goes on in the victory room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/battle/BattlePlayer.h"
#include "tests/game/cursor/ReticlePixels.h"
#include "tests/game/harness/FightReading.h"
#include "tests/game/harness/ProgressReading.h"

namespace {

using ksl::Value;
using namespace battle;

constexpr int32_t kPadA = 0x8001;
constexpr int32_t kPadUp = 0x800D, kPadDown = 0x800E;
constexpr int32_t kObjControl = 76;
constexpr int32_t kFirstAttack = 1;
constexpr int32_t kVictoryRoom = 5;
constexpr uint32_t kSeed = 3;  // a fight the hero wins, each die on its colour, the first attack each turn

class NavigationFightRun : public battle_test::PlayedFight {
 protected:
  // Where the reticle comes to rest is read from the last two frames' draws.
  NavigationFightRun() : PlayedFight("kv_navigation_fight") { drawFramesKept = 2; }
  CInstance* Control() const { return run->Instances(kObjControl).front(); }
  // What the drawn reticle stands on; the cursor's own target (gp_current_btn) only checks it.
  Value Current() const { return game_test::screen::ReticleOnId(*run); }
  bool Live(const Value& i) const { return i.Real() >= 0 && game_test::CallBuiltin("instance_exists", {i}).Truth(); }
  // A field of the instance; NaN for none (nothing under the reticle, or a target of another kind).
  double Field(const Value& i, const char* name) const {
    const Value v = Live(i) ? game_test::CallBuiltin("variable_instance_get", {i, name}) : Value();
    return v.IsUndefined() ? std::nan("") : v.Real();
  }
  bool IsObject(const Value& i, int32_t object) const { return Live(i) && Field(i, "object_index") == object; }
  bool OnHeroWound(double type) const {
    return IsObject(Current(), kObjWoundBtn) && Field(Current(), "alignment") == kHero && Field(Current(), "type") == type;
  }
  void Tap(int32_t button) {
    run->PadButton(0, button, true);
    Watch(3);
    run->PadButton(0, button, false);
    Watch(4);
  }
  // The carried die to the nest of its colour by the d-pad, then dropped with A; whether it lay
  // on that nest's row when dropped.
  bool DropOnItsNest() {
    CInstance* die = game_test::screen::DieCarried(*run);
    CInstance* nest = die != nullptr ? HeroNest(std::min(3, int32_t(run->Variable(die, "color").Real()))) : nullptr;
    if (nest == nullptr) return false;
    const double row = Field(nest->id, "type");
    for (int32_t i = 0; i < 12 && Field(Current(), "nest") != row; ++i) Tap(i < 6 ? kPadDown : kPadUp);
    const bool there = Field(Current(), "nest") == row;
    Tap(kPadA);
    return there;
  }
};

TEST_F(NavigationFightRun, APlacesEachDieTheDpadReachesAWoundButtonAAttacksAndTheWeaselFalls) {
  StartFight("weasel", kSeed, 1);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(run->Global("g_gamepad_mode_enabled").Truth());
  int32_t placed = 0, attacks = 0;
  for (int32_t step = 0; step < 4000 && run->Room() == kBattleRoom; ++step) {
    if (game_test::screen::DieCarried(*run) != nullptr) {
      EXPECT_TRUE(DropOnItsNest()) << "the d-pad did not reach the die's nest";
      ++placed;
      continue;
    }
    if (TakeableDie() != nullptr) {
      // The cursor stands on a tray die (the draft's top-left); A picks it up.
      if (IsObject(Current(), kObjDie) && Field(Current(), "nest") == -1) {
        Tap(kPadA);
      } else {
        Watch(1);
      }
      continue;
    }
    if (StandsStill() || !TrayDrafted()) {
      Watch(1);
      continue;
    }
    // The draft is done: down to the wound buttons, along them to the first attack's.
    if (!OnHeroWound(kFirstAttack)) {
      Tap(IsObject(Current(), kObjWoundBtn) && Field(Current(), "type") > kFirstAttack ? kPadUp : kPadDown);
      continue;
    }
    if (attacks == 0) {
      Watch(40);
      const Value b = run->Variable(Control(), "gp_reticle_bounds");
      const double drawn[4] = {At(b, 0).Real(), At(b, 1).Real(), At(b, 2).Real(), At(b, 3).Real()};
      const std::string png = (dir / "wound.png").string();
      ASSERT_TRUE(run->WriteFramePng(png));
      EXPECT_TRUE(game_test::ReticleCornersIn(png, drawn).All()) << "the reticle round the wound button";
    }
    Tap(kPadA);
    ++attacks;
  }
  EXPECT_GE(placed, 6) << "the hero's dice of two drafts at least";
  EXPECT_GE(attacks, 2);
  EXPECT_GT(tally.heroHits, 0);
  EXPECT_EQ(run->Room(), kVictoryRoom) << "the weasel did not fall";
  EXPECT_GE(Read().wounds[kEnemy], Read().life[kEnemy]);
}

}  // namespace
