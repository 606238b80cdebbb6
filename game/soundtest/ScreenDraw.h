// The sound test's drawing passes, run in order by its Draw End.
#pragma once
#include "game/soundtest/SoundTest.h"

namespace soundtest {

constexpr int32_t kSprPixel = 1074;  // a white pixel, stretched and tinted
constexpr double kViewW = 480, kViewH = 270;

// How far the panels are slid out this frame: the left panel up, the right one down.
struct Offsets {
  double top = 0, left = 0, right = 0;
};

// The slide of the panels (destroying the instance once slid out on leaving).
Offsets SlideStep(ksl::Context& ksl);
// The backdrop, dimming, dark mode, idle shards, frame bands and heading rule.
void DrawBehind(ksl::Context& ksl, const Offsets& o);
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
