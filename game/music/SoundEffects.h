// The game's sound effects: every effect goes through sound_play (the effects volume, a set of
// sounds that never overlap themselves, a set played lower).
#pragma once
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSL.h"

namespace music {

using assets::kSoundKohlerTheme, assets::kSoundSmack;

// sound_play's body: the new voice, or undefined for a negative sound.
ksl::Value PlayEffect(ksl::Context& ksl, const ksl::Value& sound, const ksl::Value& loop);
// audio_stop_sound of a sound asset (every voice of it) or of one voice.
void StopSound(ksl::Context& ksl, const ksl::Value& sound);

}  // namespace music
