// save_datapoint(key, value) and load_datapoint(key[, default]): one key of the keyed save map.
// A key set twice keeps the new value and sounds the warning; a missing key reads as the default
// (0 when none is given), which is how older saves load.
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(save_content);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(ds_map_set);
KV_DECLARE_SCRIPT(sound_play);

namespace {
using namespace assets;
}  // namespace

KV_SCRIPT(save_datapoint) {
  const ksl::Value map = ksl.global[v_save_content].Get();
  if (!ksl.Call(f_ds_map_find_value, map, args[0]).IsUndefined()) ksl.Call(ksl_Script_sound_play, kSoundDiggerDeath);
  ksl.Call(f_ds_map_set, map, args[0], args[1]);
  return ksl::Value();
}

KV_SCRIPT(load_datapoint) {
  const ksl::Value v = ksl.Call(f_ds_map_find_value, ksl.global[v_save_content].Get(), args[0]);
  if (!v.IsUndefined()) return v;
  return args.Count() > 1 ? args[1] : ksl::Value(0);
}
