// The overview's minimap: every lit room as a tile of the minimap set, lighter once visited,
// with its passages to the neighbours the floor joins it to, a symbol of what it holds and the
// hero's room marked, blinking in the first half of every second.
#include <algorithm>
#include <cmath>

#include "game/items/ItemRecord.h"
#include "game/map/MapOverlay.h"
#include "game/map/tiles/MapTiles.h"

KV_GLOBAL(g_right_border);
KV_GLOBAL(g_bottom_border);
KV_GLOBAL(g_types);
KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(lit);
KV_VARIABLE(visited);
KV_FUNCTION(draw_tile);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(gpu_set_blendmode);
KV_FUNCTION(get_timer);

KV_DECLARE_SCRIPT(check_connection);

using ksl::Value;

namespace map_screen {
namespace {

constexpr int32_t kTileset = 6;
constexpr double kStep = 16;
constexpr int32_t kBlendNormal = 0, kBlendAdd = 1;
constexpr int32_t kHeroTile = 2, kNoSymbol = -1;
constexpr int32_t kVisitedRoom = 10, kUnvisitedRoom = 11;
constexpr int32_t kEnemyTile = 3, kShopTile = 4, kChestTile = 5, kStairsTile = 15;

// The symbol of what a cell holds.
int32_t Symbol(const Value& type) {
  using map_tiles::IsOneOf;
  if (type == Value(30)) return kEnemyTile;
  if (IsOneOf(type, {29, 6})) return 13;
  if (type == Value(31)) return 14;
  if (type == Value(32)) return kStairsTile;
  if (IsOneOf(type, {0, 1, 2, 3, 4, 5, 9, 13, 21, 24})) return kShopTile;
  if (type == Value(35)) return kNoSymbol;
  return type.Real() > 0 ? kChestTile : kNoSymbol;
}

struct Passage {
  int32_t dx, dy;
  int32_t visited, unvisited;
};
constexpr Passage kPassages[] = {{1, 0, 46, 6}, {-1, 0, 47, 17}, {0, 1, 8, 48}, {0, -1, 18, 59}};

void Tile(ksl::Context& ksl, int32_t tile, double x, double y) { ksl.Call(f_draw_tile, kTileset, tile, 0, x, y); }

void DrawRoom(ksl::Context& ksl, double dx, double dy) {
  auto& self = ksl.self;
  const int32_t cx = self[v_xpos].Get().Int(), cy = self[v_ypos].Get().Int();
  const bool visited = self[v_visited].Get().Truth();
  Tile(ksl, visited ? kVisitedRoom : kUnvisitedRoom, dx, dy);
  for (const Passage& p : kPassages) {
    if (cx + p.dx < 0 || cy + p.dy < 0) continue;  // the top row and the left column open nowhere further
    const Value joined = ksl.Call(ksl_Script_check_connection, cx, cy, cx + p.dx, cy + p.dy, true);
    if (joined.Truth() || map_tiles::Found(joined)) Tile(ksl, visited ? p.visited : p.unvisited, dx, dy);
  }
  const int32_t symbol = Symbol(items::At(ksl.global[v_g_types].Get(), cx, cy));
  if (symbol != kNoSymbol) Tile(ksl, symbol, dx, dy);
  if (ksl.global[v_g_hero_x].Get() != Value(cx) || ksl.global[v_g_hero_y].Get() != Value(cy)) return;
  Tile(ksl, kHeroTile, dx, dy);
  const double microseconds = ksl.Call(f_get_timer).Real();
  if (microseconds - std::floor(microseconds / 1000000) * 1000000 < 500000) {
    ksl.Call(f_gpu_set_blendmode, kBlendAdd);
    ksl.Call(f_draw_set_alpha, 0.1);
    Tile(ksl, kHeroTile, dx, dy);
    ksl.Call(f_draw_set_alpha, 1);
    ksl.Call(f_gpu_set_blendmode, kBlendNormal);
  }
}

}  // namespace

void DrawLegendSwatch(ksl::Context& ksl, int32_t entry, double x, double y) {
  Tile(ksl, kVisitedRoom, x, y);
  if (entry == 1) {  // a door: the passages out of the room
    Tile(ksl, kPassages[0].visited, x, y);
    Tile(ksl, kPassages[1].visited, x, y);
    return;
  }
  constexpr int32_t kSymbols[] = {kNoSymbol, kNoSymbol, kStairsTile, kShopTile, kChestTile, kEnemyTile};
  if (entry >= 0 && entry < 6 && kSymbols[entry] != kNoSymbol) Tile(ksl, kSymbols[entry], x, y);
}

int32_t DrawMinimap(ksl::Context& ksl, double left, double top, bool leftHalfFolded) {
  int32_t rooms = 0, seen = 0, shiftX = 0, shiftY = 0;
  ksl.With(map_tiles::kObjRoom, [&] {
    auto& self = ksl.self;
    if (rooms++ == 0) {  // the floor's borders, read once it has a room
      shiftX = (10 - ksl.global[v_g_right_border].Get().Int()) / 2;
      shiftY = (10 - ksl.global[v_g_bottom_border].Get().Int()) / 2;
    }
    if (self[v_visited].Get().Truth()) ++seen;
    const int32_t mx = self[v_xpos].Get().Int() + shiftX, my = self[v_ypos].Get().Int() + shiftY;
    if (leftHalfFolded && mx < 5) return;
    if (!self[v_lit].Get().Truth()) return;
    DrawRoom(ksl, left + kStep * mx, top + kStep * my);
  });
  return rooms == 0 ? 0 : std::clamp(seen * 100 / rooms, 0, 100);
}

}  // namespace map_screen
