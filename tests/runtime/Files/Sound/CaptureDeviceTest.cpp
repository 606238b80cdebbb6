// The capture path: the packet conversion to 16 kHz mono, and a recording through
// SDL's disk driver that reads its input file. Every file stays in the test's own folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "runtime/Files/Sound/KVOpenAL/ALCapture.h"
#include "runtime/Platform/Thread.h"

namespace {

namespace fs = std::filesystem;

TEST(CaptureConvertTest, PacketsBecomeSixteenKilohertzMono) {
  int16_t out[kCaptureScratchSamples];
  const float mono[] = {1.0f, -1.0f, 0.5f, 2.0f};
  ASSERT_EQ(Capture_Convert(mono, 4, 1, 32, 16000, out, kCaptureScratchSamples), 4);
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[1], -32767);
  EXPECT_EQ(out[2], 16383);
  EXPECT_EQ(out[3], 32767) << "beyond full scale is clipped";
  const float stereo[] = {0.5f, 0.25f, 9, 9, 9, 9, -0.5f, -0.5f, 9, 9, 9, 9};
  ASSERT_EQ(Capture_Convert(stereo, 6, 2, 32, 48000, out, kCaptureScratchSamples), 2) << "one per three frames";
  EXPECT_EQ(out[0], int16_t((0.5f * 32767.0f + 0.25f * 32767.0f) * 0.5f));
  EXPECT_EQ(out[1], int16_t(-0.5f * 32767.0f));
  std::vector<float> big(3000, 0.1f);
  EXPECT_EQ(Capture_Convert(big.data(), 3000, 1, 32, 16000, out, kCaptureScratchSamples), 0)
      << "more than the scratch gives none";
  EXPECT_EQ(Capture_Convert(big.data(), 4, 3, 32, 16000, out, kCaptureScratchSamples), 0);
}

TEST(CaptureDeviceTest, AnUnlistedNameOpensNothing) {
  EXPECT_EQ(alcCaptureOpenDevice("no such microphone", 16000, 0, 0), nullptr);
  EXPECT_STREQ(alcGetString(nullptr, ALC_DEVICE_SPECIFIER), nullptr);
}

TEST(CaptureDeviceTest, ADiskDriverRecordingArrivesAsSixteenBitInTheRing) {
  // A folder of this process alone: suites of two checkouts may run at once.
  const fs::path dir = fs::temp_directory_path() / ("kv_capture_disk_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    std::vector<float> input(40000, 0.5f);
    std::ofstream(dir / "in.raw", std::ios::binary)
        .write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size() * sizeof(float)));
  }
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", (dir / "out.raw").c_str(), 1);
  setenv("SDL_DISKAUDIOFILEIN", (dir / "in.raw").c_str(), 1);
  // Paced reads: what arrives before the start is silence, and a busy machine may start late.
  setenv("SDL_DISKAUDIODELAY", "5", 1);
  const char* names = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
  ASSERT_NE(names, nullptr);
  ASSERT_NE(names[0], '\0') << "the disk driver lists its capture device";
  ALCdevice_capture_wasapi* device = alcCaptureOpenDevice(names, 44100, 0, 1024);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->captureRate, 16000);
  EXPECT_EQ(device->captureChannels, 1);
  alcCaptureStart(device);
  int32_t waiting = 0;
  for (int32_t t = 0; t < 5000 && waiting < 31999; t += 5) {
    Thread_Sleep(5);
    alcGetIntegerv(device, ALC_CAPTURE_SAMPLES, 1, &waiting);
  }
  EXPECT_EQ(waiting, 31999) << "the ring is full at 63,999 bytes";
  std::vector<int16_t> samples(32000);
  EXPECT_EQ(alcCaptureSamples(device, samples.data(), 32000), 63999);
  // Packets before the start arrive as silence, and SDL pads past the file's end with it.
  const auto first = std::find_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; });
  ASSERT_NE(first, samples.end()) << "the recording reached the ring";
  EXPECT_EQ(*first, 16383) << "0.5 as a 16-bit sample";
  // 63,999 bytes: the last sample is half written.
  EXPECT_TRUE(std::all_of(first, samples.begin() + 31999, [](int16_t s) { return s == 0 || s == 16383; }));
  alcCaptureCloseDevice(device);
  delete device;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIOFILEIN");
  unsetenv("SDL_DISKAUDIODELAY");
  fs::remove_all(dir);
}

}  // namespace
