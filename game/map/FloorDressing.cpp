// The floor's finishing: once the rooms are joined, the deep floor grows (zones 0-2) or lies in
// patches (zones 4-5) and every tile no map object covers becomes wall; once the contents stand,
// the tiles write themselves, the doors take their states, half the fishing spots yield nothing,
// every room gets its hero spot, webs and corals grow, and the rooms get their props.
#include <algorithm>
#include <string>
#include <vector>

#include "game/items/ItemRecord.h"
#include "game/map/FloorDriver.h"
#include "game/map/tiles/MapTiles.h"
#include "game/setup/ObjectIndices.h"

// Finishes a floor in two stages that the floor build calls in order: CompleteTerrain when phase 4
// ends, and DressFloor once the contents are placed. Both work on the live instances, so each step
// sees what the steps before it created. DressFloor walks the shared cell list twice, first to
// reserve a hero spot in each cell and later to scatter props. Only the hero spots can fail; that
// requests a rebuild and returns false, which ends the build step.
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_tilemap_width);
KV_GLOBAL(g_tilemap_height);
KV_GLOBAL(g_map_cells);
KV_GLOBAL(g_types);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_map_generation_error);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(id);
KV_VARIABLE(type);
KV_VARIABLE(tile);
KV_VARIABLE(open);
KV_VARIABLE(locked);
KV_VARIABLE(init);
KV_VARIABLE(color);
KV_VARIABLE(fishing_result);
KV_VARIABLE(parent_room);
KV_VARIABLE(sprite_index);
KV_VARIABLE(image_index);
KV_VARIABLE(image_xscale);
KV_VARIABLE(depth);
KV_VARIABLE(tile_x);
KV_VARIABLE(tile_y);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_FUNCTION(place_meeting);
KV_FUNCTION(place_free);
KV_FUNCTION(instance_position);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(collision_rectangle);
KV_FUNCTION(event_user);
KV_FUNCTION(irandom);
KV_FUNCTION(irandom_range);
KV_FUNCTION(choose);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(sprite_get_number);
KV_FUNCTION(sprite_get_width);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(deep_floor_create);
KV_DECLARE_SCRIPT(coral_create);
KV_DECLARE_SCRIPT(occupy_cell);
KV_DECLARE_SCRIPT(gauss);
KV_DECLARE_SCRIPT(is_kohler_room);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(trace);

using ksl::Value;

namespace map_screen {
namespace {

using namespace map_tiles;

using namespace assets;
constexpr int32_t kPropTries = 102;

Value Zone(ksl::Context& ksl) { return ksl.global[v_g_current_zone].Get(); }
// Tests from the current self, so it has to be called inside a With on the instance in question.
bool Meets(ksl::Context& ksl, int32_t object) {
  return ksl.Call(f_place_meeting, ksl.self[v_x].Get(), ksl.self[v_y].Get(), object).Truth();
}
void Raise(ksl::Context& ksl, int32_t object, int32_t event) {
  ksl.With(object, [&] { ksl.Call(f_event_user, event); });
}
Value Get(const Value& instance, const ksl::Name& name) { return FieldOf(instance, name).Get(); }

// Each cell number of the floor's list, in order.
template <class Each>
void ForCells(ksl::Context& ksl, Each&& each) {
  // The caller of DressFloor destroys this list soon afterwards, so it can only be walked before
  // that.
  const Value cells = ksl.global[v_g_map_cells].Get();
  const int32_t count = ksl.Call(f_ds_list_size, cells).Int();
  for (int32_t i = 0; i < count; ++i) {
    const int32_t v = ksl.Call(f_ds_list_find_value, cells, i).Int();
    // A cell number packs column and row in decimal: 41 is column 4, row 1. A callback that
    // returns false stops the walk.
    if (!each(v / 10, v % 10)) return;
  }
}

// The spots are collected first because the split needs their total. Five spots give (5 + 1) / 2 =
// 3 with result 0 and two with a random 1 or 2; a single spot gets 0.
void FishingResults(ksl::Context& ksl) {
  std::vector<Value> spots;
  ksl.With(kObjMapInteractable, [&] {
    if (ksl.self[v_type].Get() == Value(18)) spots.push_back(ksl.self[v_id].Get());
  });
  const size_t yielding = (spots.size() + 1) / 2;  // the first half, the middle one of an odd count
  for (size_t i = 0; i < spots.size(); ++i) {
    ksl::TargetMember(spots[i].Int(), v_fishing_result.Id()) = i < yielding ? Value(0) : ksl.Call(f_choose, 1, 2);
  }
}

void CoralPair(ksl::Context& ksl, const Value& x, const Value& y, const Value& variant) {
  ksl.Call(ksl_Script_coral_create, x, y, true, variant);  // the top first, then the base
  ksl.Call(ksl_Script_coral_create, x, y, false, variant);
}

void Corals(ksl::Context& ksl) {
  ksl.With(kObjWall, [&] {
    if (Meets(ksl, kObjCoral) || Meets(ksl, kObjMapInteractable) || Meets(ksl, kObjWater)) return;
    // irandom includes its upper bound, so 0 to 7 out of 0 to 99 is an 8% chance for each wall
    // that has a tile.
    if (!ksl.self[v_tile].Get().Truth() || !(ksl.Call(f_irandom, 99) < Value(8))) return;
    // The repeated values are weights: variant 0 comes up three times in six, 1 twice and 2 once.
    CoralPair(ksl, ksl.self[v_x].Get(), ksl.self[v_y].Get(), ksl.Call(f_choose, 0, 0, 0, 1, 1, 2));
  });
  // Five rounds is the cap: a coral whose `init` stays false gets event 1 once a round, while one
  // that has set it is passed over.
  for (int32_t i = 0; i < 5; ++i) {
    ksl.With(kObjCoral, [&] {
      if (!ksl.self[v_init].Get().Truth()) ksl.Call(f_event_user, 1);
    });
  }
  ksl.With(kObjFloor, [&] {
    if (ksl.self[v_tile].Get().Int() % 2 != 1) return;
    const Value x = ksl.self[v_x].Get(), y = ksl.self[v_y].Get();
    // Looks for a coral in a square reaching 12 pixels each way from the floor tile's position.
    // The one found lends its colour to both new pairs, so the growth matches its neighbour.
    const Value k = ksl.Call(f_collision_rectangle, x - Value(12), y - Value(12), x + Value(12), y + Value(12), kObjCoral,
                             false, false);
    if (!Found(k)) return;
    const Value colour = Get(k, v_color);
    CoralPair(ksl, x, y, colour);
    CoralPair(ksl, x + Value(12), y, colour);
  });
  // Raised only after both the wall and the floor corals stand, so the late ones receive it too.
  Raise(ksl, kObjCoral, 0);
}

// Whether the room of cell (c, r) goes without props: bridge and island rooms, and the story
// rooms that hold a fixed arrangement.
bool Bare(ksl::Context& ksl, int32_t c, int32_t r) {
  auto& g = ksl.global;
  const Value t = items::At(g[v_g_types].Get(), c, r);
  const Value floor = g[v_g_dungeon_floor].Get(), chapter = ksl.Call(ksl_Script_get_chapter);
  const bool story = !g[v_g_challenge_mode].Get().Truth();
  // Challenge mode lifts only the three conditions that test `story`; the room types, the quest 1
  // cell and the last check hold in both modes.
  return t == Value(8) || t == Value(25) || (g[v_g_current_quest].Get() == Value(1) && c == 4 && r == 1) ||
         (t == Value(32) && floor == Value(3) && chapter == Value(2) && story) ||
         (floor == Value(4) && chapter == Value(3) && r == 0 && story) ||
         (floor == Value(5) && chapter == Value(5) && t != Value(-1) && story) ||
         ksl.Call(ksl_Script_is_kohler_room, c, r).Truth();
}

void RoomProps(ksl::Context& ksl, int32_t c, int32_t r) {
  const Value room = ksl.Call(f_instance_position, c * kCell, r * kCell, kObjRoom);
  if (!Found(room) || Bare(ksl, c, r)) return;
  const int32_t w = Get(room, v_width).Int(), h = Get(room, v_height).Int();
  // The interior without its border sets the amount, held between 2 and 6. A 3 by 3 room has 1
  // inner cell, raised to 2, and passes 1 to gauss; a 5 by 5 room has 9, cut to 6, and passes 3.
  const int32_t a = std::clamp((w - 2) * (h - 2), 2, 6);
  double n = ksl.Call(ksl_Script_gauss, a / 2, 2).Real();
  ksl.Call(ksl_Script_trace, "tring to place props", n);
  const int32_t zone = Zone(ksl).Int();
  const Value sprite = ksl.Call(f_asset_get_index, Value(("spr_map_decorations_" + std::to_string(zone)).c_str()));
  std::vector<int32_t> frames;
  for (int32_t f = 0; f < ksl.Call(f_sprite_get_number, sprite).Int(); ++f) frames.push_back(f);
  // The count is trimmed by zone and its fraction dropped by the loop: 3.7 becomes 1 prop in zone
  // 1 and 2 props from zone 4 on. In the other zones a negative draw simply runs no loop.
  if (zone == 1) n = std::max(0.0, n - 2);
  if (zone >= 4) n = std::max(0.0, std::min(2.0, n - 1));
  const Value left = (Get(room, v_tile_x) + Value(1)) * Value(kCell), top = (Get(room, v_tile_y) + Value(1)) * Value(kCell);
  for (int32_t prop = 0; prop < int32_t(n); ++prop) {
    // Each attempt creates a real instance, tests it in place and destroys it if it doesn't fit.
    // When all 102 attempts fail, this prop is given up and the next one starts afresh.
    for (int32_t attempt = 0; attempt < kPropTries && !frames.empty(); ++attempt) {
      const Value px = left + ksl.Call(f_irandom, (w - 2) * kCell);
      const Value py = top + ksl.Call(f_irandom, (h - 2) * kCell);
      const Value d = ksl.Call(ksl_Script_instance_create, px, py, kObjMapDecoration);
      int32_t p = ksl.Call(f_irandom, int32_t(frames.size()) - 1).Int();
      // Compares the position in the shrinking list, not the picture number, and keeps the second
      // draw whatever it is. With 20 pictures left in zone 0, positions 18 and 19 need two high
      // draws, so together they come up once in a hundred.
      if ((zone == 0 && p > 17) || (zone == 1 && p > 8)) p = ksl.Call(f_irandom, int32_t(frames.size()) - 1).Int();
      bool fits = false;
      ksl.With(d, [&] {
        auto& self = ksl.self;
        self[v_parent_room] = room;
        self[v_sprite_index] = sprite;
        self[v_image_index] = frames[p];
        const Value scale = ksl.Call(f_choose, 1, -1);
        self[v_image_xscale] = scale;
        // A mirrored sprite extends to the left of a left-edge origin, so it moves right by its
        // width. This has to precede the fit test, which reads the final x.
        if (scale == Value(-1)) self[v_x] = self[v_x].Get() + ksl.Call(f_sprite_get_width, sprite);
        // Larger depths are drawn further back: pictures 0 to 6 lie behind the later ones here.
        // Zones other than 0 and 2 keep the depth the instance was created with.
        if (zone == 0) self[v_depth] = frames[p] > 6 ? 80 : 140;
        if (zone == 2) self[v_depth] = frames[p] > 7 ? 80 : 35;
        fits = ksl.Call(f_place_free, self[v_x].Get(), self[v_y].Get()).Truth() && !Meets(ksl, kObjMapDecoration) &&
               !Meets(ksl, kObjDoor);
      });
      if (fits) {
        frames.erase(frames.begin() + p);  // each picture once a room
        break;
      }
      ksl.Call(f_instance_destroy, d);
    }
  }
}

}  // namespace

void CompleteTerrain(ksl::Context& ksl) {
  const Value zone = Zone(ksl);
  // Zone 3 takes neither this branch nor the next and goes straight to the walls.
  if (zone != Value(3) && zone < Value(4)) {
    ksl.With(kObjMapObject, [&] {
      if (!Meets(ksl, kObjDeepFloor)) ksl.Call(ksl_Script_deep_floor_create);
    });
  }
  if (zone >= Value(4)) {
    std::vector<std::pair<Value, Value>> patches;
    ksl.With(kObjFloor, [&] {
      // Five of the 101 possible values pass, a little under 5% of floor tiles. Each starts a
      // patch of 2 to 5 cells a side, growing right and down from the tile.
      if (!(ksl.Call(f_irandom, 100) < Value(5))) return;
      const int32_t w = ksl.Call(f_irandom_range, 2, 5).Int(), h = ksl.Call(f_irandom_range, 2, 5).Int();
      const Value x = ksl.self[v_x].Get(), y = ksl.self[v_y].Get();
      for (int32_t i = 0; i < w; ++i) {
        for (int32_t j = 0; j < h; ++j) {
          const Value px = x + Value(i * kCell), py = y + Value(j * kCell);
          // Patches may overlap; this check keeps a second deep floor from being stacked where one
          // already lies.
          if (!ksl.Call(f_place_meeting, px, py, kObjDeepFloor).Truth()) {
            ksl.Call(ksl_Script_instance_create, px, py, kObjDeepFloor);
          }
        }
      }
    });
  }
  const int32_t width = ksl.global[v_g_tilemap_width].Get().Int(), height = ksl.global[v_g_tilemap_height].Get().Int();
  for (int32_t i = 0; i < width; ++i) {
    for (int32_t j = 0; j < height; ++j) {
      // Probes the corner point of each cell, and runs after the deep floor is laid so that the
      // test sees the finished terrain.
      if (!Found(ksl.Call(f_instance_position, i * kCell, j * kCell, kObjMapObject))) {
        ksl.Call(ksl_Script_instance_create, i * kCell, j * kCell, kObjWall);
      }
    }
  }
}

bool DressFloor(ksl::Context& ksl) {
  for (int32_t object : {kObjDoor, kObjWall, kObjFloor, kObjDeepFloor, kObjDeepAbyss, kObjAbyss, kObjLava}) {
    Raise(ksl, object, 0);
  }
  ksl.With(kObjDoor, [&] {
    // A locked door gets event 2 even when it is marked open.
    if (!ksl.self[v_open].Get().Truth() || ksl.self[v_locked].Get().Truth()) ksl.Call(f_event_user, 2);
  });
  FishingResults(ksl);
  bool failed = false;
  ForCells(ksl, [&](int32_t c, int32_t r) {
    ksl.Call(ksl_Script_occupy_cell, 33, c, r);
    // The error flag is read after each cell, so the walk stops at the first spot that can't be
    // reserved.
    failed = ksl.global[v_g_map_generation_error].Get().Truth();
    return !failed;
  });
  // Leaving here skips the webs, corals and props, and the caller returns before it moves the
  // build on to phase 7.
  if (failed) {
    ksl.Call(ksl_Script_trace, "can't place hero tile!");
    RebuildFloor(ksl, "a hero spot");
    return false;
  }
  Raise(ksl, kObjWeb, 0);
  if (Zone(ksl) == Value(1)) Corals(ksl);
  ForCells(ksl, [&](int32_t c, int32_t r) {
    RoomProps(ksl, c, r);
    // Always continues, because a cell without a room or with a bare one is skipped inside
    // RoomProps.
    return true;
  });
  return true;
}

}  // namespace map_screen
