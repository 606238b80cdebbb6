// The voice table: ids, the choice of a voice (free, finished, new, stolen), a sound id acting on
// all its voices, the muted stop, gain ramps against a stepped clock, pause and resume, and what
// happens with audio disabled.
#include <gtest/gtest.h>

#include "AudioEngineTestSupport.h"
#include "runtime/Files/Sound/KVOpenAL/Mixer.h"

namespace {

using audio_test::g_Now;

class AudioVoicesTest : public audio_test::AudioEngineFixture {};

TEST_F(AudioVoicesTest, VoiceIdsCountUpFrom400000AcrossSounds) {
  // Eight voices and two sounds. The ids come from one counter shared by both sounds, and the
  // slots fill in the order of the plays.
  StartEngine(8, 2);
  EXPECT_EQ(Play(0), 400000);
  EXPECT_EQ(Play(1), 400001);
  EXPECT_EQ(Play(0), 400002);
  EXPECT_EQ(Audio_GetVoice(400001)->soundId, 1u);
  EXPECT_EQ(Audio_GetVoice(400001)->slot, 1);
  EXPECT_EQ(StateOf(Audio_GetVoice(400002)), AL_PLAYING);
}

TEST_F(AudioVoicesTest, AFullPoolStealsTheFirstVoiceOfTheLowestPriorityBelowTheRequest) {
  StartEngine(3, 1);
  // All voices loop, so none can finish and be reused in place of a steal. With priorities 5, 2
  // and 2 a request of 3 finds 2 as the lowest, and slot 1 holds it first. The slots then stand at
  // 5, 3 and 2.
  const int32_t five = Play(0, 5, true);
  const int32_t firstTwo = Play(0, 2, true);
  const int32_t secondTwo = Play(0, 2, true);
  const int32_t stolen = Play(0, 3, true);
  ASSERT_NE(stolen, -1);
  EXPECT_EQ(Audio_GetVoice(stolen)->slot, 1) << "the first voice of priority 2";
  EXPECT_EQ(Audio_GetVoice(firstTwo), nullptr);
  EXPECT_NE(Audio_GetVoice(five), nullptr);
  EXPECT_NE(Audio_GetVoice(secondTwo), nullptr);
  // Every voice now has a priority of at least 2: a request of 2 takes none and stops nothing.
  EXPECT_EQ(Play(0, 2, true), -1);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(StateOf(Voice(i)), AL_PLAYING);
}

TEST_F(AudioVoicesTest, AFinishedVoiceIsReusedBeforeTheStealing) {
  StartEngine(2, 1);
  const int32_t first = Play(0, 5);
  Play(0, 5);
  // The sources are advanced without an engine tick, so nothing has yet looked at the ended voices
  // and their active flags still stand.
  Mixer_AdvanceSources(device, 48000);  // one second: both tones end
  EXPECT_EQ(StateOf(Voice(0)), AL_STOPPED);
  EXPECT_TRUE(Voice(0)->active) << "an ended voice stays active until it is reused";
  // A request of priority 0 could never steal from voices of priority 5, so getting an id proves
  // that the finished voice was reused.
  const int32_t next = Play(0, 0);
  ASSERT_NE(next, -1);
  EXPECT_EQ(Audio_GetVoice(next)->slot, 0);
  EXPECT_EQ(Audio_GetVoice(first), nullptr);
}

TEST_F(AudioVoicesTest, ASoundIdActsOnEveryVoiceOfTheSound) {
  StartEngine(8, 2);
  const int32_t a = Play(0, 0, true);
  const int32_t b = Play(0, 0, true);
  const int32_t other = Play(1, 0, true);
  Audio_PauseSound(0);
  EXPECT_EQ(StateOf(Audio_GetVoice(a)), AL_PAUSED);
  EXPECT_EQ(StateOf(Audio_GetVoice(b)), AL_PAUSED);
  EXPECT_EQ(StateOf(Audio_GetVoice(other)), AL_PLAYING);
  Audio_ResumeSound(0);
  EXPECT_EQ(StateOf(Audio_GetVoice(a)), AL_PLAYING);
  Audio_PauseSound(b);  // a voice id acts on that voice alone
  EXPECT_EQ(StateOf(Audio_GetVoice(a)), AL_PLAYING);
  EXPECT_EQ(StateOf(Audio_GetVoice(b)), AL_PAUSED);
  // The pointers are taken before the stop, because a muting voice can no longer be found by its
  // id. Voice b is still paused at this point and gets its stop counter all the same.
  CNoise* va = Audio_GetVoice(a);
  CNoise* vb = Audio_GetVoice(b);
  Audio_StopSound(0);
  EXPECT_EQ(va->stopCounter, 1);
  EXPECT_EQ(vb->stopCounter, 1);
  EXPECT_EQ(SourceOf(va)->gain, 0.0f) << "a muted stop silences at once";
  EXPECT_NE(Audio_GetVoice(other), nullptr);
}

TEST_F(AudioVoicesTest, AMutedStopEndsTwoTicksLaterAndAStopTwiceMutesOnce) {
  StartEngine(4, 1);
  const int32_t id = Play(0, 0, true);
  CNoise* voice = Audio_GetVoice(id);
  Audio_StopSound(0);
  Audio_StopSound(0);
  EXPECT_EQ(voice->stopCounter, 1);
  // The priority falls far below any ordinary request, so in a full pool a muting voice is the
  // first to be given up.
  EXPECT_FLOAT_EQ(voice->priority, -1e9f);
  EXPECT_EQ(Audio_GetVoice(id), nullptr) << "a muting voice is no longer found";
  // The counter stands at 1 after the stop. The voice outlives the first tick with its source
  // still playing at gain 0, and the second tick stops the source and frees the voice.
  Audio_Tick();  // t + 1
  EXPECT_TRUE(voice->active);
  EXPECT_EQ(StateOf(voice), AL_PLAYING);
  Audio_Tick();  // t + 2
  EXPECT_FALSE(voice->active);
  EXPECT_EQ(voice->stopCounter, 0);
  EXPECT_EQ(StateOf(voice), AL_STOPPED);
}

TEST_F(AudioVoicesTest, GainRampsFollowTheClockAndReachTheSourceOnTheTick) {
  StartEngine(4, 1);
  const int32_t id = Play(0, 0, true);
  CNoise* voice = Audio_GetVoice(id);
  Audio_SoundGain(id, 0.0f, 1000.0f);  // a voice over one second
  Audio_SoundGain(0, 0.5f, 2000.0f);   // its sound over two
  EXPECT_FLOAT_EQ(SourceOf(voice)->gain, 1.0f) << "nothing moves before the tick";
  // The clock counts microseconds while the ramps are given in milliseconds. Half a second in, the
  // voice is halfway from 1 to 0, at 0.5, and the sound a quarter of the way from 1 to 0.5, at
  // 0.875. The source gets the product, 0.4375.
  g_Now += 500000;
  Audio_Tick();
  EXPECT_NEAR(voice->gain.Get(), 0.5f, 1e-5f);
  EXPECT_NEAR(g_AudioSounds[0]->gain.Get(), 0.875f, 1e-5f);
  EXPECT_NEAR(SourceOf(voice)->gain, 0.5f * 0.875f, 1e-5f);
  // Five more seconds run past the end of both ramps, which must rest on their targets and not
  // overshoot.
  g_Now += 5000000;
  Audio_Tick();
  EXPECT_FLOAT_EQ(voice->gain.Get(), 0.0f);
  EXPECT_FLOAT_EQ(g_AudioSounds[0]->gain.Get(), 0.5f);
  // Gains and pitches out of range.
  Audio_SoundGain(id, -1.0f, 0.0f);
  // A ramp of zero length takes effect without a tick, and the negative gain is held at 0.
  EXPECT_EQ(voice->gain.Get(), 0.0f);
  Audio_SoundPitch(0, 0.0f);
  EXPECT_FLOAT_EQ(g_AudioSounds[0]->pitch, 0.0039f);
  Audio_SoundPitch(0, 1000.0f);
  EXPECT_FLOAT_EQ(g_AudioSounds[0]->pitch, 256.0f);
  // Unlike a ramped gain, a pitch set on the sound reaches the source of its playing voice at
  // once, with no tick between.
  EXPECT_FLOAT_EQ(SourceOf(voice)->pitch, 256.0f);
}

TEST_F(AudioVoicesTest, APlayThatDoesNotStartGivesNoIdAndLeavesTheVoiceFree) {
  StartEngine(4, 2);
  g_AudioSounds[1]->DeleteBuffer();  // a sound whose WAV could not be read
  // The failed play had already taken a voice and used up id 400000. The voice stays in the pool
  // but inactive, which is why the next play gets 400001 and the pool does not grow.
  EXPECT_EQ(Play(1), -1);
  ASSERT_EQ(g_AudioVoices.Length(), 1);
  EXPECT_FALSE(Voice(0)->active);
  EXPECT_EQ(Play(0), 400001) << "the free voice is taken by the next play";
  EXPECT_EQ(g_AudioVoices.Length(), 1);
  EXPECT_EQ(Play(7), -1) << "no such sound";
  EXPECT_EQ(Play(AUDIO_STREAM_BASE - 1), -1) << "an id below 400000 is a sound id";
}

TEST_F(AudioVoicesTest, WithAudioDisabledEveryOperationReturnsAtOnce) {
  StartEngine(4, 1);
  const int32_t id = Play(0, 0, true);
  g_AudioEnabled = false;
  EXPECT_EQ(Play(0), -1);
  EXPECT_EQ(Audio_CreateEmitter(), -1);
  EXPECT_FALSE(Audio_EmitterExists(0));
  Audio_StopAll(true);
  Audio_SoundGain(0, 0.2f, 0.0f);
  Audio_SetChannelCount(1);
  Audio_Tick();
  // Audio is turned on again before the checks, which then show what the disabled calls left
  // behind: the loop still plays and the gain is unchanged.
  g_AudioEnabled = true;
  EXPECT_EQ(StateOf(Audio_GetVoice(id)), AL_PLAYING);
  EXPECT_FLOAT_EQ(g_AudioSounds[0]->gain.Get(), 1.0f);
  EXPECT_EQ(g_AudioSourceCount, 4);
}

TEST_F(AudioVoicesTest, ChannelCountRoundsUpAndStopsEverySound) {
  struct Case {
    int32_t asked, sources;
  };
  StartEngine(128, 1);
  const int32_t id = Play(0, 0, true);
  CNoise* voice = Audio_GetVoice(id);
  ALSourceRecord* source = SourceOf(voice);
  Audio_SetChannelCount(128);
  EXPECT_EQ(g_AudioSourceCount, 128) << "the count in force changes nothing";
  EXPECT_EQ(source->state, AL_PLAYING);
  // The result is not simply the next multiple of four: 3 gives 6 and 7 gives 10, while 4 stays 4.
  // The order matters, as each count asked for must differ from the one in force, or the call
  // would do nothing.
  for (const Case& c : {Case{1, 4}, Case{3, 6}, Case{7, 10}, Case{4, 4}, Case{6, 8}}) {
    // Puts a voice into the pool, so that finding the pool empty afterwards means something.
    Play(0, 0, true);
    Audio_SetChannelCount(c.asked);
    EXPECT_EQ(g_AudioSourceCount, c.sources) << c.asked;
    EXPECT_EQ(g_AudioVoiceLimit, c.sources);
    EXPECT_EQ(g_AudioVoices.Length(), 0) << "the pool is emptied";
  }
  EXPECT_NE(Play(0), -1) << "the new sources play";
}

}  // namespace
