// Sync groups: a group takes one sound per channel up to its capacity, refuses a sound whose
// rate or channel count differs from the first one's, and mixes its members sample for sample
// onto its one source.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "OggStreamTestSupport.h"
#include "runtime/Files/Sound/Audio_OggSync.h"
#include "runtime/Files/Sound/KVOpenAL/ALInternal.h"

namespace {

using ogg_test::ToneSpec;

// Plays encoded tones into sync groups through g_OggAudio and checks the index each join returns,
// then the blocks that the group's own thread mixes and queues. No test here calls Mix, so nothing
// plays out of the group's source and whatever the thread queued stays there to be compared. That
// thread runs in real time beside the test, so a test that depends on its work has to wait for it,
// by polling the source or by a fixed sleep. Starting with threads refused covers the case in
// which no group can be made.
class OggSyncGroupTest : public ogg_test::OggStreamFixture {
 protected:
  // Waits (at most two seconds) until the group's thread has queued its first two blocks.
  bool WaitForQueuedBlocks(SOggSyncGroup* g) {
    for (int i = 0; i < 200; ++i) {
      int32_t queued = 0;
      alGetSourcei(g->source, AL_BUFFERS_QUEUED, &queued);
      // Equality is enough: nothing renders the source, so no block is used up and the count rests
      // at 2.
      if (queued == 2) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Reads the mixer's own memory for the buffer, without a copy. The name must exist, since the
  // lookup is dereferenced at once, and the pointer is good only while the buffer lives.
  const int16_t* Samples(uint32_t buffer) { return static_cast<const int16_t*>(AL_FindBuffer(context, buffer)->data); }
};

TEST_F(OggSyncGroupTest, ThirtyTwoSoundsJoinAndTheThirtyThirdIsRefused) {
  Start(128, true);
  const int32_t sound = AddSound(ogg_test::EncodeTone(ToneSpec{}));
  const int32_t group = g_OggAudio.CreateSyncGroup(true);
  ASSERT_EQ(group, 0);
  // The answer is the member's index in the group, 0 to 31. One sound may join many times, so a
  // single asset fills the group.
  for (int32_t i = 0; i < 32; ++i) EXPECT_EQ(g_OggAudio.PlaySound(g_AudioSounds[sound], nullptr, group), i);
  EXPECT_EQ(g_OggAudio.PlaySound(g_AudioSounds[sound], nullptr, group), -1);
  EXPECT_EQ(g_OggAudio.SyncGroup(group)->channelsInUse, 32);
  // An unknown group answers 0, unlike the -1 of a full one.
  EXPECT_EQ(g_OggAudio.PlaySound(g_AudioSounds[sound], nullptr, 5), 0) << "no such group";
  g_OggAudio.DestroySyncGroup(group);
  EXPECT_EQ(g_OggAudio.SyncGroup(group), nullptr);
  EXPECT_FLOAT_EQ(g_OggAudio.SyncGroupGetTrackPos(group), -1.0f);
}

TEST_F(OggSyncGroupTest, ASoundOfAnotherRateOrChannelCountIsRefused) {
  Start(128, true);
  const int32_t first = AddSound(ogg_test::EncodeTone(ToneSpec{48000, 1, 12000, 480.0, 0.3f, false}));
  const int32_t otherRate = AddSound(ogg_test::EncodeTone(ToneSpec{44100, 1, 12000, 480.0, 0.3f, false}));
  const int32_t otherChannels = AddSound(ogg_test::EncodeTone(ToneSpec{48000, 2, 12000, 480.0, 0.3f, false}));
  const int32_t same = AddSound(ogg_test::EncodeTone(ToneSpec{48000, 1, 24000, 600.0, 0.3f, false}));
  const int32_t group = g_OggAudio.CreateSyncGroup(false);
  EXPECT_EQ(g_OggAudio.PlaySound(g_AudioSounds[first], nullptr, group), 0);
  EXPECT_EQ(g_OggAudio.PlaySound(g_AudioSounds[otherRate], nullptr, group), -1);
  EXPECT_EQ(g_OggAudio.PlaySound(g_AudioSounds[otherChannels], nullptr, group), -1);
  // This tone differs in pitch and length but shares 48000 Hz and one channel, so it may join.
  // Index 1 shows that the two refused sounds took no place.
  EXPECT_EQ(g_OggAudio.PlaySound(g_AudioSounds[same], nullptr, group), 1);
}

TEST_F(OggSyncGroupTest, MembersAreMixedSampleForSample) {
  Start(128, true);
  // The same tone twice: aligned, the mix is exactly twice the one decoded alone.
  const std::vector<uint8_t> tone = ogg_test::EncodeTone(ToneSpec{48000, 1, 48000, 480.0, 0.3f, false});
  const int32_t a = AddSound(tone);
  const int32_t b = AddSound(tone);
  // The reference: the whole sound decoded at once into a buffer of its own, which the test must
  // delete at the end.
  const uint32_t alone = DecompressOgg(g_AudioSounds[a]);
  ASSERT_NE(alone, 0u);
  const int32_t group = g_OggAudio.CreateSyncGroup(false);
  SOggSyncGroup* g = g_OggAudio.SyncGroup(group);
  g_OggAudio.PlaySound(g_AudioSounds[a], nullptr, group);
  g_OggAudio.PlaySound(g_AudioSounds[b], nullptr, group);
  // Joining does not start a group; its members wait for StartSyncGroup.
  EXPECT_FALSE(g_OggAudio.SyncGroupIsPlaying(group));
  g_OggAudio.StartSyncGroup(group);
  EXPECT_TRUE(g_OggAudio.SyncGroupIsPlaying(group));
  ASSERT_TRUE(WaitForQueuedBlocks(g));
  EXPECT_EQ(g->rate, 48000);
  EXPECT_EQ(g->format, AL_FORMAT_MONO16);
  // The device is not running: the two blocks stay as mixed. Together they hold the first 16384
  // samples.
  const int16_t* single = Samples(alone);
  // Each block holds 8192 mono samples of two bytes, so sample 0 of block 1 is compared with
  // single[8192].
  for (int32_t k = 0; k < 2; ++k) {
    const int16_t* mixed = Samples(g->buffers[k]);
    for (int32_t i = 0; i < OGG_HALF_BYTES / 2; ++i) {
      // Two tones of amplitude 0.3 add up to about 0.6 of full scale, near 19660, so the doubled
      // value fits in 16 bits and the cast loses nothing.
      ASSERT_EQ(mixed[i], int16_t(2 * single[k * OGG_HALF_BYTES / 2 + i])) << "block " << k << " sample " << i;
    }
  }
  // The position counts what has been mixed, not what was heard: 16384 / 48000 is about 0.341 s
  // although the device has played nothing.
  EXPECT_NEAR(g_OggAudio.SyncGroupGetTrackPos(group), 16384.0 / 48000.0, 1e-4);
  g_OggAudio.PauseSyncGroup(group);
  EXPECT_TRUE(g_OggAudio.SyncGroupIsPaused(group));
  g_OggAudio.StopSyncGroup(group);
  EXPECT_FALSE(g_OggAudio.SyncGroupIsPlaying(group));
  alDeleteBuffers(1, &alone);
}

TEST_F(OggSyncGroupTest, AGroupWithoutSoundsDoesNotStart) {
  Start(128, true);
  const int32_t group = g_OggAudio.CreateSyncGroup(true);
  g_OggAudio.StartSyncGroup(group);
  // There is no event to wait for when nothing should happen, so the thread simply gets time in
  // which it could have queued a block.
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  EXPECT_FALSE(g_OggAudio.SyncGroupIsPlaying(group));
  // Starting from -1 keeps a query that writes nothing from passing as an empty queue.
  int32_t queued = -1;
  alGetSourcei(g_OggAudio.SyncGroup(group)->source, AL_BUFFERS_QUEUED, &queued);
  EXPECT_EQ(queued, 0);
}

TEST_F(OggSyncGroupTest, AGroupWhoseThreadCannotStartIsNotMade) {
  Start(128, false);
  // No half-made group stays behind: index 0, the first a group would get, still finds nothing.
  EXPECT_EQ(g_OggAudio.CreateSyncGroup(true), -1);
  EXPECT_EQ(g_OggAudio.SyncGroup(0), nullptr);
}

}  // namespace
