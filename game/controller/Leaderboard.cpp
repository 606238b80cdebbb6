/*
 * Stores one leaderboard row across five parallel arrays of the current instance, where the same
 * index in each array belongs to the same entry.
 */
#include "game/controller/Leaderboard.h"

#include <cmath>

KV_VARIABLE(lb_names);
KV_VARIABLE(lb_ranks);
KV_VARIABLE(lb_chars);
KV_VARIABLE(lb_scores);
KV_VARIABLE(lb_floors);

namespace controller {

void SetLeaderboardRow(ksl::Context& ksl, int32_t k, const ksl::Value& name, const ksl::Value& rank, const ksl::Value& score) {
  if (k < 0 || k >= kLeaderboardRows) return;
  auto& s = ksl.self;
  // A score of 31234 unpacks to class 4, gold 123 and floor 3.
  const PackedScore packed = UnpackScore(int64_t(std::trunc(score.Real())));
  s[v_lb_names][k] = name;
  s[v_lb_ranks][k] = rank;
  s[v_lb_chars][k] = double(packed.heroClass);
  s[v_lb_floors][k] = double(packed.floor);
  s[v_lb_scores][k] = double(packed.gold);
}

}  // namespace controller
