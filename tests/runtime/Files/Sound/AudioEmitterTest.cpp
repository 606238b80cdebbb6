// Emitters and the listener: the table's reuse and growth, the setters' bounds, voices that follow
// their emitter (also while paused) and are freed when their sound ends, and the attenuation
// each falloff model gives a voice on an emitter.
#include <gtest/gtest.h>

#include <cmath>

#include "AudioEngineTestSupport.h"
#include "runtime/Files/Sound/KVOpenAL/Mixer.h"

namespace {

// Each test calls StartEngine itself, because the number of sources and sounds differs with what
// it needs. The base fixture's destructor tears the engine down.
class AudioEmitterTest : public audio_test::AudioEngineFixture {};

TEST_F(AudioEmitterTest, FreedEmittersAreReusedWithTheirDefaultsAndAFullTableGrowsByEight) {
  StartEngine(4, 1);
  EXPECT_EQ(Audio_CreateEmitter(), 0);
  EXPECT_EQ(Audio_CreateEmitter(), 1);
  EXPECT_EQ(Audio_CreateEmitter(), 2);
  Audio_EmitterPosition(1, 5, 6, 7);
  // The two setters treat a negative value differently: the gain is clamped to 0, while the pitch
  // keeps what it had. A pitch of exactly 0 is accepted.
  Audio_EmitterGain(1, -2);
  EXPECT_EQ(Audio_EmitterGetGain(1), 0.0f);
  Audio_EmitterPitch(1, -1);
  EXPECT_EQ(Audio_EmitterGetPitch(1), 1.0f) << "a pitch below 0 is ignored";
  Audio_EmitterPitch(1, 0);
  EXPECT_EQ(Audio_EmitterGetPitch(1), 0.0f);
  Audio_FreeEmitter(1);
  EXPECT_FALSE(Audio_EmitterExists(1));
  // Emitters 0 and 2 are still in use, so the freed index 1 is given out again. Position, gain and
  // pitch were all changed before, so the checks below show that they are reset on reuse.
  EXPECT_EQ(Audio_CreateEmitter(), 1);
  const CEmitter* e = Audio_FindEmitter(1);
  EXPECT_EQ(e->x, 0.0f);
  EXPECT_EQ(e->gain, 1.0f);
  EXPECT_EQ(e->pitch, 1.0f);
  EXPECT_EQ(e->falloffReference, 100.0f);
  EXPECT_EQ(e->falloffMax, 100000.0f);
  // Emitters 3 to 7 fill the first eight slots, and only the ninth emitter, index 8, makes the
  // table grow to 16. That leaves 9 in use, with 8 as the highest index.
  for (int32_t i = 3; i < 8; ++i) EXPECT_EQ(Audio_CreateEmitter(), i);
  EXPECT_EQ(g_AudioEmitters.Length(), 8);
  EXPECT_EQ(Audio_CreateEmitter(), 8);
  EXPECT_EQ(g_AudioEmitters.Length(), 16);
  int32_t highest = 0, size = 0;
  EXPECT_EQ(AudioEmitter_Counts(&highest, &size), 9);
  EXPECT_EQ(highest, 8);
  EXPECT_EQ(size, 16);
  EXPECT_EQ(Audio_EmitterGetGain(99), 0.0f) << "no emitter: the getter's default";
  EXPECT_EQ(Audio_EmitterGetListenerMask(-1), 1u);
}

// One looping and one single-shot voice share an emitter, so after the tone has run out one must
// be gone while the other goes on following.
TEST_F(AudioEmitterTest, VoicesFollowTheirEmitterWhilePausedAndAreFreedWhenTheSoundEnds) {
  StartEngine(4, 1);
  const int32_t e = Audio_CreateEmitter();
  Audio_EmitterPosition(e, 10, 20, 30);
  const int32_t looping = Audio_PlaySound(AudioPlayParams::OnEmitter(e, 0, true, 0));
  const int32_t once = Audio_PlaySound(AudioPlayParams::OnEmitter(e, 0, false, 0));
  CNoise* loopVoice = Audio_GetVoice(looping);
  CNoise* onceVoice = Audio_GetVoice(once);
  ASSERT_TRUE(loopVoice && onceVoice);
  EXPECT_EQ(SourceOf(loopVoice)->position[2], 30.0f);
  EXPECT_EQ(SourceOf(loopVoice)->sourceRelative, 0);
  Audio_PauseSound(looping);
  Audio_EmitterPosition(e, -4, 0, 8);
  // The test moves the emitter before this tick and checks the source after it, so the new
  // position must have arrived by then although the voice is paused.
  Audio_Tick();
  EXPECT_EQ(SourceOf(loopVoice)->position[0], -4.0f) << "a paused voice keeps following";
  EXPECT_EQ(SourceOf(loopVoice)->position[2], 8.0f);
  // The tone lasts 48000 frames, exactly one second. The device is never started, so the sources
  // move on only through this call, and the tick after it frees the finished voice.
  Mixer_AdvanceSources(device, 48000);  // the tone of the voice that plays ends
  Audio_Tick();
  const CEmitter* emitter = Audio_FindEmitter(e);
  // The finished voice leaves a null in its place in the emitter's list, so code that walks the
  // list has to expect empty entries.
  ASSERT_EQ(emitter->voices.Length(), 2) << "the list does not shrink";
  EXPECT_EQ(emitter->voices[0], loopVoice);
  EXPECT_EQ(emitter->voices[1], nullptr);
  EXPECT_FALSE(onceVoice->active);
  EXPECT_EQ(onceVoice->emitter, nullptr);
  // Play requests on a missing or freed emitter are refused.
  EXPECT_EQ(Audio_PlaySound(AudioPlayParams::OnEmitter(9, 0, false, 0)), -1);
  Audio_FreeEmitter(e);
  EXPECT_EQ(loopVoice->stopCounter, 1) << "freeing mutes the emitter's voices";
  EXPECT_EQ(Audio_PlaySound(AudioPlayParams::OnEmitter(e, 0, false, 0)), -1);
}

// The gain the mixer gives a voice on an emitter at `distance` in front of the listener.
float Attenuated(ALCcontext* context, ALCdevice_struct* device, CNoise* voice) {
  // The mixer's parameters are worked out directly, without rendering samples, so the attenuation
  // can be read as a plain number. Entry 0 is the gain of the first output channel.
  const ALSourceRecord* source = AL_FindSource(context, voice->Source());
  MixParams params{};
  Mixer_ComputeSourceParams(source, context, device, 1.0f, &params, 0);
  return params.gains[0];
}

TEST_F(AudioEmitterTest, EachFalloffModelAttenuatesAVoiceOnAnEmitter) {
  struct Case {
    int32_t model;
    float distance;
    float gain;
  };
  // Reference 100, greatest distance 1000, factor 1.
  const float inverse550 = 100.0f / 550.0f;
  const float fade550 = std::pow(450.0f / 900.0f, 0.55f);
  // The distance of 2000 tells the clamped models from the others: model 1 goes on to 100 / 2000 =
  // 0.05, while model 2 stops at the greatest distance with 100 / 1000 = 0.1. At 50, nearer than
  // the reference, model 4 stays at 1.
  const Case cases[] = {
      {0, 550, 1.0f},         {1, 550, inverse550},        {1, 2000, 0.05f},
      {2, 550, inverse550},   {2, 2000, 0.1f},             {3, 550, 0.5f},
      {4, 550, 0.5f},         {4, 50, 1.0f},               {4, 2000, 0.0f},
      {5, 550, inverse550},   {6, 2000, 0.1f},             {7, 550, fade550 * inverse550},
      {7, 1000, 0.0f},        {7, 100, 1.0f},              {8, 550, fade550 * inverse550},
  };
  StartEngine(4, 1);
  const int32_t e = Audio_CreateEmitter();
  Audio_EmitterFalloff(e, 100, 1000, 1);
  for (const Case& c : cases) {
    // No tick runs in this test, so the voice has to take the model and the emitter's position
    // when it starts. Both are therefore set before the play request.
    Audio_SetFalloffModel(c.model);
    Audio_EmitterPosition(e, 0, 0, c.distance);
    const int32_t id = Audio_PlaySound(AudioPlayParams::OnEmitter(e, 0, true, 0));
    CNoise* voice = Audio_GetVoice(id);
    ASSERT_NE(voice, nullptr);
    EXPECT_NEAR(Attenuated(context, device, voice), c.gain, 1e-4f) << "model " << c.model << " at " << c.distance;
    // A looping voice doesn't end by itself. Stopping it here keeps the fifteen cases within the
    // four sources.
    Audio_StopVoice(voice, true);
  }
  // An unknown model is kept and reported; such voices are not attenuated.
  Audio_SetFalloffModel(12);
  EXPECT_EQ(Audio_GetFalloffModel(), -1);
  // The emitter still stands at 550 from the last case, where models 1 to 8 all give less than 1.
  const int32_t id = Audio_PlaySound(AudioPlayParams::OnEmitter(e, 0, true, 0));
  EXPECT_NEAR(Attenuated(context, device, Audio_GetVoice(id)), 1.0f, 1e-6f);
}

TEST_F(AudioEmitterTest, ThePlainAndPositionedKindsSetTheSourceUp) {
  StartEngine(4, 1);
  Audio_SetFalloffModel(4);
  // The six numbers are the position, the reference distance, the greatest distance and the
  // factor. Falloff model 4 reaches the source as its own distance model, so it has to be chosen
  // before the sound is played.
  const int32_t at = Audio_PlaySound(AudioPlayParams::AtPosition(0, false, 0, {3, 4, 5, 10, 50, 2}));
  const ALSourceRecord* placed = SourceOf(Audio_GetVoice(at));
  EXPECT_EQ(placed->position[0], 3.0f);
  EXPECT_EQ(placed->referenceDistance, 10.0f);
  EXPECT_EQ(placed->maxDistance, 50.0f);
  EXPECT_EQ(placed->rolloffFactor, 2.0f);
  EXPECT_EQ(placed->distanceModel, AL_LINEAR_DISTANCE_CLAMPED);
  const int32_t plain = Play(0);
  const ALSourceRecord* flat = SourceOf(Audio_GetVoice(plain));
  // A plain sound is placed relative to the listener, so moving the listener doesn't change how it
  // is heard.
  EXPECT_EQ(flat->sourceRelative, 1);
  EXPECT_EQ(flat->maxDistance, 100000.0f);
  // A negative master gain is clamped to 0 and passed on to the context's listener. Index 1 names
  // no listener here, and the getter answers 0.
  Audio_SetMasterGain(0, -3);
  EXPECT_EQ(Audio_GetMasterGain(0), 0.0f);
  EXPECT_EQ(context->listenerGain, 0.0f);
  EXPECT_EQ(Audio_GetMasterGain(1), 0.0f);
}

}  // namespace
