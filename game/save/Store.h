// The platform store's shared names: the leaderboard, the console's statistics file and the
// platform test that picks the console's branches.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

namespace save {

constexpr const char* kBoardName = "Challenge Hollowry Top Scores";
constexpr const char* kStatsFile = "stats.ini";
constexpr const char* kStatsSection = "stats";
constexpr int32_t kOsConsole = 21;

// Whether the console's branches run (os_type 21): statistics in "stats.ini", console built-ins.
bool OnConsole();

}  // namespace save
