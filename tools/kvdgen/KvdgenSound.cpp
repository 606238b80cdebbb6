/*
 * Makes a tone in two steps: Sine computes the 16-bit samples, and WaveImage puts a 44-byte header
 * before them. PlaceholderSound joins the two, choosing pitch, length and sample rate from the
 * slot. The result is a whole file image in memory; nothing here touches the disk.
 */
#include "tools/kvdgen/KvdgenSound.h"

#include <algorithm>
#include <cmath>

namespace kvdgen {

namespace {

constexpr int32_t kPlaceholderRate = 22050;
constexpr int32_t kLongPlaceholderRate = 4000;

// Low byte first, as RIFF stores numbers, whatever the host's byte order: 22050 (0x5622) in two
// bytes becomes 22 56.
void Put(std::vector<uint8_t>* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(uint8_t(value >> (8 * i)));
}

void Tag(std::vector<uint8_t>* out, const char* tag) {
  for (int i = 0; i < 4; ++i) out->push_back(uint8_t(tag[i]));
}

}  // namespace

std::vector<uint8_t> WaveImage(int32_t rate, const std::vector<int16_t>& samples) {
  const uint32_t dataBytes = uint32_t(samples.size()) * 2;
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  Tag(&out, "RIFF");
  // The size counts what follows this field: the other 36 header bytes and the samples.
  Put(&out, 36 + dataBytes, 4);
  Tag(&out, "WAVE");
  Tag(&out, "fmt ");
  Put(&out, 16, 4);
  Put(&out, 1, 2);  // PCM
  Put(&out, 1, 2);  // mono
  Put(&out, uint32_t(rate), 4);
  Put(&out, uint32_t(rate) * 2, 4);
  Put(&out, 2, 2);
  Put(&out, 16, 2);
  Tag(&out, "data");
  Put(&out, dataBytes, 4);
  for (int16_t s : samples) Put(&out, uint16_t(s), 2);
  return out;
}

std::vector<int16_t> Sine(int32_t rate, int32_t frames, double hz, int16_t amplitude, int32_t fadeFrames) {
  std::vector<int16_t> out(size_t(std::max(frames, 0)));
  for (int32_t i = 0; i < frames; ++i) {
    double envelope = 1.0;
    // The smaller ramp wins, so the first and last samples are 0. With 2205 frames and a fade of
    // 110, sample 55 has half the amplitude.
    if (fadeFrames > 0) envelope = std::min({1.0, double(i) / fadeFrames, double(frames - 1 - i) / fadeFrames});
    out[size_t(i)] = int16_t(std::lround(amplitude * envelope * std::sin(2.0 * M_PI * hz * i / rate)));
  }
  return out;
}

std::vector<uint8_t> PlaceholderSound(int32_t index, bool music, int32_t seconds) {
  // Semitone steps over two octaves from 220 Hz (music) or 440 Hz, by slot.
  const double base = music ? 220.0 : 440.0;
  // Slot 12 is an octave above slot 0, and slot 24 sounds like slot 0 again. The highest pitch,
  // about 1661 Hz, stays below half of the 4000 Hz rate, so long tones do not alias.
  const double hz = base * std::pow(2.0, double(index % 24) / 12.0);
  if (seconds > 0) {
    const int32_t frames = kLongPlaceholderRate * seconds;
    return WaveImage(kLongPlaceholderRate, Sine(kLongPlaceholderRate, frames, hz, 4000, kLongPlaceholderRate / 20));
  }
  const int32_t frames = kPlaceholderRate / (music ? 2 : 10);
  return WaveImage(kPlaceholderRate, Sine(kPlaceholderRate, frames, hz, 8000, kPlaceholderRate / 200));
}

}  // namespace kvdgen
