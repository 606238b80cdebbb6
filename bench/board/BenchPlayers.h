// The benchmark's players, the same in the data generator and the load client: player i's token
// is the hexadecimal SHA-256 of "kvboard-bench-<i>", so the client can act as any of them.
#pragma once
#include <cstdint>
#include <string>

#include "server/Accounts.h"

namespace board_bench {

inline std::string TokenOf(int64_t player) { return board::TokenHash("kvboard-bench-" + std::to_string(player)); }

}  // namespace board_bench
