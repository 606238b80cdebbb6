// The bunker's word lock pops in with the speech bubble: its pictures are drawn at the bubble's
// pop-in scale.
#pragma once
#include "runtime/Files/Code/KSL.h"

namespace bunker_lock {

// The speech-bubble curve at obj_control's speech_bubble_time.
double PopInScale(ksl::Context& ksl);

}  // namespace bunker_lock
