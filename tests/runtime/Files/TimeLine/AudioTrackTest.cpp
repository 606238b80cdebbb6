// Audio tracks on the engine's null device: one emitter per audio key made on the first update,
// the key's sound started on it at the offset the head is into the keyframe, placed and levelled
// by the track's node, stopped when the keyframe is left, paused with the instance, and freed
// with it.
#include <gtest/gtest.h>

#include "SequenceTestBuild.h"
#include "runtime/Files/Run/FrameTick.h"
#include "tests/runtime/Files/Sound/AudioEngineTestSupport.h"

namespace {

class AudioTrackTest : public audio_test::AudioEngineFixture {
 protected:
  void SetUp() override {
    StartEngine(4, 1);
    GameSpeed_SetFPS(&g_GameSpeed, 60);
  }
  void TearDown() override { GameSpeed_SetFPS(&g_GameSpeed, 0); }

  // An audio track with sound 0 over [2, 6) at gain 0.5, in a looping sequence of 30 frames a second.
  CSequence* ToneSequence() {
    auto* track = static_cast<CSequenceAudioTrack*>(Track_Create(TRACK_AUDIO));
    auto* key = new CAudioTrackKey();
    key->soundIndex = 0;
    key->playbackMode = 1;
    seq_test::AddKey(track->keyframeStore, 2, 4, key);
    seq_test::AddParameter(track, 5, {{0, {0.5f}}});
    seq_test::AddParameter(track, 14, {{0, {40, 8}}});
    return seq_test::MakeSequence(1, 20, 30, 0, {track});
  }

  static const SequenceAudioEntry& Entry(CSequenceInstance* instance) {
    const SequenceAudioEntry* found = nullptr;
    instance->audioMap.ForEach([&](SequenceAudioEntry& e) { found = &e; });
    EXPECT_NE(found, nullptr);
    return *found;
  }
};

TEST_F(AudioTrackTest, TheKeysSoundStartsAtItsOffsetOnItsEmitterAndStopsAfterTheKeyframe) {
  seq_test::Playing playing(ToneSequence());
  playing.instance->headPosition = 3.0f;  // 0.5 a frame: 3.5, 1.5 frames into the keyframe
  playing.Step();
  ASSERT_EQ(playing.instance->audioMap.Count(), 1);
  const SequenceAudioEntry& e = Entry(playing.instance);
  ASSERT_GE(e.voiceId, AUDIO_FIRST_VOICE_ID);
  CNoise* voice = Audio_GetVoice(e.voiceId);
  ASSERT_NE(voice, nullptr);
  EXPECT_FLOAT_EQ(voice->offset, 1.5f / 30) << "1.5 frames at 30 frames a second";
  EXPECT_FALSE(voice->loop) << "playback mode 1 plays once";
  EXPECT_EQ(voice->emitter, Audio_FindEmitter(e.emitterId));
  EXPECT_EQ(StateOf(voice), AL_PLAYING);
  EXPECT_FLOAT_EQ(Audio_EmitterGetGain(e.emitterId), 0.5f);
  float x, y, z;
  Audio_EmitterGetPosition(e.emitterId, &x, &y, &z);
  EXPECT_FLOAT_EQ(x, 40);
  EXPECT_FLOAT_EQ(y, 8);
  EXPECT_EQ(playing.Node()->soundIndex, e.voiceId);

  const int32_t started = e.voiceId;
  playing.Step();  // 4.0: the same voice plays on
  EXPECT_EQ(e.voiceId, started);

  playing.instance->Pause();
  EXPECT_EQ(StateOf(voice), AL_PAUSED);
  playing.instance->Play();
  EXPECT_EQ(StateOf(voice), AL_PLAYING);

  playing.instance->headPosition = 6.0f;  // 6.5: past the keyframe
  playing.Step();
  EXPECT_EQ(e.voiceId, -1);
  EXPECT_NE(voice->stopCounter, 0) << "stopping (muted, then released)";
}

TEST_F(AudioTrackTest, PlayingBackwardIntoAKeyframeStartsFromItsEnd) {
  seq_test::Playing playing(ToneSequence());
  playing.instance->headPosition = 4.0f;
  playing.instance->headDirection = -1;
  playing.Step();  // 3.5: 2 + 4 - 1 - 3.5 = 1.5 frames in
  const SequenceAudioEntry& e = Entry(playing.instance);
  ASSERT_GE(e.voiceId, 0);
  EXPECT_FLOAT_EQ(Audio_GetVoice(e.voiceId)->offset, 1.5f / 30);
  EXPECT_EQ(e.direction, -1);
}

TEST_F(AudioTrackTest, DestroyingTheInstanceStopsItsSoundAndFreesItsEmitter) {
  int32_t emitter = -1, voiceId = -1;
  {
    seq_test::Playing playing(ToneSequence());
    playing.instance->headPosition = 2.0f;
    playing.Step();
    emitter = Entry(playing.instance).emitterId;
    voiceId = Entry(playing.instance).voiceId;
    ASSERT_TRUE(Audio_EmitterExists(emitter));
  }
  EXPECT_FALSE(Audio_EmitterExists(emitter));
  CNoise* voice = Audio_GetVoice(voiceId);
  EXPECT_TRUE(voice == nullptr || voice->stopCounter != 0 || !voice->active);
}

TEST_F(AudioTrackTest, AnAudioKeyWithoutASoundGetsNoEmitter) {
  auto* track = static_cast<CSequenceAudioTrack*>(Track_Create(TRACK_AUDIO));
  seq_test::AddKey(track->keyframeStore, 0, 4, new CAudioTrackKey());
  seq_test::Playing playing(seq_test::MakeSequence(1, 20, 30, 0, {track}));
  playing.Step();
  EXPECT_EQ(playing.instance->audioMap.Count(), 0);
}

}  // namespace
