// The helpers the events of the scene background share.
#include "game/scenes/Scene.h"

KV_VARIABLE(room);
KV_VARIABLE(destroying);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_tutorial_progression);

namespace scenes {

int32_t CurrentRoom() { return ksl::BuiltInVariable(v_room).Int(); }

bool SoundTestOpen(ksl::Context& ksl) {
  bool open = false;
  // The body runs once for each instance with self switched to it, so one instance not closing is
  // enough, and with no instance the answer stays false.
  ksl.With(kObjSoundTest, [&] {
    if (!ksl.self[v_destroying].Get().Truth()) open = true;
  });
  return open;
}

ksl::Value OpponentName(ksl::Context& ksl) { return ksl.global[v_g_character_name][1].Get(); }

bool OpponentIs(ksl::Context& ksl, const char* name) { return OpponentName(ksl) == ksl::Value(name); }

int32_t CurrentZone(ksl::Context& ksl) {
  const ksl::Value zone = ksl.global[v_g_current_zone].Get();
  // Matching whole values instead of converting means 2.5 gives -1 and is not cut down to zone 2;
  // callers test for -1 before indexing by zone.
  for (int32_t z = 0; z < kZoneCount; ++z) {
    if (zone == ksl::Value(z)) return z;
  }
  return -1;
}

bool TutorialUnderway(ksl::Context& ksl) {
  const ksl::Value tutorial = ksl.global[v_g_tutorial_progression].Get();
  return tutorial.Truth() && tutorial < ksl::Value(4);
}

KVObjectBase* FirstInstance(ksl::Context& ksl, int32_t object) {
  KVObjectBase* first = nullptr;
  ksl.With(object, [&] {
    // The loop visits the remaining instances too, so the null test keeps the first.
    if (first == nullptr) first = ksl.self.Object();
  });
  return first;
}

}  // namespace scenes
