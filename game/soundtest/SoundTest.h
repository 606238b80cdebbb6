// The sound test, obj_soundtest: a music player laid over the room. Its Create builds the
// state, its Step (player, input, unlock code, visualiser levels) runs the screen, its Destroy
// hands the music and the options menu back. The nine unlockable tracks live in the global
// `mus_unlocked`, rows [sound, playlist row, heard in the game, unlocked in the sound test].
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

namespace soundtest {

using assets::kObjBg, assets::kObjControl, assets::kObjGp, assets::kObjIngameMenu, assets::kObjMusic,
      assets::kObjSelectable, assets::kObjSoundTest, assets::kRoomMenu, assets::kRoomTown,
      assets::kSoundClick, assets::kSoundEndReached, assets::kSoundHover, assets::kSoundLock,
      assets::kSoundPage, assets::kSoundPanel, assets::kSoundRefused, assets::kSoundTick;

// Columns of a `mus_unlocked` row.
constexpr int32_t kColSound = 0, kColRow = 1, kColHeard = 2, kColOpened = 3;

// Sounds of the screen.
constexpr std::array<int32_t, 6> kPadSounds = {201, 134, 142, 105, 164, 70};
// Sprites the hit boxes are measured from.
constexpr int32_t kSprBack = 997, kSprMedia = 353, kSprPad = 634;

// Rows of `st_mouse_btn`.
constexpr int32_t kBtnBack = 0, kBtnHide = 1, kBtnPrev = 2, kBtnPlay = 3, kBtnNext = 4, kBtnRepeat = 5,
                  kBtnPad0 = 6, kBtnList = 12, kBtnThumb = 13, kBtnRows = 19;
constexpr int32_t kVisibleRows = 13;

// Input actions of obj_gp.
enum Action : int32_t {
  kUp = 0, kDown = 1, kLeft = 2, kRight = 3, kPlay = 4, kLeave = 5, kPad0 = 6, kPad1 = 7, kFade = 8,
  kLegend = 9, kPrev = 10, kNext = 11, kHide = 12, kRepeat = 13, kActionCount = 18
};

// The hidden code: ten input actions entered while the screen is open.
constexpr std::array<int32_t, 10> kUnlockCode = {kNext, kUp, kNext, kDown, kPrev, kPlay, kRight, kLeave, kLeft, kRepeat};

// The text of sixteen switched-off channels: a track whose sounds do not match its table shows it.
constexpr const char* kAllOff = "#|#|#|#|#|#|#|#|#|#|#|#|#|#|#|#";

// A length in seconds cut down to hundredths, as the track table stores lengths.
inline double Hundredths(double seconds) { return std::floor(seconds * 100) / 100; }

// `a` mod `n`, wrapped into [0, n) also for a negative `a`.
double Modn(double a, double n);
// The stored unlock bits of "soundtest_data" as a whole number; what is no finite whole number
// in [0, 2^53] reads 0.
int64_t StoredBits(double stored);

// Input action state of obj_gp: held, pressed this step, released this step.
bool Held(ksl::Context& ksl, int32_t action);
bool Pressed(ksl::Context& ksl, int32_t action);

// Element i of an array value; undefined outside it.
ksl::Value At(const ksl::Value& array, int32_t i);
// Element i as a number or a truth, 0 or false where the array holds none.
double NumberAt(const ksl::Value& array, int32_t i);
bool TruthAt(const ksl::Value& array, int32_t i);
int32_t Length(ksl::Context& ksl, const ksl::Value& array);
// A new array of n copies of the value.
ksl::Value Filled(ksl::Context& ksl, int32_t n, const ksl::Value& value);

// The Step's phases (obj_soundtest_Step.cpp runs them in order).
struct StepInput {
  int32_t mx = 0, my = 0;
  bool dragged = false;   // the scrollbar was dragged in this step
  int32_t handled = -1;   // the input action this step acted on
  bool stop = false, fade = false;
};
void MousePhase(ksl::Context& ksl, StepInput& in);
void BackHoverSound(ksl::Context& ksl);
void ControlPhase(ksl::Context& ksl, StepInput& in);
void StartTrack(ksl::Context& ksl);
void FadeAndStop(ksl::Context& ksl, StepInput& in);
void Countdowns(ksl::Context& ksl);
void TrackPosition(ksl::Context& ksl);
void PrepareLevels(ksl::Context& ksl, int32_t row);
void LoopRestart(ksl::Context& ksl);
void LevelUpdate(ksl::Context& ksl);
void UnlockCodeCheck(ksl::Context& ksl, StepInput& in);
// The code claims a press of play or leave while it waits for that action next.
bool CodeClaims(ksl::Context& ksl, int32_t action);

// Player operations the input phase triggers.
void StepTrack(ksl::Context& ksl, int32_t dir);  // previous (-1) or next (+1) playable row
void PlayRequest(ksl::Context& ksl, StepInput& in, bool button, bool fromList);
void Leave(ksl::Context& ksl, StepInput& in);

}  // namespace soundtest
