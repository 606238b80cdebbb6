// What some button types draw besides their panel, each at its place in the button's Draw event.
#pragma once

#include "runtime/Files/Code/KSL.h"

namespace buttons {

// Where the button is drawn this frame (after layer, slide and bottom-bar offsets).
struct DrawPlace {
  ksl::Value x;
  ksl::Value y;
};

constexpr int32_t kWhite = 16777215;
constexpr int32_t kBlack = 0;
constexpr int32_t kGrey = 8421504;

// The prompt icon of an input action, pressed down a pixel while the action is held.
void DrawPrompt(ksl::Context& ksl, const ksl::Value& x, const ksl::Value& y, int32_t action);

// Before the layer surface: the quest board's fade and the skip button's own fade.
void PreDecorations(ksl::Context& ksl, int32_t type);
// The leaderboard pages' entrance and exit slides.
void LeaderboardSlide(ksl::Context& ksl, int32_t type, DrawPlace& at);
// The save slot's preview lines.
void SavePreview(ksl::Context& ksl);
// The panel's own rules: whether it shows and how far below its place.
void PanelRules(ksl::Context& ksl, int32_t type, DrawPlace& at, bool& show, ksl::Value& yoff);
// The icons of the bottom bar and the skip button, drawn over the panel.
void IconDecorations(ksl::Context& ksl, int32_t type, const DrawPlace& at);
// The rest; false when the event ends here (a keeper button without a window).
bool InfoDecorations(ksl::Context& ksl, int32_t type, const DrawPlace& at, const ksl::Value& press);
// The town's hero figure on the hero switch.
void HeroFigure(ksl::Context& ksl, const DrawPlace& at);
// Hints and badges drawn after the layer surface is left.
void LateDecorations(ksl::Context& ksl, int32_t type, const DrawPlace& at);

}  // namespace buttons
