// obj_cell, user events: 0 enters the cell (the hero moves to its square and the room there
// starts), 1 shows the path from the hero when the pointer comes over it, 2 links the cells
// beside it, 3 flags the path back to the hero.
#include "game/map/tiles/MapTiles.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_GLOBAL(g_food);
KV_GLOBAL(g_debug_enabled);
KV_GLOBAL(challenge);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(food_cost);
KV_VARIABLE(snd_map_step);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(locked);
KV_VARIABLE(active);
KV_VARIABLE(neighbours);
KV_VARIABLE(in_path);
KV_VARIABLE(parent);
KV_FUNCTION(instance_position);
KV_FUNCTION(instance_place);
KV_FUNCTION(ds_list_add);
KV_FUNCTION(event_user);
KV_FUNCTION(keyboard_check);
KV_DECLARE_SCRIPT(activate_cell);
KV_DECLARE_SCRIPT(init_dfs);
KV_DECLARE_SCRIPT(dfs);
KV_DECLARE_SCRIPT(sound_play);

using ksl::Value;

namespace {

using namespace assets;
constexpr int32_t kKeyC = 67;
constexpr int32_t kAcross = 32, kDown = 18;  // the board's spacing

}  // namespace

// The hero moves to the cell's square; the room node on that square starts what it holds.
KV_OBJECT_EVENT(obj_cell, Other, 10) {
  auto& self = ksl.self;
  auto& g = ksl.global;
  g[v_g_hero_x] = self[v_xpos].Get();
  g[v_g_hero_y] = self[v_ypos].Get();
  g[v_g_food] = g[v_g_food].Get() + self[v_food_cost].Get();
  const Value room = ksl.Call(f_instance_position, self[v_xpos].Get() * Value(map_tiles::kCell),
                              self[v_ypos].Get() * Value(map_tiles::kCell), map_tiles::kObjRoom);
  if (map_tiles::Found(room)) ksl.Call(ksl_Script_activate_cell, room);
  ksl.Call(ksl_Script_init_dfs);
  const Value step = self[v_snd_map_step].Get();
  if (step != Value(-1)) ksl.Call(ksl_Script_sound_play, step);
  // Holding C to enter a challenge is a development key.
  if (g[v_g_debug_enabled].Get().Truth() && ksl.Call(f_keyboard_check, kKeyC).Truth()) g[v_challenge] = true;
}

KV_OBJECT_EVENT(obj_cell, Other, 11) {
  if (!ksl.self[v_mouseover].Get().Truth()) ksl.Call(ksl_Script_dfs);
  if (ksl.self[v_locked].Get().Truth()) ksl.self[v_active] = false;
}

KV_OBJECT_EVENT(obj_cell, Other, 12) {
  const Value x = ksl.self[v_x].Get(), y = ksl.self[v_y].Get();
  for (const map_tiles::Step& d : map_tiles::kDirections) {
    const Value cell = ksl.Call(f_instance_place, x + Value(d.dx * kAcross), y + Value(d.dy * kDown), kObjCell);
    if (map_tiles::Found(cell)) ksl.Call(f_ds_list_add, ksl.self[v_neighbours].Get(), cell);
  }
}

KV_OBJECT_EVENT(obj_cell, Other, 13) {
  ksl.self[v_in_path] = true;
  ksl.self[v_mouseover_time] = 0;
  const Value parent = ksl.self[v_parent].Get();
  if (parent.Truth()) ksl.With(parent, [&] { ksl.Call(f_event_user, 3); });
}
