// The campaign's first quest played by input alone, from the program's start: the title, the
// menu, the tutorial, the town the story leads through, the first floor's fights to its boss, the
// run's summary and the way home, a save made from the pause menu; then the program started
// again, the save loaded from the slot page, and the town as it was saved. The first program's
// input is recorded with "-record" and played back with "-playback", by the harness and by kvrun
// alone: the same game a second time by the same input, to the same pictures at every screen, the
// same rooms and words, the same state and save.
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Files/Base/Random.h"
#include "tests/game/playthrough/CampaignRoad.h"
#include "tests/game/playthrough/KvrunReplay.h"
#include "tests/support/TestPng.h"

namespace playthrough {
namespace {

constexpr int32_t kBtnBackToTown = 101, kObjTown = 1, kFirstHeroContainer = 2;
constexpr const char* kRecording = "run.rec";

// What the save must bring back: the purse, the story, the quest and the sizes of the heroes'
// bags and equipment (the containers from 2 on; 0 and 1 are the town's offer and the spoils,
// filled again where they open).
struct RunState {
  double gold = 0, progression = 0, quest = 0, tutorialBeaten = 0;
  std::vector<double> bags;
};

class CampaignRoadRun : public CampaignRoad {
 protected:
  // Each move of a fight, once the stats panel rests with the draft on its tray: the stamina
  // row's value stands over the tray's dice as each stat's value stands over its nest row, the
  // same rows above the dice's cells (a row less, and a die's cell covered the value's last row of
  // pixels: the hero's 0 read as an A).
  bool FightMove() override {
    game_test::GameRun& game = *fighter.run;
    if (game.Global("g_stats_section_y").Real() == battle::kStatsShownY) {
      std::vector<double> values;  // the tops of the hero's five values, ATK to STA
      // Read in place, not copied: the check runs on every frame of a fight.
      for (const game_test::RecordedDraw& d : player->LastFrameDraws()) {
        if (std::string_view(d.record.call) == "draw_text" && d.record.x == kHeroValueX && d.record.boxed) {
          values.push_back(d.record.top);
        }
      }
      std::vector<double> tray;
      for (CInstance* die : game.Instances(battle::kObjDie)) {
        // The hero's: an enemy die the hero discards leaves its nest too, and goes.
        if (game.Variable(die, "from_draft").Truth() && game.Variable(die, "alignment").Real() == battle::kHero &&
            game.Variable(die, "nest").Real() == -1 &&
            !game.Variable(die, "dragged").Truth() && game.Variable(die, "visible").Truth()) {
          tray.push_back(game.Variable(die, "y").Real());
        }
      }
      if (values.size() == 5 && !tray.empty()) {
        const double above = game.Global("g_die_row_ystart").Real() - values[0];  // ATK's value over its nest row
        for (const double y : tray) EXPECT_EQ(y - values[4], above) << "a tray die under the stamina value";
        ++trayChecks;
      }
    }
    return CampaignRoad::FightMove();
  }
  static constexpr double kHeroValueX = 188 + 25;
  int32_t trayChecks = 0;
  RunState State() const {
    RunState s{.gold = run->Global("g_gold").Real(),
               .progression = run->Global("g_quest_progression").Real(),
               .quest = run->Global("g_current_quest").Real(),
               .tutorialBeaten = double(run->Global("g_tutorial_beaten").Truth()),
               .bags = {}};
    const ksl::Value sizes = run->Global("g_inv_size");
    const int32_t n = game_test::CallBuiltin("array_length", {sizes}).Int();
    for (int32_t i = kFirstHeroContainer; i < n; ++i) s.bags.push_back(game_test::ArrayAt(sizes, i).Real());
    return s;
  }

  // The recording played back by the harness on a fresh save area of a returning player: the same
  // frame at every screen the road kept, the same state and save area when its frames are done.
  void ReplayInTheHarness(RecordedRoad& recorded) {
    home = "replayed";
    Returning();
    std::filesystem::rename(recorded.recording, SaveArea() / kRecording);
    recorded.recording = SaveArea() / kRecording;
    Random_SetSeed(0);
    startArguments = {"-playback", kRecording};
    Start();
    startArguments.clear();
    ASSERT_FALSE(HasFatalFailure());
    for (const KeptScreen& screen : recorded.played.screens) {
      run->Frames(screen.frame - run->FrameCount());
      ASSERT_EQ(run->FrameCount(), screen.frame) << screen.name << ": the replay ended before it";
      const std::filesystem::path png = folder / (screen.name + "_replayed.png");
      ASSERT_TRUE(run->WriteFramePng(png.string()));
      int width = 0, height = 0;
      EXPECT_EQ(PixelHash(test_png::Read(png, &width, &height)), screen.hash) << screen.name << ": another picture";
    }
    run->Frames(recorded.played.frames - run->FrameCount());
    EXPECT_EQ(StateOf(*run), recorded.played.state);
    ExpectTheSameFiles(recorded.played.files, FilesOf(SaveArea(), kRecording));
    EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
    player.reset();
    run.reset();
  }
};

TEST_F(CampaignRoadRun, TheFirstQuestIsPlayedToItsBossHomeTheSaveLoadsTheSameTownAndItsRecordingPlaysTheSameGame) {
  // Recorded; the generator as a program of its own starts with it, so the replay meets the same.
  Random_SetSeed(0);
  reseed = false;
  startArguments = {"-record", kRecording};
  lookAround = true;
  PlayThroughTheTutorialToTheTown();
  ASSERT_FALSE(HasFatalFailure());
  PlayTheTownToTheFirstFloor();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(run->Global("g_dungeon_floor").Real(), 1);

  // The floor by clicks, each fight won, to the boss of the quest and the run's summary.
  ASSERT_TRUE(WalkTheFloors("the run's summary", [&] { return run->Room() == kRoomRunEnd; }));
  EXPECT_GE(walked.won, 1) << "the boss of the floor at least";
  EXPECT_EQ(walked.won, walked.fights) << "no fight lost";
  EXPECT_GT(trayChecks, 0) << "a draft seen on the tray under the stamina row";
  EXPECT_EQ(walked.spoils, walked.won);
  // The first quest's floor is its lessons': each lesson room's fight, with the dice each stage
  // deals and the conversations each lesson opens.
  const struct {
    int32_t stage;
    std::vector<std::string> dice;  // as dealt (colour/value), in any order on the tray
  } kLessonDice[] = {
      {4, {"3/1", "3/1", "0/1", "0/1", "1/4", "1/3"}}, {5, {"3/1", "3/1", "3/1", "3/1", "1/6", "1/6"}},
      {6, {"1/1", "1/1", "1/1", "1/1", "0/5", "0/6"}}, {8, {"2/1", "0/4", "1/1", "0/4", "1/1", "2/1"}},
      {13, {"0/5", "1/1", "1/4", "0/1", "2/1", "0/2"}},
  };
  for (const auto& lesson : kLessonDice) {
    std::vector<std::string> dealt = walked.lessonDice[lesson.stage], asked = lesson.dice;
    std::sort(dealt.begin(), dealt.end());
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(dealt, asked) << "the dice of lesson stage " << lesson.stage;
  }
  // The town's first arrival leaves the hero without stamina, and this player does not rest at
  // the inn: the stamina lesson gives what it asks him to spend, and goes on.
  EXPECT_EQ(walked.staminaAtTheLesson, 0) << "the hero came to the stamina lesson without stamina";
  EXPECT_TRUE(walked.lessonDice.count(6)) << "the stamina lesson passed, onto the next stage's draft";
  for (int32_t talk : {69, 70, 71, 73, 74, 75, 76, 77}) {
    EXPECT_TRUE(walked.talks.count(talk)) << "the lesson's conversation " << talk << " never opened";
  }
  // Each hint box of the floor's lessons was passed by doing what its words ask.
  for (const char* hint : {"Attack / Click your second attack.", "Stamina / Click ATK's + three times.",
                           "Food / Click the food in your bag.", "Strike / Now attack with Slash.",
                           "STA dice / Yellow STA dice fit any nest and add their full value. Drag it to a nest.",
                           "Attack now / Click your third attack."}) {
    EXPECT_TRUE(walked.hints.count(hint)) << "the hint \"" << hint << "\" never followed";
  }
  EXPECT_EQ(walked.gemsEquipped, 1) << "the lesson's gem equipped as its bubble asks, once";
  // The lessons' fights land the hero's stun: its turn waits for the discard its bubble asks.
  EXPECT_GE(walked.discards, 1) << "an enemy die discarded as the stun's bubble asks";
  // The lesson chests hold stats of their own.
  const int32_t chestAttack = run->Global("g_difficulty").Real() == 0 ? 9 : 8;
  EXPECT_EQ(walked.foeStats[13], (std::vector<int32_t>{chestAttack, 4, 3, 7})) << "the first lesson chest";
  EXPECT_EQ(walked.foeStats[15], (std::vector<int32_t>{3, 3, 4, 4})) << "the second lesson chest";
  EXPECT_EQ(run->Global("g_quest_progression").Real(), 3) << "the quest's boss beaten moves the story on";
  player->Screen("the run's summary", shows::Room(*run, shows::kRoomRunEnd, "the run's summary"));
  ASSERT_TRUE(player->Until("the summary's button", [&] { return ButtonOfType(kBtnBackToTown) != nullptr; }, 600));
  ASSERT_TRUE(player->UntilStill());  // the summary fades in and its rows count up
  player->Keep("run_summary");
  ASSERT_TRUE(ClickButtonOfType(kBtnBackToTown));
  player->Screen("the way home", shows::Town(*run));
  ASSERT_TRUE(player->UntilRoom(kRoomTown, 900));
  ASSERT_TRUE(player->Until("the town", [&] { return !run->Instances(kObjTown).empty(); }, 60));
  player->Wait(120);
  ASSERT_TRUE(player->Until("the homecoming's line typed out", [&] { return !game_test::screen::ConversationTyping(*run); }, 300));
  const Picture town = player->Keep("town_after_the_quest");
  EXPECT_GT(town.Colours(0, 0, 479, 269), 8u);
  while (Talking()) ReadTheConversation("the homecoming");

  // A save from the pause menu: save and quit, yes, the main menu.
  ASSERT_TRUE(SaveAndQuit("the pause menu in town"));
  player->Wait(30);
  const RunState saved = State();
  EXPECT_EQ(saved.tutorialBeaten, 1);
  ASSERT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
  EXPECT_EQ(run->ConsoleText().find("ERROR"), std::string::npos) << Tail(run->ConsoleText());
  RecordedRoad recorded = Recorded(*run, player->Kept(), SaveArea(), kRecording);
  EXPECT_GE(recorded.rooms.size(), 8u) << "the menu, the lesson, its spoils, the town, the floor, the fights, home";
  player.reset();
  run.reset();  // the record file is closed with the program

  // The same game a second time by the same input: the recording played back in the harness.
  ReplayInTheHarness(recorded);
  ASSERT_FALSE(HasFatalFailure());
  // And by kvrun alone, on a save area of its own.
  ExpectKvrunToReplay(recorded, folder / "replay", kReturningOptions);
  ASSERT_FALSE(HasFatalFailure());

  // The program again: the title, the menu, the slot page, the saved slot, the town as saved.
  home = "home";
  StartAndLoadSlot1();
  ASSERT_FALSE(HasFatalFailure());
  player->Wait(60);
  const RunState loaded = State();
  EXPECT_EQ(loaded.gold, saved.gold);
  EXPECT_EQ(loaded.progression, saved.progression);
  EXPECT_EQ(loaded.quest, saved.quest);
  EXPECT_EQ(loaded.tutorialBeaten, saved.tutorialBeaten);
  EXPECT_EQ(loaded.bags, saved.bags) << "the bags' sizes";
  player->Keep("town_loaded");
}

}  // namespace
}  // namespace playthrough
