// The game's music as a player hears it, on the default data through the real start-up: each
// room start brings in its track, told apart in the mix by the track's pilot tone.
#include "game/battle/BattleState.h"
#include "tests/game/music/MusicTestSupport.h"

namespace music_test {
namespace {

constexpr int32_t kRoomTown = 2, kRoomBattle = 4;
constexpr int32_t kBlock = 1600;  // the null device mixes blocks of two frames

using namespace battle;

// The battle's start as the battle's run test makes it: a new game's hero of the first class
// meets a weasel placed on the map, in the zone.
void EnterBattle(game_test::GameRun& run, double zone) {
  constexpr int32_t kStatsLife = 5;
  game_test::SetStartStatTable();
  run.SetGlobal("g_character_class", 0);
  run.SetGlobal("g_current_quest", 2);
  run.SetGlobal("g_tutorial_progression", 0);
  game_test::CallScript(game_test::ScriptNamed("select_character"), {0, false});
  game_test::CallBuiltin("array_set", {At(run.Global("g_stat_value"), kSta), kHero, At(run.Global("g_starting_stamina"), 0)});
  const Value placed = ksl::NewStruct();
  const Value stats = game_test::CallScript(game_test::ScriptNamed("set_enemy_stats"), {"weasel"});
  game_test::CallScript(game_test::ScriptNamed("set_enemy_attacks"), {"weasel"}, placed.Object());
  const Value attacks = game_test::CallBuiltin("variable_struct_get", {placed, "attacks"});
  for (int32_t stat = kAtk; stat <= kSpd; ++stat) {
    game_test::CallBuiltin("array_set", {At(run.Global("g_base_value"), stat), kEnemy, At(stats, stat)});
  }
  game_test::CallBuiltin("array_set", {At(run.Global("g_stat_value"), kSta), kEnemy, At(stats, kSta)});
  game_test::CallBuiltin("array_set", {run.Global("g_life"), kEnemy, At(stats, kStatsLife)});
  game_test::CallBuiltin("array_set", {run.Global("g_wounds"), kEnemy, 0});
  game_test::CallBuiltin("array_set", {run.Global("g_attack_number"), kEnemy, 0});
  const double count = game_test::ArrayLength(attacks);
  for (int32_t i = 0; i < 7; ++i) {
    if (i < count) {
      game_test::CallScript(game_test::ScriptNamed("scr_load_attacks_boilerplate"), {kEnemy, i + 1, At(attacks, i)});
    } else {
      game_test::CallScript(game_test::ScriptNamed("set_attack_to_noone"), {kEnemy, i + 1});
    }
  }
  const Value names = game_test::CallBuiltin("array_create", {2, "fleet"});
  game_test::CallBuiltin("array_set", {names, 1, "weasel"});
  run.SetGlobal("g_character_name", names);
  run.SetGlobal("boss", false);
  run.SetGlobal("challenge", false);
  run.SetGlobal("g_current_zone", zone);
  run.EnterRoom(kRoomBattle);
}

// The strongest of the given tracks' pilots in the mix, and its level.
int32_t Loudest(const game_test::MixSamples& mix, std::initializer_list<int32_t> tracks, double* level) {
  int32_t best = -1;
  *level = 0;
  for (int32_t t : tracks) {
    const double l = mix.ToneLevel(PilotHz(t));
    if (l > *level) {
      *level = l;
      best = t;
    }
  }
  return best;
}

TEST_F(MusicRun, TheTownBringsInItsTrackByTheStoryAndTheCorruption) {
  const struct {
    double progression, corruption;
    int32_t track;
  } kCases[] = {{0, 0, 47}, {5, 1, 185}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.track);
    Start();
    run->SetGlobal("g_challenge_mode", false);
    run->SetGlobal("g_current_quest", 2);
    run->SetGlobal("g_quest_progression", c.progression);
    run->SetGlobal("g_town_corruption_level", c.corruption);
    run->EnterRoom(kRoomTown);
    run->Frames(30);
    double level = 0;
    const game_test::MixSamples mix = Listen(30);
    EXPECT_EQ(Loudest(mix, {47, 172, 185, 147}, &level), c.track);
    EXPECT_GT(level, 0.01) << "the pilot is heard";
    EXPECT_EQ(Var("player_id").Real(), c.track);
    run.reset();
  }
}

// The battle room, entered as the battle's run test enters it, cuts its zone's track in 30
// frames after the room start over the music that played.
TEST_F(MusicRun, TheBattleCutsInItsZonesTrackThirtyFramesIn) {
  const struct {
    double zone;
    int32_t track;
  } kCases[] = {{3, 0}, {1, 171}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.track);
    Start();
    game_test::CallScript(game_test::ScriptNamed("define_globals"), {});
    run->SetGlobal("g_quest_progression", 5);
    run->EnterRoom(kRoomTown);
    run->Frames(10);
    EnterBattle(*run, c.zone);
    ASSERT_TRUE(run->Running()) << (run->ScriptErrors().empty() ? run->ConsoleText() : run->ScriptErrors().front());
    double level = 0;
    EXPECT_EQ(Loudest(Listen(28), {172, 0, 171}, &level), 172) << "the town's music plays on";
    run->Frames(4);
    EXPECT_EQ(Loudest(Listen(30), {172, 0, 171}, &level), c.track);
    EXPECT_GT(level, 0.01);
    run.reset();
  }
}

// The map's music by zone: the caves' track, then the oasis's after the caves' fades out over
// 100 frames.
TEST_F(MusicRun, TheMapsZoneTrackFadesIntoTheNextZones) {
  Start();
  game_test::CallScript(game_test::ScriptNamed("define_globals"), {});
  run->SetGlobal("g_quest_progression", 200);
  run->SetGlobal("g_dungeon_floor", 1);
  run->SetGlobal("g_current_zone", 0);
  Call("bgm_zone_play", {1});
  double level = 0;
  const double full = Listen(20).ToneLevel(PilotHz(94));
  EXPECT_GT(full, 0.01);
  run->SetGlobal("g_current_zone", 1);
  Call("bgm_zone_play");
  const game_test::MixSamples fading = Listen(100);
  const size_t quarter = fading.left.size() / 4;
  EXPECT_LT(fading.ToneLevel(PilotHz(94), 3 * quarter, quarter), fading.ToneLevel(PilotHz(94), 0, quarter) / 2);
  EXPECT_LT(fading.ToneLevel(PilotHz(20)), 0.002) << "the oasis waits for the fade-out";
  run->Frames(2);
  EXPECT_EQ(Loudest(Listen(30), {94, 20}, &level), 20);
  EXPECT_NEAR(level, full, full * 0.3) << "at full level again";
}

// bgm_stop: the level falls by a hundredth of the gain each frame and the mix is silent from the
// hundredth frame on.
TEST_F(MusicRun, StoppingFadesTheMusicToSilenceInAHundredFrames) {
  Start();
  Call("bgm_play", {47, 1});
  run->Frames(20);
  const double hz = PilotHz(47);
  const double full = Listen(10).ToneLevel(hz);
  ASSERT_GT(full, 0.01);
  Call("bgm_stop");
  const game_test::MixSamples mix = Listen(104);
  // Each eight frames, by the gains their updates set.
  constexpr size_t kWindow = 8 * kFrameSamples;
  for (size_t w = 0; w < 12; ++w) {
    const double expected = full * (1.0 - (8.0 * w + 4.5) / 100.0);
    EXPECT_NEAR(mix.ToneLevel(hz, w * kWindow, kWindow), expected, full * 0.05) << "frames from " << 8 * w;
  }
  // A loaded machine may leave the tail of the last faded block in the next frame's window.
  EXPECT_LT(mix.Rms(100 * kFrameSamples), full * 0.05) << "silent from the hundredth frame on";
}

// An intro runs into its loop with no gap: no block of the mix falls silent across the switch.
TEST_F(MusicRun, TheIntroRunsIntoItsLoopWithoutAGap) {
  Start();
  Call("bgm_play", {42, 1});
  const int32_t introFrames = int32_t(Var("len_open").Real() * 60);
  const game_test::MixSamples mix = Listen(introFrames + 60);
  const double hz = PilotHz(42);
  for (size_t at = 2 * kBlock; at + kBlock <= mix.left.size(); at += kBlock) {
    EXPECT_GT(mix.Rms(at, kBlock), 0.01) << "block at " << at;
    EXPECT_GT(mix.ToneLevel(hz, at, kBlock), 0.01) << "block at " << at;
  }
  EXPECT_TRUE(Var("is_looping").Truth());
}

}  // namespace
}  // namespace music_test
