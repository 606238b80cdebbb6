// Placeholder sounds: short tones written as RIFF/WAVE images of 16-bit mono samples.
#pragma once
#include <cstdint>
#include <vector>

namespace kvdgen {

// A RIFF/WAVE image of the samples (16-bit mono PCM at `rate`).
std::vector<uint8_t> WaveImage(int32_t rate, const std::vector<int16_t>& samples);
// `frames` samples of a sine at `hz` with peak `amplitude`, rising from and falling to silence
// over `fadeFrames` at each end (0: none).
std::vector<int16_t> Sine(int32_t rate, int32_t frames, double hz, int16_t amplitude, int32_t fadeFrames);
// The placeholder of sound slot `index`: a tenth of a second of a tone whose pitch follows the
// index, so that different slots sound different. "mus_" slots get a longer, lower tone. A length
// in seconds (above 0) makes a long one at a low rate instead, kept small: a placeholder for a
// track whose position times something.
std::vector<uint8_t> PlaceholderSound(int32_t index, bool music, int32_t seconds = 0);

}  // namespace kvdgen
