// The first hour's faults, met in the order a new player meets them, by input alone from the
// program's start: the town saved and loaded before the story's first talk (the purse as it was),
// the inn visited before that talk (its window waits for the talk, which is marked and pressable
// by the mouse, the pad and the keys as a pad), the talk heard once; on the first floor the
// trader answered with an empty slot. (The trade with an item is played on a floor of its own in
// tests/game/map/MapInteractionRunTest.cpp: the first quest's trader wants a trinket, which its
// floors give only by chance.)
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/game/playthrough/CampaignRoad.h"
#include "tests/game/playthrough/CursorRoad.h"

namespace playthrough {
namespace {

constexpr int32_t kObjMapOverview = 75;

class FirstHourFaults : public CampaignRoad {
 protected:
  // The lines the open conversation shows, by its number and line, as they come to the box.
  void NoteTheLine(std::vector<std::pair<double, double>>& heard) const {
    const std::pair<double, double> now{Conversation(*run), Line(*run)};
    if (now.first >= 0 && (heard.empty() || heard.back() != now)) heard.push_back(now);
  }
  // Reads the open conversation to its end by Space, noting each line shown.
  bool ReadNoting(const char* what, std::vector<std::pair<double, double>>& heard) {
    if (!player->Until(what, [&] { return Talking(); }, 600)) return false;
    for (int32_t i = 0; i < 300 && Talking(); ++i) {
      NoteTheLine(heard);
      player->Press(kKeySpace);
      for (int32_t f = 0; f < 20; ++f) {
        player->Wait(1);
        NoteTheLine(heard);
      }
    }
    player->Wait(20);
    return !Talking();
  }
  // A click on the inn, its window open and its greeting (if any) read.
  void OpenTheInnAndReadItsGreeting(const char* screen) {
    player->Screen(screen, shows::TownWindow(*run, kHouseRest, "the inn's window"));
    ASSERT_TRUE(ClickHouse(kHouseRest));
    ASSERT_TRUE(player->Until("the inn's window", [&] { return game_test::screen::TownWindowShown(*run) == kHouseRest; }, 120));
    std::vector<std::pair<double, double>> greeting;
    if (player->Until("the inn's greeting", [&] { return Talking(); }, 60)) ASSERT_TRUE(ReadNoting("the inn's greeting", greeting));
    player->Wait(30);
  }
  // The live talk button shows that the window waits for it: drawn lit within a blink's time
  // with the pointer away from it, its quest sign just over it.
  void ExpectTheTalkMarked() {
    constexpr int32_t kSprTalk = 96, kSprSign = 829;
    CInstance* talk = TalkButton();
    ASSERT_NE(talk, nullptr);
    ASSERT_FALSE(run->Variable(talk, "mouseover").Truth());
    const double top = run->Variable(talk, "bbox_top").Real();
    bool lit = false, signOver = false;
    for (int32_t f = 0; f < 45 && !(lit && signOver); ++f) {
      player->Wait(1);
      for (const game_test::RecordedDraw& d : player->LastFrameDraws()) {
        if (d.record.sprite == kSprTalk && d.record.frame == 1) lit = true;
        if (d.record.sprite == kSprSign && d.record.y <= top && d.record.y > top - 20) signOver = true;
      }
    }
    EXPECT_TRUE(lit) << "the talk button lights up while the window waits for it";
    EXPECT_TRUE(signOver) << "the quest sign stands on the talk button";
  }
  // The confirm button of a trader's offer that pays gold (trader 9 or 21), when one shows.
  CInstance* TraderOffer() const {
    CInstance* b = ButtonOfType(149);
    return b != nullptr ? b : ButtonOfType(123);
  }
  CInstance* TalkButton() const {
    const std::vector<CInstance*> talk = run->Instances(kObjStartTalk);
    return talk.empty() ? nullptr : talk.front();
  }
};

TEST_F(FirstHourFaults, TheInnBeforeTheTalkPointsToTheTalkWhichPlaysOnceAndThePurseOutlivesAReload) {
  PlayThroughTheTutorialToTheTown();
  ASSERT_FALSE(HasFatalFailure());
  player->Screen("town", shows::Town(*run));
  ASSERT_TRUE(player->Until("the houses", [&] { return House(kHouseRest) != nullptr; }, 120));
  player->Wait(30);

  // The town before the story's first talk saved and quit, and the slot loaded again: the purse
  // as it was.
  const double saved = run->Global("g_gold").Real();
  ASSERT_TRUE(SaveAndQuit("the pause menu in town"));
  player.reset();
  run.reset();
  StartAndLoadSlot1();
  ASSERT_FALSE(HasFatalFailure());
  player->Screen("the town loaded", shows::Town(*run));
  ASSERT_TRUE(player->Until("the houses", [&] { return House(kHouseRest) != nullptr; }, 120));
  player->Wait(60);
  EXPECT_EQ(run->Global("g_gold").Real(), saved) << "the purse across the reload";
  EXPECT_TRUE(player->Sees(std::to_string(int(saved)))) << "the purse shown";
  player->Keep("town_loaded");

  // The inn first, as a new player clicks the one lit house: its greeting read, its window waits
  // for the story's talk with no Close, and the talk button under it is marked.
  OpenTheInnAndReadItsGreeting("the inn before the talk");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(game_test::screen::TownWindowCloseShown(*run)) << "the inn's Close waits for the story's talk";
  ExpectTheTalkMarked();
  player->Keep("inn_waits_for_the_talk");

  // The talk pressed with the window open, its lines heard once; the Close then shows, and
  // closing moves the story on without the talk again.
  player->Screen("the story's talk over the inn", shows::Talk(*run, "the story's talk"));
  CInstance* talk = TalkButton();
  ASSERT_NE(talk, nullptr);
  const auto [tx, ty] = MiddleOf(*run, talk);
  player->ClickAt(tx, ty);
  std::vector<std::pair<double, double>> heard;
  ASSERT_TRUE(ReadNoting("the story's talk", heard));
  EXPECT_EQ(run->Global("g_quest_progression").Real(), 1);
  ASSERT_FALSE(heard.empty());
  player->Screen("the inn after the talk", shows::TownWindow(*run, kHouseRest, "the inn's window"));
  ASSERT_TRUE(player->Until("the inn's Close", [&] { return game_test::screen::TownWindowCloseShown(*run); }, 120));
  player->Wait(20);
  player->Keep("inn_after_the_talk");
  ASSERT_TRUE(player->Click("Close"));
  ASSERT_TRUE(player->Until("the inn closed", [&] { return game_test::screen::TownWindowShown(*run) < 0; }, 120));
  player->Screen("the town after the inn", shows::Town(*run));
  std::vector<std::pair<double, double>> after;
  for (int32_t f = 0; f < 300 && run->Global("g_quest_progression").Real() < 2; ++f) {
    player->Wait(1);
    NoteTheLine(after);
    if (Talking()) player->Press(kKeySpace);
  }
  EXPECT_EQ(run->Global("g_quest_progression").Real(), 2);
  for (const auto& line : after) {
    EXPECT_EQ(std::count(heard.begin(), heard.end(), line), 0) << "conversation " << line.first << " line " << line.second
                                                              << " heard at the talk plays again";
  }
  ASSERT_TRUE(player->Until("the elevator lit", [&] { return run->Variable(House(kHouseElevator), "image_blend").Real() == kLit; }, 240));
  player->Keep("town_after_the_inn");
}

TEST_F(FirstHourFaults, TheFirstTradersEmptyOfferAnsweredSaysHowToTradeAndTheMapGoesOn) {
  PlayThroughTheTutorialToTheTown();
  ASSERT_FALSE(HasFatalFailure());
  PlayTheTownToTheFirstFloor();
  ASSERT_FALSE(HasFatalFailure());

  // The first trader met, answered Yes with nothing in the slot: the trade ends, and words say
  // how one is made; the map's buttons and rooms take the input again.
  ASSERT_TRUE(WalkTheFloors("a trader's offer", [&] { return TraderOffer() != nullptr; }, 600));
  player->Screen("a trader's offer", ShowsThat("the trader's offer", [&] { return TraderOffer() != nullptr; }));
  player->Wait(20);
  player->Keep("trader_offers");
  ASSERT_TRUE(player->Click("Yes"));
  player->Screen("the empty offer answered", ShowsText("Drag an item from your bag"));
  ASSERT_TRUE(player->Until("the words on trading", [&] { return player->Sees("Drag an item from your bag"); }, 60));
  player->Wait(20);
  player->Keep("trader_says_how_to_trade");
  EXPECT_FALSE(run->Global("g_map_trading").Truth());
  player->Screen("the map after the trader", shows::Floor(*run));
  ASSERT_TRUE(player->Click("Map")) << "the map's buttons answer again";
  ASSERT_TRUE(player->Until("the overview", [&] { return !run->Instances(kObjMapOverview).empty(); }, 60));
  player->Wait(30);
  ASSERT_TRUE(player->Click("Map"));
  ASSERT_TRUE(player->Until("the overview closed", [&] { return run->Instances(kObjMapOverview).empty(); }, 60));
  const Cell here = HeroCell();
  ASSERT_TRUE(WalkTheFloors("a step on", [&] { return !(HeroCell() == here); }, 40)) << "the hero walks on";
}

class FirstHourFaultsByTheCursor : public CursorRoad, public ::testing::WithParamInterface<Device> {};

TEST_P(FirstHourFaultsByTheCursor, TheInnVisitedBeforeTheTalkLetsTheCursorOntoTheTalkButton) {
  PlayToTheTown(GetParam());
  ASSERT_FALSE(HasFatalFailure());
  player->Screen("town", shows::Town(*run));
  ASSERT_TRUE(player->Until("the houses", [&] { return House(kHouseRest) != nullptr; }, 120));
  player->Wait(30);
  player->Screen("the inn before the talk", shows::TownWindow(*run, kHouseRest, "the inn's window"));
  ASSERT_TRUE(PressTarget(House(kHouseRest), "the inn"));
  ASSERT_TRUE(player->Until("the inn's window", [&] { return game_test::screen::TownWindowShown(*run) == kHouseRest; }, 60));
  if (player->Until("the inn's greeting", [&] { return Talking(); }, 60)) {
    ASSERT_TRUE(ReadUntil("the greeting's end", [&] { return !Talking(); }));
  }
  player->Wait(30);
  const std::vector<CInstance*> talk = run->Instances(kObjStartTalk);
  ASSERT_EQ(talk.size(), 1u);
  player->Screen("the story's talk over the inn", shows::TownWindow(*run, kHouseRest, "the inn's window"));
  // Down from the window's rows, as a player looks for a way on: the talk under the window comes
  // before the bag's row below it.
  std::string path = cursor->Standing();
  for (int32_t press = 0; press < 6 && !cursor->On(talk.front()); ++press) {
    cursor->Tap(Act::kDown);
    path += " -> " + cursor->Standing();
  }
  EXPECT_TRUE(cursor->On(talk.front())) << "down from the inn's window: " << path;
  ASSERT_TRUE(PressTarget(talk.front(), "the story's talk button"));
  ASSERT_TRUE(player->Until("the story's talk", [&] { return Talking(); }, 600));
  ASSERT_TRUE(ReadUntil("the talk's end", [&] { return !Talking(); }));
  EXPECT_EQ(run->Global("g_quest_progression").Real(), 1);
  player->Screen("the inn after the talk", shows::TownWindow(*run, kHouseRest, "the inn's window"));
  player->Wait(40);  // the keeper and the bubble settle after the talk
  ASSERT_TRUE(PressCaption("Close"));
  player->Wait(60);
  EXPECT_FALSE(Talking()) << "the talk heard at the button is not played again";
  EXPECT_EQ(run->Global("g_quest_progression").Real(), 2);
}

INSTANTIATE_TEST_SUITE_P(Devices, FirstHourFaultsByTheCursor, ::testing::Values(Device::kPad, Device::kKeyboard),
                         [](const auto& info) { return std::string(info.param == Device::kPad ? "Pad" : "Keys"); });

}  // namespace
}  // namespace playthrough
