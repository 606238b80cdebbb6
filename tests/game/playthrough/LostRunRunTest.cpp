// A lost story run, played by input alone from the program's start: the title, a new game, the
// tutorial and the first quest as the campaign road plays them (the hero cannot die in the first
// quest: a lethal hit there is survived and the fight goes on), home with the coins of its fights,
// the town's way to the next quest (the shop's lesson passed by selling the seal the first quest
// gave, then a buy), and on its floor each fight played to lose. The summary of the lost run
// shows with its continue and return buttons and its row of seven item places, the death is
// counted in the checkpoint the return saves, and the return button leads to the town. The
// second quest's floor comes to a map controller made anew (so with that quest's zone's look),
// and the collector has kept the live objects level over the floors between.
#include <algorithm>
#include <set>
#include <string>

#include "tests/game/harness/ProgressReading.h"
#include "tests/game/playthrough/LosingRoad.h"

namespace playthrough {
namespace {

constexpr int32_t kBtnBackToTown = 101, kBtnContinue = 196, kObjTown = 1, kObjInvBtn = 90, kObjMap = 78;
constexpr double kSummaryRowY = 197 - 16, kSummaryRowX = 166;  // the checkpoint layout sits 16 px higher
constexpr int32_t kHouseShop = 3, kShopLesson = 5;

class LostRun : public LosingRoad {
 protected:
  // The town to the next quest's floor: conversations read, the shop's lesson passed by a buy, the
  // story's talk button while it is live, each lit house's window opened once and pictured, then
  // the elevator while it is lit, and the board's Embark.
  bool PlayTheTownToTheNextFloor() {
    static constexpr const char* kWindows[] = {"the inn's window", "the bank's window", "the witch's window",
                                               "the shop's window", "the smithy's window"};
    std::set<int32_t> opened;  // the houses whose windows were opened
    player->Screen("the town to the next quest", shows::Room(*run, shows::kRoomTown, "the town"));
    for (int32_t step = 0; step < 80 && run->Room() != kRoomMap; ++step) {
      if (Talking()) {
        ReadTheConversation("a talk in town");
        continue;
      }
      if (player->Sees("Embark")) {
        player->Wait(40);  // the board's window opens
        player->Keep("quest_board_" + std::to_string(step));
        player->Click("Embark");
        player->UntilRoom(kRoomMap, 600);
        continue;
      }
      // The shop's lesson: its window shows no Close until a buy, the list's first row; a hero
      // who brought the seal up from the first quest sells it first, as the lesson's box asks (a
      // click opens its menu, a second sells).
      if (game_test::screen::TownWindowShown(*run) == kHouseShop && !game_test::screen::TownWindowCloseShown(*run)) {
        EXPECT_EQ(run->Global("g_quest_progression").Real(), kShopLesson) << "the shop's lesson";
        player->Wait(30);
        if (CInstance* seal = player->Sees(kSellTheSeal) ? BagSlotHolding(kItemSeal) : nullptr) {
          player->Keep("shop_lesson_the_seal");
          const auto [x, y] = MiddleOf(*run, seal);
          for (int32_t click = 0; click < 2; ++click) {
            player->ClickAt(x, y);
            player->Wait(20);
          }
          ++sealsSold;
          player->Wait(30);
          continue;
        }
        player->Keep("shop_lesson");
        player->ClickAt(140, 82);
        player->Wait(30);
        continue;
      }
      // A house's window open: its Close once it shows (the story may go on from there).
      if (const int32_t window = game_test::screen::TownWindowShown(*run); window >= 0) {
        if (player->Until("the window's Close", [&] { return player->Sees("Close"); }, 240)) {
          if (window < kHouseElevator && player->ScreenName() == kWindows[window]) {
            player->Wait(30);  // the window's rows and keeper settle
            player->Keep(std::string("window_") + std::to_string(window));
          }
          player->Click("Close");
        }
        player->Wait(60);
        player->Screen("the town to the next quest", shows::Room(*run, shows::kRoomTown, "the town"));
        continue;
      }
      const std::vector<CInstance*> talk = run->Instances(kObjStartTalk);
      if (step % 2 == 0 && !talk.empty() && run->Variable(talk.front(), "active").Truth()) {
        const auto [x, y] = MiddleOf(*run, talk.front());
        player->ClickAt(x, y);
        player->Wait(60);
        continue;
      }
      // A lit house not yet opened, else the elevator when it is lit, else the next lit house.
      CInstance* house = nullptr;
      for (CInstance* h : run->Instances(kObjTownBuilding)) {
        if (run->Variable(h, "image_blend").Real() != kLit) continue;
        const int32_t type = run->Variable(h, "type").Int();
        if (type != kHouseElevator && !opened.contains(type)) {
          house = h;
          break;
        }
        if (house == nullptr || type == kHouseElevator) house = h;
      }
      if (house != nullptr) {
        const int32_t type = run->Variable(house, "type").Int();
        if (type != kHouseElevator && opened.insert(type).second) player->Screen(kWindows[type], shows::TownWindow(*run, type, kWindows[type]));
        if (ClickHouse(type)) {
          player->Wait(90);
          continue;
        }
      }
      player->Wait(30);
    }
    return run->Room() == kRoomMap;
  }
  // The slot of the hero's bag that holds the item, else none.
  CInstance* BagSlotHolding(int32_t item) const {
    const int32_t bag = run->Global("g_character_class").Int() + 2;
    for (CInstance* slot : run->Instances(kObjInvBtn)) {
      if (run->Variable(slot, "alignment").Real() == bag && run->Variable(slot, "visible").Truth() &&
          run->Variable(slot, "draw").Truth() && run->Variable(slot, "ind").Real() == item) {
        return slot;
      }
    }
    return nullptr;
  }
  static constexpr int32_t kItemSeal = 83;
  static constexpr const char* kSellTheSeal = "Click the seal in your bag to sell it.";
  int32_t sealsSold = 0;
};

TEST_F(LostRun, TheHeroDiesOnTheSecondQuestsFloorAndTheSummaryLeadsHome) {
  PlayThroughTheTutorialToTheTown();
  ASSERT_FALSE(HasFatalFailure());
  PlayTheTownToTheFirstFloor();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(player->Until("the first floor", [&] { return FloorBuilt(); }, 600));
  int32_t firstQuestsController = -1;  // the last map controller of the first quest
  ASSERT_TRUE(WalkTheFloors("the first quest's summary", [&] {
    for (CInstance* c : run->Instances(kObjMap)) firstQuestsController = std::max(firstQuestsController, c->id);
    return run->Room() == kRoomRunEnd;
  }));
  ASSERT_TRUE(player->Until("the summary's button", [&] { return ButtonOfType(kBtnBackToTown) != nullptr; }, 600));
  player->Wait(240);  // the summary's rows count up
  ASSERT_TRUE(ClickButtonOfType(kBtnBackToTown));
  ASSERT_TRUE(player->UntilRoom(kRoomTown, 900));
  ASSERT_TRUE(player->Until("the town", [&] { return !run->Instances(kObjTown).empty(); }, 60));
  player->Wait(120);
  // The purse holds the coins of the quest's fights: enough for the cheapest offer of the lesson.
  EXPECT_GE(run->Global("g_gold").Real(), 10) << "the fights' coins in the purse";

  const bool embarked = PlayTheTownToTheNextFloor();
  if (!embarked) {
    player->Keep("town_without_a_way");
    ADD_FAILURE() << player->Captions() << " quest " << run->Global("g_current_quest").Real() << " step "
                  << run->Global("g_quest_progression").Real() << " elevator "
                  << run->Variable(House(kHouseElevator), "image_blend").Real() << " talk "
                  << run->Instances(kObjStartTalk).size();
  }
  ASSERT_TRUE(embarked);
  // The first quest's lessons gave the seal, which the shop's lesson asks for first.
  EXPECT_EQ(sealsSold, 1) << "the seal sold as the shop's lesson asks";
  EXPECT_NE(run->Global("g_current_quest").Real(), 1) << "the next quest";
  // The map room kept from the first quest has a new controller, whose create event took the
  // zone's tile set and room sizes, and the floors between left no growing heap.
  ASSERT_TRUE(player->Until("the next quest's floor", [&] { return FloorBuilt(); }, 600));
  const std::vector<CInstance*> controllers = run->Instances(kObjMap);
  ASSERT_EQ(controllers.size(), 1u);
  EXPECT_GT(controllers.front()->id, firstQuestsController) << "the first quest's map controller";

  MeanToLose();
  ASSERT_TRUE(WalkTheFloors("the lost run's summary", [&] { return run->Room() == kRoomRunEnd; }, 1000));
  EXPECT_TRUE(run->Global("g_total_deaths").Truth()) << "the hero died";
  player->Screen("the lost run's summary", shows::Room(*run, shows::kRoomRunEnd, "the run's summary"));
  ASSERT_TRUE(player->Until("the summary's buttons", [&] {
    return ButtonOfType(kBtnContinue) != nullptr && ButtonOfType(kBtnBackToTown) != nullptr;
  }, 600));
  ASSERT_TRUE(player->UntilStill());  // the summary fades in
  // Both buttons stand centred under the summary's column (its labels at 170, its figures to 310).
  for (int32_t type : {kBtnContinue, kBtnBackToTown}) {
    CInstance* b = ButtonOfType(type);
    const double centre = (run->Variable(b, "bbox_left").Real() + run->Variable(b, "bbox_right").Real()) / 2;
    EXPECT_NEAR(centre, 240, 1.5) << "button " << type;
  }
  // The item row holds seven positions: the bag's shown items, then placeholders.
  int32_t inTheRow = 0;
  for (CInstance* b : run->Instances(kObjInvBtn)) {
    inTheRow += run->Variable(b, "y").Real() == kSummaryRowY && run->Variable(b, "x").Real() >= kSummaryRowX ? 1 : 0;
  }
  EXPECT_EQ(inTheRow, 7);
  const Picture summary = player->Keep("lost_run_summary");
  EXPECT_GT(summary.Colours(0, 0, 479, 269), 8u);
  // The return leads home.
  ASSERT_TRUE(ClickButtonOfType(kBtnBackToTown));
  ASSERT_TRUE(player->UntilRoom(kRoomTown, 900));
  ASSERT_TRUE(player->Until("the town", [&] { return !run->Instances(kObjTown).empty(); }, 60));
  player->Wait(60);
  const Picture home = player->Keep("home_after_the_loss");
  EXPECT_GT(home.Colours(0, 0, 479, 269), 8u);
}

}  // namespace
}  // namespace playthrough
