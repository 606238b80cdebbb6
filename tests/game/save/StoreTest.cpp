// The statistics, achievements and leaderboard through the game's own store library (built
// beside the test program and declared by the default data): what the scripts keep in the
// save area's "store/" files, and what the controller's table shows of the store's answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/save/SaveCampaign.h"
#include "tests/support/TestFolder.h"

namespace save_test {
namespace {

namespace fs = std::filesystem;
using ksl::Value;

constexpr int32_t kObjControl = 76;

// A function of the store library, by the name the data file declares.
Value StoreCall(const char* name, std::vector<Value> arguments = {}) {
  int32_t id = -1;
  EXPECT_TRUE(Function_FindByName(name, &id) && id >= FUNCTION_ID_EXTENSION_BASE) << name;
  std::vector<RValue*> pointers;
  for (Value& v : arguments) pointers.push_back(v.Raw());
  Value result;
  KVC_CallExtension(g_GlobalObject, g_GlobalObject, result.Raw(), int32_t(pointers.size()), id, pointers.data());
  return result;
}
void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    home_ = test_folder::Fresh("kv_store") / "home";
  }
  void TearDown() override {
    if (run_ && !run_->ScriptErrors().empty()) ADD_FAILURE() << run_->ScriptErrors().front();
    run_.reset();
    if (!HasFailure() && !home_.empty()) fs::remove_all(home_.parent_path());
  }
  // A run of the default data; its first steps service the store.
  void Start() {
    run_.reset();
    run_ = std::make_unique<game_test::GameRun>(game_test::RunOptions{.dataHome = home_.string()});
    ASSERT_TRUE(run_->Running()) << run_->ConsoleText();
    run_->Frames(2);
  }
  CInstance* Controller() const { return run_->Instances(kObjControl).at(0); }
  Value OnController(const char* script, std::initializer_list<Value> arguments) const {
    return game_test::CallScript(game_test::ScriptNamed(script), arguments, Controller());
  }
  Value Field(const char* name) const { return run_->Variable(Controller(), name); }
  Value Cell(const char* field, int32_t k) const { return game_test::CallBuiltin("array_get", {Field(field), k}); }
  // Row k as rank, class, gold, floor.
  std::vector<double> Row(int32_t k) const {
    return {Cell("lb_ranks", k).Real(), Cell("lb_chars", k).Real(), Cell("lb_scores", k).Real(),
            Cell("lb_floors", k).Real()};
  }
  std::string Name(int32_t k) const { return Cell("lb_names", k).Text(); }
  Value Stat(const char* name) const { return CallGame("get_steam_stat", {name}); }
  fs::path StoreFile(const char* name) const { return home_ / "kvdice/store" / name; }
  // The run-end screen's statistics of a finished challenge run, in its order.
  void EndChallengeRun(int32_t heroClass, double gold, double floor, bool won) {
    run_->SetGlobal("g_character_class", heroClass);
    run_->SetGlobal("g_gold", gold);
    const double score = heroClass + 10 * gold + 10000 * (won ? 30 : floor);
    OnController("leaderboard_push_score", {score});
    if (won) CallGame("award_achievement", {"CHALLENGE_MODE"});
    CallGame("increase_steam_stat", {"CHALLENGE_RUNS"});
    CallGame("increase_steam_stat", {(std::to_string(heroClass) + "_RUNS").c_str()});
    if (won) CallGame("increase_steam_stat", {"CHALLENGE_WINS"});
    if (gold > Stat("HIGHEST_SCORE").Real()) CallGame("set_steam_stat", {"HIGHEST_SCORE", gold});
    const double runs = Stat("CHALLENGE_RUNS").Real();
    CallGame("set_steam_stat", {"AVERAGE_SCORE", std::floor((Stat("AVERAGE_SCORE").Real() * (runs - 1) + gold) / runs)});
  }
  // Asks for the board of that mode and runs the frames that bring both answers.
  void ShowBoard(int32_t mode, bool reloadStats = false) {
    run_->SetGlobal("g_leaderboard_mode", mode);
    OnController("update_leaderboard", {reloadStats});
    run_->Frames(3);
  }

  fs::path home_;
  std::unique_ptr<game_test::GameRun> run_;
};

TEST_F(Store, FinishedRunsPostTheirPackedScoresAndCountIntoTheStatistics) {
  Start();
  ASSERT_TRUE(StoreCall("steam_stats_ready").Truth()) << run_->ConsoleText();
  EndChallengeRun(2, 437, 12, false);
  run_->Frames(2);
  EXPECT_EQ(Field("lb_submitting_time").Real(), 0) << "the upload was answered";
  EXPECT_EQ(Field("lb_msg").Text(), CallGame("gtxt", {5568}).Text());
  EndChallengeRun(0, 999, 7, true);
  run_->Frames(2);
  EXPECT_EQ(FileBytes(StoreFile("board.txt")), "309990 Player\n") << "the board keeps the player's best";

  ShowBoard(0, true);
  EXPECT_EQ(Name(1), "Player");
  EXPECT_EQ(Row(1), (std::vector<double>{1, 0, 999, 30}));
  EXPECT_EQ(Row(0), (std::vector<double>{1, 0, 999, 30})) << "the player's own row";
  EXPECT_EQ(Name(2), "-");
  std::vector<double> stats;
  for (int32_t i = 0; i < 8; ++i) stats.push_back(Cell("lb_stats", i).Real());
  // runs, wins, highest, average floor((437 + 999) / 2), then the runs per class
  EXPECT_EQ(stats, (std::vector<double>{2, 1, 999, 718, 1, 0, 1, 0}));
  EXPECT_EQ(Field("lb_loading_time").Real(), 0);
  EXPECT_TRUE(StoreCall("steam_get_achievement", {"CHALLENGE_MODE"}).Truth());

  // A score of an earlier floor unpacks as it was packed.
  Write(StoreFile("board.txt"), "124372 ann\n");
  run_->Shutdown();
  Start();
  ShowBoard(0);
  EXPECT_EQ(Name(1), "ann");
  EXPECT_EQ(Row(1), (std::vector<double>{1, 2, 437, 12}));
}

TEST_F(Store, AFailedUploadShowsItsMessage) {
  Start();
  run_->SetGlobal("g_gold", 5);
  OnController("leaderboard_push_score", {-1});  // a score the board cannot hold
  run_->Frames(2);
  EXPECT_EQ(Field("lb_msg").Text(), CallGame("gtxt", {5569}).Text());
}

TEST_F(Store, TheTopSevenFillRowsOneToSevenThenThePlayersOwnRowZero) {
  std::string board;
  for (int32_t i = 0; i < 10; ++i) board += std::to_string(100000 * (10 - i) + 10 * i) + " rival " + std::to_string(i) + "\n";
  board += "50000 Player\n";
  // A name is other players' data: markup in it is shown as it stands.
  board += "40000 [c_red]<b>\n";
  Write(StoreFile("board.txt"), board);
  Start();
  ShowBoard(0);
  for (int32_t k = 1; k <= 7; ++k) {
    EXPECT_EQ(Name(k), "rival " + std::to_string(k - 1)) << k;
    EXPECT_EQ(Row(k)[0], k);
  }
  EXPECT_EQ(Name(0), "Player");
  EXPECT_EQ(Row(0), (std::vector<double>{11, 0, 0, 5}));

  ShowBoard(2);  // three either side of the player
  EXPECT_EQ(Name(1), "rival 7");
  EXPECT_EQ(Name(4), "Player");
  EXPECT_EQ(Name(5), "[c_red]<b>");
  EXPECT_EQ(Name(6), "-");
  ShowBoard(1);  // friends: the player's own row
  EXPECT_EQ(Name(1), "Player");
  EXPECT_EQ(Name(2), "-");
  EXPECT_EQ(Name(0), "Player");
}

TEST_F(Store, AchievementsAreAwardedOnceAndKeptAcrossARestart) {
  Start();
  CallGame("award_achievement", {"TUTORIAL"});
  CallGame("award_achievement", {"TUTORIAL"});
  CallGame("increase_steam_stat", {"JOURNALS", true});
  EXPECT_EQ(FileBytes(StoreFile("stats.txt")), "stat JOURNALS 1\nachievement TUTORIAL\n");
  EXPECT_FALSE(fs::exists(StoreFile("stats.txt.tmp")));
  run_->Shutdown();
  Start();
  EXPECT_TRUE(StoreCall("steam_get_achievement", {"TUTORIAL"}).Truth());
  EXPECT_FALSE(StoreCall("steam_get_achievement", {"SECRET"}).Truth());
  EXPECT_EQ(Stat("JOURNALS").Real(), 1);
}

TEST_F(Store, ADamagedStoreFileIsKeptByteForByteAndTheStoreStaysNotReady) {
  const std::string damaged = "stat CHALLENGE_RUNS 4\nstat HIGHEST_SCORE lots\n";
  Write(StoreFile("stats.txt"), damaged);
  Start();
  EXPECT_FALSE(StoreCall("steam_stats_ready").Truth());
  EXPECT_NE(run_->ConsoleText().find("damaged"), std::string::npos) << run_->ConsoleText();
  CallGame("award_achievement", {"TUTORIAL"});
  CallGame("increase_steam_stat", {"CHALLENGE_RUNS"});
  CallGame("set_steam_stat", {"HIGHEST_SCORE", 3});
  OnController("leaderboard_push_score", {10});
  run_->Frames(2);
  EXPECT_EQ(FileBytes(StoreFile("stats.txt")), damaged);
  EXPECT_FALSE(fs::exists(StoreFile("board.txt")));
}

// Before the store is ready nothing is counted: a count then would write 1 over the real total.
TEST_F(Store, NothingIsCountedBeforeTheStoreIsReady) {
  Write(StoreFile("stats.txt"), "stat CHALLENGE_RUNS 4\n");
  run_ = std::make_unique<game_test::GameRun>(game_test::RunOptions{.dataHome = home_.string()});
  ASSERT_TRUE(run_->Running());
  CallGame("increase_steam_stat", {"CHALLENGE_RUNS"});  // before the controller's first step
  CallGame("award_achievement", {"TUTORIAL"});
  run_->Frames(2);
  EXPECT_EQ(Stat("CHALLENGE_RUNS").Real(), 4);
  EXPECT_FALSE(StoreCall("steam_get_achievement", {"TUTORIAL"}).Truth());
  CallGame("increase_steam_stat", {"CHALLENGE_RUNS"});
  EXPECT_EQ(Stat("CHALLENGE_RUNS").Real(), 5);
}

// Numbers from the game past int64's range are held at its ends: a count kept at int64's top
// comes back as 2^63, and counted on it stays at the top; a huge score or range is no fault.
TEST_F(Store, NumbersPastInt64AreHeldAtItsEnds) {
  Write(StoreFile("stats.txt"), "stat CHALLENGE_RUNS 9223372036854775807\n");
  Start();
  ASSERT_TRUE(StoreCall("steam_stats_ready").Truth()) << run_->ConsoleText();
  CallGame("increase_steam_stat", {"CHALLENGE_RUNS"});
  EXPECT_NE(FileBytes(StoreFile("stats.txt")).find("stat CHALLENGE_RUNS 9223372036854775807\n"), std::string::npos);
  StoreCall("steam_upload_score", {"board", 1e300});
  StoreCall("steam_download_scores", {"board", -1e300, 1e300});
  StoreCall("steam_download_scores_around_user", {"board", -1e300, 1e300});
  run_->Frames(2);
}

}  // namespace
}  // namespace save_test
