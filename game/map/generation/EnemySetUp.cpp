// A map enemy once it stands: its name (the asked-for one, or in a challenge run one of the tier
// the map controller counts down to, else a weasel), its stats and attacks, its loot pushed into
// the floor's loot container, and the hidden row of loot slots above it.
#include <algorithm>

#include "game/map/generation/Rooms.h"
#include "game/map/generation/Structures.h"

KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_inv_xstep);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(name);
KV_VARIABLE(wall_writing);
KV_VARIABLE(wounded);
KV_VARIABLE(stats);
KV_VARIABLE(inv_start);
KV_VARIABLE(inv_end);
KV_VARIABLE(items_surf);
KV_VARIABLE(items_surf_appear_time);
KV_VARIABLE(items_surf_appear_speed);
KV_VARIABLE(items_surf_appear_dir);
KV_VARIABLE(lit);
KV_VARIABLE(enemy_current);
KV_VARIABLE(enemy_tiers);
KV_VARIABLE(type);
KV_VARIABLE(l_type);
KV_VARIABLE(l_size);
KV_VARIABLE(alignment);
KV_VARIABLE(owner);
KV_VARIABLE(visible);
KV_VARIABLE(depth);
KV_FUNCTION(clamp);
KV_FUNCTION(string);
KV_FUNCTION(array_length);
KV_FUNCTION(show_debug_message);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(scr_get_enemy_by_tier);
KV_DECLARE_SCRIPT(set_enemy_stats);
KV_DECLARE_SCRIPT(set_enemy_stats_challenge_mode);
KV_DECLARE_SCRIPT(set_enemy_attacks);
KV_DECLARE_SCRIPT(generate_enemy_drop);
KV_DECLARE_SCRIPT(inv_count);

using ksl::Value;
using namespace map_tiles;

namespace floor_gen {
namespace {

constexpr int32_t kMagnifier = 95;  // shows an enemy's loot at once in a lit room

// The challenge run's enemy of the tier the controller's count points at (its tier list read
// from the last entry down). A count outside the list, as for an enemy placed at play time,
// reads its nearest end instead of failing.
Value ChallengeEnemy(ksl::Context& ksl) {
  const Value current = ksl::TargetMember(kObjMap, v_enemy_current.Id()).Get();
  ksl.Call(f_show_debug_message, Value("ABOUT TO GENERATE A NEW ENEMY---obj_map.enemy_current---") +
                                     ksl.Call(f_string, current));
  const Value tiers = ksl::TargetMember(kObjMap, v_enemy_tiers.Id()).Get();
  const int32_t count = tiers.Kind() == KIND_ARRAY ? ksl.Call(f_array_length, tiers).Int() : 0;
  const int32_t index = std::clamp(current.Int() - 1, 0, std::max(count - 1, 0));
  const Value tier = ksl.Call(f_clamp, count > 0 ? At(tiers, index) : Value(1), 1, 4);
  ksl.Call(f_show_debug_message, Value("GENERATING AN ENEMY---TIER---") + ksl.Call(f_string, tier));
  return ksl.Call(ksl_Script_scr_get_enemy_by_tier, tier, ksl.global[v_g_current_zone].Get(), false);
}

}  // namespace

void SetUpEnemy(ksl::Context& ksl, const Value& e, const Value& room, int32_t x, int32_t y, const Value& asked) {
  auto& self = ksl.self;
  const bool challenge = ksl.global[v_g_challenge_mode].Get().Truth();
  Value name = asked;
  if (name.IsUndefined() || name == Value(-1)) name = challenge ? ChallengeEnemy(ksl) : Value("weasel");
  if (ksl.global[v_g_current_quest].Get() == Value(1) && x == 4 && y == 1) name = "badger";
  self[v_name] = name;
  self[v_wall_writing] = -1;
  self[v_wounded] = false;
  self[v_stats] = challenge ? ksl.Call(ksl_Script_set_enemy_stats_challenge_mode, name)
                            : ksl.Call(ksl_Script_set_enemy_stats, name, Value(), Value(), Value());
  ksl.Call(f_show_debug_message, self[v_stats].Get());
  ksl.Call(ksl_Script_set_enemy_attacks, name);
  const Value first = ksl.global[v_g_inv_size][0].Get();
  const int32_t n = ksl.Call(ksl_Script_generate_enemy_drop).Int();
  self[v_inv_start] = first;
  self[v_inv_end] = first + Value(n);
  self[v_items_surf] = -1;
  const bool shown = FieldOf(room, v_lit).Get().Truth() && ksl.Call(ksl_Script_inv_count, kMagnifier) != Value(0);
  self[v_items_surf_appear_time] = shown ? 1 : 0;
  self[v_items_surf_appear_speed] = 0.06;
  self[v_items_surf_appear_dir] = 1;
  // The loot row, centred over the enemy; the last slot is made first and drawn in front.
  const int32_t step = ksl.global[v_g_inv_xstep].Get().Int();
  const Value left = self[v_x].Get() - Value((n * step) / 2 - 11), top = self[v_y].Get() - Value(27);
  for (int32_t i = n - 1; i >= 0; --i) {
    const Value slot = ksl.Call(ksl_Script_instance_create, left + Value(i * step), top, kObjInvBtn);
    FieldOf(slot, v_type) = first + Value(i);
    FieldOf(slot, v_l_type) = i;
    FieldOf(slot, v_l_size) = n;
    FieldOf(slot, v_alignment) = 0;
    FieldOf(slot, v_owner) = e;
    FieldOf(slot, v_visible) = false;
    FieldOf(slot, v_depth) = -(i + 1);
  }
}

}  // namespace floor_gen
