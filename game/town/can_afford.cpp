// can_afford(price): pays the price from the purse and answers true when the purse holds it;
// otherwise plays the refusal sound and answers false. The coin counter flashes either way.
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(gold_buff_time);
KV_GLOBAL(g_gold);

KV_DECLARE_SCRIPT(update_coins);
KV_DECLARE_SCRIPT(sound_play);

namespace {
using namespace assets;
}  // namespace

KV_SCRIPT(can_afford) {
  const ksl::Value price = args[0];
  ksl.With(kObjControl, [&] { ksl.self[v_gold_buff_time] = 4; });
  if (ksl.global[v_g_gold].Get() < price) {
    ksl.Call(ksl_Script_sound_play, kSoundRefused);
    return false;
  }
  ksl.Call(ksl_Script_update_coins, ksl::Value(0) - price, false, false);
  return true;
}
