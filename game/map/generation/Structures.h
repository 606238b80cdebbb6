// What a map structure sets up once occupy_cell has found its place: the per-kind start values,
// the enemy's name, stats and loot row, and the four kinds that reshape their room (the bridge
// crossing and the river source, which find their own place, the whirlpool and the island).
#pragma once
#include "runtime/Files/Code/KSL.h"

namespace floor_gen {

constexpr int32_t kRiverSource = 7;
constexpr int32_t kBridgeRoom = 8;
constexpr int32_t kWhirlpool = 20;
constexpr int32_t kIsland = 25;
constexpr int32_t kEnemy = 30;

// The kind's start values, run as the structure s of type `type` standing in the room of cell
// (x, y); claims the cell for every kind but 17 and 26. `name` is the enemy's asked-for name.
void SetUpStructure(ksl::Context& ksl, const ksl::Value& s, const ksl::Value& room, int32_t x, int32_t y,
                    int32_t type, const ksl::Value& name);
// The enemy's name, stats, attacks and loot, run as the enemy e.
void SetUpEnemy(ksl::Context& ksl, const ksl::Value& e, const ksl::Value& room, int32_t x, int32_t y,
                const ksl::Value& name);

// The bridge crossing's structure at its room's first door, the bridges laid along the shortest
// walk to the last door; -1 for a room without a door.
ksl::Value PlaceBridgeCrossing(ksl::Context& ksl, const ksl::Value& room);
// The river source's structure on a random wall of the room clear of doors, the river laid from
// it; -1 for a room without such a wall.
ksl::Value PlaceRiverSource(ksl::Context& ksl, const ksl::Value& room);
// The whirlpool's room turned to deep water but beside its doors.
void MakeWhirlpoolRoom(ksl::Context& ksl, const ksl::Value& s);
// The island's room turned to abyss, the item moved out from the door onto its island and a
// crystal bridge laid to it.
void MakeIslandRoom(ksl::Context& ksl, const ksl::Value& s, const ksl::Value& room);

}  // namespace floor_gen
