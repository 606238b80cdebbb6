// place_hero(room, [animate = true], [checks = true]): moves the hero's figure into a map room
// and carries out what the move itself causes: the history of the last two cells, the room and
// its dark neighbours lit (a bridge room learns which neighbour lies across it), a breakable
// object left uncleared releasing a skeleton, the camera's pan to the room with the step sound,
// a warning at a locked door, the bridge behind the hero collapsing, and the volcanoes' cycle.
// What the room holds runs afterwards, in activate_cell.
#include <cmath>

#include "game/map/generation/Floor.h"
#include "game/map/tiles/MapTiles.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_map_tutorial);
KV_GLOBAL(g_last_hero_x);
KV_GLOBAL(g_last_hero_y);
KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_GLOBAL(g_types);
KV_GLOBAL(g_key_count);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_quick_save);
KV_VARIABLE(x);
KV_VARIABLE(id);
KV_VARIABLE(y);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(hero_xpos);
KV_VARIABLE(hero_ypos);
KV_VARIABLE(lit);
KV_VARIABLE(visited);
KV_VARIABLE(neighbours);
KV_VARIABLE(next_room);
KV_VARIABLE(parent_room);
KV_VARIABLE(second_parent_room);
KV_VARIABLE(type);
KV_VARIABLE(cleared);
KV_VARIABLE(breaking);
KV_VARIABLE(time);
KV_VARIABLE(volcano_stage);
KV_VARIABLE(source);
KV_VARIABLE(trigger_time);
KV_VARIABLE(locked);
KV_VARIABLE(lock_opening);
KV_VARIABLE(text);
KV_VARIABLE(speech_bubble_width);
KV_VARIABLE(depth);
KV_VARIABLE(camera);
KV_VARIABLE(camera_pan);
KV_VARIABLE(camera_pan_speed);
KV_VARIABLE(camera_pan_start_x);
KV_VARIABLE(camera_pan_start_y);
KV_VARIABLE(camera_pan_target_x);
KV_VARIABLE(camera_pan_target_y);
KV_VARIABLE(near_locked_door);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(camera_get_view_x);
KV_FUNCTION(camera_get_view_y);
KV_FUNCTION(irandom);
KV_FUNCTION(string);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(audio_is_playing);
KV_FUNCTION(instance_position);
KV_FUNCTION(instance_place);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(string_width);

KV_DECLARE_SCRIPT(tooltip_clear);
KV_DECLARE_SCRIPT(light_room);
KV_DECLARE_SCRIPT(find_current_room);
KV_DECLARE_SCRIPT(occupy_cell);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(toggle_bottom_bar);
KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(set_camera);
KV_DECLARE_SCRIPT(bridge_collapse);
KV_DECLARE_SCRIPT(vfx_create);

using ksl::Value;
using map_tiles::FieldOf;
using map_tiles::Found;

namespace {

using namespace assets;
constexpr int32_t kRiverRoom = 7, kBridgeRoom = 8, kBreakable = 15, kWhirlpoolRoom = 20, kVolcano = 23;
constexpr int32_t kIsland = 25, kEnemy = 30, kHeroSpot = 33;
constexpr int32_t kSoundWhirlpool = 133, kSoundWhirlpoolBusy = 15;
constexpr int32_t kVolcanoEffect = 511;

Value TypeAt(ksl::Context& ksl, const Value& x, const Value& y) {
  return floor_gen::Cell(ksl, v_g_types, x.Int(), y.Int());
}

// The history's newest entry becomes the cell being left.
void ShiftHistory(ksl::Context& ksl) {
  auto& g = ksl.global;
  g[v_g_last_hero_x][1] = g[v_g_last_hero_x][0].Get();
  g[v_g_last_hero_y][1] = g[v_g_last_hero_y][0].Get();
  g[v_g_last_hero_x][0] = g[v_g_hero_x].Get();
  g[v_g_last_hero_y][0] = g[v_g_hero_y].Get();
}

void LightAround(ksl::Context& ksl, const Value& room) {
  FieldOf(room, v_lit) = true;
  FieldOf(room, v_visited) = true;
  const bool bridge = TypeAt(ksl, FieldOf(room, v_xpos), FieldOf(room, v_ypos)) == Value(kBridgeRoom);
  const Value neighbours = FieldOf(room, v_neighbours).Get();
  for (int32_t i = 0; i < ksl.Call(f_ds_list_size, neighbours).Int(); ++i) {
    const Value n = ksl.Call(f_ds_list_find_value, neighbours, i);
    if (FieldOf(n, v_lit).Get().Truth()) continue;
    ksl.Call(ksl_Script_light_room, n);
    // The other neighbour, lit only now, is the room across the bridge.
    if (bridge && FieldOf(room, v_next_room).Get() == Value(-1)) FieldOf(room, v_next_room) = n;
  }
}

// A breakable object left standing in the room being left lets out a skeleton there.
void ReleaseSkeleton(ksl::Context& ksl) {
  const Value breakable = ksl.Call(ksl_Script_find_current_room, kBreakable);
  if (!Found(breakable) || FieldOf(breakable, v_cleared).Get().Truth()) return;
  const Value home = FieldOf(breakable, v_parent_room).Get();
  const Value cx = FieldOf(home, v_xpos).Get(), cy = FieldOf(home, v_ypos).Get();
  const Value skeleton = ksl.Call(ksl_Script_occupy_cell, kEnemy, cx, cy, false, false, "skeleton");
  // A room with no spot left for it keeps its cell as it was: an enemy cell without an enemy
  // would start a battle against whatever the tables last held.
  if (Found(skeleton)) {
    FieldOf(skeleton, v_x) = FieldOf(breakable, v_x).Get();
    FieldOf(skeleton, v_y) = FieldOf(breakable, v_y).Get();
    floor_gen::SetCell(ksl, v_g_types, cx.Int(), cy.Int(), kEnemy);
  }
  FieldOf(breakable, v_cleared) = true;
  FieldOf(breakable, v_breaking) = true;
}

void StepSound(ksl::Context& ksl) {
  const Value type = TypeAt(ksl, ksl.global[v_g_hero_x], ksl.global[v_g_hero_y]);
  const Value prefix = type == Value(kRiverRoom) ? "snd_step_water_" : "snd_map_step_";
  Value sound = ksl.Call(f_asset_get_index, prefix + ksl.Call(f_string, ksl.Call(f_irandom, 2)));
  if (type == Value(kWhirlpoolRoom)) {
    sound = ksl.Call(f_audio_is_playing, kSoundWhirlpool).Truth() ? kSoundWhirlpoolBusy : kSoundWhirlpool;
  }
  ksl.Call(ksl_Script_sound_play, sound);
}

// Run on the map controller: the hero's cell, the hero spots' animation and the pan to the room.
void PanToRoom(ksl::Context& ksl, const Value& room, bool animate) {
  auto& self = ksl.self;
  ksl.global[v_g_hero_x] = FieldOf(room, v_xpos).Get();
  ksl.global[v_g_hero_y] = FieldOf(room, v_ypos).Get();
  const Value camera = self[v_camera].Get();
  const double sx = ksl.Call(f_camera_get_view_x, camera).Real(), sy = ksl.Call(f_camera_get_view_y, camera).Real();
  self[v_camera_pan_start_x] = sx;
  self[v_camera_pan_start_y] = sy;
  ksl.With(kObjMapInteractable, [&] {
    if (ksl.self[v_type].Get() == Value(kHeroSpot)) ksl.self[v_time] = 0;
  });
  if (animate) StepSound(ksl);
  const double tx = FieldOf(room, v_hero_xpos).Get().Real() - 240, ty = FieldOf(room, v_hero_ypos).Get().Real() - 135;
  self[v_camera_pan_target_x] = tx;
  self[v_camera_pan_target_y] = ty;
  const double distance = std::hypot(tx - sx, ty - sy);
  if (distance > 0) {
    self[v_camera_pan_speed] = 10 / distance;  // about a step per 10 pixels
    self[v_camera_pan] = animate ? self[v_camera_pan_speed].Get() : Value(1);
  } else {
    // Already there: the pan ends on the next step, its speed finite.
    self[v_camera_pan_speed] = 1;
    self[v_camera_pan] = 1;
  }
}

// Run on the map controller, for a locked door of the entered room: the lock's sound and one
// bubble saying whether a key can open it.
void WarnOfLockedDoor(ksl::Context& ksl) {
  auto& self = ksl.self;
  self[v_near_locked_door] = true;
  ksl.Call(ksl_Script_sound_play, kSoundBubble);
  ksl.With(kObjSpeechBubble, [&] { ksl.Call(f_instance_destroy); });
  const Value bubble = ksl.Call(ksl_Script_instance_create, 448, 200, kObjSpeechBubble);
  const Value zone = ksl.global[v_g_current_zone].Get();
  const int32_t zoneText = zone == Value(0) ? 998 : zone == Value(2) ? 999 : 1003;
  const bool keys = ksl.global[v_g_key_count].Get().Real() > 0;
  const Value text = ksl.Call(ksl_Script_gtxt, 1001 + (keys ? 1 : 0), ksl.Call(ksl_Script_gtxt, zoneText));
  FieldOf(bubble, v_text) = text;
  if (!ksl.global[v_g_gamepad_mode_enabled].Get().Truth()) ksl.Call(ksl_Script_toggle_bottom_bar, true);
  ksl.Call(ksl_Script_font_set, 3);
  FieldOf(bubble, v_speech_bubble_width) = ksl.Call(f_string_width, text) + Value(20);
  const Value camera = self[v_camera].Get();
  ksl.Call(ksl_Script_set_camera, ksl.Call(f_camera_get_view_x, camera), ksl.Call(f_camera_get_view_y, camera));
}

void CheckLockedDoors(ksl::Context& ksl, const Value& room) {
  ksl.With(map_tiles::kObjDoor, [&] {
    auto& door = ksl.self;
    if (!door[v_locked].Get().Truth() || door[v_lock_opening].Get().Truth()) return;
    if (door[v_parent_room].Get() != room && door[v_second_parent_room].Get() != room) return;
    ksl.With(kObjMap, [&] { WarnOfLockedDoor(ksl); });
  });
}

// A bridge room collapses behind the hero only towards the room across it, an island room
// whichever way; never while a quick save is being restored.
void CollapseBehind(ksl::Context& ksl, const Value& room) {
  const Value lx = ksl.global[v_g_last_hero_x][0].Get(), ly = ksl.global[v_g_last_hero_y][0].Get();
  const Value type = TypeAt(ksl, lx, ly);
  if (type != Value(kBridgeRoom) && type != Value(kIsland)) return;
  Value across = -1;
  if (!ksl.global[v_g_quick_save].Get().Truth()) {
    const Value left = ksl.Call(f_instance_position, lx * Value(map_tiles::kCell), ly * Value(map_tiles::kCell),
                                map_tiles::kObjRoom);
    if (Found(left)) across = FieldOf(left, v_next_room).Get();
  }
  if (type == Value(kIsland) || across == room) ksl.Call(ksl_Script_bridge_collapse, room);
}

// Each volcano steps through 1, 2, 3; at 1 its lava flows and a structure standing on it smokes.
void CycleVolcanoes(ksl::Context& ksl) {
  ksl.With(kObjMapInteractable, [&] {
    auto& volcano = ksl.self;
    if (volcano[v_type].Get() != Value(kVolcano)) return;
    Value stage = volcano[v_volcano_stage].Get() + Value(1);
    if (stage >= Value(4)) stage = 1;
    volcano[v_volcano_stage] = stage;
    if (stage != Value(1)) return;
    const Value id = volcano[v_id].Get();
    ksl.With(kObjLava, [&] {
      if (ksl.self[v_source].Get() == id) ksl.self[v_trigger_time] = 1;
    });
    const Value onIt = ksl.Call(f_instance_place, volcano[v_x].Get(), volcano[v_y].Get(), kObjMapInteractable);
    if (!Found(onIt)) return;
    const Value fx = ksl.Call(ksl_Script_vfx_create, FieldOf(onIt, v_x).Get(), FieldOf(onIt, v_y).Get(), kVolcanoEffect, 6);
    if (Found(fx)) FieldOf(fx, v_depth) = 10;
  });
}

}  // namespace

KV_SCRIPT(place_hero) {
  const Value room = args[0];
  const bool animate = args.Count() < 2 || args[1].Truth();
  const bool checks = args.Count() < 3 || args[2].Truth();
  auto& g = ksl.global;
  if (g[v_g_map_tutorial].Get().Truth() && floor_gen::At(g[v_g_last_hero_x].Get(), 0) != Value(-100)) {
    ksl.Call(ksl_Script_tooltip_clear);
    g[v_g_map_tutorial] = false;
  }
  ShiftHistory(ksl);
  LightAround(ksl, room);
  if (checks) ReleaseSkeleton(ksl);
  ksl.With(kObjMap, [&] {
    PanToRoom(ksl, room, animate);
    ksl.self[v_near_locked_door] = false;
  });
  if (checks) CheckLockedDoors(ksl, room);
  CollapseBehind(ksl, room);
  CycleVolcanoes(ksl);
  return Value();
}
