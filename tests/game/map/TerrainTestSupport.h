// The terrain cells placed by hand in the map room of the default data: deep floors, deep
// abysses, abysses, water and lava on the 24-pixel grid, made as the generator makes them, and
// their families raised in the dressing order.
#pragma once
#include <map>
#include <utility>
#include <vector>

#include "tests/game/map/StructureTestSupport.h"

namespace floor_test {

class TerrainRun : public StructureRun {
 protected:
  static constexpr int32_t kLava = 25;
  static constexpr int32_t kAbyss = 27;
  static constexpr int32_t kSpin = 28;
  static constexpr int32_t kDeepAbyss = 49;
  static constexpr int32_t kDeepFloorCorner = 70;
  static constexpr int32_t kVolcano = 23;

  // The map room in the zone, with none of the terrain left from the room's own start.
  void EnterTerrainZone(int32_t zone) {
    EnterZone(zone);
    for (int32_t object : {kLava, kAbyss, kDeepAbyss, kWater, kDecoration, kDeepFloorCorner, kStructure}) DestroyAll(object);
  }
  // A room node at grid square (column, row) with no tiles of its own.
  static Value Node(int32_t column, int32_t row) { return Make(kRoom, column * 24, row * 24); }
  // A volcano of the room at cell (cx, cy), at the stage.
  static Value Volcano(const Value& room, int32_t cx, int32_t cy, int32_t stage) {
    const Value v = Make(kStructure, cx * 24, cy * 24);
    Set(v, "type", kVolcano);
    Set(v, "parent_room", room);
    Set(v, "volcano_stage", stage);
    return v;
  }
  // A lava cell of the volcano, made as the volcano's placement makes it.
  static Value LavaAt(int32_t cx, int32_t cy, const Value& volcano) {
    return Call("instance_create_v", {cx * 24, cy * 24, kLava, volcano});
  }
  // Floors of the room over the w x h cells from (cx, cy).
  static void Floors(const Value& room, int32_t cx, int32_t cy, int32_t w, int32_t h) {
    for (int32_t i = 0; i < w; ++i) {
      for (int32_t j = 0; j < h; ++j) Tile(kFloor, cx + i, cy + j, room);
    }
  }
  // The tile of each instance of the object, by cell.
  std::map<std::pair<int32_t, int32_t>, int32_t> Tiles(int32_t object) const {
    std::map<std::pair<int32_t, int32_t>, int32_t> out;
    for (const Value& v : All(object)) out[{int32_t(X(v)) / 24, int32_t(Y(v)) / 24}] = Get(v, "tile").Int();
    return out;
  }
  static Value Sprite(const char* name) { return CallBuiltin("asset_get_index", {name}); }
  // A frame between making the cells and their tile pass, as in a build: the spatial index has
  // then taken in the cells just made.
  void Settle() { run->Frames(1); }
};

}  // namespace floor_test
