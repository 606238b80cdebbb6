// AI_pick_die(): the enemy's pick in the dice draft: scores the dice left on the tray by value and
// a colour bias, takes the best (the leftmost among equals), chooses its nest and starts its
// flight there. The sixth die of the draft ends the tray.
#include <array>

#include "game/enemies/EnemyAI.h"

KV_GLOBAL(AI_pick_die);
KV_GLOBAL(g_enemy_ability);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_die_xstep);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(dice_drafted);
KV_GLOBAL(enemy_dice_drafted);
KV_VARIABLE(nest);
KV_VARIABLE(color);
KV_VARIABLE(value);
KV_VARIABLE(locked);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xnest);
KV_VARIABLE(ynest);
KV_VARIABLE(next_color);
KV_VARIABLE(AI_anim);
KV_VARIABLE(AI_anim_speed);
KV_VARIABLE(start_x);
KV_VARIABLE(start_y);
KV_VARIABLE(target_x);
KV_VARIABLE(target_y);
KV_VARIABLE(draft_order);
KV_VARIABLE(lock_opening);
KV_FUNCTION(collision_point);
KV_FUNCTION(irandom_range);
KV_FUNCTION(irandom);

KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(get_gem);
KV_DECLARE_SCRIPT(get_enemy_number_of_attacks_in_set);
KV_DECLARE_SCRIPT(die_init);
KV_DECLARE_SCRIPT(dice_platfrom_disappear);
KV_DECLARE_SCRIPT(tutorial_proceed);

using ksl::Value;
using namespace battle;
using enemies::Debug;
using enemies::Stat;

namespace {

constexpr int32_t kTrayPositions = 6;
constexpr double kNoDie = -10000000000.0;
constexpr int32_t kPenalty = -100;
constexpr int32_t kGemOfYellowDice = 7;  // the hero's gem that costs a yellow die 100
constexpr int32_t kPink = 5;
constexpr int32_t kDraftDice = 6;
constexpr int32_t kTrayEndsStep = 12;

using Bias = std::array<int32_t, 6>;

// The colour bias: who the enemy is, the chapter and the hero decide which colours it prefers.
Bias ColourBias(ksl::Context& ksl, int32_t r) {
  Bias bias = {r, r, 0, 0, r + 1, r - 1};
  const Value ability = ksl.global[v_g_enemy_ability].Get();
  const Value enemy = battle::At(ksl.global[v_g_character_name].Get(), kEnemy);
  const Value chapter = ksl.Call(ksl_Script_get_chapter);
  const Value heroClass = ksl.global[v_g_character_class].Get();
  if (ability == Value(10) || enemy == Value("spearman")) {
    if (chapter == Value(3) && heroClass == Value(3)) {
      Debug(ksl, "PRIORISE ATK/SPD");
      bias[kAtk] = r - 1;
      bias[kSpd] = 0;
    } else {
      bias[kSpd] = r - 1;
      bias[kDef] = 0;
    }
  }
  if (enemy == Value("water_digger") || enemy == Value("corrupted_water_digger")) {
    bias[kSpd] = r - 1;
    bias[kAtk] = 0;
  } else if (chapter == Value(5)) {
    Debug(ksl, "PRIORISE ATK/DEF");
    bias[kAtk] = r - 1;
    bias[kDef] = 0;
  }
  if (chapter == Value(3) && heroClass == Value(1)) {
    if (enemy != Value("lava_digger")) {
      Debug(ksl, "PRIORISE SPD AND DEF");
      bias[kSpd] = r - 1;
      bias[kDef] = 0;
    } else {
      Debug(ksl, "PRIORISE DEF");
      bias[kDef] = r - 1;
      bias[kAtk] = 0;
    }
  }
  if (ability == Value(3)) bias[kSta] = 100;
  return bias;
}

Value TrayDie(ksl::Context& ksl, int32_t position) {
  const Value x = Value(kTrayX) + Value(position) * ksl.global[v_g_die_xstep].Get();
  return ksl.Call(f_collision_point, x, kTrayY, kObjDie, false, true);
}

// The die's score, or none when the position holds no die still on the tray.
double Score(ksl::Context& ksl, const Value& die, const Bias& bias) {
  double score = kNoDie;
  if (die == Value(-4)) return score;
  ksl.With(die, [&] {
    auto& d = ksl.self;
    if (d[v_nest].Get() != Value(-1)) return;
    const int32_t colour = d[v_color].Get().Int();
    int32_t penalty = 0;
    if (colour == kSta && ksl.Call(ksl_Script_get_gem) == Value(kGemOfYellowDice)) penalty = kPenalty;
    if (d[v_locked].Get().Truth()) penalty = kPenalty;
    const int32_t b = colour >= 0 && colour < int32_t(bias.size()) ? bias[colour] : 0;
    score = d[v_value].Get().Real() + b + penalty;
  });
  return score;
}

// A green or blue die of more than one pip may serve the enemy better in another nest.
int32_t Redirect(ksl::Context& ksl, int32_t colour, int32_t nest, const Bias& bias) {
  const Value t = Stat(ksl, kAtk, kEnemy) - Stat(ksl, kDef, kHero);
  const Value o = Stat(ksl, kAtk, kHero) - Stat(ksl, kDef, kEnemy);
  const bool shortReach = Stat(ksl, kAcc, kEnemy) < ksl.Call(ksl_Script_get_enemy_number_of_attacks_in_set);
  const bool defends = o > Value(-2) && o <= Value(2);
  if (colour == kSpd) {
    if (bias[kSpd] != 0 || t > Value(1)) return kSpd;
    if (t >= Value(-1)) return kAtk;
    if (defends) return kDef;
    return shortReach ? kAcc : nest;
  }
  if (colour == kAcc) {
    if (t > Value(1)) return shortReach ? kAcc : kSpd;
    if (t >= Value(-1)) return kAtk;
    if (defends) return kDef;
    return shortReach ? kAcc : kSpd;
  }
  return nest;
}

int32_t ChooseNest(ksl::Context& ksl, const Bias& bias) {
  auto& d = ksl.self;
  const int32_t colour = d[v_color].Get().Int();
  int32_t nest = colour;
  if (colour == kPink) {
    d[v_next_color] = ksl.Call(f_irandom, 4);
    nest = d[v_next_color].Get().Int();
  }
  if (nest == kSta) {
    if (Stat(ksl, kAtk, kEnemy) > Stat(ksl, kDef, kHero)) {
      nest = bias[kDef] == 0 ? kSpd : kDef;
    } else {
      nest = kAtk;
    }
  }
  if (d[v_value].Get() > Value(1) && nest > 1 && !ksl.global[v_g_tutorial_progression].Get().Truth()) {
    nest = Redirect(ksl, colour, nest, bias);
  }
  return nest;
}

// On the die: it becomes the enemy's and flies from where it lies to its place in the nest.
void StartFlight(ksl::Context& ksl, int32_t nest) {
  auto& d = ksl.self;
  ksl.Call(ksl_Script_die_init, nest, kEnemy);
  d[v_AI_anim] = d[v_AI_anim_speed].Get();
  d[v_start_x] = d[v_x].Get();
  d[v_start_y] = d[v_y].Get();
  d[v_target_x] = d[v_xnest].Get();
  d[v_target_y] = d[v_ynest].Get();
  d[v_draft_order] = ksl.global[v_enemy_dice_drafted].Get();
  if (d[v_locked].Get().Truth()) d[v_lock_opening] = true;
}

}  // namespace

KV_SCRIPT(AI_pick_die) {
  const int32_t r = ksl.Call(f_irandom_range, 4, 6).Int();
  const Bias bias = ColourBias(ksl, r);

  int32_t chosen = -1;
  double best = kNoDie;
  for (int32_t i = 0; i < kTrayPositions; ++i) {
    const double score = Score(ksl, TrayDie(ksl, i), bias);
    if (score > best) {
      best = score;
      chosen = i;
    }
  }
  // An empty tray: nothing to take.
  if (chosen < 0) return Value();
  const Value die = TrayDie(ksl, chosen);
  if (die == Value(-4)) return Value();

  ksl.With(die, [&] {
    const int32_t nest = ChooseNest(ksl, bias);
    ksl.global[v_dice_drafted] += 1;
    ksl.global[v_enemy_dice_drafted] += 1;
    StartFlight(ksl, nest);
  });
  if (ksl.global[v_dice_drafted].Get() == Value(kDraftDice)) {
    ksl.Call(ksl_Script_dice_platfrom_disappear);
    ksl.Call(ksl_Script_tutorial_proceed, kTrayEndsStep);
  }
  return Value();
}

KV_GLOBAL_SCRIPT(AI_pick_die) {
  ksl.self[v_AI_pick_die] = ksl.Method(ksl_Script_AI_pick_die, ksl.self.Object());
  return Value();
}
