// AI_discard_die(): the enemy's stun lands: the hero's most valuable placed die (value plus a
// colour bias; the first met among equals) flies out of its nest towards (240, 120).
#include <array>

#include "game/enemies/EnemyAI.h"

// Picks one hero die by score, then writes the start, target and animation fields that describe
// its flight. BestHeroDie only reads the dice; the state changes follow in AI_discard_die, with
// the chosen die as self. A die leaving the ACC nest also affects the hero's pointer and wound
// buttons.
KV_GLOBAL(AI_discard_die);
KV_GLOBAL(g_pointer);
KV_GLOBAL(g_attack_unlocks);
KV_GLOBAL(g_character_class);
KV_VARIABLE(id);
KV_VARIABLE(alignment);
KV_VARIABLE(anchored);
KV_VARIABLE(next_value);
KV_VARIABLE(value);
KV_VARIABLE(color);
KV_VARIABLE(nest);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(AI_anim);
KV_VARIABLE(AI_anim_speed);
KV_VARIABLE(start_x);
KV_VARIABLE(start_y);
KV_VARIABLE(target_x);
KV_VARIABLE(target_y);
KV_VARIABLE(stun_spawn);
KV_FUNCTION(irandom_range);
KV_FUNCTION(clamp);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(dice_vfx_create);
KV_DECLARE_SCRIPT(die_delete);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kOutX = 240;
constexpr int32_t kOutY = 120;
constexpr int32_t kRefreshSelection = 3;

// The hero's die worth knocking out, or noone (-4) when every one is anchored or about to vanish.
Value BestHeroDie(ksl::Context& ksl) {
  const int32_t r = ksl.Call(f_irandom_range, 4, 6).Int();
  // Indexed by the die's colour. With r = 5, a colour 0 die of value 2 scores 7 and beats a colour
  // 2 die of value 6, which scores 6.
  const std::array<int32_t, kStats> bias = {r, r, 0, 0, r + 1};
  double best = 0;
  Value chosen = -4;
  ksl.With(kObjDie, [&] {
    auto& d = ksl.self;
    if (d[v_alignment].Get() != Value(kHero) || d[v_anchored].Get().Truth() || d[v_next_value].Get() == Value(0)) {
      return;
    }
    const int32_t colour = d[v_color].Get().Int();
    // Placed hero dice carry colours 0-4; any other adds nothing.
    const int32_t b = colour >= 0 && colour < kStats ? bias[colour] : 0;
    const double score = d[v_value].Get().Real() + b;
    if (score > best) {
      best = score;
      chosen = d[v_id].Get();
    }
  });
  return chosen;
}

}  // namespace

KV_SCRIPT(AI_discard_die) {
  const Value die = BestHeroDie(ksl);
  // Returning here leaves stun_spawn as it was, so its effect is not used up by a call that finds
  // no die.
  if (die == Value(-4)) return Value();
  ksl.With(die, [&] {
    auto& d = ksl.self;
    d[v_AI_anim] = d[v_AI_anim_speed].Get();
    d[v_start_x] = d[v_x].Get();
    d[v_start_y] = d[v_y].Get();
    d[v_target_x] = kOutX;
    d[v_target_y] = kOutY;
    const Value stunShown = battle::At(FirstField(ksl, kObjBattle, v_stun_spawn), kEnemy);
    if (stunShown.Truth()) {
      ksl.Call(ksl_Script_dice_vfx_create, 1, d[v_color].Get(), 1);
      // Cleared once the effect is created, so later discards skip it until the flag is set again.
      ksl.With(kObjBattle, [&] { ksl.self[v_stun_spawn][kEnemy] = false; });
    }
    if (d[v_nest].Get() == Value(kAcc)) {
      const Value unlocked = battle::At(ksl.global[v_g_attack_unlocks].Get(), ksl.global[v_g_character_class].Get().Int());
      // With 3 unlocked, a pointer of 5 becomes 3. It is stored before the buttons' event runs, so
      // the handler finds the new value.
      ksl.global[v_g_pointer][kHero] = ksl.Call(f_clamp, battle::At(ksl.global[v_g_pointer].Get(), kHero), 1, unlocked);
      ksl.With(kObjWoundBtn, [&] {
        if (ksl.self[v_alignment].Get() == Value(kHero)) ksl.Call(f_event_user, kRefreshSelection);
      });
    }
    ksl.Call(ksl_Script_die_delete);
    // Reset last: the ACC test above needs the old nest, and die_delete also runs while it is
    // still set.
    d[v_nest] = -1;
  });
  return Value();
}

KV_GLOBAL_SCRIPT(AI_discard_die) {
  ksl.self[v_AI_discard_die] = ksl.Method(ksl_Script_AI_discard_die, ksl.self.Object());
  return Value();
}
