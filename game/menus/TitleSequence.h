// The title sequence of room 0 (obj_menu_intro): its states, the assets it draws and plays by
// number, and the few drawing helpers its events share.
#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>

#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

namespace title {

// Title states (`state`, global `intro_state`).
constexpr double kStateIntro = 0, kStateDemo = 1, kStateNotice = 8, kStateSkip = 9;

using assets::kObjBg, assets::kObjControl, assets::kObjIngameMenu, assets::kObjMenuIntro, assets::kRoomIntro,
      assets::kRoomMenu, assets::kSoundClick, assets::kSoundSkip, assets::kSprFill, assets::kSprLogoA,
      assets::kSprSpinner, assets::kSprTown;

constexpr int32_t kSprPanels = 1046, kSprStreak = 68, kSprGlow = 527;
constexpr int32_t kSprOverlay = 600, kSprLogoB = 1024;

constexpr int32_t kSndTitleMusic = 139, kSndTypewriter = 4;

// The film is composed at the game's size and shown at twice it.
constexpr double kFilmWidth = 480, kFilmHeight = 270, kShowWidth = 960, kShowHeight = 540;
constexpr double kClickWindow = 90;  // steps in which a second click skips
constexpr uint32_t kBlack = 0, kWhite = 0xFFFFFF;

// The sine ease of the film's pans and slides.
inline double Ease(double x) { return (1 - std::cos(std::numbers::pi * x)) * 0.5; }

// Whether the data file carries the title's pictures: a missing sprite draws nothing, so without
// them the title draws nothing and runs on.
bool HasPictures(ksl::Context& ksl);
// Whether the platform is a desktop one (the runtime reports 0).
bool Desktop();
// The application surface at 960 x 540, as the title intro draws.
void ShowAtTwiceTheSize(ksl::Context& ksl);
// The title intro's film for this frame; whether drawing still targets the film's surface.
bool DrawFilm(ksl::Context& ksl);
// spr_fill stretched over a rectangle in a colour and alpha.
void Fill(ksl::Context& ksl, double x, double y, double w, double h, uint32_t colour, double alpha);
// The skip hint (str_input[2]) at the top right, fading with the click window.
void DrawSkipHint(ksl::Context& ksl, double y);

}  // namespace title
