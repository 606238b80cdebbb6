// The player of Greed's last fight, by the mouse and Space alone (its policy also plays the fights
// on the last chapter's floors). It finds the dice, nests and buttons on screen as their
// instances, and reads the numbers off the hero's and the enemy's panels (the stat numbers, the
// hearts, the attack slots' icons and marks), Greed's trade and the finale's stage off what the
// battle draws for them. Its policy: each die onto the nest of its colour; from the bag, a food
// the stamina pool has room for and the bandage on a wound; stamina onto ATK until the attack
// gets through the enemy's guard, then onto ACC to reach a stronger slot; the attack that deals
// the most among the slots the hero's ACC reaches; and, while Greed tempts, the first item he
// offers taken once (room made in a full bag by throwing the weakest food away), each later
// offer answered by a gift of the weakest food, and his voracity accepted.
#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "runtime/Files/Object/Instance.h"
#include "tests/game/battle/BattlePlayer.h"
#include "tests/game/harness/PanelReading.h"
#include "tests/game/harness/ScreenShows.h"
#include "tests/game/harness/ScriptedPlayer.h"
#include "tests/game/playthrough/LastChapterHero.h"

namespace finale_test {

using battle_test::PlayedFight;

// The finale's policy on any battle player: Greed's fight from a set-up, or a fight on the road.
template <typename Base>
class FinalePolicy : public Base {
 protected:
  using Base::Base;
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
  // The damage a slot deals, known from the technique its icon shows (its tooltip tells it).
  double SlotDamage(int32_t side, int32_t slot) const { return panels.Damage(*run, side, slot); }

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
  // of a pause up in the frame's last step, sooner than the fight's buttons); a take the full bag
  // refuses (the trade stays open) is tried again once room is made. On the tooltip that
  // follows, his voracity is accepted.
  bool Trade() {
    if (game_test::screen::GreedTrading(*run)) {
      CInstance* offer = nullptr;
      for (CInstance* b : run->Instances(battle::kObjInvBtn)) {
        if (run->Variable(b, "alignment").Real() == kOffer && run->Variable(b, "type").Real() == 0) offer = b;
      }
      if (offer == nullptr || !run->Variable(offer, "active").Truth()) return false;
      // What he gives pays him dice: once he has given, a later offer is answered by a gift of
      // the weakest food instead (a bag item clicked twice while he trades goes to him).
      if (itemsTaken > 0) {
        CInstance* food = WeakestFood();
        if (food == nullptr) return false;
        Click(food);
        Click(food);
        return true;
      }
      // A refusal (the bag is full) is answered by making room first.
      if (refused) {
        refused = false;
        if (DiscardFromTheBag()) return true;
      }
      Click(offer);
      refused = game_test::screen::GreedTrading(*run);
      if (!refused) ++itemsTaken;
      return true;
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

  // --- The bag ---
  // The stamina a food of the bag gives, as its picture shows it; 0 for what is no food.
  static int32_t FoodStamina(int32_t item) {
    switch (item) {
      case 10: case 14: return 3;
      case 11: return 6;
      case 12: return 2;
      case 13: return 4;
      default: return 0;
    }
  }
  // Room made in a full bag, as a player makes it for Greed's offer: the weakest food thrown away
  // by its discard menu (a right press on its slot opens it, a click on the slot discards).
  bool DiscardFromTheBag() {
    CInstance* weakest = WeakestFood();
    if (weakest == nullptr) return false;
    const Point at = Middle(weakest);
    run->MouseMove(at.x, at.y);
    Watch(2);
    run->MousePress(2);
    Watch(2);
    run->MouseRelease(2);
    Watch(6);
    Click(weakest);
    return true;
  }
  // The bag's food that gives the least stamina (the first of equals).
  CInstance* WeakestFood() const {
    CInstance* weakest = nullptr;
    for (CInstance* slot : BagSlots()) {
      const int32_t food = FoodStamina(run->Variable(slot, "ind").Int());
      if (food > 0 && (weakest == nullptr || food < FoodStamina(run->Variable(weakest, "ind").Int()))) weakest = slot;
    }
    return weakest;
  }
  // The bag's slots that show an item and answer the pointer.
  std::vector<CInstance*> BagSlots() const {
    std::vector<CInstance*> shown;
    for (CInstance* slot : run->Instances(battle::kObjInvBtn)) {
      if (run->Variable(slot, "player").Truth() && run->Variable(slot, "visible").Truth() &&
          run->Variable(slot, "active").Truth() && run->Variable(slot, "draw").Truth() &&
          !run->Variable(slot, "deleting").Truth()) {
        shown.push_back(slot);
      }
    }
    return shown;
  }
  // One click on the bag slot of an item that helps now: the first click opens its menu, the
  // second uses it. The bandage on a wound first, then a food the pool has room for. A slot is
  // clicked a few times a fight at most: a refused item only sounds.
  bool UseFromTheBag() {
    using namespace battle;
    constexpr int32_t kBandage = 106, kClicksPerSlot = 4;
    const double pool = Stat(kSta, kHero);
    CInstance* best = nullptr;
    double bestWaste = 1e9;
    for (CInstance* slot : BagSlots()) {
      if (bagClicks[slot->id] >= kClicksPerSlot) continue;
      const int32_t item = run->Variable(slot, "ind").Int();
      double waste = 1e9;
      if (item == kBandage && Wounds(kHero) > 0) waste = -1;
      if (const int32_t food = FoodStamina(item)) {
        waste = std::max(0.0, pool + food - kStaminaCap);
        if (waste > 0) continue;
      }
      if (waste < bestWaste) best = slot, bestWaste = waste;
    }
    if (best == nullptr) return false;
    ++bagClicks[best->id];
    Click(best);
    return true;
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

  // One stamina die onto the stat that needs it: DEF when the enemy's aimed blow would land and
  // the pool can stop it (the hero's three hearts last no longer than that), else ATK until the
  // attack gets through the enemy's guard (its DEF), then ACC up to the strongest slot.
  int32_t StaminaTarget() const {
    using namespace battle;
    const double pool = Stat(kSta, kHero);
    if (pool < 1) return -1;
    const int32_t aim = game_test::screen::EnemyAim(*run);
    const double through = Stat(kAtk, kEnemy) - Stat(kDef, kHero);
    const bool lands = aim >= 1 && Stat(kAcc, kEnemy) >= aim && SlotConnects(kEnemy, aim) && through > 0;
    if (lands && through <= pool) return kDef;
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
    // The bag before the pool: what it gives changes what the pool is spent on.
    if (spentThisTurn == 0 && Drafting() && UseFromTheBag()) return true;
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
  bool refused = false;                  // Greed's offer refused: the bag is full
  std::map<int32_t, int32_t> bagClicks;  // by slot button: clicks this fight
};

class FinalePlayer : public FinalePolicy<PlayedFight> {
 protected:
  // The finale's roads read only the last frame's draws.
  explicit FinalePlayer(const char* folder) : FinalePolicy(folder) { drawFramesKept = 1; }

  // Greed's last fight at its first stage, as the boss's way in leaves it, for the hero a player
  // of the first five chapters sends down in the last one: the game begun by its own start, as
  // every new game begins (which readies the controller's battle timers the stat panel needs), the
  // campaign at the last chapter's opening with the smith's upgrades and the bags that player
  // brings, the first hero chosen as the elevator chooses it, and the boss met.
  void StartGreedsFight(uint32_t seed) {
    StartTheGame(seed);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<CInstance*> controllers = run->Instances(battle::kObjControl);
    ASSERT_FALSE(controllers.empty()) << "the game's controller";
    game_test::CallScript(game_test::ScriptNamed("game_start"), {true}, controllers.front());
    run->SetGlobal("g_tutorial_beaten", true);
    run->SetGlobal("g_tutorial_progression", 0);
    run->SetGlobal("g_quest_progression", playthrough::kLastChapterOpens);
    run->SetGlobal("g_current_quest", playthrough::kLastQuest);
    playthrough::last_chapter::RaiseTheSmithsUpgrades(*run);
    playthrough::last_chapter::FillTheBags(*run);
    game_test::CallScript(game_test::ScriptNamed("select_character"), {0});
    game_test::CallScript(game_test::ScriptNamed("set_char_stats"), {});
    MeetTheEnemy("greed", [&] {
      run->SetGlobal("boss", true);
      run->SetGlobal("finale_progression", kFightStage);
    });
  }
};

}  // namespace finale_test
