// The last chapter's floors as a player plays them, from the chapter's town: the campaign's floor
// walker, with a fight policy that weighs the board (the draft, the stamina, the attack) in every
// fight on the way down to Greed, and answers his temptation as the finale's player does.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tests/game/playthrough/FinalePlayer.h"
#include "tests/game/playthrough/FinaleRoad.h"

namespace playthrough {

// The road's fights, played as a player weighs the board: each pick the die worth most on the
// tray (the one the enemy would take next), a die of any colour onto ATK or DEF as the blows
// ask; once every die has landed, stamina onto ATK until the blow gets through the enemy's
// guard and onto DEF (or SPD, for the last blow) against his; then the strongest attack the
// hero can bear, else the plain first one.
class RoadFighter : public finale_test::FinalePolicy<battle_test::BattlePlayer> {
 public:
  bool Move() { return Trade() || TurnMove(); }
  void NewFight() { spentThisTurn = 0; }
  using BattlePlayer::run;

 private:
  static constexpr int32_t kAnyColour = 4;  // stamina and pink dice fit every nest

  double Value(CInstance* die) const { return run->Variable(die, "value").Real(); }
  bool AnyColour(CInstance* die) const { return run->Variable(die, "color").Int() >= kAnyColour; }
  // The die worth most on the tray.
  CInstance* BestDie() const {
    CInstance* best = TakeableDie();
    if (best == nullptr) return nullptr;
    for (CInstance* die : run->Instances(battle::kObjDie)) {
      if (OnTheTray(die) && Worth(die) > Worth(best)) best = die;
    }
    return best;
  }
  // A die's worth to the hero (and kept from the enemy): its face on ATK or DEF, which decide
  // the blows; a little more when it fits every nest; less on SPD; little on ACC once the
  // strongest slot is in reach.
  double Worth(CInstance* die) const {
    const int32_t colour = run->Variable(die, "color").Int();
    const double face = Value(die);
    if (colour >= kAnyColour) return face + 0.5;
    if (colour == battle::kSpd) return face - 2;
    if (colour == battle::kAcc) return Stat(battle::kAcc, battle::kHero) >= StrongestSlot() ? face - 3 : face;
    return face;
  }
  // What ATK lacks to get through the enemy's guard, and DEF to parry his blow.
  double AtkShort() const { return Stat(battle::kDef, battle::kEnemy) + 1 - Stat(battle::kAtk, battle::kHero); }
  double DefShort() const { return Stat(battle::kAtk, battle::kEnemy) - Stat(battle::kDef, battle::kHero); }
  int32_t NestFor(CInstance* die) const {
    if (!AnyColour(die)) return run->Variable(die, "color").Int();
    if (Wounds(battle::kHero) + 1 >= Lives(battle::kHero) && DefShort() > 0) return battle::kDef;
    return AtkShort() > 0 || DefShort() <= 0 ? battle::kAtk : battle::kDef;
  }
  bool Flying() const {
    for (CInstance* die : run->Instances(battle::kObjDie)) {
      if (run->Variable(die, "AI_anim").Real() > 0) return true;
    }
    return false;
  }
  // Stamina where it turns the turn, each need only when the pool pays for it whole (a point
  // short of it is a point thrown away). When the next blow would fell the hero, the guard comes first; else the hit. The guard is
  // the parry, or, for the blow that ends the fight, striking first (the hero strikes first on
  // equal SPD) when that is cheaper and the hit is paid for too.
  int32_t RoadStaminaTarget() const {
    using namespace battle;
    const double pool = Stat(kSta, kHero);
    if (pool < 1) return -1;
    const double atk = std::max(0.0, AtkShort()), def = std::max(0.0, DefShort());
    const double spd = std::max(0.0, Stat(kSpd, kEnemy) - Stat(kSpd, kHero));
    const bool finishing = Wounds(kEnemy) + 1 >= Lives(kEnemy);
    double guard = def;
    int32_t guardStat = kDef;
    if (finishing && spd < def && atk + spd <= pool) guard = spd, guardStat = kSpd;
    const bool guardFirst = Wounds(kHero) + 1 >= Lives(kHero);
    const int32_t first = guardFirst ? guardStat : kAtk, second = guardFirst ? kAtk : guardStat;
    const double firstCost = guardFirst ? guard : atk, secondCost = guardFirst ? atk : guard;
    if (firstCost > 0) return firstCost <= pool ? first : (secondCost > 0 && secondCost <= pool ? second : -1);
    return secondCost > 0 && secondCost <= pool ? second : -1;
  }
  // The strongest attack in reach while the hero can bear what it may cost (a stronger blow may
  // hurt its own striker): a wound to spare, and the enemy's blow parried or struck first; else
  // the plain first attack.
  int32_t Slot() const {
    using namespace battle;
    const bool spare = Wounds(kHero) + 1 < Lives(kHero);
    const bool unhurt = DefShort() <= 0 || Stat(kSpd, kHero) >= Stat(kSpd, kEnemy);
    return spare && unhurt ? BestSlot() : 1;
  }
  bool TurnMove() {
    if (CInstance* die = BestDie()) {
      CInstance* nest = HeroNest(NestFor(die));
      if (nest == nullptr) return false;
      Drag(Middle(die), Middle(nest));
      return true;
    }
    if (Flag("g_paused") || run->Global("dice_drafted").Real() < 6 || Flying()) return false;
    if (Flag("draft") && spentThisTurn < 10) {
      const int32_t stat = RoadStaminaTarget();
      if (stat >= 0 && PressStaminaPlus(stat)) {
        ++spentThisTurn;
        return true;
      }
    }
    return PressAttack(Slot());
  }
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
