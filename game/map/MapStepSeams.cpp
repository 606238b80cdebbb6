// The sections of the map controller's step that the map's hover and click, the hero's reaction
// timers, fishing, the journal and the boss transit fill: until those are built
// each section does nothing.
#include "game/map/MapStep.h"

namespace map_screen {

void HoverAndClick(ksl::Context&, const MapFrame&) {}
void HoverAnimation(ksl::Context&) {}
void TeleportTimer(ksl::Context&) {}
void HeroReactionTimers(ksl::Context&) {}
void Fishing(ksl::Context&) {}
void OpenJournalAfterPan(ksl::Context&) {}
void BossTransitCountdowns(ksl::Context&) {}

}  // namespace map_screen
