// obj_map, Create: the map controller readies the map screen before any floor build: the zone's
// generation parameters and tile set, the background's colour, the floor, deep-floor and wall
// layers with their tilemaps, the camera, the bottom bar, the hero's passive and shard icons
// (always built afresh), the map tutorial's first tip, and every field its other events read.
// The map room becomes persistent, so the floor survives the trips to the battle room.
#include <iterator>

#include "game/map/MapController.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

// Sets up the map controller in an order the later steps rely on: sizes and tile set go into
// globals first, then the layers are made, then the tilemaps that read both. The zone's row in
// kZoneLooks drives the look and the room sizes, and a zone without a row leaves those globals as
// they were. The helpers write straight to the instance and the globals and return nothing except
// the row. The starting values matter to the other events, since Draw and the alarms read these
// fields without checking that they exist.
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_map_tutorial);
KV_GLOBAL(g_taken_positions);
KV_GLOBAL(g_tilemap_width);
KV_GLOBAL(g_tilemap_height);
KV_GLOBAL(g_current_tileset);
KV_GLOBAL(g_room_spacing);
KV_GLOBAL(g_min_room_width);
KV_GLOBAL(g_min_room_height);
KV_GLOBAL(g_floor_tilemap);
KV_GLOBAL(g_deep_floor_tilemap);
KV_GLOBAL(g_wall_tilemap);
KV_GLOBAL(cam_mode);
KV_GLOBAL(cam_mode_changed);
KV_GLOBAL(room_hover_saved_on);
KV_VARIABLE(floor_layer);
KV_VARIABLE(deep_floor_layer);
KV_VARIABLE(wall_layer);
KV_GLOBAL(ember_of_destruction);
KV_GLOBAL(drop_of_nourishment);
KV_GLOBAL(shield_of_courage);
KV_VARIABLE(GUI);
KV_VARIABLE(depth);
KV_VARIABLE(room_persistent);
KV_VARIABLE(view_camera);
KV_VARIABLE(camera);
KV_VARIABLE(drag);
KV_VARIABLE(drag_x);
KV_VARIABLE(drag_y);
KV_VARIABLE(camera_pan);
KV_VARIABLE(camera_pan_speed);
KV_VARIABLE(camera_scroll_speed);
KV_VARIABLE(camera_scroll_indent);
KV_VARIABLE(camera_scroll_mode);
KV_VARIABLE(camera_pan_start_x);
KV_VARIABLE(camera_pan_start_y);
KV_VARIABLE(camera_pan_target_x);
KV_VARIABLE(camera_pan_target_y);
KV_VARIABLE(hover_time);
KV_VARIABLE(hover_speed);
KV_VARIABLE(hover_surf);
KV_VARIABLE(mouse_state);
KV_VARIABLE(mouse_mult_start);
KV_VARIABLE(mouse_mult);
KV_VARIABLE(_mouse_xstart);
KV_VARIABLE(_mouse_ystart);
KV_VARIABLE(timer_start);
KV_VARIABLE(tooltip_cam_countdown);
KV_VARIABLE(tooltip_cam_alpha);
KV_VARIABLE(teleporting);
KV_VARIABLE(teleporting_speed);
KV_VARIABLE(teleporting_max);
KV_VARIABLE(teleport_out);
KV_VARIABLE(fishing);
KV_VARIABLE(fishing_speed);
KV_VARIABLE(fishing_max);
KV_VARIABLE(chibi_wait);
KV_VARIABLE(chibi_heal);
KV_VARIABLE(chibi_heal_speed);
KV_VARIABLE(chibi_heal_max);
KV_VARIABLE(chibi_hurt);
KV_VARIABLE(chibi_hurt_speed);
KV_VARIABLE(chibi_hurt_max);
KV_VARIABLE(chibi_death);
KV_VARIABLE(chibi_death_speed);
KV_VARIABLE(chibi_death_max);
KV_VARIABLE(chibi_stamina_down);
KV_VARIABLE(chibi_stamina_down_speed);
KV_VARIABLE(chibi_stamina_down_max);
KV_VARIABLE(spinning);
KV_VARIABLE(near_locked_door);
KV_VARIABLE(paused_by_transit);
KV_VARIABLE(boss_transit_surface);
KV_VARIABLE(boss_transit_dur);
KV_VARIABLE(boss_transit_countdown);
KV_VARIABLE(boss_transit_type);
KV_VARIABLE(boss_transit_starting_in);
KV_VARIABLE(map_fade);
KV_VARIABLE(map_fade_ready);
KV_VARIABLE(generate_countdown);
KV_VARIABLE(generate_countdown_def);
KV_VARIABLE(textures_loaded);
KV_VARIABLE(testing_text);
KV_VARIABLE(journal_track_enabled);
KV_VARIABLE(enemy_tiers);
KV_VARIABLE(enemy_number);
KV_VARIABLE(enemy_current);
KV_FUNCTION(ds_list_create);
KV_FUNCTION(make_colour_rgb);
KV_FUNCTION(layer_get_id);
KV_FUNCTION(layer_background_get_id);
KV_FUNCTION(layer_background_blend);
KV_FUNCTION(layer_create);
KV_FUNCTION(layer_tilemap_create);
KV_FUNCTION(sprite_get_number);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(array_create);
KV_FUNCTION(show_debug_message);

KV_DECLARE_SCRIPT(create_bottom_bar_btn);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(create_status_effect);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(show_tooltip);

using ksl::Value;
using namespace map_screen;

namespace {

using namespace assets;
// Object indices for the GUI field, copied in this order. The array's length is taken from this
// table, so an added entry needs no other change here.
constexpr int32_t kGuiObjects[] = {90, 84, 83, 91, 72, 87, 38, 22, 31, 10, 20};
constexpr int32_t kBottomBar[] = {120, 121, 134, 155, 173, 185};

// The zone's row, or null for a zone outside the table (the save reader refuses one).
const ZoneLook* Zone(ksl::Context& ksl) {
  // Returns a pointer into the constant table, so the caller must not free it and must be ready
  // for null. Zone 2, for example, gives the address of kZoneLooks[2].
  const Value zone = ksl.global[v_g_current_zone].Get();
  for (int32_t z = 0; z < kZones; ++z) {
    if (zone == Value(z)) return &kZoneLooks[z];
  }
  ksl.Call(f_show_debug_message, "obj_map: the zone is not one of 0-5; the zone's values are kept");
  return nullptr;
}

// Without a zone row the background keeps its colour and the walls stand above the floors.
void MakeLayers(ksl::Context& ksl, const ZoneLook* look) {
  auto& g = ksl.global;
  auto& self = ksl.self;
  // The layer named Background belongs to the room itself; it is looked up and tinted here, not
  // created.
  if (look) {
    const Value background = ksl.Call(f_layer_background_get_id, ksl.Call(f_layer_get_id, "Background"));
    ksl.Call(f_layer_background_blend, background, ksl.Call(f_make_colour_rgb, look->red, look->green, look->blue));
  }
  // The three layer ids must be stored before the tilemap lambda runs, because it reads them back
  // from the instance by field name.
  self[v_floor_layer] = ksl.Call(f_layer_create, kFloorDepth);
  self[v_deep_floor_layer] = ksl.Call(f_layer_create, kDeepFloorDepth);
  // Without a row the first zone's wall depth stands in, so a wall layer exists in any case and
  // the wall tilemap has a layer to go on.
  self[v_wall_layer] = ksl.Call(f_layer_create, look ? look->wallDepth : kZoneLooks[0].wallDepth);
  const auto tilemap = [&](const ksl::Name& layer) {
    // Each tilemap starts at the room's origin and takes its tile set and its size in cells from
    // the globals, so those must be set before MakeLayers is called.
    return ksl.Call(f_layer_tilemap_create, self[layer].Get(), 0, 0, g[v_g_current_tileset].Get(),
                    g[v_g_tilemap_width].Get(), g[v_g_tilemap_height].Get());
  };
  g[v_g_floor_tilemap] = tilemap(v_floor_layer);
  g[v_g_deep_floor_tilemap] = tilemap(v_deep_floor_layer);
  g[v_g_wall_tilemap] = tilemap(v_wall_layer);
}

// An animation of the hero figure: off, its speed, and its last step at that speed.
void Animation(ksl::Context& ksl, const ksl::Name& flag, const ksl::Name& speed, const ksl::Name& limit,
               int32_t steps, int32_t sprite) {
  // The flag doubles as the step counter, and false counts as 0. The field called speed holds
  // steps per frame, so a larger value plays slower.
  ksl.self[flag] = false;
  ksl.self[speed] = steps;
  // The last step that still shows the last frame. A sprite of 8 frames at 3 steps each gives 8 *
  // 3 - 1 = 23, and 23 / 3 rounds down to frame 7; step 24 would ask for a ninth frame.
  ksl.self[limit] = ksl.Call(f_sprite_get_number, sprite) * ksl.self[speed].Get() - Value(1);
}

// Clears the old icons first, then sets the three shard flags, then makes the passive's icon and
// the shard's. The flags must be written before the icon tests at the end, which read them back.
void StatusIcons(ksl::Context& ksl) {
  ksl.With(kObjStatusEffect, [&] { ksl.Call(f_instance_destroy); });
  const bool challenge = ksl.global[v_g_challenge_mode].Get().Truth();
  const Value chapter = ksl.Call(ksl_Script_get_chapter);
  const int32_t hero = ksl.global[v_g_character_class].Get().Int();
  // Shards count in chapter 3 outside challenge mode and nowhere else.
  const bool shards = chapter == Value(3) && !challenge;
  // All three flags are written each time, so a flag left over from another hero or chapter is
  // cleared. Hero 2 in chapter 3 ends up with the second flag true and the others false.
  ksl.global[v_ember_of_destruction][0] = shards && hero == 3;
  ksl.global[v_drop_of_nourishment][0] = shards && hero == 2;
  ksl.global[v_shield_of_courage][0] = shards && hero == 1;
  // Texts come in pairs: the number given and the one after it. The trailing 0 is the side, passed
  // outright here.
  const auto icon = [&](int32_t index, int32_t text) {
    ksl.Call(ksl_Script_create_status_effect, index, ksl.Call(ksl_Script_gtxt, text), ksl.Call(ksl_Script_gtxt, text + 1), 0);
  };
  if (hero != 0) {
    // The class's own passive takes the side's default.
    ksl.Call(ksl_Script_create_status_effect, 28 + hero, ksl.Call(ksl_Script_gtxt, 3055 + 2 * hero),
             ksl.Call(ksl_Script_gtxt, 3056 + 2 * hero));
  } else if (chapter >= Value(4) || challenge) {
    // Hero 0 has no passive icon in chapters 1 to 3 unless challenge mode is on. Its numbers do
    // not follow the formula above: it would give 28 and 3055 for hero 0.
    icon(32, 3065);
  }
  if (ksl.global[v_ember_of_destruction][0].Get().Truth()) icon(13, 3025);
  if (ksl.global[v_drop_of_nourishment][0].Get().Truth()) icon(14, 3027);
  if (ksl.global[v_shield_of_courage][0].Get().Truth()) icon(15, 3029);
}

}  // namespace

KV_OBJECT_EVENT(obj_map, Create, 0) {
  auto& g = ksl.global;
  auto& self = ksl.self;
  g[v_g_taken_positions] = ksl.Call(f_ds_list_create);
  // Width and height are counted in cells, and the tilemaps are made with them further down.
  g[v_g_tilemap_width] = 80;
  g[v_g_tilemap_height] = 67;
  const ZoneLook* look = Zone(ksl);
  if (look) {
    g[v_g_current_tileset] = look->tileset;
    g[v_g_room_spacing] = look->roomSpacing;
    // Challenge mode raises both minimums by one, so a row with 5 by 4 gives 6 by 5.
    const int32_t larger = g[v_g_challenge_mode].Get().Truth() ? 1 : 0;
    g[v_g_min_room_width] = look->minWidth + larger;
    g[v_g_min_room_height] = look->minHeight + larger;
  }
  MakeLayers(ksl, look);

  self[v_drag_x] = 0;
  self[v_drag_y] = 0;
  self[v_drag] = false;
  self[v_camera] = self[v_view_camera][0].Get();
  // Zero means no pan is running. Alarm 6 starts one by copying the speed into this field, so the
  // speed must stay above zero.
  self[v_camera_pan] = 0;
  self[v_camera_pan_speed] = 0.1;
  // A pan that Room Start restarts before the hero was ever placed stays at the room's origin.
  for (const ksl::Name* end : {&v_camera_pan_start_x, &v_camera_pan_start_y, &v_camera_pan_target_x, &v_camera_pan_target_y}) {
    self[*end] = 0;
  }
  self[v_camera_scroll_speed] = 6;
  self[v_camera_scroll_indent] = 10;
  self[v_camera_scroll_mode] = g[v_g_gamepad_mode_enabled].Get().Truth() ? 0 : 1;
  g[v_cam_mode] = 1;
  g[v_cam_mode_changed] = false;
  self[v_hover_time] = 0;
  self[v_hover_speed] = 3;
  // No surface yet: Draw tests this id with surface_exists and makes the surface the first time a
  // room is highlighted.
  self[v_hover_surf] = -1;
  self[v_mouse_state] = 0;
  self[v_mouse_mult_start] = -0.25;
  self[v_mouse_mult] = 0;
  self[v__mouse_xstart] = -1;
  self[v__mouse_ystart] = -1;
  self[v_timer_start] = 0;
  self[v_tooltip_cam_countdown] = 0;
  self[v_tooltip_cam_alpha] = 0;
  // The array is created at full length and then filled through the runtime's raw setter, which
  // takes the instance as the array's owner. It is stored in the field only once complete.
  Value gui = ksl.Call(f_array_create, int32_t(std::size(kGuiObjects)), 0);
  for (size_t i = 0; i < std::size(kGuiObjects); ++i) {
    const Value object = kGuiObjects[i];
    Array_SetValue(gui.Raw(), object.Raw(), self.Object(), int32_t(i));
  }
  self[v_GUI] = gui;
  // The usual depth; Draw changes it to 40 while it highlights a room in zone 2 and back to 100 in
  // the others.
  self[v_depth] = 100;
  // A persistent room does not run Create again when it is entered anew, so the values set here
  // are not reset on a return to the map.
  self[v_room_persistent] = true;

  // The last two arguments are the steps per frame and the sprite whose frame count sets the
  // limit. Draw divides the teleport counter by the same speed field, so the two must stay in
  // step.
  Animation(ksl, v_teleporting, v_teleporting_speed, v_teleporting_max, 3, 815);
  self[v_teleport_out] = false;
  Animation(ksl, v_fishing, v_fishing_speed, v_fishing_max, 6, 923);
  self[v_chibi_wait] = false;
  Animation(ksl, v_chibi_heal, v_chibi_heal_speed, v_chibi_heal_max, 4, 387);
  Animation(ksl, v_chibi_hurt, v_chibi_hurt_speed, v_chibi_hurt_max, 6, 292);
  Animation(ksl, v_chibi_death, v_chibi_death_speed, v_chibi_death_max, 6, 922);
  Animation(ksl, v_chibi_stamina_down, v_chibi_stamina_down_speed, v_chibi_stamina_down_max, 6, 1010);
  self[v_spinning] = false;
  self[v_near_locked_door] = false;

  for (int32_t type : kBottomBar) ksl.Call(ksl_Script_create_bottom_bar_btn, type);
  StatusIcons(ksl);
  // Needs both the tutorial flag and a chapter no higher than 1.
  if (g[v_g_map_tutorial].Get().Truth() && ksl.Call(ksl_Script_get_chapter) <= Value(1)) {
    ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, 940), false, -1, false, 0, 33);
  }

  self[v_paused_by_transit] = false;
  self[v_boss_transit_surface] = 0;
  self[v_boss_transit_dur] = 120;
  self[v_boss_transit_countdown] = 0;
  self[v_boss_transit_type] = 0;
  self[v_boss_transit_starting_in] = 0;
  self[v_map_fade] = 1;
  self[v_map_fade_ready] = 0;
  self[v_generate_countdown] = 0;
  self[v_generate_countdown_def] = 60;
  self[v_textures_loaded] = false;
  self[v_testing_text] = "";
  g[v_room_hover_saved_on] = -1;
  self[v_journal_track_enabled] = true;
  // An array of length 0 rather than a number, so code that asks for its length gets 0 before any
  // enemy is listed.
  self[v_enemy_tiers] = ksl.Call(f_array_create, 0);
  self[v_enemy_number] = 0;
  self[v_enemy_current] = 0;
}
