// The music engine on the fixed frame clock: gains, fades and the queue, the intro's hand-over
// to its loop, jingles, ducks and bookmarks, each counted in frames as obj_music's End Step
// counts them.
#include <cmath>

#include "game/music/Music.h"
#include "tests/game/music/MusicTestSupport.h"

namespace music_test {
namespace {

constexpr int32_t kPlain = 47;        // a looping track without intro
constexpr int32_t kOther = 172;       // another, with intro
constexpr int32_t kWithIntro = 42;    // mus_battle_caves_loop and its "_open"
constexpr int32_t kJingle = 180;      // mus_jingle_rest_loop, played once

// Sets the volume to 1 before each test, so a voice at full level reads a gain of 0.5; the gain
// checks below build on that figure.
class MusicEngine : public MusicRun {
 protected:
  void SetUp() override {
    Start();
    run->SetGlobal("g_music_volume", 1);
  }
  static double Gain(const Value& voice) { return game_test::CallBuiltin("audio_sound_get_gain", {voice}).Real(); }
  static bool Playing(const Value& voice) { return game_test::CallBuiltin("audio_is_playing", {voice}).Truth(); }
  // Frames until obj_music's current track is `track` (at most `limit`); -1 when it never is.
  int32_t FramesUntilTrack(int32_t track, int32_t limit) {
    // Steps before it looks, so the result is never 0: a track that is already current gives 1.
    // The caller gets the number of the update that made the switch.
    for (int32_t frame = 1; frame <= limit; ++frame) {
      run->Frames(1);
      if (Var("player_id").Real() == track) return frame;
    }
    return -1;
  }
};

TEST(MusicLoopOffset, TheLoopReachesItsStartWhenTheIntroEnds) {
  const struct {
    // The muted loop must start at a point from which it wraps to 0 just as the intro ends. With a
    // loop of 10 and an intro of 25 it starts at 5: 5 seconds to the first wrap, then two whole
    // loops. With an intro of 4 it starts at 6, as 6 + 4 = 10.
    double loop, intro, offset;
  } kCases[] = {{10, 25, 5}, {10, 4, 6}, {10, 10, 0}, {8, 2, 6}, {0, 3, -3}};  // no loop: no division by it
  for (const auto& c : kCases) EXPECT_DOUBLE_EQ(music::LoopOffset(c.loop, c.intro), c.offset) << c.intro;
}

TEST_F(MusicEngine, TheMusicPlaysAtHalfGainAtFullVolumeAndSilentAtNone) {
  Call("bgm_play", {kPlain, 1});
  run->Frames(1);
  EXPECT_TRUE(Var("is_looping").Truth()) << "a track without intro loops from its start";
  EXPECT_DOUBLE_EQ(Gain(Var("player")), 0.5);
  // The volume is read by the engine's update, so a frame has to pass before the voice's gain
  // follows the global.
  run->SetGlobal("g_music_volume", 0);
  run->Frames(1);
  EXPECT_DOUBLE_EQ(Gain(Var("player")), 0);
  EXPECT_TRUE(Playing(Var("player"))) << "silence is not a stop";
}

TEST_F(MusicEngine, AFadeOutTakesAHundredFramesAndTheQueuedTrackStartsInTheNext) {
  Call("bgm_play", {kPlain, 1});
  run->Frames(1);
  // Keeps the handle of the fading voice, so the checks on it do not depend on what "player" holds
  // later.
  const Value first = Var("player");
  // Without the second argument the track does not cut in: it waits in queued_id while the current
  // one fades by 0.01 a frame. After 99 frames 1 - 0.99 = 0.01 is left, the 100th stops the voice,
  // and the 101st starts the queued track.
  Call("bgm_play", {kOther});
  EXPECT_EQ(Var("queued_id").Real(), kOther);
  run->Frames(99);
  EXPECT_NEAR(Var("fade_volume").Real(), 0.01, 1e-9);
  EXPECT_TRUE(Playing(first));
  run->Frames(1);
  EXPECT_FALSE(Playing(first)) << "the 100th update stops the voices";
  EXPECT_EQ(Var("player_id").Real(), kPlain);
  run->Frames(1);
  EXPECT_EQ(Var("player_id").Real(), kOther);
  EXPECT_EQ(Var("fade_volume").Real(), 1) << "every start resets the fade";
  EXPECT_EQ(Var("queued_id").Real(), -1);
}

TEST_F(MusicEngine, TheLoopTakesOverJustBeforeTheIntroEndsAndThePositionRunsOn) {
  Call("bgm_play", {kWithIntro, 1});
  const double intro = Var("len_open").Real();
  const double loop = Var("len_loop").Real();
  ASSERT_GT(intro, 1.5);
  const double started = Var("time_started").Real();
  double last = -1;
  int32_t switched = -1;
  run->Frames(1);  // the stream takes its seek in the first update
  EXPECT_NEAR(game_test::CallBuiltin("audio_sound_get_track_position", {Var("player")}).Real(),
              music::LoopOffset(loop, intro), 0.2)
      << "the muted loop runs from where it reaches its start as the intro ends";
  // Counts from 2 because the seek above used the first frame; the 30 frames past the intro's
  // length leave room to see the switch and the position after it.
  for (int32_t frame = 2; frame <= int32_t(intro * 60) + 30; ++frame) {
    run->Frames(1);
    const double pos = Call("bgm_get_pos").Real();
    if (last >= 0) {
      // A stream's position moves a decoded buffer at a time: it never steps back, nor by a loop.
      EXPECT_GE(pos, last) << "frame " << frame;
      EXPECT_LT(pos - last, 0.25) << "frame " << frame;
    }
    last = pos;
    // Only the first looping frame is examined. The switch is due 0.15 seconds before the intro's
    // end, and the update that notices it may come up to one frame later, hence the window of 1/60
    // between the two bounds. From then on "player" is the audible loop and "player_b" the muted
    // intro.
    if (switched < 0 && Var("is_looping").Truth()) {
      switched = frame;
      const double now = Call("get_sec").Real();
      EXPECT_GT(now, started + intro - 0.15);
      EXPECT_LE(now, started + intro - 0.15 + 1.0 / 60 + 1e-6);
      EXPECT_DOUBLE_EQ(Gain(Var("player")), 0.5);
      EXPECT_DOUBLE_EQ(Gain(Var("player_b")), 0);
      EXPECT_TRUE(Playing(Var("player_b"))) << "the intro's rest plays on, muted";
    }
  }
  // Without this the test would pass when the loop never took over, since the checks inside the
  // branch would not run.
  EXPECT_GT(switched, 0);
}

TEST_F(MusicEngine, AQueuedTrackCutsAJingleWithUnderTwoSecondsLeft) {
  Call("bgm_play_once", {kJingle, 1});
  const double length = Var("len_loop").Real();
  // The jingle has to start well above the two-second limit, or the queued track would cut in at
  // once and the timing would show nothing.
  ASSERT_GT(length, 3);
  Call("bgm_queue", {kPlain});
  const int32_t frame = FramesUntilTrack(kPlain, int32_t(length * 60) + 10);
  ASSERT_GT(frame, 0);
  // The update in frame n sees n - 1 frames already played. A jingle of 5 seconds cut in frame 182
  // had 5 - 181/60 = 1.983 seconds left, which lies between the bounds of 2 and 2 - 2/60.
  const double left = length - (frame - 1) / 60.0;  // the jingle's position when the update ran
  EXPECT_LT(left, 2.0 + 1e-6);
  EXPECT_GT(left, 2.0 - 2.0 / 60);
}

TEST_F(MusicEngine, AQueueDelayCutsInOnItsFrameAndNoDelayWaitsForAFadeOut) {
  const struct {
    bool delayed;
    int32_t delay, frame;
  } kCases[] = {{true, 0, 1}, {true, 30, 31}, {false, 0, -1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.delay);
    Call("bgm_play", {kPlain, 1});
    run->Frames(1);
    if (c.delayed) {
      Call("bgm_queue", {kOther, c.delay});
    } else {
      Call("bgm_queue", {kOther});
    }
    EXPECT_EQ(FramesUntilTrack(kOther, 200), c.frame);
    EXPECT_EQ(Var("queued_override_delay").Real(), -1);
    // Stops the voices at once and resets the engine, so the next case starts with no queue left
    // from this one.
    Call("bgm_stop", {1});
    Call("bgmh_audio_init", {});
  }
}

TEST_F(MusicEngine, ADuckFallsAStepAFrameWhileAskedForAndRecoversAfter) {
  Call("bgm_play", {kPlain, 1});
  const struct {
    bool defaultLevel;
    double level;
    int32_t frames;
  } kCases[] = {{true, 0.5, 20}, {false, 0.2, 32}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.level);
    int32_t down = 0;
    // The duck has to be asked for again before each frame, as the level climbs in any frame
    // without a request. The cap of 100 ends the loop if the level never arrives.
    while (Var("suppress_volume").Real() > c.level + 1e-9 && down < 100) {
      if (c.defaultLevel) {
        Call("bgm_suppress");
      } else {
        Call("bgm_suppress", {c.level});
      }
      run->Frames(1);
      ++down;
    }
    EXPECT_EQ(down, c.frames);
    EXPECT_NEAR(Gain(Var("player")), 0.5 * c.level, 1e-6);
    int32_t up = 0;
    while (Var("suppress_volume").Real() < 1 - 1e-9 && up < 100) {
      run->Frames(1);
      ++up;
    }
    EXPECT_EQ(up, c.frames);
  }
}

TEST_F(MusicEngine, ABookmarkInTheIntroResumesAtTheLoopsStartFadingIn) {
  Call("bgm_play", {kWithIntro, 1});
  // Five frames are still inside the intro, so the bookmark holds position 0, the loop's start,
  // and not the intro's own position.
  run->Frames(5);
  Call("bgm_bookmark_set");
  EXPECT_EQ(Var("bookmark_id").Real(), kWithIntro);
  EXPECT_EQ(Var("bookmark_pos").Real(), 0);
  Call("bgm_play", {kPlain, 1});
  EXPECT_EQ(Var("bookmark_id").Real(), kWithIntro) << "another track leaves the bookmark";
  Call("bgm_play", {kWithIntro, 1});
  EXPECT_TRUE(Var("is_looping").Truth()) << "no intro on a resume";
  EXPECT_EQ(Var("player_b").Real(), -1);
  EXPECT_NEAR(game_test::CallBuiltin("audio_sound_get_track_position", {Var("player")}).Real(), 0, 0.02);
  EXPECT_EQ(Var("fade_volume").Real(), 0);
  EXPECT_EQ(Var("fade_target").Real(), 1);
  EXPECT_EQ(Var("bookmark_id").Real(), -1) << "the bookmark is used up";
  // The fade-in runs at the fade-out's pace, 0.01 a frame: 50 frames give 0.5.
  run->Frames(50);
  EXPECT_NEAR(Var("fade_volume").Real(), 0.5, 1e-9);
}

}  // namespace
}  // namespace music_test
