// Streamed voices on the channels of the streaming workers, heard through the mixer: the tone's
// frequency, a loop without a gap or click at its seam, a seek, the commands a worker takes
// (stop, start paused), a stream that cannot be opened, a loop with no audio in it, every slot of
// a source count that is not a multiple of four, and the same samples from a worker thread as
// from main-thread polling.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "OggStreamTestSupport.h"
#include "runtime/Platform/ConsoleTestSupport.h"
#include "tools/kvdpack/KvdData.h"

namespace {

using ogg_test::ToneSpec;

class OggStreamTest : public ogg_test::OggStreamFixture {
 protected:
  int32_t PlaySound(int32_t sound, bool loop = false) { return Play(sound, 0.0f, loop); }
  CNoise* VoiceOf(int32_t id) { return Audio_GetVoice(id); }
  // The largest step between neighbouring samples from `from` for `count` samples.
  float LargestStep(size_t from, size_t count) const {
    float worst = 0.0f;
    for (size_t i = from + 1; i < from + count && i < left.size(); ++i) worst = std::max(worst, std::fabs(left[i] - left[i - 1]));
    return worst;
  }
};

TEST_F(OggStreamTest, AStreamedVoiceIsHeardAtItsFrequencyAndEnds) {
  Start(8, false);
  const int32_t sound = AddSound(ogg_test::EncodeTone(ToneSpec{48000, 1, 24000, 480.0, 0.5f, false}));
  const int32_t id = PlaySound(sound);
  ASSERT_GE(id, AUDIO_FIRST_VOICE_ID);
  EXPECT_TRUE(g_OggMainThreadPolling);
  Mix(60);  // one second
  const int64_t first = FirstHeard();
  ASSERT_GE(first, 0);
  EXPECT_NEAR(ogg_test::Frequency(left, size_t(first), 20000, 1, 48000), 480.0, 5.0);
  // Half a second played, then silence and the voice released.
  EXPECT_LT(std::fabs(left[size_t(first) + 24500]), 1e-4f);
  EXPECT_EQ(VoiceOf(id), nullptr);
  EXPECT_FALSE(Voice(0)->active);
}

TEST_F(OggStreamTest, ALoopPlaysOnWithoutAGapOrClickAtItsSeam) {
  Start(8, false);
  // A quarter second of whole periods: the seam falls where the wave goes on smoothly.
  const int32_t sound = AddSound(ogg_test::EncodeTone(ToneSpec{48000, 1, 12000, 480.0, 0.5f, false}));
  ASSERT_GE(PlaySound(sound, true), AUDIO_FIRST_VOICE_ID);
  Mix(90);  // a second and a half: six seams
  const int64_t first = FirstHeard();
  ASSERT_GE(first, 0);
  const size_t span = left.size() - size_t(first) - 2000;
  // A 480 Hz sine at 0.5 x 1/sqrt(2) moves at most 0.022 a sample; a gap or click jumps far more.
  EXPECT_LT(LargestStep(size_t(first) + 200, span), 0.04f);
  EXPECT_NEAR(ogg_test::Frequency(left, size_t(first), span, 1, 48000), 480.0, 3.0);
  EXPECT_TRUE(Voice(0)->active);
}

TEST_F(OggStreamTest, ASeekPlaysFromTheNewPositionWithinOneBlock) {
  Start(8, false);
  // Two seconds whose amplitude rises with time: the loudness tells the position.
  const ToneSpec spec{48000, 1, 96000, 480.0, 0.8f, true};
  const int32_t sound = AddSound(ogg_test::EncodeTone(spec));
  const int32_t id = PlaySound(sound);
  Mix(5);
  g_OggAudio.SetTrackPosition(VoiceOf(id)->slot, 1.5f);
  const size_t before = left.size();
  Mix(10);
  // The next pass re-queues from 1.5 s: the first block after it is as loud as the tone there.
  float peak = 0.0f;
  for (size_t i = before + kBlockFrames; i < before + 2 * kBlockFrames; ++i) peak = std::max(peak, std::fabs(left[i]));
  const float expected = 0.8f * 0.75f / std::sqrt(2.0f);
  EXPECT_NEAR(peak, expected, expected * 0.06f);  // 1.5 s +- less than a 16 KB block
  SOggChannel* channel = g_OggAudio.FindChannel(VoiceOf(id)->slot);
  ASSERT_NE(channel, nullptr);
  EXPECT_FLOAT_EQ(channel->requestedPosition, 1.5f);
}

TEST_F(OggStreamTest, AStopBeforeTheWorkersPassReplacesThePlayAndFreesTheVoice) {
  Start(8, false);
  const int32_t sound = AddSound(ogg_test::EncodeTone(ToneSpec{}));
  const int32_t id = PlaySound(sound);
  Audio_StopVoice(VoiceOf(id), true);
  Mix(3);
  EXPECT_EQ(FirstHeard(), -1);
  EXPECT_FALSE(Voice(0)->active);
}

TEST_F(OggStreamTest, AStreamPausedBeforeItStartsStartsPausedAndResumes) {
  Start(8, false);
  const int32_t sound = AddSound(ogg_test::EncodeTone(ToneSpec{}));
  const int32_t id = PlaySound(sound);
  Audio_PauseSound(id);
  Mix(3);
  EXPECT_EQ(StateOf(VoiceOf(id)), AL_PAUSED);
  EXPECT_EQ(FirstHeard(), -1);
  Audio_ResumeSound(id);
  Mix(3);
  EXPECT_EQ(StateOf(VoiceOf(id)), AL_PLAYING);
  EXPECT_GE(FirstHeard(), 0);
}

TEST_F(OggStreamTest, AStreamThatCannotBeOpenedFreesItsVoice) {
  Start(8, false);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kv_ogg_stream_bad";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "not_ogg.ogg").string();
  ASSERT_TRUE(kvd::WriteFile(path, std::vector<uint8_t>(5000, 0x33)));
  const int32_t sound = AddSound({}, path.c_str());
  const int32_t id = PlaySound(sound);
  ASSERT_GE(id, AUDIO_FIRST_VOICE_ID);
  Mix(3);
  EXPECT_FALSE(Voice(0)->active);  // released, not left active for ever
  EXPECT_EQ(VoiceOf(id), nullptr);
  std::filesystem::remove_all(dir);
}

TEST_F(OggStreamTest, ALoopingOggWithNoAudioIsSilentAndTheGameGoesOn) {
  Start(8, false);
  // Headers and no audio: every read gives 0, also after the loop's rewind.
  const int32_t sound = AddSound(ogg_test::EncodeTone(ToneSpec{22050, 1, 0, 440.0, 0.5f, false}));
  const int32_t id = PlaySound(sound, true);
  ASSERT_GE(id, AUDIO_FIRST_VOICE_ID);
  Mix(3);  // returns: the worker's pass does not rewind for ever
  EXPECT_EQ(FirstHeard(), -1);
  EXPECT_FALSE(Voice(0)->active);
  EXPECT_EQ(VoiceOf(id), nullptr);
  // The next sound plays as ever.
  ASSERT_GE(PlaySound(AddSound(ogg_test::EncodeTone(ToneSpec{}))), AUDIO_FIRST_VOICE_ID);
  Mix(10);
  EXPECT_GE(FirstHeard(), 0);
}

TEST_F(OggStreamTest, AStreamedFilePlaysFromItsPath) {
  Start(8, false);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kv_ogg_stream_file";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "tone.ogg").string();
  ASSERT_TRUE(kvd::WriteFile(path, ogg_test::EncodeTone(ToneSpec{44100, 2, 22050, 441.0, 0.5f, false})));
  ASSERT_GE(PlaySound(AddSound({}, path.c_str())), AUDIO_FIRST_VOICE_ID);
  Mix(30);
  const int64_t first = FirstHeard();
  ASSERT_GE(first, 0);
  // 441 Hz at 44.1 kHz, played at 48 kHz output.
  EXPECT_NEAR(ogg_test::Frequency(left, size_t(first), 20000, 1, 48000), 441.0, 5.0);
  std::filesystem::remove_all(dir);
}

TEST_F(OggStreamTest, EverySlotOfASourceCountNotAMultipleOfFourHasAChannel) {
  Start(130, false);
  EXPECT_EQ(g_OggAudio.ChannelCount(), 128);  // the sync groups' share stays whole rows
  const int32_t sound = AddSound(ogg_test::EncodeTone(ToneSpec{}));
  for (const int32_t slot : {0, 127, 128, 129}) {
    SCOPED_TRACE(slot);
    CNoise voice;
    voice.slot = slot;
    voice.soundId = uint32_t(sound);
    EXPECT_EQ(g_OggAudio.PlaySound(g_AudioSounds[sound], &voice, -1), slot / 4);
    Mix(2);
    ASSERT_NE(g_OggAudio.FindChannel(slot), nullptr);
    int32_t state = 0;
    alGetSourcei(g_AudioSources[slot], AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
    g_OggAudio.StopSound(slot);
    Mix(1);
  }
}

// A thread that cannot start is an error the console names; on a clock of frames (a replay, a
// test's fixed clock) no thread is asked for, so the streams go to the main thread without one, and a
// sync group, which mixes on its own thread alone, says why it is not made.
TEST_F(OggStreamTest, OnAClockOfFramesTheStreamsGoToTheMainThreadWithoutAnErrorLine) {
  struct Case {
    bool (*starter)(ThreadRecord*, ThreadEntryFunction, void*, const char*, int);
    const char* line;
    const char* unwanted;
  };
  const Case cases[] = {
      {ogg_test::RefuseThread, "Error 11 creating ogg thread, swapping to main thread polling", "Sync groups"},
      {OggThread_MainThreadServes, "Sync groups are not played on a clock of frames (a replay)", "creating ogg thread"},
  };
  for (const Case& c : cases) {
    if (&c != cases) {
      TearDown();
      Audio_Quit();
      left.clear();
      oggImages.clear();
    }
    ConsoleCapture console(g_DebugConsole);
    g_OggThreadStart = c.starter;
    Start(8, true);
    // The workers start with the first stream; it plays, served each block by the main thread.
    PlaySound(AddSound(ogg_test::EncodeTone(ToneSpec{48000, 1, 4800, 480.0, 0.5f, false})));
    EXPECT_TRUE(g_OggMainThreadPolling);
    Mix(20);
    EXPECT_GE(FirstHeard(), 0);
    if (c.starter == OggThread_MainThreadServes) {
      EXPECT_EQ(g_OggAudio.CreateSyncGroup(false), -1);
    }
    EXPECT_NE(console.text.find(c.line), std::string::npos) << console.text;
    EXPECT_EQ(console.text.find(c.unwanted), std::string::npos) << console.text;
  }
}

TEST_F(OggStreamTest, AWorkerThreadGivesTheSameSamplesAsMainThreadPolling) {
  const ToneSpec spec{48000, 2, 48000, 600.0, 0.5f, false};
  std::vector<float> polled;
  {
    Start(8, false);
    PlaySound(AddSound(ogg_test::EncodeTone(spec)));
    Mix(40);
    polled = left;
  }
  TearDown();
  Audio_Quit();
  left.clear();
  oggImages.clear();
  Start(8, true);
  PlaySound(AddSound(ogg_test::EncodeTone(spec)));
  // The worker wakes every 16 ms: each block waits until it has had time for a pass.
  for (int32_t b = 0; b < 40; ++b) {
    std::this_thread::sleep_for(std::chrono::milliseconds(b == 0 ? 60 : 20));
    Mix(1, false);
  }
  EXPECT_FALSE(g_OggMainThreadPolling);
  const int64_t a = std::find_if(polled.begin(), polled.end(), [](float v) { return std::fabs(v) > 1e-4f; }) - polled.begin();
  const int64_t b = FirstHeard();
  ASSERT_GE(b, 0);
  const size_t n = std::min(polled.size() - size_t(a), left.size() - size_t(b)) - 100;
  ASSERT_GT(n, 20000u);
  for (size_t i = 0; i < n; ++i) ASSERT_FLOAT_EQ(left[size_t(b) + i], polled[size_t(a) + i]) << i;
}

}  // namespace
