// The first hour's faults, met in the order a new player meets them, by input alone from the
// program's start: the town saved and loaded before the story's first talk (the purse as it was),
// the inn visited before that talk (its window waits for the talk, which is marked and pressable
// by the mouse, the pad and the keys as a pad), the talk heard once; on the first floor the
// trader answered with an empty slot, then with an item from the bag.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/game/playthrough/CampaignRoad.h"
#include "tests/game/playthrough/CursorRoad.h"

namespace playthrough {
namespace {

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
    player->Screen(screen);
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
  // The offer's slot in its bubble, and what it holds.
  CInstance* TradeSlot() const {
    for (CInstance* b : run->Instances(kObjInvBtn)) {
      if (run->Variable(b, "alignment").Real() == 1 && run->Variable(b, "map").Truth()) return b;
    }
    return nullptr;
  }
  double TradeSlotPrice() const {
    return game_test::ArrayAt(game_test::ArrayAt(run->Global("g_e_inv"), 0), 8).Real();
  }
  // A bag slot of the item kind the open offer wants, shown and live; null when none.
  CInstance* WantedFromTheBag() const {
    CInstance* control = run->Instances(kObjControl).front();
    const double wanted = run->Variable(control, "speech_bubble_item_type").Real();
    const ksl::Value bag = run->Global("g_inv_0");
    for (CInstance* b : run->Instances(kObjInvBtn)) {
      if (!run->Variable(b, "player").Truth() || run->Variable(b, "alignment").Real() != 2 || !run->Variable(b, "visible").Truth() ||
          !run->Variable(b, "active").Truth() || !run->Variable(b, "draw").Truth()) {
        continue;
      }
      const int32_t slot = run->Variable(b, "type").Int();
      if (slot >= game_test::ArrayAt(run->Global("g_inv_size"), 2).Real()) continue;
      if (game_test::ArrayAt(game_test::ArrayAt(bag, slot), 7).Real() == wanted) return b;
    }
    return nullptr;
  }
  CInstance* TalkButton() const {
    const std::vector<CInstance*> talk = run->Instances(kObjStartTalk);
    return talk.empty() ? nullptr : talk.front();
  }
};

TEST_F(FirstHourFaults, TheInnBeforeTheTalkPointsToTheTalkWhichPlaysOnceAndThePurseOutlivesAReload) {
  PlayThroughTheTutorialToTheTown();
  ASSERT_FALSE(HasFatalFailure());
  player->Screen("town");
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
  player->Screen("the town loaded");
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
  player->Screen("the story's talk over the inn");
  CInstance* talk = TalkButton();
  ASSERT_NE(talk, nullptr);
  const auto [tx, ty] = MiddleOf(*run, talk);
  player->ClickAt(tx, ty);
  std::vector<std::pair<double, double>> heard;
  ASSERT_TRUE(ReadNoting("the story's talk", heard));
  EXPECT_EQ(run->Global("g_quest_progression").Real(), 1);
  ASSERT_FALSE(heard.empty());
  player->Screen("the inn after the talk");
  ASSERT_TRUE(player->Until("the inn's Close", [&] { return game_test::screen::TownWindowCloseShown(*run); }, 120));
  player->Wait(20);
  player->Keep("inn_after_the_talk");
  ASSERT_TRUE(player->Click("Close"));
  player->Screen("the town after the inn");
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

TEST_F(FirstHourFaults, TheTradersEmptySlotIsSaidInWordsAndAnItemTradedPaysTheGoldAndGivesTheMapBack) {
  PlayThroughTheTutorialToTheTown();
  ASSERT_FALSE(HasFatalFailure());
  PlayTheTownToTheFirstFloor();
  ASSERT_FALSE(HasFatalFailure());

  // The first trader met, answered Yes with nothing in the slot: the trade ends, and words say
  // how one is made; the map takes its input again.
  ASSERT_TRUE(WalkTheFloors("a trader's offer", [&] { return TraderOffer() != nullptr; }, 600));
  player->Screen("a trader's offer");
  player->Wait(20);
  player->Keep("trader_offers");
  ASSERT_TRUE(player->Click("Yes"));
  player->Screen("the empty offer answered");
  ASSERT_TRUE(player->Until("the words on trading", [&] { return player->Sees("Drag an item from your bag"); }, 60));
  player->Wait(20);
  player->Keep("trader_says_how_to_trade");
  EXPECT_FALSE(run->Global("g_map_trading").Truth());
  EXPECT_TRUE(player->Click("Map")) << "the map's buttons answer again";
  player->Wait(30);
  EXPECT_TRUE(player->Click("Map"));
  player->Wait(30);

  // On to a trader that wants what the bag holds: the item dragged from the bag into the slot,
  // Trade pressed, the gold taken from the slot as the bubble says.
  ASSERT_TRUE(WalkTheFloors("a trader wanting what the bag holds", [&] { return TraderOffer() != nullptr && WantedFromTheBag() != nullptr; }, 900));
  player->Screen("a trade made");
  player->Wait(30);
  CInstance* given = WantedFromTheBag();
  ASSERT_NE(given, nullptr);
  const auto [gx, gy] = MiddleOf(*run, given);
  const auto [sx, sy] = MiddleOf(*run, TradeSlot());
  player->Drag(gx, gy, sx, sy);
  player->Wait(20);
  player->Keep("item_put_up");
  const double gold = run->Global("g_gold").Real();
  ASSERT_TRUE(player->Click("Trade"));
  player->Screen("the trader pays");
  ASSERT_TRUE(player->Until("the trader's pay", [&] { return player->Sees("Take the gold from the slot"); }, 120));
  player->Wait(20);
  player->Keep("trader_pays");
  const double paid = TradeSlotPrice();
  const auto [cx, cy] = MiddleOf(*run, TradeSlot());
  player->ClickAt(cx, cy);
  player->Screen("the gold taken");
  ASSERT_TRUE(player->Until("the bubble closed", [&] { return !run->Global("g_map_trading").Truth(); }, 120));
  player->Wait(30);
  EXPECT_EQ(run->Global("g_gold").Real(), gold + paid) << "the purse holds the trader's gold";
  EXPECT_FALSE(player->Sees("Take the gold from the slot"));
  player->Keep("gold_taken");
  // The map takes a click again: the hero walks on.
  const Cell here = HeroCell();
  ASSERT_TRUE(WalkTheFloors("a step on", [&] { return !(HeroCell() == here); }, 40));
}

class FirstHourFaultsByTheCursor : public CursorRoad, public ::testing::WithParamInterface<Device> {};

TEST_P(FirstHourFaultsByTheCursor, TheInnVisitedBeforeTheTalkLetsTheCursorOntoTheTalkButton) {
  PlayToTheTown(GetParam());
  ASSERT_FALSE(HasFatalFailure());
  player->Screen("town");
  ASSERT_TRUE(player->Until("the houses", [&] { return House(kHouseRest) != nullptr; }, 120));
  player->Wait(30);
  player->Screen("the inn before the talk");
  ASSERT_TRUE(PressTarget(House(kHouseRest), "the inn"));
  ASSERT_TRUE(player->Until("the inn's window", [&] { return game_test::screen::TownWindowShown(*run) == kHouseRest; }, 60));
  if (player->Until("the inn's greeting", [&] { return Talking(); }, 60)) {
    ASSERT_TRUE(ReadUntil("the greeting's end", [&] { return !Talking(); }));
  }
  player->Wait(30);
  const std::vector<CInstance*> talk = run->Instances(kObjStartTalk);
  ASSERT_EQ(talk.size(), 1u);
  player->Screen("the story's talk over the inn");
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
  player->Screen("the inn after the talk");
  ASSERT_TRUE(PressCaption("Close"));
  player->Wait(60);
  EXPECT_FALSE(Talking()) << "the talk heard at the button is not played again";
  EXPECT_EQ(run->Global("g_quest_progression").Real(), 2);
}

INSTANTIATE_TEST_SUITE_P(Devices, FirstHourFaultsByTheCursor, ::testing::Values(Device::kPad, Device::kKeyboard),
                         [](const auto& info) { return std::string(info.param == Device::kPad ? "Pad" : "Keys"); });

}  // namespace
}  // namespace playthrough
