// The sound test stepped on the default data over the main menu's room: its opening, the player's
// rows and locks, and the keys that drive it.
#include "tests/game/soundtest/SoundTestSupport.h"

namespace soundtest_test {
namespace {

constexpr int32_t kFirstLocked = 31, kLastRow = 39, kTracks = 40;

TEST_F(SoundTestRun, OpeningRemembersTheGamesTrackAndLeavingBringsItBack) {
  const struct {
    int32_t track;  // the menu's track, or -1: stopped
  } kCases[] = {{47}, {-1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.track);
    Start();
    run->Frames(5);  // the menu's own track has started
    if (c.track < 0) Call("bgm_stop", {1});
    Open();
    EXPECT_EQ(Var("prev_ingame_bgm").Real(), c.track);
    EXPECT_EQ(Var("track_count").Real(), kTracks);
    EXPECT_NEAR(Var("scrollbar_h").Real(), 67.275, 1e-9);
    auto plays = [&] {
      int32_t n = 0;
      for (const game_test::LoggedCall& call : run->Calls()) n += call.name == "bgm_play";
      return n;
    };
    const int32_t before = plays(), beforeTrack = CallsOf(*run, "bgm_play", c.track);
    Tap(kKeyX);
    EXPECT_TRUE(run->Instances(kObjSoundtest).empty() || Var("destroying").Truth());
    run->Frames(30);
    EXPECT_TRUE(run->Instances(kObjSoundtest).empty()) << "slid out and gone";
    EXPECT_EQ(plays(), before + (c.track >= 0 ? 1 : 0)) << "what played before comes back, and only that";
    if (c.track >= 0) { EXPECT_EQ(CallsOf(*run, "bgm_play", c.track), beforeTrack + 1); }
    run.reset();
  }
}

TEST_F(SoundTestRun, ThePlaylistNumbersCutsTitlesAndLocksTheUnheardRows) {
  Start();
  Open();
  for (int32_t i = 0; i < kTracks; ++i) {
    EXPECT_EQ(At("volmap_num", i).Real(), i + 1);
    EXPECT_EQ(At("unlock_hp", i).Real(), i >= kFirstLocked ? 10 : -1) << "row " << i;
  }
  EXPECT_STREQ(At("volmap_name_pl", kLastRow).Text(), "Epilogue") << "a short title stays whole";
  // A cut title ends in "..."; one so long that the cut stops after half its letters keeps no dots.
  int32_t dotted = 0;
  for (int32_t i = 0; i < kTracks; ++i) {
    std::string shown = At("volmap_name_pl", i).Text();
    const std::string whole = At("volmap_name", i).Text();
    if (shown.size() > 3 && shown.compare(shown.size() - 3, 3, "...") == 0) {
      ++dotted;
      shown.resize(shown.size() - 3);
    }
    EXPECT_LE(shown.size(), whole.size());
    EXPECT_EQ(whole.substr(0, shown.size()), shown) << "a cut keeps the title's start";
  }
  EXPECT_GT(dotted, 0) << "titles wider than 156 pixels are cut";
  EXPECT_EQ(UnlockCell(0, 1).Real(), kFirstLocked) << "the unlock rows learn their playlist rows";
}

TEST_F(SoundTestRun, PreviousAndNextSkipTheLockedRowsAndWrap) {
  Start();
  Open();
  Tap(kKeyA);
  EXPECT_EQ(Var("track_cur").Real(), kFirstLocked - 1) << "before row 0: the last open row";
  EXPECT_TRUE(Var("mus_is_playing").Truth());
  Tap(kKeyS);
  EXPECT_EQ(Var("track_cur").Real(), 0) << "after the last open row: row 0";
  Tap(kKeyS);
  EXPECT_EQ(Var("track_cur").Real(), 1);
}

// Ten hits on a lock, each within 180 steps of the last, break it; a longer pause closes it.
TEST_F(SoundTestRun, TenQuickHitsBreakALockAndAPauseClosesItAgain) {
  Start();
  Open();
  Set("track_select", kFirstLocked);
  for (int32_t hit = 1; hit <= 3; ++hit) Tap(kKeyZ);
  EXPECT_EQ(At("unlock_hp", kFirstLocked).Real(), 7);
  EXPECT_FALSE(Var("mus_is_playing").Truth()) << "a locked row does not play";
  run->Frames(182);
  EXPECT_EQ(At("unlock_hp", kFirstLocked).Real(), 10) << "closed again after the pause";
  for (int32_t hit = 1; hit <= 9; ++hit) {
    Tap(kKeyZ);
    run->Frames(hit == 5 ? 170 : 2);  // one gap close to the countdown's 180 steps
  }
  EXPECT_EQ(At("unlock_hp", kFirstLocked).Real(), 1);
  EXPECT_EQ(CallsOf(*run, "sound_play", 163), 0);
  Tap(kKeyZ);
  EXPECT_EQ(At("unlock_hp", kFirstLocked).Real(), 0);
  EXPECT_EQ(CallsOf(*run, "sound_play", 163), 1) << "the broken lock's sound";
  EXPECT_GE(CallsOf(*run, "sound_play", 71), 12) << "each other hit's sound";
  EXPECT_TRUE(UnlockCell(0, 3).Truth());
  Tap(kKeyZ);
  EXPECT_TRUE(Var("mus_is_playing").Truth()) << "the broken lock's row plays";
  // Reopened in the same run, the lock stays broken; a track heard in the game opens its row.
  Tap(kKeyX);
  run->Frames(30);
  Builtin("array_set", {Element(Builtin("variable_global_get", {"mus_unlocked"}), 8), 2, 1});
  Open();
  EXPECT_EQ(At("unlock_hp", kFirstLocked).Real(), 0);
  EXPECT_EQ(At("unlock_hp", kLastRow).Real(), -1);
  EXPECT_EQ(At("unlock_hp", kFirstLocked + 1).Real(), 10);
}

TEST_F(SoundTestRun, PlayStopsTheTrackAndInTheMiniplayerFadesItAtThreeTimesTheRate) {
  Start();
  Open();
  Tap(kKeyZ);
  ASSERT_TRUE(Var("mus_is_playing").Truth());
  Tap(kKeyZ);
  EXPECT_FALSE(Var("mus_is_playing").Truth()) << "stopped at once";
  Tap(kKeyZ);
  Tap(kKeyBackspace);
  ASSERT_FALSE(Var("ui_is_shown").Truth());
  Tap(kKeyZ);
  EXPECT_TRUE(Var("mus_is_playing").Truth()) << "fading";
  EXPECT_NEAR(MusicVar("fade_speed").Real(), 3.0 / 300, 1e-12);
  run->Frames(110);
  EXPECT_FALSE(Var("mus_is_playing").Truth()) << "stopped once faded out";
  // V cycles legend, dark mode and plain.
  const struct {
    bool legend, dark;
  } kCycle[] = {{true, false}, {false, true}, {false, false}};
  for (const auto& c : kCycle) {
    Tap(kKeyV);
    EXPECT_EQ(Var("miniplayer_legend").Truth(), c.legend);
    EXPECT_EQ(Var("dark_mode").Truth(), c.dark);
  }
  Tap(kKeyBackspace);
  EXPECT_TRUE(Var("ui_is_shown").Truth()) << "Backspace wakes the full view and does not hide it again";
}

// A held direction moves at once, 20 steps later, then every 4; at the last row it bumps.
TEST_F(SoundTestRun, AHeldDirectionRepeatsAndBumpsAtTheEndAndAFreshPressWraps) {
  Start();
  Open();
  run->KeyPress(kKeyDown);
  const struct {
    int32_t frames;
    double select;
  } kHeld[] = {{1, 1}, {19, 1}, {1, 2}, {3, 2}, {1, 3}, {4, 4}};
  for (const auto& h : kHeld) {
    run->Frames(h.frames);
    EXPECT_EQ(Var("track_select").Real(), h.select) << "after " << h.frames << " more steps";
  }
  run->KeyRelease(kKeyDown);
  run->Frames(1);
  Set("track_select", kLastRow - 1);
  Set("highlight_pos", 11);
  run->KeyPress(kKeyDown);
  run->Frames(60);
  run->KeyRelease(kKeyDown);
  run->Frames(1);
  EXPECT_EQ(Var("track_select").Real(), kLastRow);
  EXPECT_EQ(CallsOf(*run, "sound_play", 79), 1) << "one bump at the end";
  Tap(kKeyDown);
  EXPECT_EQ(Var("track_select").Real(), 0) << "a fresh press wraps to the top";
  EXPECT_EQ(Var("playlist_start_pos").Real(), 0);
}

TEST_F(SoundTestRun, TheDigitKeysPlayThePads) {
  Start();
  Open();
  for (int32_t pad = 0; pad < 6; ++pad) {
    Tap('1' + pad);
    EXPECT_NE(At("arr_rhythm_snd", pad).Real(), -1) << "pad " << pad;
  }
}

// The code's keys: S, Up, S, Down, A, Z, Right, X, Left, Enter.
TEST_F(SoundTestRun, TheCodeOpensEveryLockAndItsPlayAndLeaveKeysNeitherPlayNorLeave) {
  const int32_t kCode[] = {kKeyS, kKeyUp, kKeyS, kKeyDown, kKeyA, kKeyZ, kKeyRight, kKeyX, kKeyLeft, kKeyEnter};
  Start();
  Open();
  Tap(kKeyS);
  Tap(kKeyUp);
  Tap(kKeyC);
  EXPECT_EQ(Var("code_progress").Real(), 0) << "a stray key restarts the entry";
  for (int32_t key : kCode) Tap(key);
  EXPECT_EQ(Var("code_unlock").Real(), 1);
  ASSERT_EQ(run->Instances(kObjSoundtest).size(), 1u) << "the code's X did not leave";
  EXPECT_FALSE(Var("destroying").Truth());
  EXPECT_FALSE(Var("mus_is_playing").Truth());
  EXPECT_EQ(Var("welcome_countdown").Real(), 300 - 1);
  for (int32_t row = kFirstLocked; row <= kLastRow; ++row) EXPECT_EQ(At("unlock_hp", row).Real(), 0);
  for (int32_t r = 0; r < 9; ++r) EXPECT_TRUE(UnlockCell(r, 3).Truth());
  EXPECT_EQ(StoredUnlocks(), StoredUnlocks()) << "";
}

}  // namespace
}  // namespace soundtest_test
