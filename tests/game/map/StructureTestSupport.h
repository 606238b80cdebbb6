// Map structures placed by hand in rooms built tile by tile: the cell list, the claims, the
// failure flag and the structures, slots and tiles a placement leaves.
#pragma once
#include <vector>

#include "tests/game/map/TileTestSupport.h"

namespace floor_test {

class StructureRun : public TileRun {
 protected:
  static constexpr int32_t kStructure = 54;
  static constexpr int32_t kWater = 9;
  static constexpr int32_t kDecoration = 51;
  static constexpr int32_t kInvBtn = 90;

  void SetUp() override {
    TileRun::SetUp();
    if (!run) return;
    EnterZone(0);
    cells = CallBuiltin("ds_list_create", {});
    run->SetGlobal("g_map_cells", cells);
    run->SetGlobal("g_map_generation_error", false);
    run->SetGlobal("g_shop_size", 3);  // the town's shop size, which a trader's stock takes
  }
  double TypeOf(int32_t x, int32_t y) const { return GridAt("g_types", x, y).Real(); }
  void SetCellOf(int32_t x, int32_t y, double type) const {
    CallBuiltin("array_set", {game_test::ArrayAt(run->Global("g_types"), x), y, type});
  }
  bool Failed() const { return run->Global("g_map_generation_error").Truth(); }
  // The instances of exactly this object (not its kinds), as ids.
  std::vector<Value> All(int32_t object) const {
    std::vector<Value> out;
    for (CInstance* i : run->Instances(object)) {
      if (i->object_index == object) out.push_back(CallBuiltin("real", {Value(i->id)}));
    }
    return out;
  }
  void DestroyAll(int32_t object) const {
    for (const Value& v : All(object)) CallBuiltin("instance_destroy", {v});
  }
  static double X(const Value& v) { return Get(v, "x").Real(); }
  static double Y(const Value& v) { return Get(v, "y").Real(); }

  Value cells;
};

}  // namespace floor_test
