// The credits scene `obj_credits` (object 92, room 8): the numbers its events share and the
// drawing helpers of its entry kinds. Create builds the tables (obj_credits_Create.cpp), Step runs
// the roll (obj_credits_Step.cpp), Draw lays out the current entry (obj_credits_Draw_0.cpp with
// CreditsPictures.cpp and CreditsThankYou.cpp) and Draw End finishes the frame
// (obj_credits_Draw_73.cpp).
#pragma once
#include <cstdint>

#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

namespace credits {

using assets::kObjBtn, assets::kObjCredits, assets::kSoundClick, assets::kSoundSkip, assets::kSoundTurn,
      assets::kSprFill, assets::kSprLogo, assets::kSprLogoA, assets::kSprShine, assets::kSprSkipFrame;
constexpr int32_t kSkipButton = 179;

// Entry types of the panel timelines.
constexpr int32_t kTypeHidden = 1;
constexpr int32_t kTypePicture = 2;
constexpr int32_t kTypeLogoLine = 3;
constexpr int32_t kTypeFirstPage = 4;
constexpr int32_t kTypeLastPage = 8;
constexpr int32_t kTypeThankYou = 9;
constexpr int32_t kTypeLogo = 10;
constexpr int32_t kTypeRestart = 11;
constexpr int32_t kTypePart2 = 12;
constexpr int32_t kTypeTown = 13;
constexpr double kNever = 999;  // a start time the clock never reaches

// Music and sounds.
constexpr int32_t kSongPart1 = 59;
constexpr int32_t kSongPart2 = 104;
constexpr int32_t kShortMusic = 17;
constexpr int32_t kThankYouMusic = 188;

// Sprites.
constexpr int32_t kSprPanorama = 63;

// The screen surface and the application surface while the credits show.
constexpr double kScreenW = 480;
constexpr double kScreenH = 270;
constexpr double kWideW = 960;
constexpr double kWideH = 540;

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

// Stretched fill in the current render target.
void Fill(ksl::Context& ksl, double x, double y, double w, double h, uint32_t colour, double alpha);
// Element i of an array field of self, undefined outside it.
ksl::Value Element(ksl::Context& ksl, const ksl::Name& array, int32_t i);
// The current entry's type and start time, and the next entry's start.
int32_t CurrentType(ksl::Context& ksl);
double EntryStart(ksl::Context& ksl, int32_t entry);
// The length in seconds of the song the full credits' part plays (104 once part 2 runs).
double SongLength(ksl::Context& ksl);

// The entry kinds the Draw event dispatches to; the render target is the screen surface.
void DrawPicture(ksl::Context& ksl, int32_t type, double t);
void DrawLogoLine(ksl::Context& ksl, double t);
void DrawLogo(ksl::Context& ksl, double t);
void Restart(ksl::Context& ksl, double t);
void DrawTown(ksl::Context& ksl, double t);
void DrawThankYou(ksl::Context& ksl, double t);
// Whether the screen point (x, y) lies on the short credits' way back once it shows, `t` seconds
// into the thank-you screen: a click there leaves.
bool OnTheWayBack(ksl::Context& ksl, double t, double x, double y);

}  // namespace credits
