// town_start(): the town state a return home enters, while the game is still in the room it
// leaves: the hero is in town, the per-visit flags clear, the shop restocks and the rest comes
// back (not after the elevator), the bottom bar shows and no window is open.
#include "game/town/TownScreen.h"

KV_GLOBAL(in_town);
KV_GLOBAL(amsidian_warning);
KV_GLOBAL(g_witch_orb_purchased);
KV_GLOBAL(g_rest_used);
KV_GLOBAL(g_character_class);
KV_GLOBAL(elevator_used);
KV_GLOBAL(g_town_window);
KV_VARIABLE(appear_time);

KV_DECLARE_SCRIPT(shop_init);
KV_DECLARE_SCRIPT(toggle_bottom_bar);

using ksl::Value;
using namespace town;

KV_SCRIPT(town_start) {
  const int32_t hero = ksl.global[v_g_character_class].Get().Int();
  ksl.global[v_in_town] = true;
  ksl.global[v_amsidian_warning] = false;
  ksl.global[v_g_witch_orb_purchased][hero] = false;
  // A window left scaling on the map does not carry its scale home.
  ksl.With(kObjTown, [&] { ksl.self[v_appear_time] = 1; });
  if (ksl.global[v_elevator_used].Get() < Value(2)) {
    ksl.Call(ksl_Script_shop_init);
    ksl.global[v_g_rest_used][hero] = false;
  }
  ksl.Call(ksl_Script_toggle_bottom_bar, true);
  ksl.global[v_g_town_window] = kNoWindow;
  return Value();
}
