// die_delete([update], [move]): on a die, takes it out of its nest list (its contribution leaves
// the stat, never raising it) and closes the gap: every die behind it in the row moves one place
// up, on screen too unless `move` is false. The hero's stamina dice stand beside the row and keep
// their places.
#include "game/battle/BattleState.h"

KV_GLOBAL(g_stat);
KV_GLOBAL(g_die_xstep);
KV_VARIABLE(alignment);
KV_VARIABLE(nest);
KV_VARIABLE(ind);
KV_VARIABLE(xnest);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(id);
KV_VARIABLE(from_stamina);
KV_VARIABLE(target);
KV_VARIABLE(die_picked_time);
KV_VARIABLE(max_die_picked_time);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(ds_list_delete);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(instance_position);
KV_FUNCTION(min);

KV_DECLARE_SCRIPT(update_stat_value);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kNoone = -4;
constexpr int32_t kRoomRight = 480;

}  // namespace

KV_SCRIPT(die_delete) {
  auto& s = ksl.self;
  const Value side = s[v_alignment].Get();
  const bool update = args.Count() > 0 ? args[0].Truth() : true;
  const bool move = args.Count() > 1 ? args[1].Truth() : true;
  const Value nest = s[v_nest].Get();
  const Value list = Cell(ksl, v_g_stat, Index(nest), Index(side));
  const Value entry = ksl.Call(f_ds_list_find_value, list, s[v_ind].Get());
  if (update && !entry.IsUndefined()) {
    ksl.Call(ksl_Script_update_stat_value, nest, side, ksl.Call(f_min, 0, Value(0) - entry));
  }
  ksl.Call(f_ds_list_delete, list, s[v_ind].Get());
  const Value step = ksl.global[v_g_die_xstep].Get();
  s[v_ind] = ksl.Call(f_ds_list_size, list);
  s[v_xnest] -= step;

  const bool hero = side == Value(kHero);
  const bool enemy = side == Value(kEnemy);
  const Value shift = step * Value(hero ? 1 : -1);
  const Value me = s[v_id].Get();
  const Value y = s[v_y].Get();
  for (Value px = s[v_x].Get(); (hero && px >= Value(0)) || (enemy && px <= Value(kRoomRight)); px -= shift) {
    const Value probe = ksl.Call(f_instance_position, px, y, kObjDie);
    if (probe == Value(kNoone)) continue;
    ksl.With(probe, [&] {
      auto& d = ksl.self;
      if (d[v_nest].Get() == Value(-1) || d[v_id].Get() == me || (hero && d[v_from_stamina].Get().Truth())) return;
      d[v_ind] -= 1;
      d[v_xnest] += shift;
      if (move) d[v_x] = d[v_xnest].Get();
    });
  }

  if (!s[v_target].Get().Truth()) {
    ksl.With(kObjControl, [&] {
      ksl.self[v_die_picked_time][Index(nest)].SetInner(Index(side), ksl.self[v_max_die_picked_time].Get());
    });
  }
  return Value();
}
