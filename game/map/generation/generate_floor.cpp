// generate_floor(reset = true): starts the build of a floor. The floor state goes back to its
// start, a full start seeds the random generator and makes the build's lists, what the previous
// floor left on the map goes, the cells are laid out (from the campaign floor's layout files, or
// by the random walk in a challenge run) and the first rooms are placed; the map controller's
// step runs the build's phases from the next frame. A restart (false) keeps the lists, the
// countdown and the generator's state, so the next attempt draws different numbers.
#include <initializer_list>

#include "game/map/generation/Floor.h"
#include "game/map/generation/FloorLayout.h"
#include "game/map/generation/FloorStart.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_generation_from_file);
KV_GLOBAL(g_loading_level);
KV_GLOBAL(g_current_seed);
KV_GLOBAL(g_quick_save);
KV_GLOBAL(g_map_cells);
KV_GLOBAL(g_generation_stack);
KV_GLOBAL(g_generation_time);
KV_GLOBAL(g_generation_pointer);
KV_GLOBAL(g_fgeneration_phase);
KV_GLOBAL(g_floor_tilemap);
KV_GLOBAL(g_deep_floor_tilemap);
KV_GLOBAL(g_wall_tilemap);
KV_GLOBAL(g_current_enemy);
KV_GLOBAL(g_map_generation_error);
KV_GLOBAL(g_huge_room);
KV_GLOBAL(g_huge_room_x);
KV_GLOBAL(g_huge_room_y);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_gem_drop);
KV_VARIABLE(bg_yreal);
KV_VARIABLE(generate_countdown);
KV_VARIABLE(generate_countdown_def);
KV_VARIABLE(sprite_index);
KV_VARIABLE(alignment);
KV_FUNCTION(randomize);
KV_FUNCTION(random_set_seed);
KV_FUNCTION(random_get_seed);
KV_FUNCTION(irandom);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);
KV_FUNCTION(ds_list_create);
KV_FUNCTION(ds_list_clear);
KV_FUNCTION(tilemap_clear);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(is_boss_floor);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(get_gem);
KV_DECLARE_SCRIPT(generate_bunker_password);

using ksl::Value;
using namespace floor_gen;

namespace {

using namespace assets;
constexpr int32_t kLootContainer = 0;
// What the previous floor left, in the order it goes (the map objects include every tile kind).
constexpr int32_t kLeftovers[] = {kObjMapObject, 51, 48, 8, 49, kObjRoom, 40, 11, 25, 36};

void Seed(ksl::Context& ksl) {
  auto& g = ksl.global;
  ksl.With(kObjMap, [&] { ksl.self[v_generate_countdown] = ksl.self[v_generate_countdown_def].Get(); });
  const bool fresh = g[v_g_current_seed].Get() == Value(-1) ||
                     (g[v_g_challenge_mode].Get().Truth() && !g[v_g_quick_save].Get().Truth());
  if (fresh) {
    ksl.Call(f_randomize);
  } else {
    ksl.Call(f_random_set_seed, g[v_g_current_seed].Get());
  }
  ksl.Call(f_show_debug_message, Value("started map generation with seed ") +
                                     ksl.Call(f_string, ksl.Call(f_random_get_seed)));
  g[v_g_current_seed] = ksl.Call(f_random_get_seed);
  g[v_g_map_cells] = ksl.Call(f_ds_list_create);
  g[v_g_generation_stack] = ksl.Call(f_ds_list_create);
  g[v_g_generation_time] = 0;
}

void ClearLeftovers(ksl::Context& ksl) {
  for (const ksl::Name* tilemap : {&v_g_deep_floor_tilemap, &v_g_floor_tilemap, &v_g_wall_tilemap}) {
    ksl.Call(f_tilemap_clear, ksl.global[*tilemap].Get(), 0);
  }
  for (int32_t object : kLeftovers) ksl.With(object, [&] { ksl.Call(f_instance_destroy); });
  ksl.With(kObjFx, [&] {
    if (ksl.self[v_sprite_index].Get() == Value(kSprLeftover)) ksl.Call(f_instance_destroy);
  });
  ksl.With(kObjInvBtn, [&] {
    if (ksl.self[v_alignment].Get() == Value(0)) ksl.Call(f_instance_destroy);
  });
}

bool HugeRoom(ksl::Context& ksl) {
  auto& g = ksl.global;
  const Value floor = g[v_g_dungeon_floor].Get();
  if (ksl.Call(ksl_Script_is_boss_floor).Truth()) return true;
  if (floor != Value(4)) return false;
  const Value quest = g[v_g_current_quest].Get();
  return (ksl.Call(ksl_Script_get_chapter) == Value(3) && !g[v_g_challenge_mode].Get().Truth()) ||
         quest == Value(10) || quest == Value(12);
}

// The campaign floor's cells from its files. A layout that is missing or holds no cell leaves
// the floor without cells, named on the console: a campaign floor is never drawn at random.
void LayFixedFloor(ksl::Context& ksl, const std::string& layout) {
  ksl.Call(ksl_Script_generate_bunker_password);
  const LayoutRead read = ReadLayoutFile(ksl, layout);
  if (read.cells == 0) {
    ksl.Call(f_show_debug_message, ("ERROR: layout " + layout +
                                    (read.opened ? ".txt holds no cell" : ".txt is missing") + ": the floor has no cells")
                                       .c_str());
    return;
  }
  ReadRoomFile(ksl, layout);
  const Value gem = ksl.Call(ksl_Script_get_gem);
  ksl.global[v_g_gem_drop] = gem == Value(8) ? ksl.Call(f_irandom, read.enemies - 1) : Value(-1);
  ksl.Call(f_show_debug_message, ("GEM DROP " + std::to_string(ksl.global[v_g_gem_drop].Get().Int()) + " " +
                                  std::to_string(gem.Int()) + " " + std::to_string(read.enemies))
                                     .c_str());
}

}  // namespace

namespace floor_gen {

std::string LayoutName(ksl::Context& ksl) {
  return "Q" + std::to_string(ksl.global[v_g_current_quest].Get().Int()) + "F" +
         std::to_string(ksl.global[v_g_dungeon_floor].Get().Int());
}

}  // namespace floor_gen

KV_SCRIPT(generate_floor) {
  auto& g = ksl.global;
  const bool reset = args[0].IsUndefined() || args[0].Truth();
  if (reset) ksl.With(kObjBg, [&] { ksl.self[v_bg_yreal] = -90; });
  g[v_g_generation_from_file] = !g[v_g_challenge_mode].Get().Truth();
  g[v_g_loading_level] = false;
  ResetFloorState(ksl);
  if (reset) Seed(ksl);
  ksl.Call(f_ds_list_clear, g[v_g_map_cells].Get());
  g[v_g_generation_pointer] = 0;
  g[v_g_fgeneration_phase] = 1;
  ClearLeftovers(ksl);
  ksl.Call(ksl_Script_inv_init, kLootContainer);
  g[v_g_current_enemy] = 0;
  g[v_g_map_generation_error] = false;
  g[v_g_huge_room] = HugeRoom(ksl);
  const std::string layout = LayoutName(ksl);
  if (g[v_g_generation_from_file].Get().Truth()) {
    LayFixedFloor(ksl, layout);
  } else {
    LayRandomWalk(ksl);
  }
  g[v_g_huge_room_x] = -1;
  g[v_g_huge_room_y] = -1;
  if (!g[v_g_loading_level].Get().Truth()) PlaceFirstRooms(ksl, layout);
  return Value();
}
