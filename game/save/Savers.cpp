/*
 * Takes a new saver's request out of g_ct_argument and keeps it on the instance, tells whether an
 * older saver is still present, and ends a load either by refusing it or by repairing the quest
 * state. The first two steps work on self, so they must run in the saver's own scope. The repairs
 * read and write globals, so the loaded values must already be there.
 */
#include "game/save/Savers.h"

#include "game/save/Save.h"

KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_tutorial_beaten);
KV_GLOBAL(g_rest_used);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(in_town);
KV_GLOBAL(g_ct_argument);
KV_VARIABLE(id);
KV_VARIABLE(loading);
KV_VARIABLE(save_mode);
KV_VARIABLE(is_checkpoint);
KV_VARIABLE(init);
KV_VARIABLE(save_icon_checkpoint);
KV_VARIABLE(alarm);
KV_FUNCTION(instance_number);
KV_FUNCTION(instance_find);
KV_FUNCTION(room_goto);
KV_FUNCTION(show_debug_message);
KV_DECLARE_SCRIPT(define_globals);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(change_quest_progression);

using ksl::Value;

namespace save {

namespace {
constexpr int32_t kLoadFailedText = 8099;  // "Save `1 could not be read..."
constexpr int32_t kStarterItem = 12;
void SetStamina(ksl::Context& ksl, const Value& stamina) { ksl.global[v_g_stat_value][kStamina].SetInner(0, stamina); }
}  // namespace

SaverArguments TakeSaverArguments(ksl::Context& ksl) {
  const Value given = ksl.global[v_g_ct_argument].Get();
  const Value mode = At(given, 1);
  // A saver made with no mode is none of the known ones.
  const SaverArguments a{At(given, 0).Truth(), mode.IsUndefined() ? -1 : mode.Int(),
                         LengthOf(ksl, given) > 2 && At(given, 2).Truth()};
  ksl.self[v_loading] = a.loading;
  ksl.self[v_save_mode] = a.mode;
  ksl.self[v_is_checkpoint] = a.checkpoint;
  ksl.self[v_init] = false;
  ksl.With(kObjControl, [&] { ksl.self[v_save_icon_checkpoint] = a.checkpoint; });
  return a;
}

// Instance ids grow as instances are made, so a lower id means an older saver. With ids 100005 and
// 100009 the first gets false, and the second gets true until the first is gone; a saver's own id
// never counts against it.
bool OlderSaverWaits(ksl::Context& ksl, int32_t object) {
  const int32_t n = ksl.Call(f_instance_number, object).Int();
  const Value mine = ksl.self[v_id].Get();
  for (int32_t i = 0; i < n; ++i) {
    if (ksl.Call(f_instance_find, object, i) < mine) return true;
  }
  return false;
}

void RefuseLoad(ksl::Context& ksl, const Value& file, const char* reason) {
  ksl.Call(f_show_debug_message, Value("save file ") + file + Value(" not loaded: ") + Value(reason));
  ksl.Call(ksl_Script_define_globals);
  // This only schedules the room change, so the tooltip call below still runs.
  ksl.Call(f_room_goto, kRoomMenu);
  ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, kLoadFailedText, file));
}

void FixUpQuestProgress(ksl::Context& ksl, bool townStamina) {
  Value q = ksl.global[v_g_quest_progression].Get();
  if (q == Value(0) && ksl.global[v_g_tutorial_beaten].Get().Truth()) {
    // The purse stays as saved: the slot page showed it, and the town before the story's first
    // talk had it (a purse set afresh here changed across every reload).
    ksl.global[v_g_rest_used][0] = false;
    SetStamina(ksl, 0);
    // Given only when none is held, so loading the same save again does not stack starter items.
    if (!ksl.Call(ksl_Script_inv_count, kStarterItem).Truth()) ksl.Call(ksl_Script_inv_push, 2, kStarterItem);
  }
  if (townStamina && q == Value(2) && ksl.global[v_in_town].Get().Truth()) SetStamina(ksl, 3);
  // The step back comes before the alarm test, which sees the new value: 7 becomes 6 and sets the
  // alarm, 5 becomes 4 and does not.
  if (q == Value(5) || q == Value(7)) {
    q = q - Value(1);
    ksl.global[v_g_quest_progression] = q;
  }
  if (q == Value(3) || q == Value(6) || q >= Value(10)) ksl.With(kObjControl, [&] { ksl.self[v_alarm][5] = 30; });
  // Tests the stepped-back q; a saved 12 with quest 11 sets the alarm above and then asks for
  // 30004.
  if (ksl.global[v_g_current_quest].Get() == Value(11) && q < Value(30004)) {
    ksl.Call(ksl_Script_change_quest_progression, 30004);
  }
}

}  // namespace save
