// throw_inv_error(): the inventory's error cue on the calling instance: its sound, and the
// instance's own flags for it.
#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"

KV_GLOBAL(throw_inv_error);
KV_VARIABLE(sfx);
KV_VARIABLE(del);

KV_DECLARE_SCRIPT(sound_play);

namespace {
using namespace assets;
}

KV_SCRIPT(throw_inv_error) {
  ksl.self[v_sfx] = true;
  ksl.self[v_del] = false;
  ksl.Call(ksl_Script_sound_play, kSoundRefused);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(throw_inv_error) {
  ksl.self[v_throw_inv_error] = ksl.Method(ksl_Script_throw_inv_error, ksl.self.Object());
  return ksl::Value();
}
