// AI_use_stamina([forced]): the enemy spreads its stamina pool over ATK, DEF, ACC and SPD: each stat
// gets one more than the stamina that makes a difference against the hero (as the enemy predicts
// the hero's misplaced dice when forced), while the pool pays; it may use its stat item, and on its
// last hit point the closest stat takes what is left. The stamina dice then move to the new spread.
#include <algorithm>
#include <array>
#include <cmath>

#include "game/enemies/EnemyAI.h"

// Plans the whole spread afresh on each call: stamina already placed is counted back into the
// pool, each stat's need is measured against the hero, and the plan stays in the local spend
// array. Only the last loop turns it into stamina changes, as differences from what is placed. The
// prediction is stored on self before the needs are computed. Stats are served in index order, so
// earlier ones have first claim on the pool.
KV_GLOBAL(AI_use_stamina);
KV_GLOBAL(g_AI_level);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_life);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_stat_multiplier);
KV_GLOBAL(g_stamina);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_enemy_ability);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_e_inv);
KV_GLOBAL(g_pointer);
KV_GLOBAL(g_wound_id);
KV_GLOBAL(DEF_is_ATK);
KV_VARIABLE(prediction);
KV_VARIABLE(original_difficulty);
KV_VARIABLE(ai_advanced_behaviour);
KV_VARIABLE(stamina_glow);
KV_VARIABLE(status_decay);
KV_VARIABLE(alignment);
KV_VARIABLE(anchored);
KV_VARIABLE(nest);
KV_VARIABLE(color);
KV_VARIABLE(value);
KV_VARIABLE(type);
KV_VARIABLE(index);
KV_FUNCTION(array_create);
KV_FUNCTION(array_push);
KV_FUNCTION(array_sort);
KV_FUNCTION(array_length);

KV_DECLARE_SCRIPT(has_wound);
KV_DECLARE_SCRIPT(use_item);
KV_DECLARE_SCRIPT(get_enemy_number_of_attacks_in_set);
KV_DECLARE_SCRIPT(buff_stat_with_stamina);
KV_DECLARE_SCRIPT(die_value_pair);
KV_DECLARE_SCRIPT(pair_sort);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kFullAllocationStep = 7;
constexpr int32_t kForcedAccDice = 2;
constexpr int32_t kStatItemBase = 8;  // the stat item's id less this is its stat
constexpr int32_t kLargestPaidNeed = 8;
constexpr double kStatItemWorth = 3;
// Negative, so it fails the need >= 0 test and spends nothing; its absolute value of 100 also
// ranks the stat as far away when the last-hit boost picks one.
constexpr double kNoNeed = -100;
constexpr double kFleetCap = 5;
constexpr double kLastHitBoost = 9;
constexpr double kUnreachable = 100;
constexpr int32_t kNetAbility = 8;
constexpr int32_t kSladeClass = 2;
constexpr int32_t kLastSlot = 7;

using Stats = std::array<double, kNestStats>;

double Num(const Value& v) { return v.Real(); }

// The hero's stats as the enemy expects them: a forced call moves the hero's misplaced dice back
// to the stats their colours serve.
Stats Predict(ksl::Context& ksl, bool forced) {
  Stats p{};
  for (int32_t i = 0; i < kNestStats; ++i) p[i] = Num(Cell(ksl, v_g_stat_value, i, kHero));
  int32_t accDice = 0;
  ksl.With(kObjDie, [&] {
    auto& d = ksl.self;
    if (d[v_alignment].Get() == Value(kHero) && !d[v_anchored].Get().Truth() && d[v_nest].Get() == Value(kAcc)) ++accDice;
  });
  const bool defIsAtk = ksl.global[v_DEF_is_ATK].Get().Truth();
  // Dice are moved only with three or more loose hero dice in ACC and all the other conditions
  // met. Otherwise the prediction is the hero's current stats, still subject to the DEF_is_ATK
  // copy and the multipliers below.
  if (forced && accDice > kForcedAccDice && FirstField(ksl, kObjBattle, v_original_difficulty) != Value(0) &&
      ksl.global[v_g_tutorial_progression].Get() == Value(0) && ksl.global[v_g_current_quest].Get() != Value(1) &&
      ksl.global[v_g_enemy_ability].Get() != Value(kNetAbility)) {
    const bool slade = ksl.global[v_g_character_class].Get() == Value(kSladeClass);
    ksl.With(kObjDie, [&] {
      auto& d = ksl.self;
      if (d[v_alignment].Get() != Value(kHero) || d[v_anchored].Get().Truth()) return;
      const int32_t nest = d[v_nest].Get().Int();
      const int32_t colour = d[v_color].Get().Int();
      const double value = Num(d[v_value].Get());
      // A die still on the tray (nest -1) is in no stat yet.
      if (nest < 0 || nest >= kNestStats || nest == colour || (value < 1 && colour != kSta)) return;
      int32_t stat = colour;
      double amount = value;
      // A misplaced die is taken to count 1 where it lies and its full value in its own colour's
      // stat: a DEF die of 5 lying in ACC gives DEF +5 and ACC -1. A kSta die counts its full
      // value in either place.
      double taken = 1;
      if (colour == kSta) {
        if (nest == kAtk || nest == kDef) return;
        stat = kDef;
        taken = value;
      }
      if (defIsAtk) {
        stat = kDef;
        if (colour != kSta) amount = 1;
      }
      // Low ACC and SPD dice are expected in DEF as a single point: an SPD die of 3 lying in ACC
      // gives DEF +1 and ACC -1. If it already lies in DEF, the two changes cancel out.
      if ((colour == kAcc || colour == kSpd) && value <= 3) {
        stat = kDef;
        amount = 1;
      }
      if (slade && colour == kDef) amount = 1;
      // A colour beyond the nest stats has no cell in p, so it must be dropped before the writes
      // below.
      if (stat < 0 || stat >= kNestStats) return;
      p[stat] += amount;
      p[nest] -= taken;
    });
  }
  // Copied before the multipliers, so ATK gets the unmultiplied DEF and then its own multiplier.
  if (defIsAtk) p[kAtk] = p[kDef];
  for (int32_t i = 0; i < kNestStats; ++i) p[i] *= Num(Cell(ksl, v_g_stat_multiplier, i, kHero));
  return p;
}

void StorePrediction(ksl::Context& ksl, const Stats& p) {
  Value array = ksl.Call(f_array_create, kNestStats, 0);
  ksl.self[v_prediction] = array;
  for (int32_t i = 0; i < kNestStats; ++i) ksl.self[v_prediction][i] = p[i];
}

// The wounded slots in a row from the enemy's pointer slot, less one.
double AccNeed(ksl::Context& ksl) {
  // Starting at -1 makes "no wounded slot" cost nothing once the caller adds one. With the pointer
  // at 2, slots 2 and 3 wounded and 4 not, the result is 1 and the spend 2, enough to pass both.
  double need = -1;
  const int32_t pointer = battle::At(ksl.global[v_g_pointer].Get(), kEnemy).Int();
  for (;;) {
    const int32_t slot = pointer + int32_t(need) + 1;
    if (slot > kLastSlot) break;
    const Value id = Cell(ksl, v_g_wound_id, kHero, slot);
    if (!ksl.Call(ksl_Script_has_wound, kHero, id).Truth()) break;
    need += 1;
  }
  return need;
}

Value Record(ksl::Context& ksl, int32_t index, double distance) {
  Value record = ksl::NewStruct();
  // die_value_pair runs with the new struct as self; the last-hit boost later reads the struct's
  // index field to find the stat.
  ksl.With(record, [&] { ksl.Call(ksl_Script_die_value_pair, index, distance); });
  return record;
}

}  // namespace

KV_SCRIPT(AI_use_stamina) {
  const bool forced = args[0].Truth();
  const Value level = ksl.global[v_g_AI_level].Get();
  // Level 0 never spreads stamina, level 1 only on a forced call.
  if (level == Value(0) || (!forced && level == Value(1))) return Value();
  const Value step = ksl.global[v_g_tutorial_progression].Get();
  // Tutorial steps 1 to 6 leave the spread alone; step 0 and steps from 7 on go through.
  if (step != Value(0) && step < Value(kFullAllocationStep)) return Value();

  const bool lastHit =
      battle::At(ksl.global[v_g_life].Get(), kEnemy) - battle::At(ksl.global[v_g_wounds].Get(), kEnemy) == Value(1);
  Value candidates = ksl.Call(f_array_create, 0);
  double pool = Num(Cell(ksl, v_g_stat_value, kSta, kEnemy));
  StorePrediction(ksl, Predict(ksl, forced));

  std::array<bool, kNestStats> itemStat{};
  Stats spend{};
  // Stamina already placed is available again: 2 in the pool with 1 and 3 placed makes 6.
  for (int32_t i = 0; i < kNestStats; ++i) pool += Num(Cell(ksl, v_g_stamina, i, kEnemy));
  const Value item = battle::At(ksl.global[v_g_e_inv].Get(), 0, 0);
  if (ksl.global[v_g_enemy_ability].Get() == Value(0)) {
    const int32_t stat = item.Int() - kStatItemBase;
    // Item 9 maps to stat 1. The range check keeps other item ids from indexing outside the array.
    if (stat >= 0 && stat < kNestStats) itemStat[stat] = true;
  }
  if (battle::At(ksl.global[v_g_character_name].Get(), kEnemy) == Value("fleet")) pool = std::clamp(pool, 0.0, kFleetCap);
  ksl.With(kObjControl, [&] { ksl.self[v_stamina_glow] = false; });

  auto hero = [&](int32_t stat) { return Num(ksl.Call(ksl_Script_get_stat_value, stat, kHero, false, forced)); };
  auto enemy = [&](int32_t stat) { return Num(ksl.Call(ksl_Script_get_stat_value, stat, kEnemy, true)); };
  for (int32_t i = 0; i < kNestStats; ++i) {
    double need = 0;
    if (i == kAtk) {
      // An attack must exceed the defence, and the spend is need + 1: hero DEF 4 against enemy ATK
      // 2 needs 2 and spends 3, reaching 5.
      need = hero(kDef) - enemy(kAtk);
    } else if (i == kDef) {
      // Equality is enough to block, hence the extra -1: hero ATK 5 against DEF 3 needs 1 and
      // spends 2. A hero without ACC calls for no defence.
      need = hero(kAtk) - enemy(kDef) - 1;
      if (hero(kAcc) <= 0) need = kNoNeed;
    } else if (i == kAcc) {
      need = enemy(kAtk) > hero(kDef) ? AccNeed(ksl) : -1;
    } else {
      need = hero(kSpd) - enemy(kSpd);
      const bool bothThrough = enemy(kAtk) > hero(kDef) && hero(kAtk) > enemy(kDef);
      // Speed is paid for only when both sides' attacks get through, except at tutorial step 7,
      // where it is considered regardless.
      if (!bothThrough && step != Value(kFullAllocationStep)) need = kNoNeed;
    }
    if (itemStat[i] && need >= 0 && need < pool) {
      ksl.Call(ksl_Script_use_item, item, 1);
      ksl.With(kObjInvBtn, [&] {
        if (ksl.self[v_alignment].Get() == Value(kEnemy) && ksl.self[v_type].Get() == Value(0)) {
          ksl.self[v_status_decay] = true;
        }
      });
      // The item is looked up only while the ability is 0, so this stops a later call from using
      // it again.
      ksl.global[v_g_enemy_ability] = -1;
      pool -= kStatItemWorth;
      need -= kStatItemWorth;
    }
    double distance = std::fabs(need);
    if (i == kAcc) {
      distance = Num(ksl.Call(ksl_Script_get_enemy_number_of_attacks_in_set)) - Num(enemies::Stat(ksl, kAcc, kEnemy));
      // A stat that already covers the attacks in the set gains nothing from more ACC, so it is
      // ranked far away.
      if (distance <= 0) distance = kUnreachable;
    }
    ksl.Call(f_array_push, candidates, Record(ksl, i, distance));
    // A need is paid in full or not at all. With whole numbers and a pool of 3, a need of 2 spends
    // 3 and empties the pool, while a need of 3 spends nothing. The largest spend is 9.
    if (!(need >= 0 && need < pool && need <= kLargestPaidNeed)) need = -1;
    spend[i] = need + 1;
    pool -= spend[i];
  }

  if (lastHit && pool >= 1 && FirstField(ksl, kObjBattle, v_ai_advanced_behaviour).Truth()) {
    ksl.Call(f_array_sort, candidates, ksl.Method(ksl_Script_pair_sort));
    const int32_t last = ksl.Call(f_array_length, candidates).Int() - 1;
    // The pick is whatever pair_sort puts last, so changing that order changes which stat is
    // boosted.
    const int32_t stat = ksl::Scope(battle::At(candidates, last).Object())[v_index].Get().Int();
    spend[stat] = std::min(kLastHitBoost, pool);
  }
  for (int32_t i = 0; i < kNestStats; ++i) {
    const Value placed = Cell(ksl, v_g_stamina, i, kEnemy);
    // The difference may be negative: 3 placed and 1 planned passes -2. Stats already at their
    // planned amount are left untouched.
    if (placed != Value(spend[i])) ksl.Call(ksl_Script_buff_stat_with_stamina, i, kEnemy, Value(spend[i]) - placed);
  }
  return Value();
}

KV_GLOBAL_SCRIPT(AI_use_stamina) {
  ksl.self[v_AI_use_stamina] = ksl.Method(ksl_Script_AI_use_stamina, ksl.self.Object());
  return Value();
}
