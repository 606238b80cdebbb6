// spawn_damage_num(side, value, [suffix = ""]): the side's damage number on the battle HUD starts
// (again) from its first frame; the battle object lays it out, bounces and ends it. An empty suffix
// keeps the one a still-showing number was given.
#include "game/effects/Effects.h"

KV_VARIABLE(hud_damage_suffix);
KV_VARIABLE(hud_damage_val);
KV_VARIABLE(hud_damage_time);
KV_VARIABLE(hud_damage_type);

KV_SCRIPT(spawn_damage_num) {
  const int32_t side = args[0].Int();
  const ksl::Value suffix = effects::Optional(args, 2, "");
  ksl.With(effects::kObjBattle, [&] {
    if (suffix != ksl::Value("")) ksl.self[v_hud_damage_suffix][side] = suffix;
    ksl.self[v_hud_damage_val][side] = args[1];
    ksl.self[v_hud_damage_time][side] = 1;
    ksl.self[v_hud_damage_type][side] = 0;
  });
  return ksl::Value();
}
