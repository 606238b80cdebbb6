// The hit effect on the scene background: hfx_set prepares it, hfx_draw shows and advances it.
#pragma once
#include <cstdint>

namespace effects {

constexpr double kSceneMiddleX = 240;
constexpr double kHitShift = 68;  // from the middle to the struck figure

}  // namespace effects
