// number_of_neighbors(cell): how many of the four cells beside it lie on the grid and exist.
#include "game/map/generation/Floor.h"

KV_GLOBAL(g_rooms);

using namespace floor_gen;

KV_SCRIPT(number_of_neighbors) {
  const int32_t cell = args[0].Int();
  const int32_t x = cell / 10, y = cell % 10;
  constexpr int32_t kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  int32_t count = 0;
  for (const auto& step : kSteps) {
    const int32_t nx = x + step[0], ny = y + step[1];
    if (nx < 0 || nx >= kGrid || ny < 0 || ny >= kGrid) continue;
    // A distance of 1 or more counts; the absent cell's -1 does not.
    if (Cell(ksl, v_g_rooms, nx, ny).Real() >= 1) ++count;
  }
  return count;
}
