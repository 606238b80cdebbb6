// The battle's cursor areas 1 to 13 and the target lists that the area scripts build: the valid
// instances of one object that pass a field test, ordered by a key.
#pragma once
#include <functional>
#include <vector>

#include "game/cursor/Cursor.h"

namespace cursor {

constexpr int32_t kAreaCount = 14;  // areas 0 (none) to 13
constexpr int32_t kAreaNestRows = 1;

// The instances of `object` that gp_is_valid_btn accepts and `keep` holds for, in instance order.
std::vector<Value> ValidOf(ksl::Context& ksl, int32_t object, const std::function<bool(const ksl::Target&)>& keep);
// Sorted in place by x + y ascending (the upper-left first), or by x descending.
void SortByDiagonal(std::vector<Value>& targets);
void SortRightToLeft(std::vector<Value>& targets);

}  // namespace cursor
