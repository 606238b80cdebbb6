// die_spawn(alignment, color, value, [animate], [anchored], [nest], [add]): a die made outside the
// roll (base, stamina, item and ability dice): filed in its nest (by default the nest of its
// colour, nest 0 for colour 4), or only given its place when `add` is false. Answers its id.
#include "game/battle/BattleState.h"

KV_VARIABLE(alignment);
KV_VARIABLE(color);
KV_VARIABLE(value);
KV_VARIABLE(anchored);

KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(die_add);
KV_DECLARE_SCRIPT(die_init);
KV_DECLARE_SCRIPT(die_anim);

using ksl::Value;
using namespace battle;

KV_SCRIPT(die_spawn) {
  const bool animate = args.Count() > 3 && args[3].Truth();
  const bool add = args.Count() > 6 ? args[6].Truth() : true;
  const Value die = ksl.Call(ksl_Script_instance_create, -100, -100, kObjDie);
  ksl.With(die, [&] {
    auto& s = ksl.self;
    s[v_alignment] = args[0];
    s[v_color] = args[1];
    s[v_value] = args[2];
    s[v_anchored] = args.Count() > 4 ? args[4] : Value(false);
    Value nest = s[v_color].Get();
    if (nest == Value(4)) nest = 0;
    if (args.Count() > 5) nest = args[5];
    if (add) {
      ksl.Call(ksl_Script_die_add, nest, s[v_value].Get(), s[v_alignment].Get());
    } else {
      ksl.Call(ksl_Script_die_init, nest, s[v_alignment].Get());
    }
    if (animate) ksl.Call(ksl_Script_die_anim, "_spawn");
  });
  return die;
}
