// The main menu controller's steps that live apart from its events: the fade-out with its
// destinations (the challenge run's set-up among them) and the slide actions between the
// challenge and leaderboard pages. Each runs with the obj_menu instance as self.
#pragma once

#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSL.h"

namespace menus {

using assets::kSoundClick, assets::kSoundHover, assets::kSoundRefused, assets::kSoundRoll, assets::kSoundSkip;
constexpr int32_t kSoundMenuStart = 170;
constexpr int32_t kMusicMenu = 47;

// One step of the fade-out (while fadeout_timer >= 0).
void FadeOutStep(ksl::Context& ksl);
// The action of lb_anim_state at the end of a slide.
void SlideAction(ksl::Context& ksl);

}  // namespace menus
