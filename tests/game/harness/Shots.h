// Pictures a person asks for at any moment of a road, beside the screens' own:
//
//   KV_SHOT='<road>:<moment>[;<road>:<moment>...]'
//
// <road> is the test's "Suite.Test", its suite alone, or a pattern of them ("*", "Tutorial*");
// <moment> is a frame number of the run (the picture after that frame), or a step: a screen's name
// as the road names it ("the bank's window"; its picture's file name,
// "screen_05_the_bank_s_window", names it too), the picture taken when the screen's own is kept,
// "<step>+<n>" n frames after that. The scripted
// player (ScriptedPlayer.h) writes each as "shot_<moment>.png" in its folder and in $KV_SCREENS's
// (scripts/screens --shot), and prints where.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace playthrough {

struct ShotMoment {
  std::string asked;      // the moment as written, for messages
  int32_t frame = -1;     // a frame number, or -1 for a step
  std::string step;       // the step's name, folded (StepKey)
  int32_t after = 0;      // frames after the step's picture
  std::string file;       // "shot_<moment>.png"
};

struct ShotsAsked {
  std::vector<ShotMoment> moments;  // those of the road named `test`
  std::vector<std::string> faults;  // entries that cannot be read, each named
};

// The moments `spec` asks of the road `test` ("Suite.Test").
ShotsAsked ShotsFor(std::string_view spec, std::string_view test);

// A screen's name as a step is matched: letters and digits in lower case, every other character
// '_', a picture file's "screen_<nn>_" and ".png" dropped.
std::string StepKey(std::string_view name);

}  // namespace playthrough
