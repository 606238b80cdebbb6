/*
 * Keeps a star field in arrays on self and draws it as glints with fading trails. Make fills the
 * arrays and must run before DrawAndRise on the same self. Both use NewSpeed, which ties
 * brightness to speed. Each DrawAndRise call also moves the stars one step, so calling it twice a
 * frame doubles their pace.
 */
#include "game/scenes/StarField.h"
#include "game/setup/AssetIndices.h"

#include <cmath>

KV_VARIABLE(star_count);
KV_VARIABLE(star_x);
KV_VARIABLE(star_y);
KV_VARIABLE(star_vsp);
KV_VARIABLE(star_a);
KV_FUNCTION(irandom);
KV_FUNCTION(random);
KV_FUNCTION(draw_sprite_stretched_ext);

namespace {

using ksl::Value;

using namespace assets;
constexpr int32_t kWhite = 0xFFFFFF;

void Rect(ksl::Context& ksl, double x, double y, double w, double h, double alpha) {
  ksl.Call(f_draw_sprite_stretched_ext, kSprFill, 0, x, y, w, h, kWhite, alpha);
}

}  // namespace

void stars::Make(ksl::Context& ksl, int32_t count) {
  auto& s = ksl.self;
  s[v_star_count] = count;
  for (int32_t i = 0; i < count; ++i) {
    s[v_star_x][i] = ksl.Call(f_irandom, 480);
    s[v_star_y][i] = ksl.Call(f_irandom, 270);
    NewSpeed(ksl, i);
  }
}

void stars::NewSpeed(ksl::Context& ksl, int32_t i) {
  auto& s = ksl.self;
  const Value speed = Value(-1) - ksl.Call(f_random, 3);
  s[v_star_vsp][i] = speed;
  // A speed of -1.5 gives 0.5; the fastest stars pass 1, up to about 1.33.
  s[v_star_a][i] = (Value(0) - speed) / Value(3);
}

void stars::DrawAndRise(ksl::Context& ksl, double visibility, double phase) {
  auto& s = ksl.self;
  const int32_t count = s[v_star_count].Get().Int();
  for (int32_t i = 0; i < count; ++i) {
    const double x = s[v_star_x][i].Get().Real();
    const double y = s[v_star_y][i].Get().Real();
    const double a = visibility * s[v_star_a][i].Get().Real();
    // The trail is four pieces of this length: at a = 1 each is 3 px, 12 px in all.
    const double len = std::round(3 * a);
    // The factor swings between 0.2 and 1; adding x and a to the phase keeps the stars from
    // twinkling in step.
    const double shown = a * (0.6 + 0.4 * std::sin(6 * phase + x + a));
    if (shown > 0) {
      Rect(ksl, x, y - 1, 1, 1, shown);
      Rect(ksl, x, y - 2, 1, 1, 0.2 * shown);
      Rect(ksl, x - 1, y - 1, 1, 1, 0.2 * shown);
      Rect(ksl, x + 1, y - 1, 1, 1, 0.2 * shown);
      Rect(ksl, x, y, 1, len, 0.2 * shown);
      Rect(ksl, x, y + len, 1, len, 0.15 * shown);
      Rect(ksl, x, y + 2 * len, 1, len, 0.1 * shown);
      Rect(ksl, x, y + 3 * len, 1, len, 0.05 * shown);
    }
    // Hidden stars move too, so the field keeps flowing at zero visibility.
    s[v_star_y][i] += s[v_star_vsp][i].Get();
    if (s[v_star_y][i].Get() < Value(-10)) {
      s[v_star_y][i] = 280;
      s[v_star_x][i] = ksl.Call(f_irandom, 480);
      NewSpeed(ksl, i);
    }
  }
}
