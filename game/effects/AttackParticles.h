// The attack's background particle layer on the scene background (obj_bg): streaks (type 1), a
// rising ribbon (type 2) or upward strokes (type 3), started by set_particles and drawn and
// advanced by draw_attack_fx under the scene's dimming.
#pragma once
#include <cstdint>

#include "game/setup/AssetIndices.h"

namespace effects {

constexpr int32_t kLayerStreaks = 1;
constexpr int32_t kLayerRibbon = 2;
constexpr int32_t kLayerStrokes = 3;

constexpr double kSceneWidth = 480;
constexpr double kSceneHeight = 270;
constexpr double kStreakMargin = 40;
constexpr double kStreakWrap = kSceneWidth + 2 * kStreakMargin;
constexpr double kRibbonStartY = 215;  // particles below this line are still waiting
constexpr double kHeroRiseX = 180;     // where the ribbon and the strokes rise, by side
constexpr double kEnemyRiseX = 300;

constexpr int32_t kSprLayerParticle = 1020;  // frame 0 to the right, 1 to the left
// The effects are drawn in the battle room and in the title's intro fight only.
using assets::kRoomBattle, assets::kRoomIntro, assets::kSprFill;

}  // namespace effects
