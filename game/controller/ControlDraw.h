// What the controller's drawing events share: colours, a field of another object, the caption's
// alpha, and the parts of the battle overlay and of the gamepad's end-of-frame layer.
#pragma once
#include <algorithm>
#include <cmath>
#include <utility>

#include "game/controller/Transitions.h"
#include "game/items/ItemRecord.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSLGraphics.h"

namespace controller {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0;
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r + 256 * g + 65536 * b; }

// The fade caption's alpha at a step of the chapter hold (180): invisible for 30 steps, in over
// 20, held, and out with the last 20; outside 0..1 where the formula leaves it.
constexpr double CaptionAlpha(double delay) { return delay > 20 ? (180 - delay - 30) / 20 : delay / 20; }

// A field of the first instance of an object (undefined while none exists).
inline ksl::Value FieldOf(ksl::Context& ksl, int32_t object, const ksl::Name& field) {
  ksl::Value value;
  bool found = false;
  ksl.With(object, [&] {
    if (!found) value = ksl.self[field].Get();
    found = true;
  });
  return value;
}

using assets::kObjMap;
// The map camera's view position; (0, 0) while no map object or camera exists.
struct MapView {
  double x = 0, y = 0;
};
MapView MapCameraView(ksl::Context& ksl);

// The dice shadows, drawn on their own surface and laid over the room at half alpha.
void DrawDiceShadows(ksl::Context& ksl);
// The attack-slot columns and the stat panel of both sides, with their counters.
void DrawStatPanel(ksl::Context& ksl);
// The gamepad's prompts, map cursor and reticle at the end of the frame.
void DrawGamepadPrompts(ksl::Context& ksl);

}  // namespace controller
