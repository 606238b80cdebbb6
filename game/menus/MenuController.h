// The main menu controller's steps that live apart from its events: the fade-out with its
// destinations (the challenge run's set-up among them) and the slide actions between the
// challenge and leaderboard pages. Each runs with the obj_menu instance as self.
#pragma once

#include "runtime/Files/Code/KSL.h"

namespace menus {

constexpr int32_t kSoundClick = 19;
constexpr int32_t kSoundHover = 69;
constexpr int32_t kSoundDevOn = 66;
constexpr int32_t kSoundDevOff = 71;
constexpr int32_t kSoundDevToggle = 72;
constexpr int32_t kSoundMenuStart = 170;
constexpr int32_t kMusicMenu = 47;

// One step of the fade-out (while fadeout_timer >= 0).
void FadeOutStep(ksl::Context& ksl);
// The action of lb_anim_state at the end of a slide.
void SlideAction(ksl::Context& ksl);

}  // namespace menus
