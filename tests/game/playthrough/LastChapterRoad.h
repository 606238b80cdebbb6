// The last chapter's floors as a player plays them, from the chapter's town: the campaign's floor
// walker, with a fight policy that weighs the board (the draft, the stamina, the attack) in every
// fight on the way down to Greed, and answers his temptation as the finale's player does; in the
// spoils' room a food is eaten where the full bag would leave spoils behind, and an attack gem
// taken goes into the hero's socket.
#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/playthrough/FinalePlayer.h"
#include "tests/game/playthrough/FinaleRoad.h"

namespace playthrough {

// The road's fights, played as a player weighs the board. Each pick: the tray die and nest where
// it helps most (a die of its colour's nest, or of any colour, counts whole; another nest takes a
// die showing more than 1 as a 1), the points that close the gap the enemy's numbers open counting
// most, with what the die would give the enemy, who takes red, white and yellow dice first. Once
// every die has landed: the stamina and the attack slot whose exchange, foretold from the numbers
// on screen, ends best (the enemy felled, then the hero unhurt, then the blows dealt, the stamina
// spent and gained weighed too), stamina put on one point at a time as the plan asks. Before the
// stamina, what the bag holds that helps now is used by two clicks on its slot (a food once the
// pool runs low, the bandage once the next wound would fell the hero), and the trick cards throw
// off the enemy's placed die whose loss turns the exchange. The attack gem, once the hero's
// socket holds it, is used in each draft while it lasts: the tray's highest die turns red, worth
// its whole face on ATK.
class RoadFighter : public finale_test::FinalePolicy<battle_test::BattlePlayer> {
 public:
  bool Move() { return Trade() || TurnMove(); }
  void NewFight() { spentThisTurn = 0, waited = 0, bagClicks.clear(); }
  int32_t itemsUsed = 0;  // bag items used in the road's fights
  int32_t gemUses = 0;    // the attack gem's uses
  double Pool() const { return Stat(battle::kSta, battle::kHero); }  // as the panel shows it
  static int32_t Food(int32_t item) { return FoodStamina(item); }
  static constexpr int32_t kAttackGem = 6;
  using BattlePlayer::run;

 private:
  static constexpr int32_t kAnyColour = 4;  // stamina and pink dice fit every nest
  static constexpr int32_t kSlots = 7;
  // Food is eaten once the pool holds this or less: eaten sooner, the pool fills to the cap on the
  // stamina the dice bring mid-fight, and what it would gain past the cap is lost.
  static constexpr double kLowPool = 3;
  // The exchange's worth: a felled enemy, each wound dealt and taken, each stamina point. The pool
  // lasts the whole run, food and all some thirty points for the eleven fights down to Greed and
  // their thirty-odd wounds to deal, so a point weighs near a wound dealt; the hero's three hearts
  // and one bandage last the run too, so a wound taken weighs near three points (at two or less
  // the hero fell in the third floor's first fight, at well over three on the second floor, and at
  // a sixth of one the pool ran dry in the second floor's fights).
  static constexpr double kFelled = 500, kDealt = 40, kTaken = 100, kStamina = 35, kGained = 7, kFalls = -1000;

  double Value(CInstance* die) const { return run->Variable(die, "value").Real(); }
  int32_t Colour(CInstance* die) const { return run->Variable(die, "color").Int(); }
  int32_t AttackId(int32_t side, int32_t slot) const { return SlotAttack(side, slot); }
  double Damage(int32_t side, int32_t slot) const { return SlotDamage(side, slot); }
  bool Connects(int32_t side, int32_t slot) const {
    return SlotConnects(side, slot);
  }
  bool Flying() const {
    for (CInstance* die : run->Instances(battle::kObjDie)) {
      if (run->Variable(die, "AI_anim").Real() > 0) return true;
    }
    return false;
  }

  // --- The draft ---
  // What raising a stat by `amount` is worth now: the points that close the gap the enemy's
  // numbers open (ATK past his DEF, DEF up to his ATK, SPD up to his, ACC up to the strongest
  // slot), and a little for the rest.
  double Gain(int32_t stat, double amount) const {
    using namespace battle;
    double need = 0, weight = 1.5;
    switch (stat) {
      case kAtk: need = Stat(kDef, kEnemy) + 1 - Stat(kAtk, kHero), weight = 3; break;
      case kDef: need = Stat(kAtk, kEnemy) - Stat(kDef, kHero), weight = 3; break;
      case kSpd: need = Stat(kSpd, kEnemy) - Stat(kSpd, kHero); break;
      default: need = StrongestSlot() - Stat(kAcc, kHero); break;
    }
    const double useful = std::clamp(need, 0.0, amount);
    return useful * weight + (amount - useful) * 0.3;
  }
  // What a die would give the enemy, who takes red, white and yellow dice first.
  double Denial(CInstance* die) const {
    const int32_t colour = Colour(die);
    const double face = Value(die);
    if (colour == battle::kAtk || colour == battle::kDef) return face;
    if (colour >= kAnyColour) return 0.8 * face;
    return 0.2 * face;
  }
  // The best pick on the tray: the die and the nest.
  std::pair<CInstance*, int32_t> BestPick() const {
    std::pair<CInstance*, int32_t> best{nullptr, -1};
    if (TakeableDie() == nullptr) return best;
    double most = -1e9;
    for (CInstance* die : run->Instances(battle::kObjDie)) {
      if (!OnTheTray(die)) continue;
      const int32_t colour = Colour(die);
      const double face = Value(die);
      for (int32_t nest = battle::kAtk; nest <= battle::kSpd; ++nest) {
        const bool fits = colour >= kAnyColour || colour == nest;
        if (!fits && face <= 1) continue;
        const double worth = Gain(nest, fits ? face : 1) + 0.5 * Denial(die);
        if (worth > most) most = worth, best = {die, nest};
      }
    }
    return best;
  }

  // --- The exchange ---
  // Stamina on each stat and the slot pressed.
  struct Plan {
    int32_t atk = 0, def = 0, spd = 0, acc = 0, slot = 1;
    double worth = -1e9;
    int32_t Spent() const { return atk + def + spd + acc; }
  };
  // What the slot's technique does as it lands: a guard raised (before the enemy's blow, when the
  // hero strikes first) and stamina gained.
  struct Technique {
    double guard = 0, stamina = 0;
  };
  Technique TechniqueOf(int32_t id, double poolLeft) const {
    const double wounds = Wounds(battle::kHero);
    switch (id) {
      case 9: case 10: case 35: case 55: case 57: case 58: return {2, 0};
      case 36: return {wounds > 0 ? 2.0 : 1.0, 0};
      case 7: return {0, poolLeft <= 3 ? 3.0 : 0};
      case 19: return {0, wounds == 0 ? 1.0 : wounds == 1 ? 2.0 : 4.0};
      case 32: return {0, 3};
      case 18: return {0, 1};
      case 5: return {0, 2};
      default: return {};
    }
  }
  // The enemy's stat as the plan reckons it: the number on screen, less a die thrown off its nest.
  double EnemyStat(int32_t stat) const { return Stat(stat, battle::kEnemy) - thrownOff[stat]; }
  // The exchange the plan foretells: who strikes first (the hero on equal SPD), whose blow gets
  // through (ATK above the other's DEF, the slot within ACC), the wound the self-wounding attack
  // costs its striker (and the ATK it lends).
  double Foretell(const Plan& p) const {
    using namespace battle;
    constexpr int32_t kSelfWounding = 20, kSelfWoundingBonus = 3;
    const double heroWounds = Wounds(kHero), heroLives = Lives(kHero);
    const double enemyWounds = Wounds(kEnemy), enemyLives = Lives(kEnemy);
    const int32_t id = AttackId(kHero, p.slot);
    const bool reach = Stat(kAcc, kHero) + p.acc >= p.slot;
    const double heroAtk = Stat(kAtk, kHero) + p.atk + (id == kSelfWounding ? kSelfWoundingBonus : 0);
    const bool heroHits = reach && Connects(kHero, p.slot) && Damage(kHero, p.slot) > 0 && heroAtk > EnemyStat(kDef);
    const double dealt = heroHits ? Damage(kHero, p.slot) : 0;
    const double self = heroHits && id == kSelfWounding ? 1 : 0;
    const bool heroFirst = Stat(kSpd, kHero) + p.spd >= EnemyStat(kSpd);
    const bool lands = reach && (!Connects(kHero, p.slot) || heroHits);
    const Technique t = lands ? TechniqueOf(id, Stat(kSta, kHero) - p.Spent()) : Technique{};
    const int32_t aim = game_test::screen::EnemyAim(*run);
    const double guard = Stat(kDef, kHero) + p.def + (heroFirst ? t.guard : 0);
    const bool enemyHits = aim >= 1 && EnemyStat(kAcc) >= aim && Connects(kEnemy, aim) && EnemyStat(kAtk) > guard;
    const double taken = enemyHits ? Damage(kEnemy, aim) : 0;
    double hero = heroWounds, enemy = enemyWounds;
    if (heroFirst) {
      hero += self;
      if (hero >= heroLives) return kFalls;
      enemy += dealt;
      if (enemy < enemyLives) hero += taken;
    } else {
      hero += taken;
      if (hero >= heroLives) return kFalls;
      hero += self;
      enemy += dealt;
    }
    if (hero >= heroLives) return kFalls;
    const double worth = -kTaken * (hero - heroWounds) - kStamina * p.Spent();
    if (enemy >= enemyLives) return kFelled + worth;
    return worth + kDealt * (enemy - enemyWounds) + kGained * t.stamina;
  }
  // The best plan the pool pays for, over the slots the hero's buttons offer (ACC bought up to
  // the slot when it lies beyond reach).
  Plan BestPlan() const {
    using namespace battle;
    const int32_t pool = int32_t(Stat(kSta, kHero));
    Plan best;
    for (int32_t slot = 1; slot <= kSlots; ++slot) {
      CInstance* button = HeroWoundButton(slot);
      if (button == nullptr || !run->Variable(button, "active").Truth()) continue;
      const int32_t acc = std::max(0, slot - int32_t(Stat(kAcc, kHero)));
      for (int32_t atk = 0; atk + acc <= pool; ++atk) {
        for (int32_t def = 0; atk + def + acc <= pool; ++def) {
          for (int32_t spd = 0; atk + def + spd + acc <= pool; ++spd) {
            Plan plan{atk, def, spd, acc, slot};
            plan.worth = Foretell(plan);
            if (plan.worth > best.worth) best = plan;
          }
        }
      }
    }
    return best;
  }

  // --- The bag ---
  // What an item of the bag does for the fight now, as its slot shows it: a food once the pool
  // runs low and has room for it (FinalePolicy's FoodStamina), the bandage once the hero stands a
  // wound from falling (it takes every wound away, and works once a fight), the amsidian into an
  // empty pool, the throwing knife's wound.
  bool Helps(int32_t item) const {
    using namespace battle;
    constexpr int32_t kBandage = 106, kAmsidian = 72, kThrowingKnife = 98;
    const double pool = Stat(kSta, kHero);
    if (const int32_t food = FoodStamina(item)) return pool <= kLowPool && pool + food <= kStaminaCap;
    switch (item) {
      case kBandage: return Wounds(kHero) >= Lives(kHero) - 1;
      case kAmsidian: return pool == 0;
      case kThrowingKnife: return true;
      default: return false;
    }
  }
  // One click on a bag slot whose item helps: the first opens its menu, the second (the menu
  // open) uses it. A slot is clicked a few times a fight at most: a refused item only sounds.
  bool UseFromTheBag() {
    constexpr int32_t kClicksPerSlot = 4;
    for (CInstance* slot : run->Instances(battle::kObjInvBtn)) {
      if (!run->Variable(slot, "player").Truth() || !run->Variable(slot, "visible").Truth() ||
          !run->Variable(slot, "active").Truth() || !run->Variable(slot, "draw").Truth() ||
          run->Variable(slot, "deleting").Truth()) {
        continue;
      }
      if (!Helps(run->Variable(slot, "ind").Int())) continue;
      int32_t& clicks = bagClicks[slot->id];
      if (clicks >= kClicksPerSlot) continue;
      ++clicks;
      if (run->Variable(slot, "pc_item_LMB_menu").Truth()) ++itemsUsed;
      Click(slot);
      return true;
    }
    return false;
  }

  // --- The trick cards ---
  // One of the enemy's placed dice (not its stamina) whose loss makes the best plan worth `gain`
  // more than it is: the one that gains most; none when no die does.
  CInstance* DieWorthThrowingOff(double gain) {
    using namespace battle;
    CInstance* best = nullptr;
    double most = BestPlan().worth + gain;
    for (CInstance* die : run->Instances(kObjDie)) {
      // Not its stamina, nor the base die each nest keeps (held in place, it takes no pointer).
      if (run->Variable(die, "alignment").Int() != kEnemy || run->Variable(die, "from_stamina").Truth() ||
          run->Variable(die, "anchored").Truth()) {
        continue;
      }
      const int32_t nest = run->Variable(die, "nest").Int();
      if (nest < kAtk || nest > kSpd) continue;
      thrownOff[nest] = Value(die);
      const double worth = BestPlan().worth;
      thrownOff[nest] = 0;
      if (worth > most) most = worth, best = die;
    }
    return best;
  }
  // The trick cards, where an enemy die thrown off turns the exchange by a wound or more: used
  // from the bag by two clicks on their slot, then the die clicked. Weighed once a turn.
  bool ThrowOffAnEnemyDie() {
    constexpr int32_t kTrickCards = 70, kClicksPerSlot = 4;
    if (weighedTheCards && !cardsInHand) return false;
    CInstance* die = DieWorthThrowingOff(kTaken);
    if (cardsInHand) {
      cardsInHand = false;
      if (die == nullptr) return false;
      Click(die);
      return true;
    }
    CInstance* cards = nullptr;
    for (CInstance* slot : BagSlots()) {
      if (run->Variable(slot, "ind").Int() == kTrickCards && bagClicks[slot->id] < kClicksPerSlot) cards = slot;
    }
    if (die == nullptr || cards == nullptr) {
      weighedTheCards = true;
      return false;
    }
    ++bagClicks[cards->id];
    const bool uses = run->Variable(cards, "pc_item_LMB_menu").Truth();  // its menu open: this click uses it
    Click(cards);
    if (uses) weighedTheCards = cardsInHand = true, ++itemsUsed;
    return true;
  }

  // --- The gem ---
  // The attack gem in its socket, used once a draft while a die the hero may take lies on the
  // tray and the socket shows a charge: its menu opened by one click, used by the next.
  bool UseTheGem() {
    if (gemClicks >= 2 || TakeableDie() == nullptr) return false;
    for (CInstance* slot : BagSlots()) {
      if (run->Variable(slot, "ind").Int() != kAttackGem || run->Variable(slot, "type").Int() != 0) continue;
      if (run->Variable(slot, "uses").Real() <= 0) return false;
      if (run->Variable(slot, "pc_item_LMB_menu").Truth()) ++gemUses;
      ++gemClicks;
      Click(slot);
      return true;
    }
    return false;
  }

  bool TurnMove() {
    using namespace battle;
    if (!Drafting()) gemClicks = 0;
    if (!TrayDrafted()) spentThisTurn = 0, waited = 0, weighedTheCards = cardsInHand = false;
    if (Drafting() && !StandsStill() && UseTheGem()) return true;
    if (const auto [die, nest] = BestPick(); die != nullptr) {
      CInstance* to = HeroNest(nest);
      if (to == nullptr) return false;
      Drag(Middle(die), Middle(to));
      return true;
    }
    if (StandsStill() || !TrayDrafted() || Flying()) return false;
    // The bag before the pool: what it gives changes the plan.
    if (Drafting() && spentThisTurn == 0 && (UseFromTheBag() || ThrowOffAnEnemyDie())) return true;
    // The plan is made again after each point: the enemy re-aims as the hero's numbers move.
    const Plan plan = BestPlan();
    if (Drafting() && spentThisTurn < 2 * kStaminaCap && plan.Spent() > 0) {
      const int32_t stat = plan.def > 0 ? kDef : plan.atk > 0 ? kAtk : plan.spd > 0 ? kSpd : kAcc;
      if (PressStaminaPlus(stat)) {
        ++spentThisTurn;
        waited = 0;
        return true;
      }
      if (++waited < 90) return false;  // the stamina buttons slide in
    }
    return PressAttack(plan.slot);
  }
  int32_t gemClicks = 0;  // on the gem's socket, this draft
  int32_t waited = 0;  // frames waited for a stamina button
  double thrownOff[4] = {};  // by nest: the enemy die the plan reckons without
  bool weighedTheCards = false, cardsInHand = false;  // this turn
  std::map<int32_t, int32_t> bagClicks;  // by slot button: clicks this fight
};

class LastChapterRoad : public FinaleRoad {
 protected:
  bool FightMove() override {
    if (fought != walked.fights) {
      fought = walked.fights;
      finale.NewFight();
      const double wounds = battle::At(fighter.run->Global("g_wounds"), battle::kHero).Real();
      fights.push_back({Enemy(*fighter.run), {}, wounds});
      pictured = false;
      // The player looks once the panels have slid in (a look every 6 frames, as Keep does).
      for (int32_t waited = 0; waited < 180 && game_test::screen::PanelMotion(*fighter.run) != ""; waited += 6) {
        fighter.run->Frames(6);
      }
    }
    // The fight's picture once its scene has also tilted into place; the play waits no frame for
    // that (a wait would move every later draft's dice).
    if (!pictured && !game_test::screen::ScreenInMotion(*fighter.run)) {
      pictured = true;
      fights.back().frame = player->Keep("fight_" + std::to_string(fought) + "_on_floor_" +
                                         std::to_string(fighter.run->Global("g_dungeon_floor").Int()));
    }
    finale.run = std::move(fighter.run);
    const bool moved = finale.Move();
    shownPool = finale.Pool();
    fighter.run = std::move(finale.run);
    return moved;
  }
  // The bag's slots on screen, the empty ones too (the fighter's BagSlots keeps only those that
  // show an item): a full bag is one with no empty slot among them.
  std::vector<CInstance*> BagSlotsShown() const {
    std::vector<CInstance*> shown;
    for (CInstance* b : run->Instances(battle::kObjInvBtn)) {
      if (run->Variable(b, "player").Truth() && run->Variable(b, "visible").Truth()) shown.push_back(b);
    }
    return shown;
  }
  // Two clicks on a slot of the bag: the first opens its menu, the second uses (or sockets) it.
  void UseTheSlot(CInstance* slot) {
    const auto [x, y] = MiddleOf(*run, slot);
    player->ClickAt(x, y);
    player->Wait(10);
    player->ClickAt(x, y);
    player->Wait(30);
  }
  // A full bag leaves spoils behind: while spoils other than the coins wait and every slot is
  // taken, the largest food the pool has room for (as the last fight's panel left it) is eaten.
  void MakeRoomForTheSpoils() override {
    constexpr int32_t kSpoils = 1, kGold = 73, kMeals = 3;
    for (int32_t meal = 0; meal < kMeals; ++meal) {
      bool waiting = false;
      for (CInstance* b : run->Instances(battle::kObjInvBtn)) {
        const int32_t item = run->Variable(b, "ind").Int();
        waiting = waiting || (run->Variable(b, "alignment").Int() == kSpoils && item > 0 && item != kGold);
      }
      const std::vector<CInstance*> slots = BagSlotsShown();
      size_t held = 0;
      CInstance* food = nullptr;
      int32_t gives = 0;
      for (CInstance* b : slots) {
        const int32_t item = run->Variable(b, "ind").Int();
        if (item <= 0) continue;
        ++held;
        const int32_t stamina = RoadFighter::Food(item);
        if (stamina > gives && shownPool + stamina <= battle::kStaminaCap) food = b, gives = stamina;
      }
      if (!waiting || held < slots.size() || food == nullptr) return;
      UseTheSlot(food);
      shownPool += gives;
      ++mealsBetweenFights;
    }
  }
  // An attack gem taken into the bag goes into the hero's socket, in place of the gem there.
  void SortTheBag() override {
    for (CInstance* b : BagSlotsShown()) {
      if (run->Variable(b, "ind").Int() != RoadFighter::kAttackGem || run->Variable(b, "type").Int() == 0) continue;
      UseTheSlot(b);
      return;
    }
  }
  static std::string Enemy(const game_test::GameRun& game) {
    return battle::At(game.Global("g_character_name"), battle::kEnemy).Text();
  }
  // Greed's fight has begun: the battle room, against him.
  bool AtGreed() const { return run->Room() == battle::kBattleRoom && Enemy(*run) == "greed"; }

  // Each fight met: the enemy, the frame of its first move, the hero's wounds as it began.
  struct Met {
    std::string enemy;
    Picture frame;
    double heroWounds;
  };
  std::vector<Met> fights;
  bool pictured = true;  // the current fight's picture kept
  RoadFighter finale;
  int32_t fought = -1;
  double shownPool = 0;  // the pool as the last fight's panel showed it, and the food eaten since
  int32_t mealsBetweenFights = 0;  // food eaten to make room for the spoils
};

}  // namespace playthrough
