// The last chapter's floors as a player plays them, from the chapter's town: the campaign's floor
// walker, with the finale's fight policy (stamina where the enemy's guard asks for it, the
// strongest attack the hero's accuracy reaches) in every fight on the way down to Greed.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tests/game/playthrough/FinalePlayer.h"
#include "tests/game/playthrough/FinaleRoad.h"

namespace playthrough {

// The finale's policy on the road's game while a fight is played.
class RoadFighter : public finale_test::FinalePolicy<battle_test::BattlePlayer> {
 public:
  bool Move() { return Trade() || PlayTurnMove(); }
  void NewFight() { spentThisTurn = 0; }
  using BattlePlayer::run;
};

class LastChapterRoad : public FinaleRoad {
 protected:
  bool FightMove() override {
    if (fought != walked.fights) {
      fought = walked.fights;
      finale.NewFight();
      const std::string name = "fight_" + std::to_string(fought) + "_on_floor_" +
                               std::to_string(fighter.run->Global("g_dungeon_floor").Int());
      fights.push_back({Enemy(*fighter.run), player->Keep(name)});
    }
    finale.run = std::move(fighter.run);
    const bool moved = finale.Move();
    fighter.run = std::move(finale.run);
    return moved;
  }
  static std::string Enemy(const game_test::GameRun& game) {
    return battle::At(game.Global("g_character_name"), battle::kEnemy).Text();
  }
  // Greed's fight has begun: the battle room, against him.
  bool AtGreed() const { return run->Room() == battle::kBattleRoom && Enemy(*run) == "greed"; }

  // Each fight met: the enemy and the frame of its first move.
  struct Met {
    std::string enemy;
    Picture frame;
  };
  std::vector<Met> fights;
  RoadFighter finale;
  int32_t fought = -1;
};

}  // namespace playthrough
