// attack_vfx_create(side, stat, [buff = true]): the three-stage smoke of a buff, a debuff or (stat
// -1) a dice effect under the side's combatant. The first stage carries the other two in its
// queue and the stat whose icon starts at the first hand-over (obj_fx plays the chain).
#include "game/effects/Effects.h"

KV_GLOBAL(attack_vfx_create);
KV_VARIABLE(vfx_stat);
KV_VARIABLE(vfx_stack);
KV_VARIABLE(depth);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(string);
KV_FUNCTION(ds_queue_create);
KV_FUNCTION(ds_queue_enqueue);

KV_DECLARE_SCRIPT(vfx_create);
KV_DECLARE_SCRIPT(get_character_x);
KV_DECLARE_SCRIPT(get_character_y);

using ksl::Value;

namespace {
constexpr int32_t kSmokeDepth = 4;
constexpr int32_t kSmokeBelowAnchor = 40;
}  // namespace

KV_SCRIPT(attack_vfx_create) {
  const Value& side = args[0];
  const Value stat = args.Count() > 1 ? args[1] : Value(-1);
  const bool buff = effects::Optional(args, 2, true).Truth();
  const bool hasStat = stat != Value(-1);
  Value prefix = Value("spr_") + Value(buff ? "buff" : "debuff") + Value("_");
  if (buff && hasStat) prefix += ksl.Call(f_string, stat) + Value("_");
  if (!hasStat) prefix += "dice_";
  auto stage = [&](const char* smoke) { return ksl.Call(f_asset_get_index, prefix + Value(smoke)); };

  const Value first = ksl.Call(ksl_Script_vfx_create, ksl.Call(ksl_Script_get_character_x, side),
                               ksl.Call(ksl_Script_get_character_y, side) + Value(kSmokeBelowAnchor),
                               stage("smoke_0"), 4);
  const Value queue = ksl.Call(f_ds_queue_create);
  ksl.Call(f_ds_queue_enqueue, queue, stage("smoke_1"), 2, stage("smoke_2"), 4);
  ksl.With(first, [&] {
    ksl.self[v_vfx_stat] = stat;
    ksl.self[v_vfx_stack] = queue;
    ksl.self[v_depth] = kSmokeDepth;
  });
  return Value();
}

KV_GLOBAL_SCRIPT(attack_vfx_create) {
  ksl.self[v_attack_vfx_create] = ksl.Method(ksl_Script_attack_vfx_create, ksl.self.Object());
  return Value();
}
