// obj_town, Key Release of keypad 2 and 3: development aids, live only with debugging on (off in
// a normal run): items 92 and 98 go into the current hero's bag.
#include "game/town/TownScreen.h"

KV_GLOBAL(g_debug_enabled);
KV_GLOBAL(g_character_class);

KV_DECLARE_SCRIPT(inv_push);

using namespace town;

namespace {

constexpr int32_t kFirstBag = 2;  // containers 2-5: the bags of heroes 0-3

void GiveItem(ksl::Context& ksl, int32_t item) {
  if (!ksl.global[v_g_debug_enabled].Get().Truth()) return;
  ksl.Call(ksl_Script_inv_push, ksl.global[v_g_character_class].Get() + ksl::Value(kFirstBag), item);
}

}  // namespace

KV_OBJECT_EVENT(obj_town, KeyRelease, 98) { GiveItem(ksl, 92); }
KV_OBJECT_EVENT(obj_town, KeyRelease, 99) { GiveItem(ksl, 98); }
