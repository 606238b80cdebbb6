// The sound test's drawing passes, run in order by its Draw End.
#pragma once
#include <string>

#include "game/setup/AssetIndices.h"
#include "game/soundtest/SoundTest.h"

namespace soundtest {

using assets::kSprFill;
constexpr double kViewW = 480, kViewH = 270;
constexpr const char* kCredit = "TANQUELLE ";   // the music engine's maker, before the composer
constexpr const char* kComposer = "Ozavu Diredo";  // the soundtrack's composer, a placeholder

// How far the panels are slid out this frame: the left panel up, the right one down.
struct Offsets {
  double top = 0, left = 0, right = 0;
};

// The slide of the panels (destroying the instance once slid out on leaving).
Offsets SlideStep(ksl::Context& ksl);
// The backdrop, dimming, dark mode, idle shards, frame bands and heading rule.
void DrawBehind(ksl::Context& ksl, const Offsets& o);
// A row's name as the screen shows it: its title, or in preview mode the preview label and its
// two-digit number.
ksl::Value TrackName(ksl::Context& ksl, int32_t row);
// The mini-player over the backdrop while the panels are away.
void MiniPlayer(ksl::Context& ksl);
// The ticker of the track's name and the credit line under it.
void Ticker(ksl::Context& ksl, const Offsets& o);
// Preview mode's wheel of track numbers in place of the playlist; a row's number on it ("--"
// past either end).
void TrackWheel(ksl::Context& ksl, const Offsets& o);
std::string WheelNumber(ksl::Context& ksl, int32_t n);
// The channels' level bars, the rhythm pads and the polyphony read-out.
void ChannelBars(ksl::Context& ksl, const Offsets& o);
// The progress bar and the caption panel.
void DrawPanels(ksl::Context& ksl, const Offsets& o);
// The media buttons (or the drum kit's hint in their place) and the back button.
void MediaButtons(ksl::Context& ksl, const Offsets& o);
void BackButton(ksl::Context& ksl, const Offsets& o);
// The playlist's heading text.
void DrawHeading(ksl::Context& ksl, const Offsets& o);
// The playlist: its scroll, its surface (redrawn when it moves), the gamepad reticle on its
// highlighted row, and its copy to the screen.
void Playlist(ksl::Context& ksl, const Offsets& o);

}  // namespace soundtest
