// The effect scripts' shared conventions: the objects they reach by number, the sides, and the
// effect sprites the game's code names by number.
#pragma once
#include <cstdint>

#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

namespace effects {

constexpr int32_t kHero = 0;
constexpr int32_t kEnemy = 1;

using assets::kObjBattle, assets::kObjBg, assets::kObjControl, assets::kObjDie, assets::kObjFx,
      assets::kObjInvBtn, assets::kObjKohlerBgPart, assets::kObjOfx, assets::kRoomMap, assets::kSprItemBreak,
      assets::kSprLeftover, assets::kSprTradeOffer;
constexpr int32_t kStepsPerSecond = 60;

constexpr int32_t kSprFlyingDie = 733;

constexpr uint32_t kWhite = 0xFFFFFF;

// Argument i when the caller passed it, else the default (a passed undefined stays undefined).
inline ksl::Value Optional(const ksl::Arguments& args, int32_t i, const ksl::Value& fallback) {
  return args.Count() > i ? args[i] : fallback;
}

// a × (1 − e) + b × e, the two terms added in this order: the easing curves' blend.
inline ksl::Value Blend(const ksl::Value& a, const ksl::Value& b, const ksl::Value& e) {
  return a * (ksl::Value(1) - e) + b * e;
}

}  // namespace effects
