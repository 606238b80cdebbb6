// The run-end summary's shared pieces: the packed leaderboard score and the record of a finished
// challenge run (leaderboard, statistics, achievements, the run's save).
#pragma once
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

namespace run_end {

using assets::kObjGameover;
constexpr int32_t kWonFloor = 30;  // the floor a won run posts
constexpr double kMostGold = 999;  // the score keeps three digits for the gold

// hero + 10 x gold + 10000 x floor, the gold held to three digits.
double PackedScore(double hero, double gold, double floor);
// A finished challenge run: its score posted, its statistics and achievement, its save gone.
void RecordChallengeRun(ksl::Context& ksl, bool victory);
// The new running mean of the gold over `runs` runs; the gold itself when `runs` is no count.
double AverageScore(const ksl::Value& average, const ksl::Value& runs, double gold);

}  // namespace run_end
