// get_building_corrupted(building [, ignore_level]): whether the building shows corrupted: never in
// challenge mode; at the town's full corruption every building; a building (not the elevator) at
// the top level unless the level is ignored; and while the corruption sequence runs in chapter 5
// or 6 every building but the rest building, which only once any building has been upgraded.
#include "game/town/TownScreen.h"

KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_town_corruption_level);
KV_GLOBAL(g_building_level);
KV_VARIABLE(town_corruption_underway);

KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(town_was_upgraded);

using ksl::Value;
using namespace town;

KV_SCRIPT(get_building_corrupted) {
  if (ksl.global[v_g_challenge_mode].Get().Truth()) return false;
  const int32_t building = args[0].Int();
  const bool ignoreLevel = args[1].Truth();
  bool result = ksl.global[v_g_town_corruption_level].Get() >= Value(2) ||
                (building != kElevator && !ignoreLevel && At(ksl.global[v_g_building_level].Get(), building) >= Value(3));
  ksl.With(kObjTown, [&] {
    if (!ksl.self[v_town_corruption_underway].Get().Truth()) return;
    if (ksl.Call(ksl_Script_get_chapter) >= Value(5) && (building != kRest || ksl.Call(ksl_Script_town_was_upgraded).Truth())) {
      result = true;
    }
  });
  return result;
}
