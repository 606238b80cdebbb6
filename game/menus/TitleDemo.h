// The title sequence's attract demo (state 1): four scripted fights, one for each hero, each
// followed by the hero's card. The Step animates them; the Draw, Draw End and Draw GUI show them.
#pragma once
#include "runtime/Files/Code/KSL.h"

namespace title {

constexpr double kSceneEnd = 830;   // steps of one demo scene: 800 and a 30-step hold
constexpr double kDemoEnd = 950;    // the last scene ends the demo here
constexpr double kAttackAt = 140;   // the hero attacks

// One step of the demo; true when the last scene is over.
bool DemoStep(ksl::Context& ksl);
// The shoulder-held pad presses that page through the card's portrait frames.
void DemoPortraitInput(ksl::Context& ksl);
// The fighters, their shadows and hit effects, and the attack banner.
void DrawDemoFight(ksl::Context& ksl, bool hudQol);
// The opening bars, the scene fades, the hero's card and the start prompt.
void DrawDemoOverlays(ksl::Context& ksl);

}  // namespace title
