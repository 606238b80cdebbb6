/*
 * Gathers the left channel of the null audio device's mix and measures level and tone in it. The
 * constructor hooks Tap into the device, Tap appends each block to file-level state under g_Lock,
 * WaitForDue polls the frame count there, and Take hands the samples over. That state is shared by
 * all captures, so constructing a second one discards what the first gathered.
 */
#include "tests/game/harness/MixCapture.h"

#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"

namespace game_test {

namespace {

std::mutex g_Lock;
std::vector<float> g_Left;
int64_t g_FramesMixed = 0;
int32_t g_Rate = 48000;       // the null device's rate and block (ALDevice.h), until it says
int32_t g_BlockFrames = 1600;

void Tap(const void* block, int32_t frames, const ALCdevice_struct* device) {
  const auto* samples = static_cast<const int16_t*>(block);
  std::lock_guard<std::mutex> held(g_Lock);
  g_Rate = device->sampleRate;
  g_BlockFrames = device->updateSize;
  // Samples are interleaved 16-bit pairs, so index 2 * i picks the left one; -32768 becomes -1.
  for (int32_t i = 0; i < frames; ++i) g_Left.push_back(float(samples[2 * i]) / 32768.0f);
  g_FramesMixed += frames;
}

size_t Count(const std::vector<float>& v, size_t from, size_t count) {
  if (from >= v.size()) return 0;
  return count == 0 ? v.size() - from : std::min(count, v.size() - from);
}

}  // namespace

double MixSamples::Rms(size_t from, size_t count) const {
  const size_t n = Count(left, from, count);
  if (n == 0) return 0;
  double sum = 0;
  for (size_t i = 0; i < n; ++i) sum += double(left[from + i]) * left[from + i];
  return std::sqrt(sum / double(n));
}

double MixSamples::ToneLevel(double hz, size_t from, size_t count) const {
  const size_t n = Count(left, from, count);
  if (n == 0) return 0;
  const double w = 2.0 * M_PI * hz / rate;
  const double c = 2.0 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (size_t i = 0; i < n; ++i) {
    const double s0 = left[from + i] + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  // Rounding can leave this slightly below zero, hence the clamp before the root.
  const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
  return 2.0 * std::sqrt(std::max(power, 0.0)) / double(n);
}

MixCapture::MixCapture() {
  std::lock_guard<std::mutex> held(g_Lock);
  g_Left.clear();
  g_FramesMixed = 0;
  g_ALNullDeviceBlockTap = Tap;
}

MixCapture::~MixCapture() {
  g_ALNullDeviceBlockTap = nullptr;
  std::lock_guard<std::mutex> held(g_Lock);
  g_Left.clear();
}

void MixCapture::WaitForDue(int64_t clockMicros) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    {
      std::lock_guard<std::mutex> held(g_Lock);
      // Whole blocks only: at 48000 Hz and 1600 frames, 50000 µs gives 2400 frames, rounded down
      // to 1600.
      const int64_t due = clockMicros * g_Rate / 1000000 / g_BlockFrames * g_BlockFrames;
      if (g_FramesMixed >= due) return;
    }
    if (std::chrono::steady_clock::now() > give_up) return;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

MixSamples MixCapture::Take() {
  std::lock_guard<std::mutex> held(g_Lock);
  MixSamples out;
  out.rate = g_Rate;
  // The swap empties the buffer but leaves g_FramesMixed running, since WaitForDue compares it
  // with the total due.
  out.left.swap(g_Left);
  return out;
}

}  // namespace game_test
