// The floor build's shared numbers and cell access: the grid, the objects the floor start clears
// away, and the per-cell globals (arrays indexed [x][y]) and their making.
#pragma once
#include <cstdint>

#include "game/items/ItemRecord.h"
#include "game/setup/ObjectIndices.h"

namespace floor_gen {

constexpr int32_t kGrid = 9;          // cells per column and per row
constexpr int32_t kCellNumbers = 100;  // cell numbers x * 10 + y, 0..99, for the passage matrices
constexpr double kNoCell = 10000000000.0;  // the extent's reset value: no cell yet

constexpr int32_t kHeroStart = 31;
constexpr int32_t kStairsDown = 32;
constexpr int32_t kBoss = 34;

using assets::kObjBg, assets::kObjControl, assets::kObjFx, assets::kObjInvBtn, assets::kObjMap,
      assets::kObjRoom, assets::kObjStatusEffect;

using items::At;

// Cell [x][y] of a per-cell global; undefined outside the arrays.
inline ksl::Value Cell(ksl::Context& ksl, const ksl::Name& grid, int32_t x, int32_t y) {
  return At(ksl.global[grid].Get(), x, y);
}
inline void SetCell(ksl::Context& ksl, const ksl::Name& grid, int32_t x, int32_t y, const ksl::Value& value) {
  ksl.global[grid][x].SetInner(y, value);
}
// A new array of `count` copies of the value.
ksl::Value Filled(ksl::Context& ksl, int32_t count, const ksl::Value& value);
// A new `rows` x `columns` table of the value, each row an array of its own.
ksl::Value Table(ksl::Context& ksl, int32_t rows, int32_t columns, const ksl::Value& value);

}  // namespace floor_gen
