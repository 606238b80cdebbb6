// obj_map, User event 0: the figure of fleet takes the current quest's shard (its drawing then
// shows the theft), with the theft's sound.
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_current_quest);
KV_VARIABLE(fleet);
KV_VARIABLE(steal);

KV_DECLARE_SCRIPT(sound_play);

namespace {

using namespace assets;

const char* ShardOf(const ksl::Value& quest) {
  if (quest == ksl::Value(6)) return "drop";
  if (quest == ksl::Value(7)) return "shield";
  if (quest == ksl::Value(8)) return "ember";
  return nullptr;
}

}  // namespace

KV_OBJECT_EVENT(obj_map, Other, 10) {
  const char* shard = ShardOf(ksl.global[v_g_current_quest].Get());
  if (shard != nullptr) {
    ksl.With(kObjMapInteractable, [&] {
      if (ksl.self[v_fleet].Get().Truth()) ksl.self[v_steal] = shard;
    });
  }
  ksl.Call(ksl_Script_sound_play, kSoundLastStep);
}
