// obj_town, User event 0: the frame of the open window. Each window has its height and top edge;
// the elevator's list is centred on the screen for its rows of 20 pixels; on the map every frame
// grows by 5 (the bank by 10), a house's by its Close's row too, and rises by 10. A window not in
// the table keeps the last frame.
#include "game/town/MapWindowClose.h"
#include "game/town/TownScreen.h"

KV_GLOBAL(g_inv_size);
KV_VARIABLE(building_bg_y);
KV_VARIABLE(building_bg_height);

using ksl::Value;
using namespace town;

namespace {

struct Frame {
  int32_t window;
  double height, y;
};
constexpr Frame kFrames[] = {{kShop, 89, 68}, {kWitch, 55, 90}, {kBank, 25, 110}, {kSmith, 77, 85}};

}  // namespace

KV_OBJECT_EVENT(obj_town, Other, 10) {
  auto& s = ksl.self;
  const int32_t window = OpenWindow(ksl);
  const bool map = OnMap();
  for (const Frame& f : kFrames) {
    if (f.window != window) continue;
    s[v_building_bg_height] = f.height;
    s[v_building_bg_y] = f.y;
  }
  if (window == kRest) {
    // The town's rest building offers two rows at the list's 39-pixel pitch: its window holds
    // both, the second's description inside the bottom edge. The map's offers one, whose
    // description takes two lines: its window is 8 px taller, so the close button's row under
    // the list stays under the second line.
    s[v_building_bg_height] = map ? 48 : 84;
    s[v_building_bg_y] = map ? 100 : 80;
  }
  if (window == kElevator) {
    const int32_t rows = At(ksl.global[v_g_inv_size].Get(), kTradeContainer).Int();
    s[v_building_bg_y] = (270 - rows * 20) / 2 - 20;  // whole-number halving
  }
  if (!map) return;
  s[v_building_bg_height] += window == kBank ? 10 : 5;
  if (MapWindowHasCloseRow(window)) s[v_building_bg_height] += kMapHouseCloseRow;
  s[v_building_bg_y] -= 10;
}
