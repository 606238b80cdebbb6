// The background-music engine: its state lives in the variables of the one persistent obj_music,
// written through the object so every instance of it sees them. The public `bgm_` scripts drive
// it; the `bgmh_` scripts are its internals; obj_music's End Step is its clock.
//
// A track is the sound asset of its loop part. A name ending in "_loop" has the asset of the same
// name with "_open" as its intro; a name holding "mus_amb_" fades in when it starts; one holding
// "mus_jingle_" lets a queued track cut in during its last 2 s.
#pragma once
#include <cstdint>

#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

namespace music {

using assets::kObjMusic, assets::kObjSoundTest;
constexpr int32_t kPriority = 100;   // every music voice
constexpr double kNone = -1;         // no voice, no asset
constexpr double kBaseGain = 0.5;    // the music's gain at full option volume

// A variable of obj_music, read from the first instance and written to every one.
inline ksl::TargetMember Var(const ksl::Name& name) { return ksl::TargetMember(kObjMusic, name.Id()); }

// The music gain: g_music_volume × fade × suppression × 0.5, clamped to 0..1.
ksl::Value Gain(ksl::Context& ksl);
// The intro asset of a track ("_loop" → "_open" when such a sound exists), or -1.
ksl::Value IntroOf(ksl::Context& ksl, const ksl::Value& track);
// Where the muted loop voice starts beside an intro of `intro` seconds, so that it reaches the
// start of its loop exactly when the intro ends: L − I, plus whole loops while that is negative.
double LoopOffset(double loop, double intro);
// Whether the asset's name holds the text (false for a voice or asset that names nothing).
bool NameHolds(ksl::Context& ksl, const ksl::Value& sound, const char* part);
// Argument i when the caller passed it, else the fallback.
inline ksl::Value Optional(const ksl::Arguments& args, int32_t i, const ksl::Value& fallback) {
  return args.Count() > i ? args[i] : fallback;
}

}  // namespace music
