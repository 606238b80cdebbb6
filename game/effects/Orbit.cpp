// The orbit effects' clock and outlined sprite.
#include "game/effects/Orbit.h"

#include "runtime/Files/Code/KSLGraphics.h"

KV_DECLARE_SCRIPT(get_sec);

namespace effects {

double OrbitSeconds(ksl::Context& ksl) {
  const ksl::Value seconds = ksl.Call(ksl_Script_get_sec);
  // The clock may return undefined; zero keeps the orbit angle a number, so the sprite stands at
  // its starting point.
  return seconds.IsUndefined() ? 0 : seconds.Real();
}

void DrawOutlined(const ksl::Context& ksl, int32_t sprite, double frame, double x, double y, double scale,
                  uint32_t colour, double alpha, double outlineAlpha) {
  constexpr double kAround[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& d : kAround) {
    // Colour 0 makes the copies black, and they come first so the sprite covers all but their
    // edges.
    ksl::DrawSpriteExt(ksl, sprite, frame, x + d[0], y + d[1], scale, scale, 0, 0, outlineAlpha);
  }
  ksl::DrawSpriteExt(ksl, sprite, frame, x, y, scale, scale, 0, colour, alpha);
}

}  // namespace effects
