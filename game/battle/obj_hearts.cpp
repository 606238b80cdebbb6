// obj_hearts: a side's row of hearts (two battle panels and the bottom bar's): its layout, when it
// shows, and its hover ramp. Its drawing is obj_hearts_Draw.cpp.
#include "game/battle/BattleState.h"
#include "game/setup/AssetIndices.h"
#include "game/ui/Buttons.h"

KV_GLOBAL(g_life);
KV_GLOBAL(challenge);
KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_VARIABLE(max_damage_time);
KV_VARIABLE(max_heal_time);
KV_VARIABLE(damage_time);
KV_VARIABLE(damage);
KV_VARIABLE(heal_time);
KV_VARIABLE(in_battle);
KV_VARIABLE(offset);
KV_VARIABLE(alignment);
KV_VARIABLE(hp);
KV_VARIABLE(height);
KV_VARIABLE(width);
KV_VARIABLE(key_time);
KV_VARIABLE(key_time_inc);
KV_VARIABLE(key_speed);
KV_VARIABLE(alarm);
KV_VARIABLE(depth);
KV_VARIABLE(x);
KV_VARIABLE(xstart);
KV_VARIABLE(image_xscale);
KV_VARIABLE(image_yscale);
KV_VARIABLE(visible);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(type);
KV_FUNCTION(event_inherited);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(get_inv);

using ksl::Value;
using namespace battle;

namespace {
using namespace assets;
constexpr int32_t kFoodKind = 12;  // an inventory entry of this kind keeps the ramp up
}  // namespace

KV_OBJECT_EVENT(obj_hearts, Create, 0) {
  ksl.Call(f_event_inherited);
  auto& s = ksl.self;
  s[v_max_damage_time] = 45;
  s[v_max_heal_time] = 18;
  s[v_damage_time] = 0;
  s[v_damage] = 1;
  s[v_heal_time] = 0;
  s[v_in_battle] = false;
  s[v_offset] = 14;
  s[v_alignment] = 0;
  s[v_hp] = 0;
  s[v_height] = 22;
  s[v_key_time] = 0;
  s[v_key_time_inc] = 0;
  s[v_key_speed] = 0.1;
  s[v_alarm][0] = 1;
  s[v_depth] = -3;
}

// Alarm 0: the row's layout from the side's life; the enemy's row ends at x 456.
KV_OBJECT_EVENT(obj_hearts, Alarm, 0) {
  auto& s = ksl.self;
  // Before a run has its life totals the row is empty.
  const Value life = At(ksl.global[v_g_life].Get(), Index(s[v_alignment].Get()));
  s[v_hp] = life.IsUndefined() ? Value(0) : life;
  s[v_width] = s[v_offset].Get() * (s[v_hp].Get() - Value(1)) + Value(14);
  s[v_x] = s[v_alignment].Get() == Value(0) ? Value(13) : Value(456) - s[v_offset].Get() * s[v_hp].Get();
  s[v_xstart] = s[v_x].Get();
  s[v_image_xscale] = (s[v_width].Get() + Value(11)) / Value(16);
  s[v_image_yscale] = s[v_height].Get() / Value(16);
}

KV_OBJECT_EVENT(obj_hearts, Alarm, 1) { ksl.Call(f_event_user, 4); }

// Step: battle panels show in battle (the bottom bar's instead during a challenge), the bottom
// bar's on the map and in town while the bar is up.
KV_OBJECT_EVENT(obj_hearts, Step, 0) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  const bool inBattle = s[v_in_battle].Get().Truth();
  const int32_t room = buttons::Room();
  if (room == kRoomBattle) {
    s[v_visible] = inBattle != g[v_challenge].Get().Truth();
  } else if (room == kRoomMap || room == kRoomTown) {
    s[v_visible] = (g[v_g_bottom_bar_visible].Get().Truth() || g[v_g_gamepad_mode_enabled].Get().Truth()) &&
                   !inBattle && s[v_alignment].Get() == Value(0);
  } else if (room == kRoomRunEnd) {
    s[v_visible] = false;
  } else {
    s[v_visible] = !inBattle;
  }
  ksl.Call(f_event_inherited);
}

KV_OBJECT_EVENT(obj_hearts, Other, 10) {
  ksl.self[v_mouseover_time] = 0;
  ksl.Call(ksl_Script_sound_play, kSoundRefused);
}

KV_OBJECT_EVENT(obj_hearts, Other, 11) {
  ksl.Call(f_event_inherited);
  auto& s = ksl.self;
  if (s[v_key_time].Get() == Value(0)) {
    s[v_key_time] = s[v_key_speed].Get();
    s[v_key_time_inc] = 1;
  }
}

KV_OBJECT_EVENT(obj_hearts, Other, 14) {
  bool held = false;
  ksl.With(kObjInvBtn, [&] {
    if (!ksl.self[v_mouseover].Get().Truth()) return;
    const Value entry = At(ksl.Call(ksl_Script_get_inv, ksl.self[v_alignment].Get()), Index(ksl.self[v_type].Get()));
    held = held || At(entry, 7) == Value(kFoodKind);
  });
  if (held) return;
  auto& s = ksl.self;
  if (s[v_key_time].Get() != Value(0) && s[v_key_time_inc].Get() != Value(0)) {
    s[v_key_time] = Value(1) - s[v_key_speed].Get();
    s[v_key_time_inc] = -1;
  }
}
