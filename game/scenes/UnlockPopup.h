// The unlock popup's shared numbers: the screen it lays itself out on, its assets and the one
// surface every open popup draws its panel into.
#pragma once
#include <cstdint>

#include "game/setup/AssetIndices.h"

namespace unlock_popup {

constexpr int32_t kSprLock = 521;       // the lock; its last frame shows it open
constexpr int32_t kSprBuildings = 1012;  // a frame per building
using assets::kSoundClick, assets::kSprShards;
constexpr int32_t kSoundUnlock = 84;     // the lock opens
constexpr int32_t kButtonContinue = 162;
constexpr double kSurfaceWidth = 480;
constexpr double kSurfaceHeight = 270;

}  // namespace unlock_popup
