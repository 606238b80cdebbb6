// A battle against the weasel from the battle room's creation, on the default data and the
// game's own frame loop: the first draft rolls six dice onto the tray, the hero's dice are
// dragged onto the nests with the mouse, and the battle ends through its alarms: the enemy's
// defeat closes the shutters towards the victory room, the hero's death cancels the victory and
// fades out towards the room after a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/BattleState.h"
#include "tests/game/battle/WeaselFightSupport.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/ScreenReading.h"

namespace {

using ksl::Value;
using namespace battle;

constexpr int32_t kRunEndRoom = 6;

KV_VARIABLE(alarm);

// The enemy's defeat as the enemy rules end an ordinary fight: the battle ends 150 steps later.
RValue* EnemyDies(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc, RValue** args) {
  CallLog_Record("AI_die", argc, args);
  ksl::Context ksl(self, other);
  ksl.With(kObjBattle, [&] { ksl.self[v_alarm][0] = 150; });
  return result;
}

class WeaselBattle : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    run = std::make_unique<game_test::GameRun>();
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->Frames(1);
    game_test::SetUpWeaselFight(*run);
    run->OverrideScript("ksl_Script_AI_die", EnemyDies);
    run->EnterRoom(kBattleRoom);
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
  }
  void TearDown() override {
    if (run && !run->ScriptErrors().empty()) ADD_FAILURE() << run->ScriptErrors().front();
  }

  CInstance* Battle() const { return run->Instances(kObjBattle).at(0); }
  std::vector<CInstance*> TrayDice() const {
    std::vector<CInstance*> out;
    for (CInstance* die : run->Instances(kObjDie)) {
      if (run->Variable(die, "from_draft").Truth()) out.push_back(die);
    }
    return out;
  }
  // Frames until the draft's six dice stand on the tray, their spawning played out (a die is
  // taken only then), and the turn has started.
  bool WaitForSixDice(int32_t limit = 600) {
    for (int32_t frame = 0; frame < limit; ++frame) {
      const std::vector<CInstance*> tray = TrayDice();
      const bool landed = std::all_of(tray.begin(), tray.end(),
                                      [&](CInstance* die) { return run->Variable(die, "frame").Real() < 0; });
      if (tray.size() == 6 && landed && game_test::screen::DraftOn(*run)) return true;
      run->Frames(1);
    }
    return false;
  }
  bool WaitForRoom(int32_t room, int32_t limit) {
    for (int32_t frame = 0; frame < limit && run->Room() != room; ++frame) run->Frames(1);
    return run->Room() == room;
  }

  std::unique_ptr<game_test::GameRun> run;
};

TEST_F(WeaselBattle, TheFirstDraftRollsSixDiceAndTheHerosDiceAreDraggedOntoTheNests) {
  ASSERT_TRUE(WaitForSixDice());
  EXPECT_FALSE(run->Global("g_paused").Truth());  // "END" started the turn
  const double drafted = run->Global("dice_drafted").Real();
  CInstance* die = TrayDice().at(0);
  CInstance* nest = game_test::HeroNestFor(*run, die);
  ASSERT_NE(nest, nullptr);
  // A die may be taken once its arrival on the tray (a delay, then its spawn) has played out.
  const auto atRest = [&] {
    return run->Variable(die, "active").Truth() && run->Variable(die, "spawn_delay").Real() == 0 &&
           std::string(run->Variable(die, "state").Text()).empty();
  };
  for (int32_t frame = 0; frame < 300 && !atRest(); ++frame) run->Frames(1);
  ASSERT_TRUE(atRest());
  game_test::DragDieOntoNest(*run, die, nest);
  run->Frames(30);
  EXPECT_GT(run->Global("dice_drafted").Real(), drafted);
}

TEST_F(WeaselBattle, TheEnemysDefeatEndsTheBattleThroughTheShuttersInTheVictoryRoom) {
  ASSERT_TRUE(WaitForSixDice());
  // The development key defeats the enemy (the debug switch is on only in development runs).
  run->SetGlobal("g_debug_enabled", true);
  run->KeyPress(16);
  run->KeyPress('K');
  run->Frames(1);
  run->KeyRelease('K');
  run->KeyRelease(16);
  EXPECT_EQ(run->Alarm(Battle(), 0), 150);
  EXPECT_EQ(battle::At(run->Global("g_wounds"), kEnemy), battle::At(run->Global("g_life"), kEnemy));
  run->Frames(149);
  EXPECT_EQ(run->Room(), kBattleRoom);
  ASSERT_TRUE(WaitForRoom(kVictoryRoom, 400));
  EXPECT_TRUE(run->Instances(kObjBattle).empty());  // gone with its room
}

TEST_F(WeaselBattle, TheHerosDeathCancelsTheVictoryAndFadesOutTowardsTheRunsEnd) {
  ASSERT_TRUE(WaitForSixDice());
  run->SetGlobal("g_debug_enabled", true);
  run->KeyPress(16);
  run->KeyPress('K');
  run->Frames(1);
  ASSERT_EQ(run->Alarm(Battle(), 0), 150);
  game_test::CallScript(game_test::ScriptNamed("handle_death"), {},
                        reinterpret_cast<KVObjectBase*>(Battle()));
  EXPECT_EQ(run->Alarm(Battle(), 0), -1);
  EXPECT_EQ(run->Alarm(Battle(), 2), 150);
  run->Frames(200);
  EXPECT_NE(run->Room(), kVictoryRoom);
  ASSERT_TRUE(WaitForRoom(kRunEndRoom, 600));
}

}  // namespace
