// The sound effects: the effects volume, the sounds that never overlap themselves, the low ones,
// a character's hit sound and the game's clock in seconds.
#include "tests/game/music/MusicTestSupport.h"

namespace music_test {
namespace {

// Sound effects are started through the game's scripts and judged by asking the audio built-ins
// about the returned voices or the sound's index, not by listening to the mix. Set-up therefore
// starts the run without asking for a mix, and puts the effects volume at 1 so that each test
// begins from a known gain.
class SoundEffects : public MusicRun {
 protected:
  void SetUp() override {
    Start({});
    run->SetGlobal("g_sfx_volume", 1);
  }
  static bool Playing(const Value& voice) { return game_test::CallBuiltin("audio_is_playing", {voice}).Truth(); }
};

TEST_F(SoundEffects, ANegativeSoundPlaysNothing) {
  EXPECT_TRUE(Call("sound_play", {-1}).IsUndefined());
  EXPECT_FALSE(game_test::CallBuiltin("audio_is_playing", {61}).Truth());
}

TEST_F(SoundEffects, TheRestartSetNeverOverlapsItselfAndOtherSoundsDo) {
  const struct {
    int32_t sound;
    bool firstPlaysOn;
  } kCases[] = {{69, false}, {61, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sound);
    // Both voices start with no frame between them, so the first can only have been ended by the
    // second call: 69 cuts its earlier voice, 61 leaves it playing.
    const Value first = Call("sound_play", {c.sound});
    const Value second = Call("sound_play", {c.sound});
    EXPECT_EQ(Playing(first), c.firstPlaysOn);
    EXPECT_TRUE(Playing(second));
  }
}

TEST_F(SoundEffects, TheLowSetPlaysAtPitchPointEightFive) {
  for (int32_t sound : {45, 51, 96}) {
    EXPECT_NEAR(game_test::CallBuiltin("audio_sound_get_pitch", {Call("sound_play", {sound})}).Real(), 0.85, 1e-6)
        << sound;
  }
  EXPECT_NEAR(game_test::CallBuiltin("audio_sound_get_pitch", {Call("sound_play", {61})}).Real(), 1, 1e-6);
}

TEST_F(SoundEffects, TheEffectsVolumeReachesOnlyTheEffectsPlayedAfterIt) {
  const Value before = Call("sound_play", {110, true});
  run->SetGlobal("g_sfx_volume", 0.3);
  const Value after = Call("sound_play", {61});
  // The looping voice began at volume 1 and keeps that gain after the global drops to 0.3.
  EXPECT_NEAR(game_test::CallBuiltin("audio_sound_get_gain", {before}).Real(), 1, 1e-6);
  EXPECT_NEAR(game_test::CallBuiltin("audio_sound_get_gain", {after}).Real(), 0.3, 1e-6);
  run->Frames(30);
  EXPECT_TRUE(Playing(before)) << "sound 110 loops";
  Call("stop_looping_sfx");
  EXPECT_FALSE(Playing(before));
}

TEST_F(SoundEffects, ACharacterWithoutAHitSoundPlaysTheDefaultOne) {
  const Value names = game_test::CallBuiltin("array_create", {2, "nobody"});
  game_test::CallBuiltin("array_set", {names, 1, "fleet"});
  run->SetGlobal("g_character_name", names);
  const double fleetHit = game_test::CallBuiltin("asset_get_index", {"snd_fleet_hit"}).Real();
  // A missing asset name gives -1, which would make the later checks on this sound meaningless.
  ASSERT_GT(fleetHit, 0);
  ASSERT_FALSE(Playing(61));
  Call("play_hit_sound", {0});
  EXPECT_TRUE(Playing(61)) << "the default hit";
  EXPECT_FALSE(Playing(fleetHit));
  // The fractional 1.2 still picks entry 1, "fleet", while entry 0 above has no sound of its own.
  Call("play_hit_sound", {1.2});
  EXPECT_TRUE(Playing(fleetHit)) << "the character's own";
}

TEST_F(SoundEffects, TheClockInSecondsFollowsTheTimer) {
  const double before = Call("get_sec").Real();
  run->Frames(60);
  EXPECT_NEAR(Call("get_sec").Real() - before, 1.0, 1e-3);
  // The timer counts microseconds, so 2500000 reads as 2.5 seconds. No frame runs between the two
  // readings.
  EXPECT_NEAR(Call("get_sec").Real(), game_test::CallBuiltin("get_timer", {}).Real() / 1e6, 1e-6);
}

}  // namespace
}  // namespace music_test
