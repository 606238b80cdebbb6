// Greed's last fight as a returning player meets it, by input alone from a save the game's own
// saver wrote on the last quest's third floor (his floor has no save): kvrun starts through the
// title and the menu, the slot is loaded by clicks, the floor's words are read by Space, the hero
// is walked by clicks over that floor, its fights played, down the stairs to Greed's room, and
// his fight is played with the road's policy through the necromancer's fall and the closing
// conversation to the first wound at its last stage. Each play starts from a set-up's save of
// its own; every play in one program, beside the other finale roads in any order, ends alike to
// the frame: nothing one play leaves in the process (the random generators' state among it)
// reaches the next.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "tests/game/playthrough/LastChapterRoad.h"

namespace playthrough {
namespace {

constexpr size_t kHeroChosen = 1;  // the second hero the elevator offers, who wins the road's fights (LastChapterRun)
constexpr double kExpeditionSeed = 4404;
constexpr uint32_t kStartSeed = 150;
constexpr int32_t kGreedsStage = 3;

// Where a play ended, as the game holds it (read only to compare the plays).
struct PlayEnd {
  int32_t stage = -1;           // the finale's stage
  double heroWounds = -1, greedWounds = -1;
  int64_t frames = -1;          // the program's frames from its start
  int32_t fights = 0, moves = 0;  // on the floor, on the way
  bool operator==(const PlayEnd&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PlayEnd& o) {
  return out << "stage " << o.stage << ", wounds " << o.heroWounds << " (hero) and " << o.greedWounds
             << " (Greed), " << o.frames << " frames, " << o.fights << " fights, " << o.moves << " moves";
}

// The first play's outcome in this program, which every later play must meet.
std::optional<PlayEnd> g_firstPlay;

class FinaleFromTheSave : public LastChapterRoad, public ::testing::WithParamInterface<const char*> {
 protected:
  // From the program's start to the fight's end.
  PlayEnd PlayFromTheSave() {
    Returning();
    Start({}, kStartSeed);
    ToTheMainMenu();
    if (HasFatalFailure()) return {};
    ToTheListedSlot1();
    if (HasFatalFailure()) return {};
    EXPECT_TRUE(player->Click("Slot 1"));
    player->Screen("the saved floor", shows::Room(*run, shows::kRoomMap, "the floor's room"));
    EXPECT_TRUE(player->UntilRoom(kRoomMap, 600));
    EXPECT_TRUE(StandOnTheBuiltFloor("the saved floor", 20000)) << "the floor is handed over whole";
    player->Keep("the_saved_floor");
    const bool atGreed = WalkTheFloors("Greed's room", [&] { return AtGreed(); }, 800);
    EXPECT_TRUE(atGreed) << "moves " << walked.moves << ", fights " << walked.fights;
    if (!atGreed) return {};
    player->Screen("Greed's arrival", shows::Talk(*run, "the arrival's conversation"));
    EXPECT_TRUE(player->Until("the arrival's conversation", [&] { return Talking(); }, 300));
    player->Wait(120);
    player->Keep("greed_arrives");
    EXPECT_TRUE(player->Sees("Necromancer")) << "the first stage's foe on his name plate";
    PlayToTheFirstWoundOfTheLastStage();
    player->Keep("the_first_wound_of_the_last_stage");
    return {game_test::screen::FinaleStage(*run), battle::At(run->Global("g_wounds"), battle::kHero).Real(),
            battle::At(run->Global("g_wounds"), battle::kEnemy).Real(), run->FrameCount(), walked.fights,
            walked.moves};
  }
  // Greed's fight by the road's policy, Space reading its conversations, until a side takes its
  // first wound at the last stage (where the necromancer's fall leaves Greed himself).
  void PlayToTheFirstWoundOfTheLastStage() {
    double atTheLastStage = -1;
    PlayTheFight([&](const game_test::GameRun& game) {
      if (game_test::screen::FinaleStage(game) != kGreedsStage || Talking(game)) return false;
      const double wounds = battle::At(game.Global("g_wounds"), battle::kHero).Real() +
                            battle::At(game.Global("g_wounds"), battle::kEnemy).Real();
      if (atTheLastStage < 0) atTheLastStage = wounds;
      return wounds > atTheLastStage;
    });
  }
};

// Two plays, each from its own set-up's save, in one program (and beside the other finale roads
// in any order: --gtest_shuffle).
INSTANTIATE_TEST_SUITE_P(Plays, FinaleFromTheSave, ::testing::Values("first", "second"));

TEST_P(FinaleFromTheSave, GreedsFightFromASaveBeforeHisFloorReachesItsLastStageAlikeInEveryPlay) {
  SaveBeforeGreedsFloor(kHeroChosen, kExpeditionSeed);
  ASSERT_FALSE(HasFatalFailure());
  const PlayEnd play = PlayFromTheSave();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(play.stage, kGreedsStage) << play;
  EXPECT_GT(play.heroWounds + play.greedWounds, 0) << "a wound at the last stage: " << play;
  if (!g_firstPlay) g_firstPlay = play;
  EXPECT_EQ(play, *g_firstPlay) << "the same save and seed end the same in every play of the program";
}

}  // namespace
}  // namespace playthrough
