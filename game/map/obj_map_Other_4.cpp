// obj_map, Room Start: the map room is kept while a battle or a scene plays, so each return
// settles what was decided there (a chest won or lost, a torch, the fight against fleet, the
// enemy of the hero's room beaten or fled from) and starts the visit afresh: the camera's
// look-ahead, the camera tooltip, the fade-in and the bottom bar's buttons over the view.
#include <cmath>

#include "game/map/MapStep.h"
#include "game/map/generation/Floor.h"
#include "game/map/tiles/MapTiles.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_taken_positions);
KV_GLOBAL(challenge);
KV_GLOBAL(choice);
KV_GLOBAL(challenge_passed);
KV_GLOBAL(toggle_torch);
KV_GLOBAL(fleet_defeated);
KV_GLOBAL(smoke_bomb_used);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_total_enemies);
KV_GLOBAL(g_types);
KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_gamepad_mode_changed);
KV_VARIABLE(open);
KV_VARIABLE(cleared);
KV_VARIABLE(stats);
KV_VARIABLE(visible);
KV_VARIABLE(wounded);
KV_VARIABLE(alarm);
KV_VARIABLE(camera_pan);
KV_VARIABLE(camera_pan_speed);
KV_VARIABLE(teleporting);
KV_VARIABLE(camera_scroll_mode);
KV_VARIABLE(mouse_state);
KV_VARIABLE(mouse_mult);
KV_VARIABLE(mouse_mult_start);
KV_VARIABLE(_mouse_xstart);
KV_VARIABLE(_mouse_ystart);
KV_VARIABLE(timer_start);
KV_VARIABLE(tooltip_cam_countdown);
KV_VARIABLE(tooltip_cam_alpha);
KV_VARIABLE(map_fade);
KV_VARIABLE(alignment);
KV_VARIABLE(xstart);
KV_VARIABLE(ystart);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_FUNCTION(ds_list_create);
KV_FUNCTION(array_set);
KV_FUNCTION(ds_exists);
KV_FUNCTION(ds_list_destroy);
KV_FUNCTION(floor);
KV_FUNCTION(get_timer);

KV_DECLARE_SCRIPT(find_current_room);
KV_DECLARE_SCRIPT(toggle_torch);
KV_DECLARE_SCRIPT(destroy_enemy);
KV_DECLARE_SCRIPT(change_gamepad_mode);
KV_DECLARE_SCRIPT(get_mouse_x);
KV_DECLARE_SCRIPT(get_mouse_y);
KV_DECLARE_SCRIPT(set_camera);

using ksl::Value;
using map_tiles::FieldOf;
using map_tiles::Found;

namespace {

constexpr int32_t kChest = 6, kChoiceChest = 29, kEnemy = 30, kSpot = 18;
using namespace assets;
constexpr int32_t kDsList = 2;
constexpr int32_t kPostBattleAlarm = 6, kFleetAlarm = 8;
constexpr int32_t kEnemySide = 1, kFleeStat = 4;
constexpr int32_t kCameraTooltipFrames = 180;

// The scratch list of the floor's checks lives exactly while the map room is the current room.
void FreshTakenPositions(ksl::Context& ksl) {
  const Value old = ksl.global[v_g_taken_positions].Get();
  if (old.IsNumber() && old.Real() >= 0 && ksl.Call(f_ds_exists, old, kDsList).Truth()) ksl.Call(f_ds_list_destroy, old);
  ksl.global[v_g_taken_positions] = ksl.Call(f_ds_list_create);
}

// A chest's battle: won opens it, lost keeps it shut; either way it is spent.
void SettleChest(ksl::Context& ksl) {
  auto& g = ksl.global;
  if (!g[v_challenge].Get().Truth()) return;
  const Value chest = ksl.Call(ksl_Script_find_current_room, g[v_choice].Get().Truth() ? kChoiceChest : kChest);
  if (Found(chest)) {
    FieldOf(chest, v_open) = g[v_challenge_passed].Get();
    FieldOf(chest, v_cleared) = true;
  }
  g[v_choice] = 0;
  g[v_challenge] = 0;
  g[v_challenge_passed] = 0;
}

// The enemy of the hero's room: fled from, it stays with what the battle left of it; beaten, it
// goes and its cell empties.
void SettleEnemy(ksl::Context& ksl) {
  auto& g = ksl.global;
  const Value enemy = ksl.Call(ksl_Script_find_current_room, kEnemy);
  if (!Found(enemy)) return;
  if (g[v_smoke_bomb_used].Get().Truth()) {
    g[v_smoke_bomb_used] = 0;
    ksl.self[v_camera_pan] = 1;
    ksl.self[v_teleporting] = 0;
    const Value left = floor_gen::At(g[v_g_stat_value].Get(), kFleeStat, kEnemySide);
    ksl.Call(f_array_set, FieldOf(enemy, v_stats).Get(), kFleeStat, left);
    FieldOf(enemy, v_visible) = 1;
    FieldOf(enemy, v_wounded) = floor_gen::At(g[v_g_wounds].Get(), kEnemySide);
  } else {
    g[v_g_total_enemies] = Value(g[v_g_total_enemies].Get().Real() + 1);
    floor_gen::SetCell(ksl, v_g_types, g[v_g_hero_x].Get().Int(), g[v_g_hero_y].Get().Int(), -1);
    ksl.Call(ksl_Script_destroy_enemy, enemy);
  }
  if (Found(ksl.Call(ksl_Script_find_current_room, kSpot))) ksl.self[v_camera_pan] = 1;
}

void StartTheVisit(ksl::Context& ksl) {
  auto& self = ksl.self;
  if (ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) self[v_camera_scroll_mode] = 0;
  self[v_mouse_state] = 0;
  self[v_mouse_mult] = self[v_mouse_mult_start].Get();
  const double vx = map_screen::ViewX(ksl), vy = map_screen::ViewY(ksl);
  self[v__mouse_xstart] = std::floor(ksl.Call(ksl_Script_get_mouse_x).Real()) - vx;
  self[v__mouse_ystart] = std::floor(ksl.Call(ksl_Script_get_mouse_y).Real()) - vy;
  self[v_timer_start] = ksl.Call(f_get_timer);
  self[v_tooltip_cam_countdown] = kCameraTooltipFrames;
  self[v_tooltip_cam_alpha] = 0;
  self[v_map_fade] = 1;
  ksl.With(kObjInvBtn, [&] {
    if (ksl.self[v_alignment].Get() == Value(0)) return;
    ksl.self[v_x] = Value(ksl.self[v_xstart].Get().Real() + vx);
    ksl.self[v_y] = Value(ksl.self[v_ystart].Get().Real() + vy);
  });
  // Room End put every element that follows the view back at its screen place; the view as it
  // stands takes them all back, or a visit whose view did not move after it (no pan under way)
  // would leave the bar's buttons where the pointer never meets them.
  ksl.Call(ksl_Script_set_camera, vx, vy);
}

}  // namespace

KV_OBJECT_EVENT(obj_map, Other, 4) {
  auto& g = ksl.global;
  FreshTakenPositions(ksl);
  SettleChest(ksl);
  if (g[v_toggle_torch].Get() != Value(-1)) {
    ksl.Call(ksl_Script_toggle_torch, g[v_toggle_torch].Get());
    g[v_toggle_torch] = -1;
  }
  if (g[v_fleet_defeated].Get().Truth()) {
    ksl.self[v_camera_pan] = ksl.self[v_camera_pan_speed].Get();
    ksl.self[v_alarm][kFleetAlarm] = 30;
  }
  SettleEnemy(ksl);
  ksl.self[v_alarm][kPostBattleAlarm] = 1;
  StartTheVisit(ksl);
  if (g[v_g_gamepad_mode_changed].Get().Truth()) {
    g[v_g_gamepad_mode_changed] = 0;
    ksl.Call(ksl_Script_change_gamepad_mode);
  }
}
