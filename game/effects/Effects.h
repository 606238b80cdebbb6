// The effect scripts' shared conventions: the objects they reach by number, the sides, and the
// effect sprites the game's code names by number.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

namespace effects {

constexpr int32_t kHero = 0;
constexpr int32_t kEnemy = 1;

constexpr int32_t kMapRoom = 3;
constexpr int32_t kStepsPerSecond = 60;

constexpr int32_t kObjParallaxPiece = 33;  // obj_kohler_bg_part
constexpr int32_t kObjOfx = 34;
constexpr int32_t kObjControl = 76;
constexpr int32_t kObjBattle = 77;
constexpr int32_t kObjDie = 81;
constexpr int32_t kObjInvBtn = 90;
constexpr int32_t kObjBg = 93;
constexpr int32_t kObjFx = 96;

constexpr int32_t kSprFlyingDie = 733;
constexpr int32_t kSprLeftover = 889;     // the defeated map enemy: loops until destroyed
constexpr int32_t kSprTradeOffer = 914;   // the greed's trade opens on its 13th image
constexpr int32_t kSprItemBreak = 152;    // removes its item when it ends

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
