// The test clip that kvvideogen writes: solid colours (given in Y, U, V) in this order, each for
// a run of frames, and a 440 Hz sine on both channels.
#pragma once
#include <cstdint>

namespace test_clip {

struct Colour {
  uint8_t y, u, v;
};

constexpr Colour kColours[] = {
    {81, 90, 240},   // red
    {145, 54, 34},   // green
    {41, 240, 110},  // blue
    {210, 16, 146},  // yellow
    {170, 166, 16},  // cyan
    {106, 202, 222}, // magenta
    {235, 128, 128}, // white
    {16, 128, 128},  // black
    {126, 128, 128}, // grey
    {120, 180, 70},  // teal
};
constexpr int kColourCount = int(sizeof kColours / sizeof kColours[0]);

// The clip the tests use.
constexpr int kWidth = 64, kHeight = 48, kFramesPerSecond = 25, kFramesPerColour = 5;
constexpr int kFrames = kColourCount * kFramesPerColour;  // 2 seconds

}  // namespace test_clip
