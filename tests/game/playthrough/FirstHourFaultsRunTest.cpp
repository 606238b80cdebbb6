// The first hour's faults, met in the order a new player meets them, by input alone from the
// program's start: the town saved and loaded before the story's first talk (the purse as it was),
// the inn visited before that talk (its window waits for the talk, which is marked and pressable
// by the mouse, the pad and the keys as a pad), the talk heard once; on the first floor the
// trader answered with an empty slot, the journal's quest page naming the house the town opens next,
// and the first enemy die laid off its colour in a fight told by the rule that lets it. (The trade with an item is played on a floor of its own in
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
  // Save and quit from the town's pause menu, the program started again (by a returning player,
  // when `returning`) and slot 1 loaded: the town the save left, its houses standing.
  void ReloadTheTown(const std::string& where, const std::string& screen, bool returning = false) {
    ASSERT_TRUE(SaveAndQuit(where));
    player.reset();
    run.reset();
    if (returning) Returning();
    StartAndLoadSlot1();
    ASSERT_FALSE(HasFatalFailure());
    player->Screen(screen, shows::Town(*run));
    ASSERT_TRUE(player->Until("the houses", [&] { return House(kHouseRest) != nullptr; }, 120));
    player->Wait(60);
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
  ReloadTheTown("the pause menu in town", "the town loaded");
  ASSERT_FALSE(HasFatalFailure());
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

// The inn's rest in the first quest's town (the story's talk heard, the inn open), from a slot
// saved there by the game's own saver with some stamina left and the coins for it: the rest says what it gives, its fade gives the hero
// that stamina on top of what he has, and the class keeps the rested pool: the slot saved again
// loads with it.
TEST_F(FirstHourFaults, TheInnsRestGivesItsStaminaOnTopOfThePoolWhichTheSaveKeeps) {
  // The story's first talk heard: the inn is the house it leads to.
  constexpr int32_t kItemRest = 75, kOfferContainer = 1, kStamina = 4, kLeft = 4, kTalkHeard = 1;
  StartTheSetUp();
  ASSERT_FALSE(HasFatalFailure());
  run->SetGlobal("g_quest_progression", kTalkHeard);
  run->SetGlobal("g_tutorial_progression", 0);
  run->SetGlobal("g_gold", 50);
  game_test::CallBuiltin("array_set", {run->Global("g_starting_stamina"), 0, kLeft});
  run->EnterRoom(kRoomTown);
  player->Screen("the set-up's town", shows::Room(*run, shows::kRoomTown, "the town"));
  ASSERT_TRUE(player->Until("the houses", [&] { return House(kHouseRest) != nullptr; }, 120));
  player->Wait(60);
  while (Talking()) ReadTheConversation("the set-up's town talk");
  ReloadTheTown("the set-up's save", "the town loaded", true);
  ASSERT_FALSE(HasFatalFailure());
  const auto pool = [&] { return battle::At(run->Global("g_stat_value"), kStamina, battle::kHero).Real(); };
  ASSERT_EQ(pool(), kLeft) << "the slot's stamina";
  while (Talking()) ReadTheConversation("the town's talk");
  player->Screen("the inn's rest", shows::TownWindow(*run, kHouseRest, "the inn's window"));
  ASSERT_TRUE(ClickHouse(kHouseRest));
  ASSERT_TRUE(player->Until("the inn's Close", [&] {
    if (Talking()) player->Press(kKeySpace);
    return !Talking() && game_test::screen::TownWindowCloseShown(*run);
  }, 300));
  player->Wait(30);

  const double rest = run->Global("g_rest_value").Real();
  ASSERT_GT(rest, 0);
  CInstance* offer = nullptr;
  for (CInstance* slot : run->Instances(kObjInvBtn)) {
    if (run->Variable(slot, "alignment").Real() == kOfferContainer && run->Variable(slot, "ind").Real() == kItemRest &&
        run->Variable(slot, "visible").Truth()) {
      offer = slot;
    }
  }
  ASSERT_NE(offer, nullptr) << "the inn offers its rest";
  EXPECT_TRUE(player->Sees("Rest here to regain " + std::to_string(int32_t(rest)) + " stamina.")) << "the rest says what it gives";
  player->Keep("inn_offers_its_rest");
  const auto [rx, ry] = MiddleOf(*run, offer);
  player->Screen("the rest's fade", shows::Town(*run));
  player->ClickAt(rx, ry);
  ASSERT_TRUE(player->Until("the rest's fade", [&] { return game_test::ArrayAt(run->Global("g_rest_used"), 0).Truth(); }, 300));
  ASSERT_TRUE(player->UntilStill(600));
  const double rested = kLeft + rest;
  EXPECT_EQ(pool(), rested) << "the rest's stamina on top of the pool";
  player->Keep("inn_after_the_rest");
  ASSERT_TRUE(player->Click("Close"));
  ASSERT_TRUE(player->Until("the inn closed", [&] { return game_test::screen::TownWindowShown(*run) < 0; }, 120));
  player->Wait(30);
  while (Talking()) ReadTheConversation("the town's talk after the rest");
  ReloadTheTown("the save after the rest", "the town loaded again");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(pool(), rested) << "the rested pool, loaded";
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

// The journal's front page under the current quest names the grey house that opens next; in the
// fights, the first enemy die that lands on a nest not of its colour brings the words of the rule
// that lets it there (off its colour a die adds 1 to any nest, on either side); a die carried
// over the hero's value of its stat opens no tooltip.
class FirstHourRulesTold : public FirstHourFaults {
 protected:
  static constexpr const char* kHouseWords = "The Smithy opens when the first of the heroes' quests is done.";
  static constexpr const char* kRuleWords = "adds 1 to any nest";
  // An enemy die at rest in a nest of another colour (yellow and pink fit every nest).
  static bool OffItsColour(const game_test::GameRun& game) {
    for (CInstance* die : game.Instances(battle::kObjDie)) {
      const double colour = game.Variable(die, "color").Real(), nest = game.Variable(die, "nest").Real();
      if (game.Variable(die, "alignment").Real() == 1 && nest >= 0 && colour < 4 && colour != nest &&
          game.Variable(die, "next_color").Real() == -1 && !game.Variable(die, "anchored").Truth()) {
        return true;
      }
    }
    return false;
  }
  // Before each of the hero's moves in a fight after the floor's lessons (a lesson holds the dice
  // to rules of its own): a die the enemy laid off its colour, the first time, is looked at until
  // the rule's words show.
  bool FightMove() override {
    game_test::GameRun& game = *fighter.run;
    if (game.Global("g_tutorial_progression").Real() != 0) return FirstHourFaults::FightMove();
    if (!offColourMet && OffItsColour(game)) {
      offColourMet = true;
      player->Screen("an enemy die off its colour", ShowsText(kRuleWords));
      for (int32_t f = 0; f < 60 && !ruleTold; ++f) {
        ruleTold = player->Sees(kRuleWords);
        if (!ruleTold) fighter.Watch(1);
      }
      fighter.Watch(30);  // the bubble opens
      ruleTold = ruleTold && player->Sees(kRuleWords);
      player->Keep("enemy_die_off_its_colour");
    }
    if (!carriedOverAStat) CarryADieOverItsStatsValue();
    return FirstHourFaults::FightMove();
  }
  // The hero's value of a stat (its information icon beside the row), left of the board's middle.
  CInstance* HeroStatValue(int32_t stat) const {
    game_test::GameRun& game = *fighter.run;
    for (CInstance* b : game.Instances(kObjBtn)) {
      if (game.Variable(b, "type").Real() == kBtnStatValue && game.Variable(b, "pos").Real() == stat &&
          fighter.Middle(b).x < 240) {
        return b;
      }
    }
    return nullptr;
  }
  // A tray die carried over the hero's value of its stat and held there: the stat's tooltip stays
  // shut while the die is carried (it would cover the rows the die may go to); let go, the die
  // goes to the stat's row, and the pointer resting there then opens the tooltip.
  void CarryADieOverItsStatsValue() {
    game_test::GameRun& game = *fighter.run;
    CInstance* die = fighter.TakeableDie();
    if (die == nullptr) return;
    const int32_t stat = std::min(3, game.Variable(die, "color").Int());
    CInstance* value = HeroStatValue(stat);
    if (value == nullptr) return;
    carriedOverAStat = true;
    const auto from = fighter.Middle(die), to = fighter.Middle(value);
    game.MouseMove(from.x, from.y);
    fighter.Watch(2);
    game.MousePress();
    fighter.Watch(2);
    game.MouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
    fighter.Watch(2);
    game.MouseMove(to.x, to.y);
    bool tooltip = false;
    for (int32_t f = 0; f < 40; ++f) {
      fighter.Watch(1);
      tooltip = tooltip || player->Sees(kStatDescriptions[stat]);
    }
    EXPECT_TRUE(game.Global("any_dragged").Truth()) << "the die is still carried";
    EXPECT_FALSE(tooltip) << "the stat's tooltip opened under a carried die";
    player->Screen("a die carried over its stat's value", ShowsThat("a carried die", [&] { return game.Global("any_dragged").Truth(); }));
    player->Keep("die_over_its_stats_value");
    game.MouseRelease();
    fighter.Watch(4);
    EXPECT_EQ(game.Variable(die, "nest").Real(), stat) << "let go on the value, the die goes to its stat's row";
    // The pointer resting there with empty hands opens it.
    game.MouseMove(to.x + 1, to.y);
    bool opened = false;
    for (int32_t f = 0; f < 40 && !opened; ++f) {
      fighter.Watch(1);
      opened = player->Sees(kStatDescriptions[stat]);
    }
    EXPECT_TRUE(opened) << "the stat's tooltip opens under the pointer once the hands are empty";
  }
  static constexpr int32_t kObjBtn = 84, kBtnStatValue = 117;
  static constexpr const char* kStatDescriptions[] = {"Attack:", "Defence:", "Accuracy:", "Speed:"};
  bool offColourMet = false, ruleTold = false, carriedOverAStat = false;
};

TEST_F(FirstHourRulesTold, TheJournalNamesTheHouseThatOpensNextAndAnEnemyDieOffItsColourIsToldByItsRule) {
  PlayThroughTheTutorialToTheTown();
  ASSERT_FALSE(HasFatalFailure());
  PlayTheTownToTheFirstFloor();
  ASSERT_FALSE(HasFatalFailure());

  const auto journalOpen = [&] { return !run->Instances(kObjJournal).empty(); };
  ASSERT_TRUE(player->Until("the floor's Journal", [&] { return FloorBuilt() && player->Sees("Journal"); }, 600));
  player->Wait(30);
  ASSERT_TRUE(player->Click("Journal"));
  player->Screen("the journal on the first floor", ShowsText(kHouseWords));
  ASSERT_TRUE(player->Until("the journal", journalOpen, 60));
  EXPECT_TRUE(player->Until("the next house named", [&] { return player->Sees(kHouseWords); }, 180))
      << "the journal's quest page says when the smithy opens";
  player->Wait(30);
  player->Keep("journal_names_the_next_house");
  ASSERT_TRUE(player->Until("the journal's Close", [&] { return ButtonOfType(kBtnJournalClose) != nullptr; }, 120));
  ASSERT_TRUE(ClickButtonOfType(kBtnJournalClose));
  ASSERT_TRUE(player->Until("the journal closed", [&] { return !journalOpen(); }, 120));

  seekFights = true;
  ASSERT_TRUE(WalkTheFloors("an enemy die off its colour", [&] { return offColourMet; }, 900));
  EXPECT_TRUE(ruleTold) << "the enemy's die off its colour comes with the rule that lets it";
  EXPECT_TRUE(carriedOverAStat) << "a die was carried over its stat's value";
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
