// The game's music as a player hears it, on the default data through the real start-up: each
// room start brings in its track, told apart in the mix by the track's pilot tone.
#include "tests/game/music/MusicTestSupport.h"

namespace music_test {
namespace {

constexpr int32_t kRoomTown = 2;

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

}  // namespace
}  // namespace music_test
