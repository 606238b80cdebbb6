// obj_bg, Step: the depth that puts the scene over an open sound test, the parallax pieces of the
// chapter-one battles (spawned per armed layer, slowed to a stop once a boss falls), and the
// attack brightness and buff tint eased toward the targets the battle code sets.
#include "game/scenes/Scene.h"
#include "game/setup/AssetIndices.h"

KV_VARIABLE(depth);
KV_VARIABLE(layers);
KV_VARIABLE(parallax_time);
KV_VARIABLE(parallax_speed);
KV_VARIABLE(hspeed);
KV_VARIABLE(ispeed);
KV_VARIABLE(atk_bright);
KV_VARIABLE(atk_bright_dest);
KV_VARIABLE(atk_bright_spd);
KV_VARIABLE(buf_alpha);
KV_VARIABLE(buf_alpha_dest);
KV_VARIABLE(buf_alpha_def);
KV_VARIABLE(buf_alpha_spd);
KV_VARIABLE(buf_debuff);
KV_GLOBAL(DIP_map_unlock_all_tiles);
KV_GLOBAL(g_stat_value);
KV_FUNCTION(clamp);

KV_DECLARE_SCRIPT(parallax_spawn_object);
KV_DECLARE_SCRIPT(sound_play);

namespace {

constexpr double kDepthOverSoundTest = -10000004;
constexpr double kDepth = 10;
using namespace assets;
constexpr int32_t kSoundDebuff = 108;

void StepParallax(ksl::Context& ksl) {
  const int32_t layers = ksl.self[v_layers].Get().Int();
  for (int32_t i = 0; i < layers; ++i) {
    ksl::Member countdown = ksl.self[v_parallax_time][i];
    if (!countdown.Get().Truth()) continue;
    countdown -= 1;
    if (countdown.Get() == ksl::Value(0)) ksl.Call(ksl_Script_parallax_spawn_object, i);
  }
  // After a boss falls the pieces slow down every step and stop once below a quarter speed.
  ksl::Member speed = ksl.self[v_parallax_speed];
  if (speed.Get() > ksl::Value(0) && speed.Get() < ksl::Value(1)) {
    speed *= 0.99;
    if (speed.Get() < ksl::Value(0.25)) speed = 0;
    const ksl::Value factor = speed.Get();
    ksl.With(scenes::kObjKohlerBgPart, [&] { ksl.self[v_hspeed] = ksl.self[v_ispeed] * factor; });
  }
}

// value moves by `speed` toward `target`, then stays within low .. high.
void EaseToward(ksl::Context& ksl, ksl::Member value, const ksl::Value& target, const ksl::Value& speed,
                const ksl::Value& low, const ksl::Value& high) {
  if (value.Get() < target) {
    value += speed;
  } else if (value.Get() > target) {
    value -= speed;
  }
  value = ksl.Call(f_clamp, value.Get(), low, high);
}

}  // namespace

KV_OBJECT_EVENT(obj_bg, Step, 0) {
  ksl.self[v_depth] = scenes::SoundTestOpen(ksl) ? kDepthOverSoundTest : kDepth;
  StepParallax(ksl);

  EaseToward(ksl, ksl.self[v_atk_bright], ksl.self[v_atk_bright_dest], ksl.self[v_atk_bright_spd], 0, 1);
  EaseToward(ksl, ksl.self[v_buf_alpha], ksl.self[v_buf_alpha_dest], ksl.self[v_buf_alpha_spd],
             ksl.self[v_buf_alpha_def], 1);
  // The tint's sound, on the step it becomes visible while rising toward a shown buff.
  if (ksl.self[v_buf_alpha_dest].Get() == ksl::Value(1) && ksl.self[v_buf_alpha].Get() == ksl::Value(0)) {
    ksl.Call(ksl_Script_sound_play, ksl.self[v_buf_debuff].Get().Truth() ? kSoundDebuff : kSoundBuff);
  }

  if (ksl.global[v_DIP_map_unlock_all_tiles].Get().Truth()) ksl.global[v_g_stat_value][4].SetInner(0, 9);
}
