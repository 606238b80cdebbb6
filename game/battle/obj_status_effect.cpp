// obj_status_effect: one icon in a side's row of passives and status effects: its state, the gap
// its removal closes, its hover and press, and the delayed heal of passive 31 outside battle. Its
// drawing is obj_status_effect_Draw.cpp.
#include "game/battle/BattleState.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_paused);
KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(g_character_name);
KV_VARIABLE(mouseover_max);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(rollback_max);
KV_VARIABLE(rollback_time);
KV_VARIABLE(index);
KV_VARIABLE(alignment);
KV_VARIABLE(max_appear_time);
KV_VARIABLE(appear_time);
KV_VARIABLE(decay_time);
KV_VARIABLE(max_decay_time);
KV_VARIABLE(name);
KV_VARIABLE(desc);
KV_VARIABLE(step);
KV_VARIABLE(xstart);
KV_VARIABLE(hover_sound);
KV_VARIABLE(highlighted);
KV_VARIABLE(highlight_timer);
KV_VARIABLE(depth);
KV_VARIABLE(shine_timer);
KV_VARIABLE(shine_remaining);
KV_VARIABLE(active);
KV_VARIABLE(visible);
KV_VARIABLE(x);
KV_VARIABLE(alarm);
KV_VARIABLE(chibi_wait);
KV_VARIABLE(character_hint);
KV_VARIABLE(time);
KV_VARIABLE(hud_passives_display);
KV_VARIABLE(hud_passives_index);
KV_VARIABLE(hud_passives_countdown);
KV_VARIABLE(hud_passives_timer);
KV_VARIABLE(hud_enemy_passives);
KV_VARIABLE(hud_show_description);
KV_VARIABLE(hud_triggered);
KV_FUNCTION(event_inherited);
KV_FUNCTION(array_length);
KV_FUNCTION(array_create);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(set_icon_shine);
KV_DECLARE_SCRIPT(heal);
KV_DECLARE_SCRIPT(buff_stamina);
KV_DECLARE_SCRIPT(dialog_proceed);

using ksl::Value;
using namespace battle;

namespace {

using namespace assets;
constexpr int32_t kHealingPassive = 31;
constexpr int32_t kEnemyRowStep = 18;  // the enemy's row is spaced wider than the hero's

// The showcase of the enemy's passives, cut short by a hover on one of its icons: before it has
// begun it is dropped, while it runs it keeps only the entry on show.
void CutShowcase(ksl::Context& ksl) {
  ksl.With(kObjBattle, [&] {
    auto& b = ksl.self;
    if (!b[v_hud_passives_display].Get().Truth()) return;
    const Value at = b[v_hud_passives_index].Get();
    if (!(at < ksl.Call(f_array_length, b[v_hud_enemy_passives].Get()))) return;
    const ksl::Name* arrays[] = {&v_hud_enemy_passives, &v_hud_show_description, &v_hud_triggered};
    if (b[v_hud_passives_countdown].Get() > Value(0)) {
      b[v_hud_passives_display] = false;
      for (const ksl::Name* a : arrays) b[*a] = ksl.Call(f_array_create, 0);
    } else {
      if (b[v_hud_passives_timer].Get() > Value(30)) b[v_hud_passives_timer] = 30;
      for (const ksl::Name* a : arrays) b[*a] = ksl.Call(f_array_create, 1, At(b[*a].Get(), Index(at)));
    }
    b[v_hud_passives_index] = 0;
  });
}

}  // namespace

KV_OBJECT_EVENT(obj_status_effect, Create, 0) {
  ksl.Call(f_event_inherited);
  auto& s = ksl.self;
  s[v_mouseover_max] = 4;
  s[v_mouseover_time] = s[v_mouseover_max].Get();
  s[v_rollback_max] = 4;
  s[v_rollback_time] = 0;
  s[v_index] = -1;
  s[v_alignment] = -1;
  s[v_max_appear_time] = 3;
  s[v_appear_time] = s[v_max_appear_time].Get();
  s[v_decay_time] = 0;
  s[v_max_decay_time] = 3;
  s[v_name] = "";
  s[v_desc] = "";
  s[v_step] = 14;
  s[v_hover_sound] = 68;
  s[v_highlighted] = false;
  s[v_highlight_timer] = 0;
  s[v_depth] = -99;
  s[v_shine_timer] = -1;
  s[v_shine_remaining] = 0;
}

// Destroy: the icons beyond this one in its row close the gap, towards the row's anchor. The
// enemy's row closes by its own spacing, so its icons stay evenly spaced. The place an icon has
// with its panel shown moves with it: the battle's panel slide sets x from it every step.
KV_OBJECT_EVENT(obj_status_effect, Destroy, 0) {
  const Value side = ksl.self[v_alignment].Get();
  const Value gone = ksl.self[v_x].Get();
  ksl.With(kObjStatusEffect, [&] {
    auto& icon = ksl.self;
    if (icon[v_alignment].Get() != side) return;
    Value shift = Value(0);
    if (side == Value(kHero) && icon[v_x].Get() > gone) shift = Value(0) - icon[v_step].Get();
    if (side == Value(kEnemy) && icon[v_x].Get() < gone) shift = Value(kEnemyRowStep);
    if (shift == Value(0)) return;
    icon[v_x] += shift;
    icon[v_xstart] += shift;
  });
}

// Alarm 0: passive 31 outside battle: the map waits for the heal, which comes 70 steps later.
KV_OBJECT_EVENT(obj_status_effect, Alarm, 0) {
  ksl.With(kObjMap, [&] { ksl.self[v_chibi_wait] = true; });
  ksl.self[v_alarm][1] = 70;
  ksl.Call(ksl_Script_set_icon_shine, false, kHealingPassive, kHero);
}

// Alarm 1: the hero regains a heart for 5 stamina.
KV_OBJECT_EVENT(obj_status_effect, Alarm, 1) {
  ksl.Call(ksl_Script_heal, kHero, 1);
  ksl.Call(ksl_Script_buff_stamina, kHero, -5);
}

KV_OBJECT_EVENT(obj_status_effect, Step, 0) {
  auto& s = ksl.self;
  s[v_active] = !ksl.global[v_g_paused].Get().Truth();
  s[v_visible] = buttons::Room() == kRoomBattle ? true : ksl.global[v_g_bottom_bar_visible].Get().Truth();
  ksl.Call(f_event_inherited);
}

KV_OBJECT_EVENT(obj_status_effect, Other, 10) {
  ksl.Call(ksl_Script_sound_play, kSoundRefused);
  ksl.self[v_mouseover_time] = 0;
}

// User event 1, every hovered step: off the map a hover confirms a pending character hint (not
// against the greed character), and a hover on an enemy icon cuts the passives showcase short.
KV_OBJECT_EVENT(obj_status_effect, Other, 11) {
  ksl.Call(f_event_inherited);
  if (buttons::Room() == kRoomMap) return;
  if (At(ksl.global[v_g_character_name].Get(), kEnemy) != Value("greed")) {
    ksl.With(kObjDialogPointer, [&] {
      if (ksl.self[v_character_hint].Get().Truth() && ksl.self[v_time].Get() > Value(0.9)) {
        ksl.Call(ksl_Script_dialog_proceed);
      }
    });
  }
  if (ksl.self[v_alignment].Get() == Value(kEnemy)) CutShowcase(ksl);
}

KV_OBJECT_EVENT(obj_status_effect, Other, 14) { ksl.self[v_rollback_time] = ksl.self[v_rollback_max].Get(); }
