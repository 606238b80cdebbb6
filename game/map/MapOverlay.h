// The map's panels that lie over the map view (the overview, the journal): while one is open the
// map's buttons step behind it, and they come back to their depths when it has closed.
#pragma once
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

namespace map_screen {

using assets::kObjBtn, assets::kObjHearts, assets::kObjIngameMenu, assets::kObjInvBtn, assets::kObjMapUi;
constexpr int32_t kMapButton = 173;

// Every button but the hearts to depth 2, the hero's slot buttons 4 further back; both keep
// their depths in og_depth.
void StepButtonsBehind(ksl::Context& ksl);
// Their depths back; with the pause menu open only the map button's.
void BringButtonsBack(ksl::Context& ksl);

}  // namespace map_screen

namespace map_screen {

// The overview's minimap of the lit rooms, cell (0, 0) of the centred floor at (left, top), each
// cell 16 pixels; with leftHalfFolded the rooms of the panel's left half are left out. Answers the
// floor's explored share, a whole percentage of its rooms visited (0 to 100).
int32_t DrawMinimap(ksl::Context& ksl, double left, double top, bool leftHalfFolded);

// The swatch of legend entry 0-5 (Room, Door, Stairs, Shop, Chest, Enemy) with its top-left
// corner at (x, y): a visited room of the minimap showing what the entry names, one cell large.
void DrawLegendSwatch(ksl::Context& ksl, int32_t entry, double x, double y);

}  // namespace map_screen
