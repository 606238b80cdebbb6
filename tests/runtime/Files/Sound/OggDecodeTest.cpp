// Ogg Vorbis decoding: whole sounds decoded on load keep their length, rate and channel count
// and the synthesised tone; real Ogg files no one here wrote decode to their full length; the
// in-memory source seeks as the decoder expects.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "AudioEngineTestSupport.h"
#include "OggTestSupport.h"
#include "runtime/Files/Sound/Audio_OggChannel.h"
#include "runtime/Files/Sound/KVOpenAL/ALInternal.h"
#include "tools/kvdpack/KvdData.h"

namespace {

class OggDecodeTest : public audio_test::AudioEngineFixture {
 protected:
  void SetUp() override { StartEngine(8, 0); }

  // A compressed sound over `bytes` (kept alive by the caller).
  cAudio_Sound Over(const std::vector<uint8_t>& bytes) {
    cAudio_Sound sound;
    sound.oggData = bytes.data();
    sound.oggLength = uint32_t(bytes.size());
    return sound;
  }
  // Gives direct access to the decoded PCM and its format. The tests check the id for 0 first,
  // since a failed decode has no buffer to look up.
  ALBufferRecord* Buffer(uint32_t id) { return AL_FindBuffer(context, id); }
};

// Each tone lasts half a second, and its frame count must come back exactly, with no padding from
// the codec's blocks left at the end.
TEST_F(OggDecodeTest, ADecodedSoundKeepsItsFramesRateChannelsAndTone) {
  struct Case {
    int32_t rate, channels;
    double hz;
  } cases[] = {{22050, 1, 441.0}, {44100, 2, 882.0}, {48000, 1, 480.0}, {48000, 2, 960.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
    ogg_test::ToneSpec spec{c.rate, c.channels, c.rate / 2, c.hz, 0.5f, false};
    const std::vector<uint8_t> bytes = ogg_test::EncodeTone(spec);
    cAudio_Sound sound = Over(bytes);
    const uint32_t id = DecompressOgg(&sound);
    ASSERT_NE(id, 0u);
    const ALBufferRecord* b = Buffer(id);
    EXPECT_EQ(b->format, c.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16);
    EXPECT_EQ(b->sampleRate, c.rate);
    EXPECT_EQ(b->frameCount, spec.frames);  // lengths exactly
    const auto* pcm = static_cast<const int16_t*>(b->data);
    float worst = 0.0f;
    // The first and last 2000 frames are left out of the tone comparison; even the shortest case,
    // 11025 frames, keeps 7025 to compare.
    for (int32_t f = 2000; f < spec.frames - 2000; ++f) {
      for (int32_t ch = 0; ch < c.channels; ++ch) {
        // Odd channels carry the negated tone, so swapped channels or a decoder that repeats one
        // channel would show up as a large error.
        const float expected = ogg_test::ToneSample(spec, f) * (ch % 2 ? -1.0f : 1.0f);
        // Only the largest error is kept, which gives one check per case instead of one per
        // sample.
        worst = std::max(worst, std::fabs(float(pcm[f * c.channels + ch]) / 32768.0f - expected));
      }
    }
    EXPECT_LT(worst, 0.02f);  // samples within the codec's tolerance
    alDeleteBuffers(1, &id);
  }
}

TEST_F(OggDecodeTest, EveryFreedesktopSoundDecodesToItsFullLength) {
  const std::filesystem::path folder = "/usr/share/sounds/freedesktop/stereo";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << "sound-theme-freedesktop is not installed";
  int32_t decoded = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".oga") continue;
    SCOPED_TRACE(entry.path().string());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(kvd::ReadFile(entry.path().string(), &bytes));
    // The Vorbis library opens the same file from disk on its own, which gives a reference
    // independent of the in-memory reading under test.
    OggVorbis_File reference;
    ASSERT_EQ(ov_fopen(entry.path().c_str(), &reference), 0);
    // The -1 asks for the total over all logical streams in the file. The values are copied out
    // before ov_clear, which frees the info they are read from.
    const int64_t frames = ov_pcm_total(&reference, -1);
    const int32_t channels = ov_info(&reference, -1)->channels;
    const int32_t rate = int32_t(ov_info(&reference, -1)->rate);
    ov_clear(&reference);
    cAudio_Sound sound = Over(bytes);
    const uint32_t id = DecompressOgg(&sound);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(Buffer(id)->frameCount, frames);
    EXPECT_EQ(Buffer(id)->sampleRate, rate);
    // Anything that is not mono is expected as stereo, so this holds only for files of one or two
    // channels.
    EXPECT_EQ(Buffer(id)->format, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16);
    alDeleteBuffers(1, &id);
    ++decoded;
  }
  // Without this, a folder holding no .oga files would pass with nothing decoded.
  EXPECT_GT(decoded, 0);
}

// A run of one repeated byte never contains the "OggS" mark that begins an Ogg page. The second
// sound has no data at all; both end in id 0 rather than an empty buffer.
TEST_F(OggDecodeTest, DataThatIsNotOggGivesNoBuffer) {
  const std::vector<uint8_t> bytes(4096, 0x5a);
  cAudio_Sound sound = Over(bytes);
  EXPECT_EQ(DecompressOgg(&sound), 0u);
  cAudio_Sound empty;
  EXPECT_EQ(DecompressOgg(&empty), 0u);
}

// Position 10, just past the last byte, is still a valid target. A seek beyond it, or before the
// start as in 5 - 6, fails and leaves the position at the end, while an unknown origin (7) fails
// and leaves it at 5.
TEST(OggMemoryCallbacksTest, SeeksFromEachOriginAndRefusesPositionsPastTheEnd) {
  const uint8_t data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  cAudio_Sound sound;
  sound.oggData = data;
  sound.oggLength = 10;
  SOggChannel channel;
  channel.currentSound = &sound;
  struct Case {
    uint32_t from;
    int64_t offset;
    int whence;
    int result;
    uint32_t position;
  } cases[] = {
      {5, 3, SEEK_SET, 0, 3},     {5, 2, SEEK_CUR, 0, 7},   {5, -4, SEEK_END, 0, 6},
      {5, 0, SEEK_END, 0, 10},    {5, 11, SEEK_SET, -1, 10}, {5, 6, SEEK_CUR, -1, 10},
      {5, -6, SEEK_CUR, -1, 10},  {5, 1, SEEK_END, -1, 10},  {5, 2, 7, -1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.whence) + " " + std::to_string(c.offset));
    // Each case sets its own start, since a failed seek can move the position too.
    channel.memoryPosition = c.from;
    EXPECT_EQ(OggMem_Seek(&channel, c.offset, c.whence), c.result);
    EXPECT_EQ(OggMem_Tell(&channel), long(c.position));
  }
  uint8_t out[8] = {};
  channel.memoryPosition = 6;
  // From position 6 only bytes 6 to 9 remain, so a request for 8 returns 4 and moves to the end.
  // The next read returns 0, which the decoder takes as the end of the file.
  EXPECT_EQ(OggMem_Read(out, 1, 8, &channel), 4u);  // only what is left
  EXPECT_EQ(out[0], 6);
  EXPECT_EQ(out[3], 9);
  EXPECT_EQ(OggMem_Read(out, 1, 8, &channel), 0u);
  EXPECT_EQ(OggMem_Close(&channel), 0);
}

TEST(OggErrorTextTest, NamesTheDecoderCodes) {
  EXPECT_STREQ(Ogg_ErrorText(OV_EINVAL), "Invalid argument value.");
  EXPECT_STREQ(Ogg_ErrorText(OV_ENOTVORBIS), "Bitstream/page/packet is not Vorbis data.");
  EXPECT_STREQ(Ogg_ErrorText(OV_ENOSEEK), "Bitstream is not seekable.");
  // A code without a text of its own gets this fixed string rather than a null pointer, so the
  // result can always be printed.
  EXPECT_STREQ(Ogg_ErrorText(-2), "Unknown return/error code.");
}

}  // namespace
