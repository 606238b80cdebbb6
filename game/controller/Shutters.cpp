// The shutters of a room change: they close at shutters_speed per step, and at the closed point
// either the room changes (with the battle's textures fetched first) or a conversation shows;
// the persistent controller then opens them in whichever room follows.
#include "game/controller/Transitions.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_VARIABLE(shutters_time);
KV_VARIABLE(shutters_speed);
KV_VARIABLE(shutters_inc);
KV_VARIABLE(shutters_room);
KV_VARIABLE(shutters_dialog);
KV_VARIABLE(type);
KV_GLOBAL(g_character_name);
KV_GLOBAL(finale_progression);
KV_FUNCTION(audio_is_playing);
KV_FUNCTION(room_goto);
KV_FUNCTION(event_user);
KV_VARIABLE(room);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(dialog_create);
KV_DECLARE_SCRIPT(select_character);
KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(texture_load);

namespace controller {

int32_t CurrentRoom() { return ksl::BuiltInVariable(v_room).Int(); }

namespace {

using namespace assets;
constexpr int32_t kSoundShut = 150;
constexpr int32_t kHeroIntroButton = 129;
constexpr int32_t kLastHeroDialog = 23;
constexpr int32_t kHeroGift = 72;

void PlayUnlessPlaying(ksl::Context& ksl, int32_t sound) {
  if (!ksl.Call(f_audio_is_playing, sound).Truth()) ksl.Call(ksl_Script_sound_play, sound);
}

// The hero a conversation introduces, or -1 for one that names none.
int32_t HeroOfDialog(const ksl::Value& dialog) {
  if (dialog == ksl::Value(19)) return 1;
  if (dialog == ksl::Value(15)) return 2;
  if (dialog == ksl::Value(23)) return 3;
  return -1;
}

void ShowConversation(ksl::Context& ksl) {
  const ksl::Value dialog = ksl.self[v_shutters_dialog].Get();
  ksl.Call(ksl_Script_dialog_create, dialog);
  if (!(dialog <= ksl::Value(kLastHeroDialog))) return;
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() == ksl::Value(kHeroIntroButton)) ksl.Call(f_event_user, 2);
  });
  // A number that introduces no hero has no class to select or to give the item to.
  const int32_t hero = HeroOfDialog(dialog);
  if (hero < 0) return;
  ksl.Call(ksl_Script_select_character, hero, ksl::Value());
  ksl.Call(ksl_Script_inv_push, hero + 2, kHeroGift);
}

void FetchBattleTextures(ksl::Context& ksl) {
  for (const char* group : {"Default", "dialog_portraits", "ui_assets", "battle_fx"}) {
    ksl.Call(ksl_Script_texture_load, group);
  }
  ksl.Call(ksl_Script_texture_load, ksl::Value("mon_") + ksl.global[v_g_character_name][1].Get());
  ksl.Call(ksl_Script_texture_load, ksl::Value("chr_") + ksl.global[v_g_character_name][0].Get());
  if (ksl.global[v_finale_progression].Get() > ksl::Value(0)) {
    ksl.Call(ksl_Script_texture_load, "mon_greed");
    ksl.Call(ksl_Script_texture_load, "mon_greed_spawn");
  }
}

}  // namespace

void StepShutters(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (!(s[v_shutters_time].Get() > ksl::Value(0) && s[v_shutters_time].Get() < ksl::Value(1))) return;
  s[v_shutters_time] += s[v_shutters_speed] * s[v_shutters_inc].Get();
  const ksl::Value target = s[v_shutters_room].Get();
  const bool intoBattle = target == ksl::Value(kRoomBattle);
  if (s[v_shutters_time].Get() <= ksl::Value(0.2) && s[v_shutters_inc].Get() > ksl::Value(0) && !intoBattle) {
    PlayUnlessPlaying(ksl, kSoundClosing);
  }
  if (!(s[v_shutters_time].Get() >= ksl::Value(0.8))) return;
  s[v_shutters_inc] = -1;
  if (!intoBattle) PlayUnlessPlaying(ksl, kSoundShut);
  if (target == ksl::Value(-1)) {
    ShowConversation(ksl);
    return;
  }
  if (intoBattle) FetchBattleTextures(ksl);
  ksl.Call(f_room_goto, target);
}

}  // namespace controller
