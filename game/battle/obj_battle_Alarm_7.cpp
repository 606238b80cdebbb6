// obj_battle, Alarm 7: a hint dialog: an ability's (its number in the text) or the general one,
// which a corrupted digger of the second chapter introduces with its own talk first.
#include "game/battle/BattleState.h"

KV_DECLARE_SCRIPT(dialog_create);
KV_DECLARE_SCRIPT(get_chapter);

KV_GLOBAL(g_character_name);
KV_VARIABLE(character_hint);
KV_VARIABLE(ability_hint);
KV_VARIABLE(text);
KV_FUNCTION(string);
KV_FUNCTION(string_replace);
KV_FUNCTION(instance_exists);

using ksl::Value;

KV_OBJECT_EVENT(obj_battle, Alarm, 7) {
  const bool ability = ksl.self[v_character_hint].Get().Truth();
  const int32_t dialog = ability ? 80 : 66;
  if (dialog == 66 && ksl.Call(ksl_Script_get_chapter) == Value(2)) {
    struct Digger {
      const char* name;
      int32_t dialog;
    };
    constexpr Digger kDiggers[] = {
        {"corrupted_water_digger", 17}, {"corrupted_mineral_digger", 21}, {"corrupted_lava_digger", 25}};
    const Value name = battle::At(ksl.global[v_g_character_name].Get(), battle::kEnemy);
    for (const Digger& digger : kDiggers) {
      if (name == Value(digger.name)) ksl.Call(ksl_Script_dialog_create, digger.dialog);
    }
  }
  const Value made = ksl.Call(ksl_Script_dialog_create, dialog);
  if (!ability || made.IsUndefined() || !ksl.Call(f_instance_exists, made).Truth()) return;
  const Value hint = ksl.Call(f_string, ksl.self[v_ability_hint].Get());
  ksl.With(made, [&] { ksl.self[v_text] = ksl.Call(f_string_replace, ksl.self[v_text].Get(), "%", hint); });
}
