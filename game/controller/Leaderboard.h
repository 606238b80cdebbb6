// The leaderboard table that the store's and the console's download answers fill: row 0 the
// player's own entry, rows 1 and up the list asked for. A score packs class, gold and floor.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

namespace controller {

constexpr int32_t kLeaderboardRows = 8;

struct PackedScore {
  int64_t heroClass, gold, floor;
};
// score = class + 10 gold + 10000 floor, with the division truncating.
constexpr PackedScore UnpackScore(int64_t score) { return {score % 10, (score % 10000) / 10, score / 10000}; }

// Writes row k of the table (a row past the table's last is dropped).
void SetLeaderboardRow(ksl::Context& ksl, int32_t k, const ksl::Value& name, const ksl::Value& rank, const ksl::Value& score);

}  // namespace controller
