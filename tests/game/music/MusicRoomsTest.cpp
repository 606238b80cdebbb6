// The music each room start asks for (obj_music's Room Start), the town's track by the story and
// the corruption, and the map's track by zone, chapter and floor (bgm_zone_play).
#include "tests/game/music/MusicTestSupport.h"

namespace music_test {
namespace {

constexpr int32_t kRoomTitle = 1, kRoomTown = 2, kRoomMap = 3, kRoomBattle = 4, kRoomChallengeWon = 6;

class MusicRooms : public MusicRun {
 protected:
  void SetUp() override {
    Start({});
    run->SetGlobal("g_challenge_mode", false);
    run->SetGlobal("g_tutorial_progression", 0);
    run->SetGlobal("challenge", false);
    run->SetGlobal("boss_music", false);
    run->SetGlobal("quest_completed", false);
    run->SetGlobal("boss_slain", false);
  }
  // A fresh engine with a track playing at full level and a bookmark set.
  void Playing(int32_t track) {
    Call("bgm_stop", {1});
    Call("bgmh_audio_init", {});
    Call("bgm_play", {track, 1});
    SetVar("bookmark_id", 95);
  }
};

TEST_F(MusicRooms, TheTitleClearsTheBookmarkAndTheMapAndTheWonChallengeStopTheMusic) {
  const struct {
    int32_t room;
    bool questCompleted, bossSlain;
    double fadeTarget, bookmark;
  } kCases[] = {
      {kRoomTitle, false, false, 1, -1},        {kRoomMap, false, false, 1, 95},
      {kRoomMap, true, false, 0, 95},           {kRoomMap, false, true, 0, 95},
      {kRoomChallengeWon, true, false, 1, -1},  {kRoomChallengeWon, false, false, 0, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "room " << c.room << " quest " << c.questCompleted << " boss " << c.bossSlain);
    Playing(47);
    run->SetGlobal("quest_completed", c.questCompleted);
    run->SetGlobal("boss_slain", c.bossSlain);
    // Set again for each case, so the false read after the room start is that entry's own work.
    run->SetGlobal("boss_music", true);
    run->EnterRoom(c.room);
    EXPECT_EQ(Var("fade_target").Real(), c.fadeTarget);
    EXPECT_EQ(Var("bookmark_id").Real(), c.bookmark);
    EXPECT_FALSE(run->Global("boss_music").Truth()) << "the boss's music ends outside the battle";
  }
}

TEST_F(MusicRooms, TheTownPlaysItsTrackByTheStoryAndTheCorruption) {
  const struct {
    bool challengeMode;
    double quest, progression, corruption;
    int32_t track;
  } kCases[] = {
      {false, 1, 0, 0, 47},   {false, 1, 2, 0, 47},   {false, 2, 5, 0, 172}, {false, 2, 0, 2, 47},
      {false, 2, 5, 1, 185},  {false, 2, 5, 2, 147},  {true, 1, 0, 0, 172},  {true, 1, 0, 1, 185},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "quest " << c.quest << " progression " << c.progression << " corruption "
                                    << c.corruption << " challenge " << c.challengeMode);
    // No row expects 42, so each town track differs from the one playing and has to be queued.
    Playing(42);
    run->SetGlobal("g_challenge_mode", c.challengeMode);
    run->SetGlobal("g_current_quest", c.quest);
    run->SetGlobal("g_quest_progression", c.progression);
    run->SetGlobal("g_town_corruption_level", c.corruption);
    run->EnterRoom(kRoomTown);
    EXPECT_EQ(Var("town_music").Real(), c.track);
    EXPECT_EQ(Var("queued_id").Real(), c.track) << "queued behind the fade-out";
    EXPECT_EQ(Var("fade_target").Real(), 0);
    EXPECT_EQ(Var("bookmark_id").Real(), -1);
  }
}

TEST_F(MusicRooms, AChallengeLoadedIntoTheTownKeepsTheMusic) {
  Playing(85);
  // The flag serves one entry: the room start clears it and leaves queue, fade and bookmark as
  // they were, yet still works out town_music.
  run->SetGlobal("loading_challenge", true);
  run->EnterRoom(kRoomTown);
  EXPECT_FALSE(run->Global("loading_challenge").Truth());
  EXPECT_EQ(Var("queued_id").Real(), -1);
  EXPECT_EQ(Var("fade_target").Real(), 1);
  EXPECT_EQ(Var("bookmark_id").Real(), 95);
  EXPECT_EQ(Var("town_music").Real(), 172) << "the town's track is not the typewriter's voice";
}

TEST_F(MusicRooms, ABattleQueuesItsZonesTrackThirtyFramesOn) {
  const struct {
    double zone;
    bool challenge, boss;
    double tutorial;
    int32_t track;
  } kCases[] = {
      {0, false, false, 0, 42},  {1, false, false, 0, 171}, {2, false, false, 0, 95}, {3, false, false, 0, 0},
      {4, false, false, 0, 46},  {5, false, false, 0, 111}, {9, false, false, 0, 42}, {1, true, false, 0, 85},
      {1, true, true, 0, -1},    {2, false, false, 1, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "zone " << c.zone << " challenge " << c.challenge << " boss " << c.boss
                                    << " tutorial " << c.tutorial);
    Playing(94);
    run->SetGlobal("g_current_zone", c.zone);
    run->SetGlobal("challenge", c.challenge);
    run->SetGlobal("boss_music", c.boss);
    run->SetGlobal("g_tutorial_progression", c.tutorial);
    run->EnterRoom(kRoomBattle);
    EXPECT_EQ(Var("queued_id").Real(), c.track);
    EXPECT_EQ(Var("queued_override_delay").Real(), c.track == -1 ? -1 : 30);
    EXPECT_EQ(Var("fade_target").Real(), 1) << "the cut-in needs no fade";
    // Leaves the battle and resets the engine, so the next case enters the room anew without this
    // one's queue.
    run->EnterRoom(kRoomTitle);
    Call("bgmh_audio_init", {});
  }
}

TEST_F(MusicRooms, TheMapPlaysItsZonesTrackByChapterAndFloor) {
  const struct {
    double zone, floor, progression;
    bool challengeMode;
    int32_t track;
    bool fadesIn;
  } kCases[] = {
      {0, 1, 200, false, 94, false},    {1, 2, 200, false, 20, false},   {2, 1, 200, false, 181, false},
      {3, 1, 200, false, 200, false},   {4, 1, 200, false, 10, false},   {5, 1, 200, false, 48, false},
      {7, 1, 200, false, 94, false},    {0, 2, 30005, false, 206, false}, {0, 5, 30005, false, 147, false},
      {1, 4, 200, false, 31, true},     {2, 4, 200, false, 183, true},   {4, 4, 200, false, 63, true},
      {0, 4, 30005, false, 206, false}, {1, 4, 200, true, 20, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "zone " << c.zone << " floor " << c.floor << " progression " << c.progression);
    Playing(42);
    run->SetGlobal("g_current_zone", c.zone);
    run->SetGlobal("g_dungeon_floor", c.floor);
    run->SetGlobal("g_quest_progression", c.progression);
    run->SetGlobal("g_challenge_mode", c.challengeMode);
    // The argument 1 starts the track at once, so player_id can be read without running a frame.
    Call("bgm_zone_play", {1});
    EXPECT_EQ(Var("player_id").Real(), c.track);
    EXPECT_EQ(Var("fade_volume").Real(), c.fadesIn ? 0 : 1);
    EXPECT_EQ(Var("fade_target").Real(), 1);
  }
  // The last row leaves challenge mode on, so it is switched off again here.
  run->SetGlobal("g_challenge_mode", false);
}

TEST_F(MusicRooms, TheZonesTrackIsLeftAloneWhilePlayingAndQueuedAgainWhileFading) {
  run->SetGlobal("g_current_zone", 1);
  run->SetGlobal("g_dungeon_floor", 1);
  run->SetGlobal("g_quest_progression", 200);
  Call("bgm_zone_play", {1});
  // Compares voices, not track numbers: a restart of the same track would keep the number but get
  // a new voice.
  const Value voice = Var("player");
  Call("bgm_zone_play");
  EXPECT_EQ(Var("player").Real(), voice.Real());
  EXPECT_EQ(Var("queued_id").Real(), -1);
  EXPECT_EQ(Var("fade_target").Real(), 1);
  // Without an argument this begins a fade-out instead of cutting the voice. The zone's track is
  // then still the current one but on its way out, so the next call has to queue it and not take
  // it as playing.
  Call("bgm_stop");
  Call("bgm_zone_play");
  EXPECT_EQ(Var("queued_id").Real(), 20) << "it starts again once the fade-out ends";
}

}  // namespace
}  // namespace music_test
