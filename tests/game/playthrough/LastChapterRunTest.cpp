// The last chapter's floors by input alone, from a save the game's own saver wrote at the
// chapter's opening for a player of the first five chapters: the slot loaded, the elevator's hero
// choice and quest board, Embark, the first floor's opening words, then the floors walked by
// clicks with every fight played by the road's policy (food from the bag eaten as the pool runs
// low, the attack gem used in each draft while it lasts, the spoils taken, a food eaten first
// where the full bag would leave them behind, the stairs' Descend), as far as the hero gets: to
// Greed's arrival on the fourth floor, or to the run's end, whose summary leads home to the
// chapter's own town with the story where it was.
#include <string>

#include "host/HostSanitizer.h"

#include "tests/game/playthrough/KvrunReplay.h"
#include "tests/game/playthrough/LastChapterRoad.h"

namespace playthrough {
namespace {

constexpr uint32_t kSeed = 150;
// The second hero offered: the road's policy was chosen where it won all eleven fights down to
// Greed with this hero (on today's dice it wins ten and falls in the eleventh, on the third floor,
// which kFightsWonBeforeTheFall below accepts), both of the first floor (the second begun unhurt), the second floor's four and the third
// floor's five, and reaches his arrival on the fourth. Wounds and stamina last the whole run,
// and nothing on these floors gives either back but what the bag and the spoils hold, nor does
// the last town for a hero setting out fresh (its shop is sold out, the inn's rest leaves the
// pool at the hero's own start and its medicine heals only a wound, and the witch's amsidian is
// lost on embarking). Without the gem and the meals that make room for the spoils the hero won
// ten and fell in the last fight, beside the third floor's stairs, wounded twice; each other
// hero, with the same bag and upgrades, fell sooner, and so did the weights and the eating point
// tried around the fighter's, a bag with one bandage more, the gem alone and the meals alone (on
// the third floor), and stamina spent freely while the pool stands near its cap won no more. The
// fights turn on the dice each draft rolls, which any change of the play moves. Each floor draws
// a seed of its own as it is built, so past the town the fights are the same on any seed.
constexpr size_t kHero = 1;
// Should a change of the game or the policy make the hero fall, the fall comes no sooner than
// the road's fall before it reached Greed.
constexpr int32_t kFightsWonBeforeTheFall = 10;
constexpr int32_t kBtnBackToTown = 101, kLastFloor = 4, kFirstStage = 1;

class LastChapterRun : public LastChapterRoad {
 protected:
  // What the session holds as the player first stands on the last floor walked is what it held on
  // the second, after the first floor's fights, within a small bound: nothing the floors between
  // made stays behind. The floors' own sizes move the instances and the collector's objects a
  // little, and the text engine keeps what it drew lately (a model and its vertex buffer for
  // each cached element, dropped a while after their last draw); the memory figures hold this
  // run's pictures too (half a MiB each, some ten a floor) and the new floor's pages; under the
  // sanitizer its own allocator keeps freed blocks.
  void ExpectTheSessionFlatAfterItsFirstFloor() {
    ASSERT_GE(floorCounts.size(), 3u) << "three floors stood on";
    const game_test::SessionCounts& second = floorCounts[1];
    const game_test::SessionCounts& last = floorCounts.back();
    SCOPED_TRACE("second floor: " + second.Line() + "\nlast floor: " + last.Line());
    struct Bound {
      const char* what;
      double second, last, growth;
    };
    const Bound counts[] = {
        {"instances", double(second.instances), double(last.instances), 0.1 * second.instances},
        {"data structures", double(second.structures), double(last.structures), 4},
        {"buffers", double(second.buffers), double(last.buffers), 1},
        {"vertex buffers", double(second.vertexBuffers), double(last.vertexBuffers), 8},
        {"surfaces", double(second.surfaces), double(last.surfaces), 1},
        {"run-time textures", double(second.runTimeTextures), double(last.runTimeTextures), 2},
        {"text elements cached", double(second.textElements), double(last.textElements), 8},
        {"text models cached", double(second.textModels), double(last.textModels), 8},
    };
    for (const Bound& b : counts) EXPECT_LE(b.last, b.second + b.growth) << b.what;
#if !defined(KV_ADDRESS_SANITIZER)
    // The collector's marking keeps to a budget of wall-clock time a frame, so under the
    // sanitizers' pace it lags the frames and its live objects with it, as the memory does.
    const Bound memory[] = {
        {"collector objects", double(second.collectorObjects), double(last.collectorObjects), 0.25 * second.collectorObjects},
        {"the C heap's bytes in use (MiB)", second.cHeapUsedMiB, last.cHeapUsedMiB, 24},
        {"the C heap's free bytes held (MiB)", second.cHeapFreeMiB, last.cHeapFreeMiB, 32},
        {"the resident set (MiB)", second.residentMiB, last.residentMiB, 40},
    };
    for (const Bound& b : memory) EXPECT_LE(b.last, b.second + b.growth) << b.what;
#endif
  }
};

TEST_F(LastChapterRun, TheFloorsArePlayedByInputFromTheSaveUntilGreedArrivesOrTheRunEndsAndLeadsHome) {
  SaveAtTheLastChapter();
  ASSERT_FALSE(HasFatalFailure());
  LoadTheLastChapter(kSeed);
  ASSERT_FALSE(HasFatalFailure());
  PlayTheLastTownToItsFirstFloor(kHero);
  ASSERT_FALSE(HasFatalFailure());
  const double story = run->Global("g_quest_progression").Real();  // the floor's words may move it on
  EXPECT_GE(story, kLastChapterOpens);

  // The floors by clicks, each fight played to win, until Greed comes or the run ends.
  const bool ended = WalkTheFloors("Greed or the run's end", [&] { return AtGreed() || run->Room() == kRoomRunEnd; },
                                   1500);
  ASSERT_TRUE(ended) << "moves " << walked.moves << ", fights " << walked.fights << " (won " << walked.won
                     << "), floors " << walked.floors;
  ASSERT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
  ExpectTheSessionFlatAfterItsFirstFloor();
  EXPECT_GE(walked.moves, 1) << "a room reached by a click";
  ASSERT_GE(walked.fights, 1) << "the chapter's first enemy met";
  EXPECT_EQ(walked.spoils, walked.won) << "the spoils of each fight won taken";
  ASSERT_FALSE(fights.empty());
  EXPECT_GT(fights.front().frame.Colours(0, 0, 479, 269), 8u) << "the first fight on screen";
  EXPECT_NE(fights.front().enemy, "") << "an enemy of the chapter's floor";
  EXPECT_EQ(run->Global("g_current_quest").Real(), kLastQuest);

  if (AtGreed()) {
    // The fourth floor's boss room: Greed's fight at its first stage, against the necromancer
    // (where the finale's tests play on), opening on a conversation read by Space.
    EXPECT_EQ(run->Global("g_dungeon_floor").Real(), kLastFloor);
    EXPECT_EQ(walked.won, walked.fights) << "every fight on the way won";
    EXPECT_GT(finale.gemUses, 0) << "the attack gem used in a draft";
    EXPECT_GT(mealsBetweenFights, 0) << "a food eaten to make room for the spoils";
    player->Screen("Greed's arrival", shows::Talk(*run, "the arrival's conversation"));
    ASSERT_TRUE(player->Until("the arrival's conversation", [&] { return Talking(); }, 300));
    player->Wait(120);
    const Picture greed = player->Keep("greed_arrives");
    EXPECT_GT(greed.Colours(0, 0, 479, 269), 8u);
    EXPECT_TRUE(player->Sees("Next")) << player->Captions();
    EXPECT_TRUE(player->Sees("Necromancer")) << "the first stage's foe on his name plate";
    EXPECT_EQ(game_test::screen::FinaleStage(*run), kFirstStage);
    ASSERT_TRUE(ReadTheConversation("the arrival's conversation"));
    player->Wait(60);
    const Picture fight = player->Keep("greed_fight_begins");
    EXPECT_GT(fight.Colours(0, 0, 479, 269), 8u);
    EXPECT_EQ(run->Room(), battle::kBattleRoom);
    EXPECT_TRUE(player->Sees("Necromancer"));
  } else {
    // The run ended where the hero fell: its summary, then home to the last chapter's town.
    ASSERT_GE(fights.size(), 2u) << "the chapter's first fight won";
    EXPECT_EQ(fights[1].heroWounds, 0) << "the first fight won unhurt";
    EXPECT_GE(walked.floors, 3) << "the stairs of the first two floors taken";
    EXPECT_GE(walked.won, kFightsWonBeforeTheFall);
    EXPECT_GT(finale.itemsUsed, 0) << "food from the bag eaten in a fight";
    EXPECT_LT(walked.won, walked.fights) << "a fight lost";
    player->Screen("the lost run's summary", shows::Room(*run, shows::kRoomRunEnd, "the run's summary"));
    ASSERT_TRUE(player->Until("the summary's button", [&] { return ButtonOfType(kBtnBackToTown) != nullptr; }, 600));
    ASSERT_TRUE(player->UntilStill());  // the summary fades in and its rows count up
    const Picture summary = player->Keep("last_chapter_run_summary");
    EXPECT_GT(summary.Colours(0, 0, 479, 269), 8u);
    ASSERT_TRUE(ClickButtonOfType(kBtnBackToTown));
    player->Screen("the way home", shows::Town(*run));
    ASSERT_TRUE(player->UntilRoom(kRoomTown, 900));
    ASSERT_TRUE(player->Until("the town", [&] { return !run->Instances(kObjTown).empty(); }, 60));
    player->Wait(120);
    const Picture home = player->Keep("last_chapter_town_after_the_loss");
    EXPECT_GT(home.Colours(0, 0, 479, 269), 8u);
    EXPECT_TRUE(player->Sees("Journal")) << player->Captions();
    EXPECT_EQ(run->Global("g_quest_progression").Real(), story) << "the story where the floor left it";
    EXPECT_EQ(run->Global("g_current_quest").Real(), kLastQuest);
    EXPECT_EQ(run->Global("g_dungeon_floor").Real(), 1) << "a new run starts from the first floor";
  }
  EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
  EXPECT_EQ(run->ConsoleText().find("ERROR"), std::string::npos) << Tail(run->ConsoleText());
}

}  // namespace
}  // namespace playthrough
