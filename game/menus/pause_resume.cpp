// pause_resume(): every open pause menu starts its closing animation, once (its sound with it);
// outside the battle and the map the shop's slots are laid out again, and the colour-blind
// preview dice the options page made go. The menu removes itself when the animation has run.
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(room);
KV_VARIABLE(destroying);
KV_VARIABLE(anim_counter);
KV_VARIABLE(anim_counter_def);
KV_VARIABLE(colorblind);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(scroll_shop);

namespace {
using namespace assets;
constexpr int32_t kSoundClose = 13;
}  // namespace

KV_SCRIPT(pause_resume) {
  ksl.With(kObjIngameMenu, [&] {
    auto& s = ksl.self;
    if (s[v_destroying].Get().Truth()) return;
    ksl.Call(ksl_Script_sound_play, kSoundClose);
    s[v_anim_counter] = s[v_anim_counter_def].Get();
    s[v_destroying] = true;
    const int32_t room = ksl::BuiltInVariable(v_room).Int();
    if (room != kRoomBattle && room != kRoomMap) ksl.Call(ksl_Script_scroll_shop);
    ksl.With(kObjDie, [&] {
      if (ksl.self[v_colorblind].Get().Truth()) ksl.Call(f_instance_destroy);
    });
  });
  return ksl::Value();
}
