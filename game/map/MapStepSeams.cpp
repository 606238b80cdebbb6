// The sections of the map controller's step that the map's hover and click, the hero's reaction
// timers, fishing, the journal, the boss transit and the floor build fill: until those are built
// each section does nothing, and the floor build lets the step go on.
#include "game/map/MapStep.h"

namespace map_screen {

void HoverAndClick(ksl::Context&, const MapFrame&) {}
void HoverAnimation(ksl::Context&) {}
void TeleportTimer(ksl::Context&) {}
void HeroReactionTimers(ksl::Context&) {}
void Fishing(ksl::Context&) {}
void OpenJournalAfterPan(ksl::Context&) {}
bool BuildFloorStep(ksl::Context&) { return true; }
void BossTransitCountdowns(ksl::Context&) {}

}  // namespace map_screen
