// The audio built-ins over the sound system: argument errors, the no-audio answers, the play
// built-ins' optional arguments, buffer sounds and play queues over script buffers, and the
// sound and voice queries.
#include <gtest/gtest.h>

#include <cmath>

#include "SoundBuiltinsTestSupport.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Sound/Audio_BufferSounds.h"
#include "runtime/Files/Sound/Audio_Query.h"

namespace {

using sound_builtins_test::SoundBuiltinsFixture;
using value_test::Bool;
using value_test::Number;
using value_test::String;
using value_test::Undefined;
using value_test::Value;

// Calls the audio built-ins by name, as a script would, and checks the answer together with the
// state behind it. Refusals come out in two ways: raised script errors are read from `errors`,
// console lines from `debug`. Sounds, voices, buffer sounds and queues share one number space with
// separate starting ids, which is why one query can be asked about a sound or a voice. Events
// posted by the sound system reach a test only through Deliver.
constexpr int32_t kU8 = 1, kS16 = 4;
constexpr int32_t kMono = 0, kStereo = 1;

class SoundBuiltinsTest : public SoundBuiltinsFixture {
 protected:
  SoundBuiltinsTest() { StartEngine(4, 2); }
  // Looks through the whole pool, whose entries may be null, to show that a refused call started
  // nothing.
  static bool AnyVoiceActive() {
    for (int64_t i = 0; i < g_AudioVoices.Length(); ++i) {
      if (g_AudioVoices[i] && g_AudioVoices[i]->active) return true;
    }
    return false;
  }
};

TEST_F(SoundBuiltinsTest, TooFewArgumentsRaiseTheBuiltinsErrorsAndLeaveTheResultUndefined) {
  struct Case {
    const char* name;
    int32_t argc;
    const char* error;
  };
  const Case cases[] = {
      {"audio_play_sound", 2, "audio_play_sound requires at least 3 arguments"},
      {"audio_play_sound_on", 3, "audio_play_sound_on requires at least 4 arguments"},
      {"audio_play_sound_at", 8, "audio_play_sound_at requires at least 9 arguments"},
      {"audio_effect_create", 0, "audio_effect_create requires at least 1 argument"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so an earlier case's text cannot pass for this one.
    errors.Clear();
    RValue args[9]{};
    // The arguments are all proper numbers, so only their count can be what is refused.
    for (RValue& a : args) RValue_FromReal(&a, 0);
    int32_t id = -1;
    ASSERT_TRUE(Function_FindByName(c.name, &id)) << c.name;
    Value result;
    // Set before the call: the later check shows that a refused built-in puts no other kind in its
    // place.
    RValue_InitUndefined(&result.v);
    KVC_CallBuiltinArray(nullptr, nullptr, &result.v, c.argc, id, args);
    EXPECT_EQ(errors.Last(), c.error) << c.name;
    EXPECT_EQ(RValue_Kind(&result.v), KIND_UNDEFINED) << c.name;
  }
  EXPECT_FALSE(AnyVoiceActive());
}

TEST_F(SoundBuiltinsTest, WithNoAudioTheGatedBuiltinsAnswerNothingAndTheFourOthersStillAnswer) {
  // The engine is already running, so the undefined answers below come from this setting and not
  // from a missing engine.
  g_LaunchSettings.audioEnabled = false;
  EXPECT_EQ(CallKind("audio_play_sound", {Number(0), Number(0), Bool(0)}), KIND_UNDEFINED);
  EXPECT_EQ(CallKind("audio_system"), KIND_UNDEFINED);
  EXPECT_EQ(CallKind("audio_create_sync_group", {Number(0)}), KIND_UNDEFINED);
  EXPECT_EQ(CallKind("audio_system_is_available"), KIND_BOOL);
  // Still 1 with audio switched off: this answer does not follow the setting.
  EXPECT_EQ(CallNumber("audio_system_is_available"), 1);
  EXPECT_EQ(CallNumber("audio_sound_is_playable", {Number(0)}), 0);  // nothing exists without audio
  // The same -1 as for a recorder that is not recording.
  EXPECT_EQ(CallNumber("audio_stop_recording", {Number(0)}), -1);
  EXPECT_EQ(CallText("MCI_command", {String("play cdaudio")}), "");
  EXPECT_FALSE(AnyVoiceActive());
}

TEST_F(SoundBuiltinsTest, PlayTakesItsOptionalArgumentsOnlyWhenAtMostFourFollow) {
  const int32_t plain = int32_t(CallNumber("audio_play_sound", {Number(0), Number(0), Bool(0)}));
  ASSERT_GE(plain, AUDIO_FIRST_VOICE_ID);
  EXPECT_EQ(Audio_GetVoice(plain)->gain.Get(), 1.0f);
  EXPECT_EQ(Audio_GetVoice(plain)->pitch, 1.0f);
  // The optional arguments are gain, offset and pitch, in that order. An undefined one keeps its
  // default, so here the gain stays 1 while the offset becomes 0.5.
  const int32_t offset = int32_t(CallNumber("audio_play_sound", {Number(1), Number(0), Bool(0), Undefined(), Number(0.5)}));
  ASSERT_GE(offset, AUDIO_FIRST_VOICE_ID);
  EXPECT_EQ(Audio_GetVoice(offset)->gain.Get(), 1.0f);
  EXPECT_FLOAT_EQ(Audio_GetVoice(offset)->offset, 0.5f);
  const int32_t pitched = int32_t(CallNumber("audio_play_sound", {Number(0), Number(0), Bool(0), Number(0.25), Undefined(), Number(2)}));
  EXPECT_FLOAT_EQ(Audio_GetVoice(pitched)->gain.Get(), 0.25f);
  EXPECT_FLOAT_EQ(Audio_GetVoice(pitched)->pitch, 2.0f);
  // Five arguments follow the three required ones. That is one too many, so none is used: gain and
  // pitch stay 1 in spite of the 0.25 and the 2.
  const int32_t many = int32_t(CallNumber("audio_play_sound", {Number(1), Number(0), Bool(0), Number(0.25), Number(0),
                                                              Number(2), Number(1), Number(9)}));
  EXPECT_EQ(Audio_GetVoice(many)->gain.Get(), 1.0f);
  EXPECT_EQ(Audio_GetVoice(many)->pitch, 1.0f);
}

TEST_F(SoundBuiltinsTest, QueriesReadSoundsAndVoicesOwnValues) {
  g_AudioSoundNames[1] = Wad_CopyText("snd_second");
  // Set on the asset before playing, so that the asset's gain and the voice's can be told apart:
  // 0.5 and 1.
  Audio_SetSoundGainNow(1, 0.5f);
  const double voice = CallNumber("audio_play_sound", {Number(1), Number(0), Bool(0)});
  EXPECT_EQ(CallNumber("audio_sound_get_gain", {Number(voice)}), 1);  // the voice's own gain
  EXPECT_EQ(CallNumber("audio_sound_get_gain", {Number(1)}), 0.5);
  EXPECT_EQ(CallNumber("audio_sound_get_pitch", {Number(voice)}), 1);
  EXPECT_EQ(CallText("audio_get_name", {Number(voice)}), "snd_second");
  // An id that names nothing gives this text, not an undefined value.
  EXPECT_EQ(CallText("audio_get_name", {Number(7)}), "<undefined>");
  // The type belongs to the asset: a voice answers -1 even though its sound answers 0.
  EXPECT_EQ(CallNumber("audio_get_type", {Number(voice)}), -1);
  EXPECT_EQ(CallNumber("audio_get_type", {Number(1)}), 0);
  EXPECT_FLOAT_EQ(float(CallNumber("audio_sound_length", {Number(voice)})), 1.0f);
  EXPECT_EQ(CallNumber("audio_is_playing", {Number(voice)}), 1);
  EXPECT_EQ(CallNumber("audio_exists", {Number(voice)}), 1);
  Call("audio_pause_sound", {Number(voice)});
  // A paused voice still counts as playing; only audio_is_paused tells the two apart.
  EXPECT_EQ(CallNumber("audio_is_playing", {Number(voice)}), 1);
  // Asked by asset here, not by voice: the paused voice of sound 1 is found through its sound.
  EXPECT_EQ(CallNumber("audio_is_paused", {Number(1)}), 1);
  // A sound asset's track position: a value inside the length is kept, one at the end is not.
  Call("audio_sound_set_track_position", {Number(0), Number(0.25)});
  EXPECT_FLOAT_EQ(float(CallNumber("audio_sound_get_track_position", {Number(0)})), 0.25f);
  Call("audio_sound_set_track_position", {Number(0), Number(1.0)});
  EXPECT_FLOAT_EQ(float(CallNumber("audio_sound_get_track_position", {Number(0)})), 0.25f);
  // A voice's position is its source's.
  const double started = CallNumber("audio_play_sound", {Number(0), Number(0), Bool(0)});
  // Written straight into the source, since nothing is rendered here to move it. 24000 samples at
  // 48000 a second are 0.5 s.
  SourceOf(Audio_GetVoice(int32_t(started)))->sampleOffset = 24000;
  EXPECT_NEAR(CallNumber("audio_sound_get_track_position", {Number(started)}), 0.5, 1e-3);
  Call("audio_stop_sound", {Number(voice)});
  EXPECT_EQ(CallNumber("audio_is_playing", {Number(voice)}), 0);  // in its muted stop
}

TEST_F(SoundBuiltinsTest, BufferSoundsTakeTheirLengthFromTheBytesAndRefuseBadParameters) {
  const int32_t stereo = FilledBuffer(48000);
  const double id = CallNumber("audio_create_buffer_sound",
                               {Number(stereo), Number(kS16), Number(12000), Number(0), Number(48000), Number(kStereo)});
  // 48000 bytes at four bytes a frame (two channels of 16 bits) are 12000 frames, one second at
  // 12000 Hz.
  EXPECT_EQ(id, AUDIO_BUFFER_SOUND_BASE);
  EXPECT_FLOAT_EQ(float(CallNumber("audio_sound_length", {Number(id)})), 1.0f);

  const int32_t bytes = FilledBuffer(1000);
  // A length of 0 means the rest of the buffer after the offset: 1000 - 100 = 900 bytes, one byte
  // a frame.
  const double rest = CallNumber("audio_create_buffer_sound",
                                 {Number(bytes), Number(kU8), Number(8000), Number(100), Number(0), Number(kMono)});
  EXPECT_FLOAT_EQ(float(CallNumber("audio_sound_length", {Number(rest)})), 900.0f / 8000.0f);
  // 900 + 200 = 1100 runs past the 1000 bytes, and the refusal goes to the console rather than
  // being raised as an error.
  EXPECT_EQ(CallNumber("audio_create_buffer_sound",
                       {Number(bytes), Number(kU8), Number(8000), Number(900), Number(200), Number(kMono)}),
            -1);
  EXPECT_TRUE(debug.Has("audio_create_buffer_sound: not enough data in buffer to create sound with offset 900 length 200"));
  // The range lies inside the buffer, but 999 bytes are not a whole number of 16-bit samples, so
  // another check refuses it with its own text.
  EXPECT_EQ(CallNumber("audio_create_buffer_sound",
                       {Number(bytes), Number(kS16), Number(8000), Number(0), Number(999), Number(kMono)}),
            -1);
  EXPECT_TRUE(debug.Has("audio_create_buffer_sound: can't create buffer from this data - please check the parameters"));

  struct Bad {
    int32_t type, channels;
    const char* error;
  };
  const Bad bad[] = {
      {2, kMono, "audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)"},
      {kS16, 3, "audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d"},
  };
  // A wrong type or channel count is raised as a script error, unlike the range refusals above,
  // and the call still answers -1.
  for (const Bad& b : bad) {
    errors.Clear();
    EXPECT_EQ(CallNumber("audio_create_buffer_sound",
                         {Number(bytes), Number(b.type), Number(8000), Number(0), Number(0), Number(b.channels)}),
              -1);
    EXPECT_EQ(errors.Last(), b.error);
  }
  errors.Clear();
  EXPECT_EQ(CallNumber("audio_create_play_queue", {Number(kS16), Number(8000), Number(5)}), -1);
  EXPECT_EQ(errors.Last(), "audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d");

  // The freed first entry is reused.
  EXPECT_EQ(CallNumber("audio_free_buffer_sound", {Number(id)}), 1);
  // Only the first free answers 1; the id names nothing after it.
  EXPECT_EQ(CallNumber("audio_free_buffer_sound", {Number(id)}), 0);
  // The new sound gets the very id that was freed, so a script that keeps an id past the free may
  // find itself using another sound.
  EXPECT_EQ(CallNumber("audio_create_buffer_sound",
                       {Number(stereo), Number(kS16), Number(4000), Number(0), Number(0), Number(kMono)}),
            AUDIO_BUFFER_SOUND_BASE);
}

TEST_F(SoundBuiltinsTest, ABufferASoundPlaysInPlaceCanBeNeitherResizedNorDeletedUntilTheSoundIsFreed) {
  const int32_t buffer = FilledBuffer(800);
  const double id = CallNumber("audio_create_buffer_sound",
                               {Number(buffer), Number(kU8), Number(8000), Number(0), Number(0), Number(kMono)});
  ASSERT_EQ(id, AUDIO_BUFFER_SOUND_BASE);
  // A resize could move the bytes that the sound still reads, so it is refused and the size stays
  // 800. The "1 others" in the text is the one sound made above.
  Call("buffer_resize", {Number(buffer), Number(4000)});
  EXPECT_EQ(errors.Last(), "Cannot resize buffer " + std::to_string(buffer) + ", it's in use by 1 others");
  EXPECT_EQ(Buffer_Get(buffer)->Size(), 800);
  Call("buffer_delete", {Number(buffer)});
  // The delete is refused as well, so the buffer can still be found.
  EXPECT_NE(Buffer_Get(buffer), nullptr);
  // Freeing the sound gives up its hold, after which the same two calls go through.
  Call("audio_free_buffer_sound", {Number(id)});
  Call("buffer_resize", {Number(buffer), Number(4000)});
  EXPECT_EQ(Buffer_Get(buffer)->Size(), 4000);
  Call("buffer_delete", {Number(buffer)});
  EXPECT_EQ(Buffer_Get(buffer), nullptr);
}

TEST_F(SoundBuiltinsTest, AQueueBindsAVoiceOnItsFirstBufferAndFreeingItReturnsEveryBuffer) {
  const double queue = CallNumber("audio_create_play_queue", {Number(kS16), Number(16000), Number(kMono)});
  ASSERT_EQ(queue, AUDIO_QUEUE_BASE);
  EXPECT_TRUE(debug.Has("create queue 200000\n"));
  int32_t buffers[3];
  double voice = -1;
  for (int32_t& b : buffers) {
    b = FilledBuffer(3200);
    // Each call answers the voice's id. The last answer is compared with the bound voice, and the
    // count of three below shows that all the buffers went to that one source.
    voice = CallNumber("audio_queue_sound", {Number(queue), Number(b), Number(0), Number(0)});
  }
  ASSERT_GE(voice, AUDIO_FIRST_VOICE_ID);
  // Borrowed from the queue's sound, so it is not used after the queue is freed.
  const CNoise* bound = Audio_GetSound(int32_t(queue))->queueVoice;
  ASSERT_NE(bound, nullptr);
  EXPECT_EQ(bound->voiceId, uint32_t(voice));
  EXPECT_EQ(StateOf(bound), AL_INITIAL);  // nothing plays yet
  int32_t queued = 0;
  alGetSourcei(bound->Source(), AL_BUFFERS_QUEUED, &queued);
  EXPECT_EQ(queued, 3);
  // None of the three buffers has been played, so freeing the queue has to hand each of them back
  // through an event.
  EXPECT_EQ(CallNumber("audio_free_play_queue", {Number(queue)}), 1);
  const std::vector<sound_builtins_test::Event> events = Deliver();
  ASSERT_EQ(events.size(), 3u);
  // The events come in the order in which the buffers were queued, and queue_shutdown is 1 on each
  // of these returns.
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].number, AUDIO_QUEUE_EVENT);
    EXPECT_EQ(events[i].numbers.at("queue_id"), queue);
    EXPECT_EQ(events[i].numbers.at("buffer_id"), buffers[i]);
    EXPECT_EQ(events[i].numbers.at("queue_shutdown"), 1);
  }
  EXPECT_EQ(CallNumber("audio_exists", {Number(queue)}), 0);
  // Read after the events are delivered: by then no buffer is held any more, so a script may
  // resize or delete it.
  for (int32_t b : buffers) EXPECT_EQ(Buffer_Get(b)->AsyncRefCount(), 0);
}

TEST_F(SoundBuiltinsTest, TheStatusEventCarriesTheAvailableMap) {
  // Posting only queues the event; nothing is seen until Deliver runs.
  Audio_PostSystemStatus();
  const std::vector<sound_builtins_test::Event> events = Deliver();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].number, 75);
  EXPECT_EQ(events[0].texts.at("event_type"), "audio_system_status");
  EXPECT_EQ(events[0].texts.at("status"), "available");
}

}  // namespace

namespace {

// Guards against a queue holding on to a voice from a pool that is gone. The first buffer binds a
// voice, the change of channel count replaces the pool, and the next buffer must bind a voice of
// the new one.
TEST_F(SoundBuiltinsTest, AQueueWhoseVoiceWentWithTheOldPoolBindsANewOne) {
  const double queue = CallNumber("audio_create_play_queue", {Number(kS16), Number(16000), Number(kMono)});
  ASSERT_GE(CallNumber("audio_queue_sound", {Number(queue), Number(FilledBuffer(320)), Number(0), Number(0)}),
            AUDIO_FIRST_VOICE_ID);
  Audio_SetChannelCount(8);  // the pool is made anew
  const double voice = CallNumber("audio_queue_sound", {Number(queue), Number(FilledBuffer(320)), Number(0), Number(0)});
  ASSERT_GE(voice, AUDIO_FIRST_VOICE_ID);
  const CNoise* bound = Audio_GetSound(int32_t(queue))->queueVoice;
  ASSERT_NE(bound, nullptr);
  // The id is compared as well, because a stale pointer would also pass the null check.
  EXPECT_EQ(bound->voiceId, uint32_t(voice));
  // The queue can still be freed after its voice was replaced.
  EXPECT_EQ(CallNumber("audio_free_play_queue", {Number(queue)}), 1);
}

}  // namespace
