// The player of Greed's last fight, by the mouse and Space alone (its policy also plays the fights
// on the last chapter's floors). It finds the dice, nests and buttons on screen as their
// instances, and reads the numbers off the hero's and the enemy's panels (the stat numbers, the
// hearts, the attack slots' icons and marks), Greed's trade and the finale's stage off what the
// battle draws for them. Its policy: each die onto the nest of its colour; stamina onto ATK
// until the attack gets through the enemy's guard, then onto ACC to reach a stronger slot; the
// attack that deals the most among the slots the hero's ACC reaches; and, while Greed tempts, the
// first item he offers taken and his voracity accepted.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/battle/BattlePlayer.h"
#include "tests/game/harness/PanelReading.h"
#include "tests/game/harness/ScriptedPlayer.h"

namespace finale_test {

using battle_test::PlayedFight;

// The finale's policy on any battle player: Greed's fight from a set-up, or a fight on the road.
template <typename Base>
class FinalePolicy : public Base {
 protected:
  using Base::Base;
  using Base::Cell;
  using Base::Drafting;
  using Base::Drag;
  using Base::Flag;
  using Base::HeroNest;
  using Base::HeroSlots;
  using Base::HeroWoundButton;
  using Base::Middle;
  using Base::panels;
  using Base::run;
  using Base::StandsStill;
  using Base::TakeableDie;
  using Base::tally;
  using Base::TrayDrafted;
  using Base::Watch;
  using typename Base::Point;
  static constexpr int32_t kObjStaminaBtn = Base::kObjStaminaBtn;

  static constexpr int32_t kFightStage = 1, kLastStage = 3, kGateStage = 4;

  static constexpr int32_t kObjBtn = 84;
  static constexpr int32_t kOffer = 1;             // the container of Greed's stock
  static constexpr int32_t kAcceptVoracity = 186;  // the tooltip's button after the trade
  static constexpr int32_t kSkip = 179;            // the conversation's skip button

  double Stage() const { return game_test::screen::FinaleStage(*run); }
  bool Talking() const { return !run->Instances(battle::kObjDialog).empty(); }
  double Wounds(int32_t side) const { return panels.Wounds(*run, side); }
  double Lives(int32_t side) const { return panels.Lives(*run, side); }
  // A side has fallen once its row of hearts has shown and is all broken.
  bool Fell(int32_t side) const { return Lives(side) > 0 && Wounds(side) >= Lives(side); }
  bool HeroFell() const { return Fell(battle::kHero); }
  bool GreedFell() const { return Fell(battle::kEnemy); }
  double Stat(int32_t stat, int32_t side) const { return panels.Stat(*run, stat, side); }
  int32_t SlotAttack(int32_t side, int32_t slot) const { return panels.AttackId(*run, side, slot); }
  bool SlotConnects(int32_t side, int32_t slot) const { return panels.Connects(*run, side, slot); }
  // The damage a slot deals is drawn nowhere on the board: only the attack's tooltip, under a
  // hovering pointer, tells it in words. The player never hovers to read it, so it is taken from
  // the game's table of the slots.
  double SlotDamage(int32_t side, int32_t slot) const { return Cell(run->Global("g_wound_damage"), side, slot); }

  void Click(CInstance* button) {
    const Point at = Middle(button);
    Drag(at, at);
    Watch(10);
  }
  CInstance* Button(int32_t type) const {
    for (CInstance* b : run->Instances(kObjBtn)) {
      if (run->Variable(b, "type").Real() != type) continue;
      if (!run->Variable(b, "visible").Truth() || !run->Variable(b, "active").Truth()) continue;
      return b;
    }
    return nullptr;
  }

  // Greed's temptation, by the mouse: while his trade is open, the first item he offers is taken
  // once it answers the pointer (it does not while the fight stands still, and it takes the end
  // of a pause up in the frame's last step, sooner than the fight's buttons); on the tooltip
  // that follows, his voracity is accepted.
  bool Trade() {
    if (game_test::screen::GreedTrading(*run)) {
      for (CInstance* b : run->Instances(battle::kObjInvBtn)) {
        if (run->Variable(b, "alignment").Real() != kOffer || run->Variable(b, "type").Real() != 0) continue;
        if (!run->Variable(b, "active").Truth()) return false;
        Click(b);
        ++itemsTaken;
        return true;
      }
      return false;
    }
    if (StandsStill()) return false;
    for (CInstance* b : run->Instances(kObjBtn)) {
      if (run->Variable(b, "type").Real() != kAcceptVoracity) continue;
      Click(b);
      ++voracityAccepted;
      return true;
    }
    return false;
  }

  // The hero's slot that deals the most among those the hero's ACC reaches (the first on a tie).
  int32_t BestSlot() const {
    const int32_t slots = HeroSlots();
    const double acc = Stat(battle::kAcc, battle::kHero);
    int32_t best = 1;
    double most = -1;
    for (int32_t slot = 1; slot <= slots && slot <= acc; ++slot) {
      if (HeroWoundButton(slot) == nullptr) continue;
      const double d = SlotDamage(battle::kHero, slot);
      if (d > most) most = d, best = slot;
    }
    return best;
  }

  // One stamina die onto the stat that needs it: ATK until the attack gets through the enemy's guard
  // (its DEF), then ACC up to the strongest slot. The pool is kept for that: a guard raised
  // against his blows early leaves nothing for the last turns (tried, and lost).
  int32_t StaminaTarget() const {
    using namespace battle;
    if (Stat(kSta, kHero) < 1) return -1;
    if (Stat(kAtk, kHero) <= Stat(kDef, kEnemy)) return kAtk;
    if (Stat(kAcc, kHero) < StrongestSlot()) return kAcc;
    return -1;
  }
  bool SpendStamina() {
    if (!Drafting() || StandsStill()) return false;
    const int32_t stat = StaminaTarget();
    return stat >= 0 && PressStaminaPlus(stat);
  }
  // The plus of a stat's stamina buttons, once it has slid into place.
  bool PressStaminaPlus(int32_t stat) {
    for (CInstance* b : run->Instances(kObjStaminaBtn)) {
      if (!run->Variable(b, "plus").Truth() || run->Variable(b, "type").Real() != stat) continue;
      const Point at = Middle(b);
      if (!run->Variable(b, "active").Truth() || at.y < 0) return false;
      Drag(at, at);
      return true;
    }
    return false;
  }
  int32_t StrongestSlot() const {
    const int32_t slots = HeroSlots();
    int32_t best = 1;
    for (int32_t slot = 1; slot <= slots; ++slot) {
      if (SlotDamage(battle::kHero, slot) > SlotDamage(battle::kHero, best)) best = slot;
    }
    return best;
  }

  // One step of the fight by input: a conversation moved on by Space, else (with `trade`) Greed's
  // temptation answered, else one move of `move`; a frame passes when nothing is open.
  template <typename Move>
  void Step(playthrough::ScriptedPlayer& player, bool trade, Move&& move) {
    if (Talking()) {
      player.Press(playthrough::kKeySpace);
      Watch(19);
    } else if (!(trade && Trade()) && !move()) {
      Watch(1);
    }
  }

  // One move of the fight's player, when one is open.
  bool PlayTurnMove() {
    if (CInstance* die = TakeableDie()) {
      CInstance* nest = HeroNest(std::min(3, run->Variable(die, "color").Int()));
      if (nest == nullptr) return false;
      Drag(Middle(die), Middle(nest));
      return true;
    }
    if (StandsStill() || !TrayDrafted()) return false;
    if (spentThisTurn < 6 && SpendStamina()) {
      ++spentThisTurn;
      return true;
    }
    return PressAttack(BestSlot());
  }
  // The attack of a slot chosen on its wound button; the turn's count once it holds play.
  bool PressAttack(int32_t slot) {
    CInstance* button = HeroWoundButton(slot);
    if (button == nullptr || !run->Variable(button, "active").Truth()) return false;
    const Point at = Middle(button);
    Drag(at, at);
    if (StandsStill()) {
      ++tally.turns;
      spentThisTurn = 0;
    }
    return true;
  }
  int32_t itemsTaken = 0, voracityAccepted = 0, spentThisTurn = 0;
};

class FinalePlayer : public FinalePolicy<PlayedFight> {
 protected:
  explicit FinalePlayer(const char* folder) : FinalePolicy(folder) {}

  static constexpr int32_t kSmithUpgrades = 4;  // each stat of each hero, as a last-chapter hero has them

  // Greed's last fight at its first stage, as the boss's way in leaves it, for heroes with a
  // last-chapter hero's smith upgrades.
  void StartGreedsFight(uint32_t seed) {
    StartFight("greed", seed, 0, [&] {
      run->SetGlobal("boss", true);
      run->SetGlobal("finale_progression", kFightStage);
      ksl::Value buffs = game_test::CallBuiltin("array_create", {4, 0});
      for (int32_t hero = 0; hero < 4; ++hero) {
        game_test::CallBuiltin("array_set", {buffs, hero, game_test::CallBuiltin("array_create", {4, kSmithUpgrades})});
      }
      run->SetGlobal("g_smith_buff", buffs);
      game_test::CallScript(game_test::ScriptNamed("set_char_stats"), {});
      ClearTheControllersStatTimers();
    });
  }

  // The controller's per-stat battle timers, as a game's start clears them before any fight: the
  // stat panel shows only once they exist.
  void ClearTheControllersStatTimers() {
    const std::vector<CInstance*> controllers = run->Instances(battle::kObjControl);
    if (controllers.empty()) return;
    const ksl::Value control = run->Variable(controllers.front(), "id");
    const auto table = [](double value, bool bySide) {
      const ksl::Value stats = game_test::CallBuiltin("array_create", {5, value});
      for (int32_t stat = 0; bySide && stat < 5; ++stat) {
        game_test::CallBuiltin("array_set", {stats, stat, game_test::CallBuiltin("array_create", {2, value})});
      }
      return stats;
    };
    for (const char* bySide : {"last_stat_buff", "stat_buff_time", "die_picked_time"}) {
      game_test::CallBuiltin("variable_instance_set", {control, bySide, table(0, true)});
    }
    game_test::CallBuiltin("variable_instance_set", {control, "stat_dir", table(1, true)});
    for (const char* byStat : {"stat_icon_time", "chest_lock_time"}) {
      game_test::CallBuiltin("variable_instance_set", {control, byStat, table(0, false)});
    }
  }
};

}  // namespace finale_test
