// A player who means to lose, by the mouse on the battle screen: every die the hero may take goes
// onto the attack nest (none onto defence), and each turn's attack is aimed at a slot beyond the
// hero's reach, so the hero never wounds the enemy and the enemy's hits land on a bare guard. On
// the map the walker takes the fight beside the hero before anything else. Until `MeanToLose` the
// road plays as the campaign's walker does, to win.
#pragma once
#include <set>

#include "tests/game/playthrough/CampaignRoad.h"

namespace playthrough {

class LosingRoad : public CampaignRoad {
 protected:
  // From now on the player means to lose (until then the battle's own player plays to win).
  void MeanToLose() { losing = seekFights = true; }
  bool FightMove() override {
    if (!losing) return CampaignRoad::FightMove();
    game_test::GameRun& game = *fighter.run;
    if (!fighter.Drafting() || fighter.StandsStill()) return false;
    for (CInstance* die : game.Instances(battle::kObjDie)) {
      if (!game.Variable(die, "from_draft").Truth() || !game.Variable(die, "active").Truth()) continue;
      if (game.Variable(die, "alignment").Real() != battle::kHero) continue;
      if (game.Variable(die, "spawn_delay").Real() != 0 || game.Variable(die, "frame").Real() >= 0) continue;
      if (!std::string(game.Variable(die, "state").Text()).empty()) continue;
      if (game.Variable(die, "nest").Real() != -1) continue;
      // Onto attack; a die the attack nest refused once goes where its colour lets it.
      const bool refused = !tried.insert(die->id).second;
      CInstance* nest = fighter.HeroNest(refused ? std::min(3, game.Variable(die, "color").Int()) : battle::kAtk);
      if (nest == nullptr) return false;
      const auto from = fighter.Middle(die), to = fighter.Middle(nest);
      player->Drag(from.x, from.y, to.x, to.y);
      player->Wait(4);
      return true;
    }
    if (!fighter.TrayDrafted()) return false;
    const int32_t beyond = fighter.HeroSlots();
    CInstance* button = fighter.HeroWoundButton(beyond);
    if (button == nullptr || !game.Variable(button, "active").Truth()) button = fighter.HeroWoundButton(1);
    if (button == nullptr || !game.Variable(button, "active").Truth()) return false;
    const auto at = fighter.Middle(button);
    player->ClickAt(at.x, at.y);
    return true;
  }

  std::set<int32_t> tried;  // the dice the walker has dragged once
  bool losing = false;
};

}  // namespace playthrough
