// obj_btn, user event 3: the debug start selector applies its character or enemy index, wrapping
// it to the first entry past the chapter's list, and asks for the caption again.
#include "game/ui/Buttons.h"

KV_VARIABLE(type);
KV_VARIABLE(init);
KV_GLOBAL(g_starting_chapter);
KV_GLOBAL(g_characters_per_chapter);
KV_GLOBAL(g__character);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_enemies_per_chapter);
KV_GLOBAL(g__enemy);
KV_GLOBAL(g_enemy_type);
KV_FUNCTION(array_length);
KV_FUNCTION(array_get);

namespace {

// list[index], with the index wrapped to 0 when it runs past the list.
ksl::Value Pick(ksl::Context& ksl, const ksl::Value& list, ksl::Member index) {
  if (!(index.Get() < ksl.Call(f_array_length, list))) index = 0;
  return ksl.Call(f_array_get, list, index.Get());
}

}  // namespace

KV_OBJECT_EVENT(obj_btn, Other, 13) {
  auto& g = ksl.global;
  const ksl::Value type = ksl.self[v_type].Get();
  if (type == ksl::Value(190)) {
    const ksl::Value list = ksl.Call(f_array_get, g[v_g_characters_per_chapter].Get(), g[v_g_starting_chapter].Get());
    g[v_g_character_class] = Pick(ksl, list, g[v_g__character]);
  }
  if (type == ksl::Value(191)) {
    const ksl::Value chapter = ksl.Call(f_array_get, g[v_g_enemies_per_chapter].Get(), g[v_g_starting_chapter].Get());
    const ksl::Value list = ksl.Call(f_array_get, chapter, g[v_g_character_class].Get());
    g[v_g_enemy_type] = Pick(ksl, list, g[v_g__enemy]);
  }
  ksl.self[v_init] = false;
}
