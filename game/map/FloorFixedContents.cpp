// A fixed floor's room contents, placed as each room is shaped: the item flags its enemy takes,
// the quests' own pieces (the cured structure, the figure, the collapsed room with its picture),
// the layout's structure or enemy with its gem, password word, whirlpool or volcano stage, and
// on chapter 3's fourth floor a hidden second hero figure in the boss room. A placement that
// failed builds the floor again.
#include "game/map/FloorDriver.h"
#include "game/map/generation/Floor.h"
#include "game/map/tiles/MapTiles.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_types);
KV_GLOBAL(g_enemy_names);
KV_GLOBAL(g_geodes);
KV_GLOBAL(g_keys);
KV_GLOBAL(g_bunker_hints);
KV_GLOBAL(g_whirlpools);
KV_GLOBAL(g_volcano);
KV_GLOBAL(g_pearl_x);
KV_GLOBAL(g_pearl_y);
KV_GLOBAL(g_current_enemy);
KV_GLOBAL(g_gem_drop);
KV_GLOBAL(g_bunker_password);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_map_generation_error);
KV_GLOBAL(pearl);
KV_GLOBAL(geode);
KV_GLOBAL(key);
KV_GLOBAL(gem);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(type);
KV_VARIABLE(parent_room);
KV_VARIABLE(tile_x);
KV_VARIABLE(tile_y);
KV_VARIABLE(sprite_index);
KV_VARIABLE(depth);
KV_VARIABLE(wall_writing);
KV_VARIABLE(whirlpool);
KV_VARIABLE(volcano_stage);
KV_VARIABLE(fleet);
KV_VARIABLE(chibi_back);
KV_VARIABLE(out);
KV_VARIABLE(teleporting);
KV_VARIABLE(teleporting_speed);
KV_VARIABLE(teleporting_max);
KV_VARIABLE(steal);
KV_VARIABLE(visible);
KV_FUNCTION(instance_position);
KV_FUNCTION(place_meeting);
KV_DECLARE_SCRIPT(occupy_cell);
KV_DECLARE_SCRIPT(tile_add);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(trace);

using ksl::Value;

namespace map_screen {
namespace {

using floor_gen::Cell;
using map_tiles::FieldOf;
using map_tiles::Found;
using map_tiles::kCell;

using namespace assets;
constexpr int32_t kCuredStructure = 17, kQuestFigure = 26, kHeroFigure = 33;
constexpr int32_t kWhirlpool = 20, kVolcano = 23, kEnemy = 30, kBossRoom = 32;
constexpr int32_t kAbyssTile = 5;
constexpr int32_t kSprCollapsedRoom = 816;

bool On(ksl::Context& ksl, int32_t quest, int32_t floor, int32_t c, int32_t r, int32_t qc, int32_t qr) {
  return ksl.global[v_g_current_quest].Get() == Value(quest) && ksl.global[v_g_dungeon_floor].Get() == Value(floor) &&
         c == qc && r == qr;
}

// The flags the room's enemy takes into its loot: the pearl, a geode, the key.
void RaiseItemFlags(ksl::Context& ksl, int32_t c, int32_t r) {
  auto& g = ksl.global;
  if (g[v_g_pearl_x].Get() == Value(c) && g[v_g_pearl_y].Get() == Value(r)) g[v_pearl] = true;
  if (Cell(ksl, v_g_geodes, c, r).Truth()) g[v_geode] = true;
  if (Cell(ksl, v_g_keys, c, r).Truth()) g[v_key] = true;
}

// Quest 4's third floor: the room's floor falls away to abyss under the picture of its ruin.
void CollapsedRoom(ksl::Context& ksl, int32_t c, int32_t r) {
  const Value room = ksl.Call(f_instance_position, c * kCell, r * kCell, map_tiles::kObjRoom);
  if (!Found(room)) return;
  ksl.With(map_tiles::kObjFloor, [&] {
    if (ksl.self[v_parent_room].Get() != room) return;
    ksl.Call(ksl_Script_tile_add, kAbyssTile, ksl.self[v_x].Get() / Value(kCell), ksl.self[v_y].Get() / Value(kCell), -1);
  });
  const Value picture = ksl.Call(ksl_Script_instance_create, FieldOf(room, v_tile_x).Get() * Value(kCell),
                                 FieldOf(room, v_tile_y).Get() * Value(kCell), kObjMapDecoration);
  FieldOf(picture, v_parent_room) = room;
  FieldOf(picture, v_sprite_index) = kSprCollapsedRoom;
  FieldOf(picture, v_depth) = 140;
}

// The layout's structure or enemy of the room, with what its tables give it.
void LayoutContent(ksl::Context& ksl, int32_t c, int32_t r) {
  auto& g = ksl.global;
  const Value o = ksl.Call(ksl_Script_occupy_cell, Cell(ksl, v_g_types, c, r), c, r, false, false,
                           Cell(ksl, v_g_enemy_names, c, r));
  if (!Found(o)) return;
  const Value type = FieldOf(o, v_type).Get();
  if (type == Value(kEnemy)) {
    // The gem goes to the enemy after the one whose running number was drawn.
    if (g[v_g_current_enemy].Get() == g[v_g_gem_drop].Get()) g[v_gem] = true;
    g[v_g_current_enemy] = g[v_g_current_enemy].Get() + Value(1);
    const int32_t hint = Cell(ksl, v_g_bunker_hints, c, r).Int();
    if (hint > 0) FieldOf(o, v_wall_writing) = floor_gen::At(g[v_g_bunker_password].Get(), hint - 1);
  }
  if (type == Value(kWhirlpool)) FieldOf(o, v_whirlpool) = Cell(ksl, v_g_whirlpools, c, r);
  if (type == Value(kVolcano)) FieldOf(o, v_volcano_stage) = Cell(ksl, v_g_volcano, c, r);
}

// The boss room's hidden figure of Fleet, moved off the wall row by the controller's own mask.
void HiddenFleet(ksl::Context& ksl, int32_t c, int32_t r) {
  const Value f = ksl.Call(ksl_Script_occupy_cell, kHeroFigure, c, r);
  if (!Found(f)) return;
  FieldOf(f, v_fleet) = true;
  FieldOf(f, v_chibi_back) = false;
  FieldOf(f, v_out) = false;
  FieldOf(f, v_teleporting) = false;
  FieldOf(f, v_teleporting_speed) = ksl.self[v_teleporting_speed].Get();
  FieldOf(f, v_teleporting_max) = ksl.self[v_teleporting_max].Get();
  FieldOf(f, v_steal) = "";
  FieldOf(f, v_visible) = false;
  FieldOf(f, v_depth) = 20;
  auto fx = FieldOf(f, v_x), fy = FieldOf(f, v_y);
  const auto wall = [&](int32_t dx, int32_t dy) {
    return ksl.Call(f_place_meeting, fx.Get() + Value(dx), fy.Get() + Value(dy), map_tiles::kObjWall).Truth();
  };
  if (!wall(0, -48)) {
    fy -= 48;
  } else if (!wall(-24, -48)) {
    fy -= 72;
  } else if (!wall(24, -48)) {
    fx += 24;
    fy -= 48;
  } else {
    fx += wall(-24, 0) ? 24 : -24;
  }
  const Value quest = ksl.global[v_g_current_quest].Get();
  if (quest == Value(6) || quest == Value(7)) fx -= 24;
  if (quest == Value(8)) fy -= 24;
}

}  // namespace

bool PlaceFixedRoomContents(ksl::Context& ksl, int32_t c, int32_t r) {
  RaiseItemFlags(ksl, c, r);
  if (On(ksl, 6, 4, c, r, 0, 0)) {
    const Value s = ksl.Call(ksl_Script_occupy_cell, kCuredStructure, c, r);
    if (Found(s)) {
      const Value room = FieldOf(s, v_parent_room).Get();
      FieldOf(s, v_x) = (FieldOf(room, v_tile_x).Get() + Value(3)) * Value(kCell);
      FieldOf(s, v_y) = (FieldOf(room, v_tile_y).Get() + Value(1)) * Value(kCell);
    }
  }
  if (On(ksl, 11, 4, c, r, 2, 1)) ksl.Call(ksl_Script_occupy_cell, kQuestFigure, c, r);
  if (On(ksl, 4, 3, c, r, 5, 3)) CollapsedRoom(ksl, c, r);
  LayoutContent(ksl, c, r);
  if (ksl.Call(ksl_Script_get_chapter) == Value(3) && ksl.global[v_g_dungeon_floor].Get() == Value(4) &&
      Cell(ksl, v_g_types, c, r) == Value(kBossRoom)) {
    HiddenFleet(ksl, c, r);
  }
  if (!ksl.global[v_g_map_generation_error].Get().Truth()) return true;
  ksl.Call(ksl_Script_trace, "can't place map object");
  RebuildFloor(ksl, "a fixed room's contents");
  return false;
}

}  // namespace map_screen
