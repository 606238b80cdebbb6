/*
 * Builds the target lists in two steps: ValidOf filters an object's instances, then either sort
 * can reorder the result in place through SortBy, which pairs each key with its index.
 */
#include "game/cursor/BattleAreas.h"

#include <algorithm>

KV_VARIABLE(x);
KV_VARIABLE(y);

namespace cursor {

std::vector<Value> ValidOf(ksl::Context& ksl, int32_t object, const std::function<bool(const ksl::Target&)>& keep) {
  std::vector<Value> kept;
  // Read once for the whole batch, so `keep` must not change anything that ValidIn depends on.
  const ValiditySituation situation = ReadValiditySituation(ksl);
  for (const Value& id : InstancesOf(ksl, object)) {
    if (ValidIn(ksl, situation, id) && keep(Of(id))) kept.push_back(id);
  }
  return kept;
}

namespace {

// Each key read once; equal keys keep the instance order.
void SortBy(std::vector<Value>& targets, double (*key)(const ksl::Target&)) {
  std::vector<std::pair<double, size_t>> keys;
  keys.reserve(targets.size());
  for (size_t i = 0; i < targets.size(); ++i) keys.emplace_back(key(Of(targets[i])), i);
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Value> sorted;
  sorted.reserve(targets.size());
  for (const auto& k : keys) sorted.push_back(targets[k.second]);
  targets.swap(sorted);
}

}  // namespace

void SortByDiagonal(std::vector<Value>& targets) {
  SortBy(targets, [](const ksl::Target& t) { return t[v_x].Get().Real() + t[v_y].Get().Real(); });
}

void SortRightToLeft(std::vector<Value>& targets) {
  // Negating the key turns the ascending sort into a descending one: x of 30 and 10 become -30 and
  // -10, so 30 comes first.
  SortBy(targets, [](const ksl::Target& t) { return -t[v_x].Get().Real(); });
}

}  // namespace cursor
