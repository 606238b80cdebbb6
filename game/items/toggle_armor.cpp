// toggle_armor(on): the armour's life point: the player's life rises by one when it is put on and
// falls by one when it comes off; the life display (object 83) rebuilds on its next step.
#include "game/items/OwnContainers.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(toggle_armor);
KV_GLOBAL(g_life);
KV_VARIABLE(alarm);

namespace {
using namespace assets;
}

KV_SCRIPT(toggle_armor) {
  const ksl::Value change = args[0].Truth() ? 1 : -1;
  ksl.global[v_g_life][0] = ksl.global[v_g_life][0].Get() + change;
  ksl.With(kObjHearts, [&] { ksl.self[v_alarm][0] = 1; });
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(toggle_armor) {
  ksl.self[v_toggle_armor] = ksl.Method(ksl_Script_toggle_armor, ksl.self.Object());
  return ksl::Value();
}
