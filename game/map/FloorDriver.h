// The floor build on the map screen: the controller's step runs the generator's phases in slices
// of about a millisecond, then fills and dresses the floor at once and hands it to the player.
// These are the driver's parts, each run with the map controller as self.
#pragma once
#include "runtime/Files/Code/KSL.h"

namespace map_screen {

// A generated floor's contents: its boss contents, or the start and stairs, enemies and their
// tiers, a switch door or a locked door with its key, the zone's structures, the bunker's
// password, the gem and the rare structure.
void PopulateGeneratedFloor(ksl::Context& ksl);

// The terrain once the rooms are joined: deep floors (zones 0-2) or patches of them (zones 4-5),
// then a wall on every tile no map object covers.
void CompleteTerrain(ksl::Context& ksl);
// The finished floor's looks: tile events, door states, fishing results, a hero spot in every
// room, webs, corals, props. False when a hero spot failed the build (already started again).
bool DressFloor(ksl::Context& ksl);

// A fixed floor's layout contents for room (c, r), placed as it is shaped; false when a
// placement failed the build (already started again).
bool PlaceFixedRoomContents(ksl::Context& ksl, int32_t c, int32_t r);
// A loaded save's changes to the floor, applied to the floor rebuilt from its seed: opened
// locks, bridge states, and per room its visit, light, structure and collapse.
void RestoreSavedFloor(ksl::Context& ksl);

// Starts the same floor again after a failed check: with the same draws while attempts remain,
// then a challenge floor on one new seed; a fixed floor that keeps failing stops with a message
// naming its layout and the check.
void RebuildFloor(ksl::Context& ksl, const char* check);

}  // namespace map_screen
