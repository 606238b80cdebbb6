// The dialogue box's reactions to a line: a thud (heavy blow), a smack (lighter), a flinch, a
// slow shudder and a white flash. Each sets the shake and flash fields of every box (the box's
// drawing turns them into its offset and overlay) and plays its sound once per box; with no box
// nothing happens, not even the sound.
#include "game/dialogue/Dialogue.h"
#include "game/setup/AssetIndices.h"

KV_VARIABLE(thud_power);
KV_VARIABLE(thud_percent);
KV_VARIABLE(thud_percent_rate);
KV_VARIABLE(thud_buildup_rate);
KV_VARIABLE(thud_wait);
KV_VARIABLE(thud_flash_countdown);
KV_FUNCTION(audio_sound_pitch);

KV_DECLARE_SCRIPT(sound_play);

using ksl::Value;
using namespace dialogue;

namespace {

using namespace assets;
constexpr int32_t kSoundFlash = 153;

void Shake(ksl::Context& ksl, const Value& power, const Value& fall, const Value& percent, const Value& buildup) {
  auto& s = ksl.self;
  s[v_thud_power] = power;
  s[v_thud_buildup_rate] = buildup;
  s[v_thud_percent_rate] = fall;
  s[v_thud_percent] = percent;
}

// A blow: (flash = true, sound = 1, power): a 6-frame flash and the blow's sound unless switched
// off; a power above -1 replaces the blow's own.
void Blow(ksl::Context& ksl, const ksl::Arguments& args, double power, int32_t sound, bool lowPitch) {
  const bool flash = args.Count() > 0 ? args[0].Truth() : true;
  const bool loud = args.Count() > 1 ? args[1].Truth() : true;
  const Value chosen = args.Count() > 2 && !args[2].IsUndefined() && args[2] > Value(-1) ? args[2] : Value(power);
  ksl.With(kObjDialog, [&] {
    if (loud) {
      const Value voice = ksl.Call(ksl_Script_sound_play, sound);
      if (lowPitch) ksl.Call(f_audio_sound_pitch, voice, 0.5);
    }
    if (flash) ksl.self[v_thud_flash_countdown] = 6;
    Shake(ksl, chosen, 0.05, 1, 0);
  });
}

}  // namespace

KV_SCRIPT(dialog_thud) {
  Blow(ksl, args, 40, kSoundDiggerDeath, true);
  return Value();
}

KV_SCRIPT(dialog_smack) {
  Blow(ksl, args, 12, kSoundSmack, false);
  return Value();
}

KV_SCRIPT(dialog_flinch) {
  ksl.With(kObjDialog, [&] { Shake(ksl, 8, 0.1, 1, 0); });
  return Value();
}

KV_SCRIPT(dialog_shudder) {
  ksl.With(kObjDialog, [&] {
    Shake(ksl, 2, 0.25, 0.01, 0.05);
    ksl.self[v_thud_wait] = 20;
  });
  return Value();
}

// (sound = 1, frames = 2)
KV_SCRIPT(dialog_flash) {
  const bool loud = args.Count() > 0 ? args[0].Truth() : true;
  const Value frames = args.Count() > 1 ? args[1] : Value(2);
  ksl.With(kObjDialog, [&] {
    if (loud) ksl.Call(ksl_Script_sound_play, kSoundFlash);
    ksl.self[v_thud_flash_countdown] = frames;
  });
  return Value();
}
