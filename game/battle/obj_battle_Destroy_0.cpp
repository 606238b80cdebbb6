// obj_battle, Destroy: the battle's draft queue, the chapter-one backdrop's scrolling, Greed's
// per-stat dice lists and the enemy's stamina go with the battle, and so does the looping sound
// of the chapter-one boss.
#include "game/battle/BattleController.h"
#include "game/battle/BattleState.h"

KV_DECLARE_SCRIPT(stop_looping_sfx);

KV_GLOBAL(g_new_draft_queue);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_character_dice);
KV_GLOBAL(g_stamina);
KV_VARIABLE(parallax_time);
KV_VARIABLE(layers);
KV_FUNCTION(ds_queue_destroy);
KV_FUNCTION(ds_list_destroy);

using ksl::Value;
using namespace battle;

KV_OBJECT_EVENT(obj_battle, Destroy, 0) {
  auto& g = ksl.global;
  // A queue another battle already released is not released twice.
  const Value queue = g[v_g_new_draft_queue].Get();
  if (DsExists(ksl, queue, kDsQueue)) ksl.Call(f_ds_queue_destroy, queue);
  ksl.With(kObjBg, [&] {
    const int32_t layers = ksl.self[v_layers].Get().Int();
    for (int32_t i = 0; i < layers; ++i) ksl.self[v_parallax_time][i] = 0;
  });
  if (At(g[v_g_character_name].Get(), kEnemy) == Value("greed")) {
    for (int32_t i = 0; i < kNestStats; ++i) {
      const Value list = At(g[v_g_character_dice].Get(), i);
      if (DsExists(ksl, list, kDsList)) ksl.Call(f_ds_list_destroy, list);
    }
  }
  for (int32_t i = 0; i < kNestStats; ++i) SetCell(ksl, v_g_stamina, i, kEnemy, 0);
  ksl.Call(ksl_Script_stop_looping_sfx);
}
