// The map controller's floor build: while a generation phase runs, each step spends about a
// millisecond on passes of work (one room of a phase per pass), fills and dresses the floor in
// the pass that ends phase 5, waits out the build's first 90 steps in phase 7, and then plays the
// zone's music, saves a checkpoint and hands the floor over.
#include "game/map/FloorDriver.h"
#include "game/map/MapStep.h"
#include "game/items/ItemRecord.h"
#include "game/map/tiles/MapTiles.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_fgeneration_phase);
KV_GLOBAL(g_generation_time);
KV_GLOBAL(g_generation_stack);
KV_GLOBAL(g_generation_pointer);
KV_GLOBAL(g_generation_x);
KV_GLOBAL(g_generation_y);
KV_GLOBAL(g_generation_from_file);
KV_GLOBAL(g_loading_level);
KV_GLOBAL(g_huge_room);
KV_GLOBAL(g_map_generation_error);
KV_GLOBAL(g_map_cells);
KV_GLOBAL(g_rooms);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_quick_save);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_quest_intro);
KV_GLOBAL(g_current_quest_slot);
KV_GLOBAL(g_fleet_resist_tip);
KV_GLOBAL(cam_mode);
KV_GLOBAL(switch_activated_tooltip_shown);
KV_GLOBAL(checkpoint_save);
KV_GLOBAL(in_battle);
KV_VARIABLE(id);
KV_VARIABLE(first);
KV_VARIABLE(camera_scroll_mode);
KV_VARIABLE(generate_countdown);
KV_VARIABLE(generation_attempts);
KV_VARIABLE(queued_id);
KV_VARIABLE(locked);
KV_VARIABLE(depth);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(alarm);
KV_FUNCTION(get_timer);
KV_FUNCTION(event_user);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(ds_list_delete);
KV_FUNCTION(ds_list_destroy);
KV_DECLARE_SCRIPT(generate_room);
KV_DECLARE_SCRIPT(generation_next_phase);
KV_DECLARE_SCRIPT(resize_room);
KV_DECLARE_SCRIPT(build_room);
KV_DECLARE_SCRIPT(connect_room);
KV_DECLARE_SCRIPT(curve_room);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(bgm_stop);
KV_DECLARE_SCRIPT(bgm_zone_play);
KV_DECLARE_SCRIPT(is_boss_floor_real);
KV_DECLARE_SCRIPT(save_game);
KV_DECLARE_SCRIPT(activate_cell);
KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(toggle_torch);
KV_DECLARE_SCRIPT(trace);

using ksl::Value;

namespace map_screen {
namespace {

using map_tiles::kObjBridge;
using map_tiles::kObjDoor;
using map_tiles::kObjRoom;

using namespace assets;
constexpr double kBudget = 1000;    // microseconds of passes per step
constexpr int32_t kBuildSteps = 90;  // the least steps a build lasts, countdown included
constexpr int32_t kTorch = 95;
constexpr int32_t kWaypointCheck = 4, kRoomLinks = 2, kBridgeTiles = 0;

bool Failed(ksl::Context& ksl) { return ksl.global[v_g_map_generation_error].Get().Truth(); }
int32_t Phase(ksl::Context& ksl) { return ksl.global[v_g_fgeneration_phase].Get().Int(); }

// Phase 1's unit: the next six queued values make one room.
void NextQueuedRoom(ksl::Context& ksl) {
  const Value stack = ksl.global[v_g_generation_stack].Get();
  if (ksl.Call(f_ds_list_size, stack).Int() == 0) {
    ksl.Call(ksl_Script_generation_next_phase);
    return;
  }
  Value e[6];
  for (Value& v : e) {
    v = ksl.Call(f_ds_list_find_value, stack, 0);
    ksl.Call(f_ds_list_delete, stack, 0);
  }
  ksl.global[v_g_generation_pointer] = 0;
  ksl.Call(ksl_Script_generate_room, e[0], e[1], e[2], e[3], e[4], e[5]);
}

// The next room of the grid after the phase's cursor, column by column; false past the last.
bool NextRoom(ksl::Context& ksl, int32_t& c, int32_t& r) {
  auto& g = ksl.global;
  int32_t from = 0;
  if (ksl.self[v_first].Get().Truth()) {
    from = g[v_g_generation_x].Get().Int() * 9 + g[v_g_generation_y].Get().Int() + 1;
  } else {
    ksl.self[v_first] = true;
  }
  const Value rooms = g[v_g_rooms].Get();
  for (int32_t cell = from; cell < 81; ++cell) {
    c = cell / 9;
    r = cell % 9;
    if (items::At(rooms, c, r) != Value(-1)) {
      g[v_g_generation_x] = c;
      g[v_g_generation_y] = r;
      return true;
    }
  }
  return false;
}

// One room's work in phases 2-5; false when it ended the step.
bool ProcessRoom(ksl::Context& ksl, int32_t phase, int32_t c, int32_t r) {
  auto& g = ksl.global;
  const bool startRoom = (c == 0 && r == 0) || (c == 0 && r == 1 && ksl.Call(ksl_Script_get_chapter) == Value(1));
  if (phase == 2 && g[v_g_generation_from_file].Get().Truth() && !g[v_g_loading_level].Get().Truth() &&
      (!g[v_g_huge_room].Get().Truth() || !startRoom)) {
    ksl.Call(ksl_Script_resize_room, c, r);
  }
  if (phase == 3) ksl.Call(ksl_Script_build_room, c, r);
  if (phase == 4) ksl.Call(ksl_Script_connect_room, c, r);
  if (Failed(ksl)) {
    RebuildFloor(ksl, phase == 2 ? "room resizing" : phase == 3 ? "room building" : phase == 4 ? "room connection"
                                                                                                : "room shaping");
    return false;
  }
  if (phase == 5) {
    if (g[v_g_current_zone].Get() < Value(4)) ksl.Call(ksl_Script_curve_room, c, r);
    if (g[v_g_generation_from_file].Get().Truth() && !PlaceFixedRoomContents(ksl, c, r)) return false;
  }
  return true;
}

// What the pass that ends phase 5 places: the rooms' links, the locked doors' depth, the
// contents of a generated floor, the dressing, a quick save's state, the bridges' tiles.
bool PlaceContents(ksl::Context& ksl) {
  auto& g = ksl.global;
  ksl.With(kObjRoom, [&] { ksl.Call(f_event_user, kRoomLinks); });
  ksl.With(kObjDoor, [&] {
    if (ksl.self[v_locked].Get().Truth()) ksl.self[v_depth] = 40;
  });
  if (!g[v_g_generation_from_file].Get().Truth()) PopulateGeneratedFloor(ksl);
  if (!DressFloor(ksl)) return false;
  if (g[v_g_quick_save].Get().Truth()) RestoreSavedFloor(ksl);
  ksl.With(kObjBridge, [&] { ksl.Call(f_event_user, kBridgeTiles); });
  // The contents end by turning the torch's display on for a hero who carries one, so the
  // enemies' goods show on the floor as soon as it is built, not only after a later room start.
  if (ksl.Call(ksl_Script_inv_count, kTorch) != Value(0)) ksl.Call(ksl_Script_toggle_torch, true);
  ksl.Call(f_ds_list_destroy, g[v_g_generation_stack].Get());
  ksl.Call(f_ds_list_destroy, g[v_g_map_cells].Get());
  g[v_g_fgeneration_phase] = 7;
  return true;
}

// One unit of the build; false when it ended the step.
bool Pass(ksl::Context& ksl) {
  auto& g = ksl.global;
  if (Phase(ksl) == 1) NextQueuedRoom(ksl);
  const int32_t phase = Phase(ksl);
  if (phase <= 1 || phase > 5) return true;
  int32_t c = 0, r = 0;
  if (NextRoom(ksl, c, r)) return ProcessRoom(ksl, phase, c, r);
  ksl.Call(ksl_Script_generation_next_phase);
  if (Phase(ksl) == 5) {
    if (!g[v_g_generation_from_file].Get().Truth()) ksl.With(kObjRoom, [&] { ksl.Call(f_event_user, kWaypointCheck); });
    if (Failed(ksl)) {
      RebuildFloor(ksl, "the waypoint check");
      ksl.Call(ksl_Script_trace, "generic error");
      return false;
    }
    CompleteTerrain(ksl);
  }
  if (Phase(ksl) == 6) return PlaceContents(ksl);
  return true;
}

void SetControlAlarm(ksl::Context& ksl) {
  ksl.With(kObjControl, [&] { ksl.self[v_alarm][5] = 30; });
}

// The floor handed over: the zone's music, the checkpoint, a battle taken up again, the tips.
void FinishBuild(ksl::Context& ksl) {
  auto& g = ksl.global;
  g[v_g_fgeneration_phase] = 0;
  g[v_g_generation_time] = 0;
  ksl.self[v_generation_attempts] = 0;
  ksl.Call(ksl_Script_bgm_zone_play, 1);
  const bool boss = ksl.Call(ksl_Script_is_boss_floor_real).Truth() && !g[v_g_challenge_mode].Get().Truth();
  if (g[v_checkpoint_save].Get().Truth() && !boss) ksl.Call(ksl_Script_save_game, true);
  g[v_checkpoint_save] = true;
  if (g[v_in_battle].Get().Truth()) {
    ksl.With(kObjRoom, [&] {
      if (ksl.self[v_xpos].Get() == g[v_g_hero_x].Get() && ksl.self[v_ypos].Get() == g[v_g_hero_y].Get()) {
        ksl.Call(ksl_Script_activate_cell, ksl.self[v_id].Get());
      }
    });
  }
  if (g[v_g_quest_progression].Get() == Value(30009)) SetControlAlarm(ksl);
  const Value chapter = ksl.Call(ksl_Script_get_chapter);
  if ((chapter == Value(2) || chapter == Value(3)) &&
      items::At(g[v_g_quest_intro].Get(), g[v_g_current_quest_slot].Get().Int()) == Value(1)) {
    SetControlAlarm(ksl);
  }
  if (chapter == Value(4) && !g[v_g_fleet_resist_tip].Get().Truth()) SetControlAlarm(ksl);
}

}  // namespace

bool BuildFloorStep(ksl::Context& ksl) {
  auto& g = ksl.global;
  auto& self = ksl.self;
  g[v_switch_activated_tooltip_shown] = false;
  if (g[v_g_gamepad_mode_enabled].Get().Truth() || g[v_cam_mode].Get() == Value(0)) self[v_camera_scroll_mode] = 0;
  const Value floor = g[v_g_dungeon_floor].Get();
  if (floor == Value(1) || (ksl.Call(ksl_Script_get_chapter) == Value(4) && floor == Value(4))) {
    ksl.With(kObjMusic, [&] { ksl.self[v_queued_id] = -1; });
    ksl.Call(ksl_Script_bgm_stop);
  }
  if (g[v_g_generation_time].Get() == Value(0)) self[v_generation_attempts] = 0;  // a new floor's build
  if (self[v_generate_countdown].Get() > Value(0)) {
    self[v_generate_countdown] = self[v_generate_countdown].Get() - Value(1);
    g[v_g_generation_time] = g[v_g_generation_time].Get() + Value(1);
    return false;
  }
  // Passes until the step's budget is spent; the wait of phase 7 has no work to spend it on (and
  // a clock that stands still would never end it).
  const double start = ksl.Call(f_get_timer).Real();
  do {
    if (!Pass(ksl)) return false;
  } while (Phase(ksl) != 7 && Phase(ksl) != 0 && ksl.Call(f_get_timer).Real() - start < kBudget);
  g[v_g_generation_time] = g[v_g_generation_time].Get() + Value(1);
  if (Phase(ksl) == 7 && g[v_g_generation_time].Get() >= Value(kBuildSteps)) FinishBuild(ksl);
  return true;
}

}  // namespace map_screen
