// gp_town_init_vars (): lays the town's valid buildings out on the cursor's grid of two rows and
// three columns by building type, finds the current target's cell, and when the remembered
// cell is empty puts the cursor (hovered, silently) on a building that is there: the middle of
// the bottom row first.
#include "game/cursor/Cursor.h"

KV_VARIABLE(type);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_town_grid);
KV_VARIABLE(gp_town_grid_x);
KV_VARIABLE(gp_town_grid_y);
KV_DECLARE_SCRIPT(gp_is_valid_btn);

namespace {

using namespace cursor;

constexpr int32_t kRows = 2;
constexpr int32_t kColumns = 3;
constexpr int32_t kLayout[kRows][kColumns] = {{1, 0, 4}, {3, 5, 2}};

}  // namespace

KV_SCRIPT(gp_town_init_vars) {
  const Value current = Control()[v_gp_current_btn].Get();
  const std::vector<Value> buildings = InstancesOf(ksl, kObjTownBuilding);
  std::vector<bool> valid;
  for (const Value& b : buildings) valid.push_back(ksl.Call(ksl_Script_gp_is_valid_btn, b).Truth());
  Value cells[kRows][kColumns];
  int32_t row = Control()[v_gp_town_grid_y].Get().Int(), column = Control()[v_gp_town_grid_x].Get().Int();
  for (int32_t r = 0; r < kRows; ++r) {
    for (int32_t c = 0; c < kColumns; ++c) {
      cells[r][c] = -1;
      for (size_t k = 0; k < buildings.size(); ++k) {
        if (!valid[k] || Of(buildings[k])[v_type].Get() != Value(kLayout[r][c])) continue;
        if (buildings[k] == current) row = r, column = c;
        cells[r][c] = buildings[k];
        break;
      }
    }
  }
  std::vector<Value> rows;
  for (int32_t r = 0; r < kRows; ++r) rows.push_back(NewArray(ksl, {cells[r][0], cells[r][1], cells[r][2]}));
  const bool inGrid = row >= 0 && row < kRows && column >= 0 && column < kColumns;
  Value chosen = -1;
  if (!inGrid || cells[row][column] == Value(-1)) {
    int32_t r0 = -1, c0 = -1;
    if (cells[1][1] != Value(-1)) {
      r0 = 1, c0 = 1;
    } else {
      for (int32_t r = 0; r < kRows && r0 < 0; ++r) {
        for (int32_t c = 0; c < kColumns && r0 < 0; ++c) {
          if (cells[r][c] != Value(-1)) r0 = r, c0 = c;
        }
      }
    }
    row = r0, column = c0;  // no building at all: row -1, nothing moves
    if (r0 >= 0) chosen = cells[r0][c0];
  }
  const Value grid = NewArray(ksl, rows);
  ksl.With(kObjControl, [&] {
    ksl.self[v_gp_town_grid] = grid;
    if (row < 0) return;
    ksl.self[v_gp_town_grid_y] = row;
    ksl.self[v_gp_town_grid_x] = column;
    if (chosen != Value(-1)) ksl.self[v_gp_current_btn] = chosen;
  });
  if (chosen != Value(-1)) {
    ksl.With(chosen, [&] {
      ksl.self[v_mouseover] = true;
      ksl.self[v_mouseover_time] = 0;
    });
  }
  return Value();
}
