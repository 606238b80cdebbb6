// The last chapter's place in the story, and what a player who has played chapters 1 to 5 brings
// to it, for the set-ups that start there: the last chapter's save and Greed's fight. Those
// chapters' floors (quests 1 to 11) hold 146 enemies whose gold comes to 865 coins, beside the
// chapters' bosses, and each enemy drops an item in 8 fights of 10. With two orbs from the witch
// (70 coins each at her first level) the blacksmith is raised to its third level, which lets each
// hero buy three of the smith's upgrades; he offers ATK, DEF and SPD (never ACC) at 50 coins
// each, so 600 coins for the four heroes: 740 of the 865. The coins left (what the shops took set
// aside) have no use on the last floors, which hold no trader, and are not given.
#pragma once
#include <cstdint>

#include "game/battle/BattleState.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace playthrough {

constexpr double kLastChapterOpens = 30009;  // the story's step where the last chapter starts
constexpr int32_t kLastQuest = 12;

namespace last_chapter {

constexpr int32_t kHeroes = 4, kFirstBag = 2;  // the bags are containers 2 to 5, by hero
constexpr int32_t kBlacksmith = 4, kBlacksmithLevel = 3;
constexpr int32_t kSmithUpgrades[4] = {1, 1, 0, 1};  // ATK, DEF, ACC, SPD bought, each hero

// The blacksmith at its third level and each hero's upgrades bought there.
inline void RaiseTheSmithsUpgrades(game_test::GameRun& run) {
  // Scoped: the arrays' references go before the program shuts down.
  const ksl::Value levels = run.Global("g_building_level");
  game_test::CallBuiltin("array_set", {levels, kBlacksmith, kBlacksmithLevel});
  game_test::CallScript(game_test::ScriptNamed("apply_town_upgrades"), {kBlacksmith}, nullptr);
  const ksl::Value bought = run.Global("g_smith_buff");
  for (int32_t hero = 0; hero < kHeroes; ++hero) {
    const ksl::Value row = battle::At(bought, hero);
    for (int32_t stat = 0; stat < 4; ++stat) game_test::CallBuiltin("array_set", {row, stat, kSmithUpgrades[stat]});
  }
}

// Each hero's bag as the drops of those chapters filled it: the starting gem in its slot (where
// the game has not given it already), then what a player keeps for the floors, food (two of 6
// stamina, two of 4, one of 3) and a bandage. (A bag whose first slot holds no gem cannot be
// drawn: that slot shows the gem's wear.)
constexpr int32_t kStartingGem = 8;
constexpr int32_t kKeptItems[] = {11, 11, 13, 13, 106, 10};
inline void FillTheBags(game_test::GameRun& run) {
  const auto push = [](int32_t bag, int32_t item) {
    game_test::CallScript(game_test::ScriptNamed("inv_push"), {bag, item}, nullptr);
  };
  for (int32_t hero = 0; hero < kHeroes; ++hero) {
    const int32_t bag = hero + kFirstBag;
    if (battle::At(run.Global("g_inv_size"), bag).Real() == 0) push(bag, kStartingGem);
    for (int32_t item : kKeptItems) push(bag, item);
  }
}

}  // namespace last_chapter
}  // namespace playthrough
