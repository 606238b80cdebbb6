// init_map_globals(): the per-map flags back to false, in their order: when the game's globals
// are defined at start-up and whenever the map or the town room starts.
#include <initializer_list>

#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(blacksmith);
KV_GLOBAL(shop);
KV_GLOBAL(shrine);
KV_GLOBAL(tavern);
KV_GLOBAL(witch);
KV_GLOBAL(bank);
KV_GLOBAL(boss);
KV_GLOBAL(challenge);
KV_GLOBAL(choice);
KV_GLOBAL(smoke_bomb_used);

KV_SCRIPT(init_map_globals) {
  for (const ksl::Name* flag : {&v_blacksmith, &v_shop, &v_shrine, &v_tavern, &v_witch, &v_bank, &v_boss, &v_challenge,
                                &v_choice, &v_smoke_bomb_used}) {
    ksl.global[*flag] = false;
  }
  return ksl::Value();
}
