// draw_corners(dx, dy, _, flag): the corner pieces of a map tile (sprite 811, four 12 x 12
// frames: top-left, top-right, bottom-left, bottom-right), each where the diagonal neighbour cell
// collides and the horizontal one on that side does not.
#include <initializer_list>

#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(draw_corners);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(tile);

KV_DECLARE_SCRIPT(corner_collision);

namespace {
constexpr int32_t kSprCorners = 811;
constexpr double kCell = 24;
constexpr double kHalf = 12;

bool TileIn(const ksl::Value& tile, std::initializer_list<int32_t> tiles) {
  for (int32_t t : tiles) {
    if (tile == ksl::Value(t)) return true;
  }
  return false;
}
}  // namespace

KV_SCRIPT(draw_corners) {
  const double X = ksl.self[v_x].Get().Real(), Y = ksl.self[v_y].Get().Real();
  const double dx = args[0].Real(), dy = args[1].Real();
  const ksl::Value flag = args[3];
  auto cc = [&](double px, double py) { return ksl.Call(ksl_Script_corner_collision, px, py, flag).Truth(); };
  // One corner: the diagonal cell at (sx, sy) cells away, the piece at (ox, oy) in the cell.
  auto corner = [&](double sx, double sy, int32_t frame, double ox, double oy) {
    if (cc(X + sx * kCell, Y + sy * kCell) && !cc(X + sx * kCell, Y)) ksl::DrawSprite(ksl, kSprCorners, frame, dx + ox, dy + oy);
  };
  const ksl::Value tile = ksl.self[v_tile].Get();
  if (TileIn(tile, {16, 18, 20, 24, 28})) {
    corner(-1, -1, 0, 0, 0);
    corner(1, -1, 1, kHalf, 0);
  }
  if (TileIn(tile, {16, 17, 18, 20, 21})) {
    corner(-1, 1, 2, 0, kHalf);
    corner(1, 1, 3, kHalf, kHalf);
  }
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(draw_corners) {
  ksl.self[v_draw_corners] = ksl.Method(ksl_Script_draw_corners, ksl.self.Object());
  return ksl::Value();
}
