// The challenge leaderboard online, by input on the real start-up: kvboard runs on 127.0.0.1 with
// other players' rows on its board, one of them a friend whose code the options file names. The
// game starts with -leaderboard naming the service; a challenge run is played to its loss, and its
// summary says the score was sent, which the service then holds under the options file's name.
// After Save and quit, the challenge page's leaderboard button opens the board: the service's top
// rows, the player's own row from the rows around the player, and the player's friend code under
// the board; the friends tab shows the friend and the player alone. With the service gone, the
// top tab shows no rows and the line under the board says the board is offline.
#include <sys/stat.h>

#include <memory>
#include <set>
#include <string>

#include "tests/game/playthrough/LosingRoad.h"
#include "tests/support/BoardHttp.h"
#include "tests/support/BoardServer.h"
#include "tests/support/FileBytes.h"

namespace playthrough {
namespace {

constexpr const char* kChallenge = "Challenge";
constexpr const char* kBoard = "Challenge Hollowry Top Scores";
constexpr int32_t kBtnSaveAndQuit = 184;
constexpr int32_t kObjTab = 35;

class OnlineLeaderboardRun : public LosingRoad {
 protected:
  void TearDown() override {
    LosingRoad::TearDown();
    if (board && HasFailure()) std::cerr << "the service's log:\n" << board->Log();
    board.reset();
  }
  // The service on a SQLite file of the test's folder, with others' rows: won runs above any lost
  // one, and runs lost on the first floor below it.
  void StartTheService() {
    const std::filesystem::path place = folder / "service";
    std::filesystem::create_directories(place);
    test_board::GiveToServiceUser(place);
    board = std::make_unique<test_board::BoardServer>(place, (place / "board.sqlite").string(),
                                                      std::vector<std::string>{"--rate-address", "0"});
    ASSERT_TRUE(board->Running()) << board->Log();
    const std::pair<const char*, int64_t> others[] = {{"Ash", 309993}, {"Bree", 309991}, {"Cole", 300001},
                                                      {"Dara", 300000}, {"Edda", 290002}, {"Finn", 280001},
                                                      {"Gale", 270003}, {"Hob", 3}};
    for (const auto& [name, score] : others) test_board::AddPlayer(board->Url(), name, score, kBoard);
    friendCode = test_board::AddPlayer(board->Url(), "Mira", 1, kBoard).code;
    ASSERT_FALSE(friendCode.empty());
  }
  std::set<std::string> DrawnTexts() const {
    std::set<std::string> drawn;
    for (const auto& d : run->DrawsOfFrame(run->FrameCount())) {
      if (!d.text.empty()) drawn.insert(d.text);
    }
    return drawn;
  }
  bool Drawn(const std::string& text) const { return DrawnTexts().count(text) > 0; }
  CInstance* TabOf(double mode) const {
    for (CInstance* tab : run->Instances(kObjTab)) {
      if (run->Variable(tab, "mode").Real() == mode) return tab;
    }
    return nullptr;
  }
  bool PageAtRest() const {
    CInstance* menu = run->Instances(kObjMenu).at(0);
    return run->Variable(menu, "lb_anim_timer").Real() > run->Variable(menu, "lb_anim_timer_max").Real();
  }
  std::string ServiceRows() const {
    return test_board::RowsText(test_board::Call(board->Url(), "GET", "/v1/boards/Challenge%20Hollowry%20Top%20Scores/rows?from=1&to=20"));
  }

  std::unique_ptr<test_board::BoardServer> board;
  std::string friendCode;
};

TEST_F(OnlineLeaderboardRun, AChallengeRunsScoreReachesTheServiceAndTheBoardShowsItsRows) {
  StartTheService();
  ASSERT_FALSE(HasFatalFailure());
  MeanToLose();
  WriteOptions(std::string(kReturningOptions) + "leaderboard_name=\"Wren\"\nleaderboard_friends=\"" +
               friendCode + "\"\n");
  startArguments = {"-leaderboard", board->Url()};
  Start();
  ToTheMainMenu();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(player->Click(kChallenge));
  ASSERT_TRUE(player->Until("the heroes' buttons", [&] { return player->Sees("Choose"); }, 120));
  player->Wait(40);
  SeenButton hero;
  ASSERT_TRUE(player->FindButton("Choose", &hero));
  player->ClickAt(hero.left + 35, hero.top + 8);
  ASSERT_TRUE(player->UntilRoom(kRoomMap, 900));
  ASSERT_TRUE(WalkTheFloors("the run's summary", [&] { return run->Room() == kRoomRunEnd; }, 2000));
  ASSERT_TRUE(player->Until("the summary's button", [&] { return ButtonOfType(kBtnSaveAndQuit) != nullptr; }, 600));
  ASSERT_TRUE(player->Until("the score sent", [&] { return player->Sees("Score sent!"); }, 600)) << board->Log();

  // On the service, under the options file's name; the account kept for the player alone.
  const int64_t score = run->Global("g_character_class").Int() + 10 * run->Global("g_gold").Int() +
                        10000 * run->Global("g_dungeon_floor").Int();
  const std::string rows = ServiceRows();
  EXPECT_NE(rows.find(" Wren " + std::to_string(score) + "\n"), std::string::npos) << rows;
  struct stat account {};
  ASSERT_EQ(stat((SaveArea() / "store" / "account.txt").c_str(), &account), 0);
  EXPECT_EQ(account.st_mode & 0777, 0600u) << "the token is the player's alone";
  EXPECT_EQ(test_files::ReadFile(SaveArea() / "store" / "unsent.txt"), "") << "nothing left to send";
  EXPECT_EQ(test_files::ReadFile(SaveArea() / "store" / "board.txt"), "") << "the local board is not used";
  const std::string own = test_files::ReadFile(SaveArea() / "store" / "account.txt");
  const size_t codeAt = own.find("code ");
  ASSERT_NE(codeAt, std::string::npos);
  const std::string code = own.substr(codeAt + 5, 9);

  ASSERT_TRUE(player->Click("Save and quit"));
  ASSERT_TRUE(player->UntilRoom(kRoomMenu, 600));
  ASSERT_TRUE(player->Until("the menu's buttons", [&] { return player->Sees(kChallenge); }, 300));
  ASSERT_TRUE(player->Click(kChallenge));
  ASSERT_TRUE(player->Click("Leaderboard"));
  player->Screen("online leaderboard", ShowsThat("the service's rows", [&] { return Drawn("Ash"); }));
  ASSERT_TRUE(player->Until("the service's top rows", [&] { return Drawn("Ash") && Drawn("Gale"); }, 300));
  ASSERT_TRUE(player->Until("the player's own row", [&] { return Drawn("You"); }, 300));
  ASSERT_TRUE(player->Until("the page at rest", [&] { return PageAtRest(); }, 120));
  player->Wait(2);
  const std::set<std::string> top = DrawnTexts();
  for (const char* name : {"Ash", "Bree", "Cole", "Dara", "Edda", "Finn", "Gale"}) EXPECT_EQ(top.count(name), 1u) << name;
  EXPECT_EQ(top.count("Hob"), 0u) << "the eighth row is not asked for";
  EXPECT_EQ(top.count("#8"), 1u) << "the player's own rank, below the seven won runs";
  EXPECT_EQ(top.count("Your friend code: " + code), 1u) << "the line under the board";
  const Picture page = player->Keep("online_leaderboard");
  EXPECT_GE(page.Colours(0, 40, 300, 260), 6u);

  player->ClickAt(96 + 30, 10 + 10);  // the friends tab
  ASSERT_TRUE(player->Until("the friends' rows", [&] {
    return TabOf(1) != nullptr && !run->Variable(TabOf(1), "active").Truth() && Drawn("Mira") && !Drawn("Ash");
  }, 300));
  ASSERT_TRUE(player->Until("the page at rest", [&] { return PageAtRest(); }, 120));
  player->Wait(12);
  const std::set<std::string> friends = DrawnTexts();
  EXPECT_EQ(friends.count("Wren"), 1u) << "the player among the friends";
  EXPECT_EQ(friends.count("Mira"), 1u);
  EXPECT_EQ(friends.count("#10"), 1u) << "Mira's rank on the whole board";
  EXPECT_EQ(friends.count("Cole"), 0u);
  player->Keep("online_leaderboard_friends");

  // The service gone: the top tab's rows do not come, and the line under the board says so.
  board.reset();
  player->ClickAt(32 + 30, 10 + 10);  // the top tab
  ASSERT_TRUE(player->Until("the offline board", [&] {
    return TabOf(0) != nullptr && !run->Variable(TabOf(0), "active").Truth() &&
           Drawn("Leaderboard offline: scores are sent later");
  }, 300));
  ASSERT_TRUE(player->Until("the page at rest", [&] { return PageAtRest(); }, 120));
  player->Wait(12);
  EXPECT_EQ(DrawnTexts().count("Ash"), 0u) << "no rows from a service that is gone";
  player->Keep("online_leaderboard_offline");
}

}  // namespace
}  // namespace playthrough
