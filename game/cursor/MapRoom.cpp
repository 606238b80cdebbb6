/*
 * Finds the hero's room with find_current_room, copies its position and derives the reticle's y
 * from the copy.
 */
#include "game/cursor/MapRoom.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(y_shift);
KV_VARIABLE(gp_map_yshift);
KV_DECLARE_SCRIPT(find_current_room);

namespace cursor {

namespace {
constexpr int32_t kRoomStructureType = 33;
}

HeroRoom FindHeroRoom(ksl::Context& ksl) {
  const Value room = ksl.Call(ksl_Script_find_current_room, kRoomStructureType);
  HeroRoom hero;
  // For any other result `hero` keeps its defaults: not usable, all zeros.
  if (!IsObject(ksl, room, kObjMapInteractable)) return hero;
  const ksl::Target t = Of(room);
  hero.usable = true;
  hero.x = t[v_x].Get().Real();
  hero.y = t[v_y].Get().Real();
  hero.yShift = t[v_y_shift].Get().Real();
  return hero;
}

double RoomReticleY(const HeroRoom& room) {
  // With y 100 and both shifts 0: 16 + 100 - 5 = 111.
  return kRoomMiddleY + room.yShift + room.y + Control()[v_gp_map_yshift].Get().Real() - 5;
}

}  // namespace cursor
