// draw_intro_town(time, start, pan [, pan2 [, sky_alpha]]): the town as a backdrop of nine
// parallax layers at twice the art's size, with the decorations of layer 2, the walking figures
// of layer 3 and the darkened front layer. With three arguments (the title sequence) the town
// descends into place, eased over one unit of the caller's clock from `start`; pan2 (the credits)
// drives the vertical parallax instead and keeps it still; sky_alpha fades the sky.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/setup/AssetIndices.h"
#include "game/town/TownScreen.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(room);

using ksl::Value;
using namespace town;

namespace {

using namespace assets;
constexpr int32_t kSprSkyDetail = 567;
constexpr int32_t kSprDecoration = 836;
constexpr int32_t kSprLeader = 998;
constexpr int32_t kSprWalker = 16;
constexpr double kFactors[9] = {6.75, 6, 6, 5, 4, 4, 3, 3, 2};

struct Decoration {
  double dx, dy, xscale;
};
constexpr Decoration kDecorations[4] = {{144, 136, -2}, {194, 140, -2}, {268, 150, 2}, {310, 146, 2}};

// The ground under a walking figure at px, relative to the layer's line.
double GroundStep(double px) {
  if (px < 130) return (130 - px) / 2;
  if (px < 160) return -1;
  if (px < 205) return -2;
  if (px < 245) return -1;
  if (px < 280) return 0;
  if (px < 300) return 1;
  return 2;
}

void Draw(const ksl::Context& ksl, int32_t sprite, double frame, double x, double y, double xscale, uint32_t colour,
          double alpha) {
  ksl::DrawSpriteExt(ksl, sprite, frame, x * 2, y * 2, xscale, 2, 0, colour, alpha);
}

void DrawWalkers(const ksl::Context& ksl, double x, double y, double pan, bool credits) {
  const double v = credits ? 1.5 * pan - 0.9 : pan;
  const double a = 200 * v, b = 200 * pan;
  for (int32_t k = 0; k < 6; ++k) {
    const double px = x + 130 + a - 32 * k;
    if (px <= 90) continue;
    const double py = y + 220 + GroundStep(px);
    ksl::DrawSpriteExt(ksl, k == 0 ? kSprLeader : kSprWalker, k == 0 ? b / 2 : k % 2, std::floor(px) * 2, py * 2, 2, 2, 0,
                       kWhite, 1);
  }
}

}  // namespace

KV_SCRIPT(draw_intro_town) {
  const int32_t n = args.Count();
  const double time = args[0].Real(), start = args[1].Real(), pan = args[2].Real();
  const double lift = n > 3 ? args[3].Real() : pan;
  const bool credits = ksl::BuiltInVariable(v_room) == Value(kRoomCredits);
  double t = std::clamp(start + 1 - time, 0.0, 1.0);
  t = (1 - std::cos(std::numbers::pi * t)) / 2;
  for (int32_t i = 0; i < 9; ++i) {
    double alpha = 1, x = 0, y = -220 + lift * 40 * kFactors[i];
    if (n <= 3) y += -300 * t;
    switch (i) {
      case 0:
        y -= 100;
        if (n > 4) alpha = args[4].Real();
        break;
      case 2:
        if (credits) break;
        for (int32_t j = 0; j < 4; ++j) {
          const Decoration& d = kDecorations[j];
          Draw(ksl, kSprDecoration, j + 100 * pan, x + d.dx, y + d.dy, d.xscale, kWhite, 0.5);
        }
        break;
      case 3:
        y += 20;
        DrawWalkers(ksl, x, y, pan, credits);
        break;
      case 4: alpha = 0.25; break;
      case 6: x += 150 * pan, y += 20, alpha = 0.25; break;
      case 7: x -= 150 * pan, y += 20, alpha = 0.25; break;
      case 8:
        y += 300;
        Draw(ksl, kSprTown, 8, x, y, 2, kWhite, 1);
        Draw(ksl, kSprTown, 8, x, y, 2, 0, t);
        break;
      default: break;
    }
    if (i == 8) continue;
    Draw(ksl, kSprTown, i, x, y, 2, kWhite, alpha);
    if (i == 0 && !credits) Draw(ksl, kSprSkyDetail, 0, x, y, 2, kWhite, alpha);
  }
  return Value();
}
