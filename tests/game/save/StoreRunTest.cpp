// kvrun on the default data in a window, with the store library beside it: a finished challenge
// run's score is posted to the store's board, and the leaderboard's request brings the row back
// into the controller's table, unpacked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/game/save/SaveCampaign.h"
#include "tests/support/TestDisplay.h"

namespace save_test {
namespace {

namespace fs = std::filesystem;
using ksl::Value;

constexpr int32_t kObjControl = 76;
// The frames between posting, asking and reporting give the store's answers time to arrive; the
// report is made before the last frame of the run.
constexpr int32_t kPostFrame = 3, kBoardFrame = 6, kFrames = 10;
int32_t g_frame = 0;
std::string g_report;

// The controller is looked up anew on each use, so no id or pointer is held across frames.
Value ControllerId() { return game_test::CallBuiltin("instance_find", {kObjControl, 0}); }
KVObjectBase* Controller() { return Instance_FindById(ControllerId().Int()); }
// The leaderboard scripts run with the controller as self, because the rows they bring back are
// read from its own fields.
Value OnController(const char* script, std::initializer_list<Value> arguments) {
  return game_test::CallScript(game_test::ScriptNamed(script), arguments, Controller());
}
Value Cell(const char* field, int32_t k) {
  return game_test::CallBuiltin("array_get", {game_test::CallBuiltin("variable_instance_get", {ControllerId(), field}), k});
}

// The count goes up first, so the first frame is 1 and the constants above count from there.
void BeforeFrame() {
  ++g_frame;
  if (g_frame == kPostFrame) {  // the run-end screen of a lost run: class 2, 437 gold, floor 12
    SetGameGlobal("g_character_class", 2);
    SetGameGlobal("g_gold", 437);
    // The score packs the run into one number: floor 12, gold 437 and class 2 give 12 * 10000 +
    // 437 * 10 + 2 = 124372. The row read back must show the three parts separately again.
    OnController("leaderboard_push_score", {124372});
  }
  if (g_frame == kBoardFrame) {
    SetGameGlobal("g_leaderboard_mode", 0);
    OnController("update_leaderboard", {true});
  }
  if (g_frame != kFrames) return;
  // The board is read while the run's data folder still exists. Its text brings its own line end,
  // so none is added.
  const std::string board = FileBytes(fs::path(std::getenv("XDG_DATA_HOME")) / "kvdice/store/board.txt");
  g_report = "board: " + board;
  g_report += "row 1: " + std::string(Cell("lb_names", 1).Text()) + " " + std::to_string(Cell("lb_chars", 1).Int()) + " " +
              std::to_string(Cell("lb_scores", 1).Int()) + " " + std::to_string(Cell("lb_floors", 1).Int()) + "\n";
  g_report += "row 0: " + std::string(Cell("lb_names", 0).Text()) + "\n";
}

TEST(StoreRunWindow, AFinishedRunsScoreComesBackFromTheStoreOnADisplay) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  // The threadsafe style starts the test program afresh for the child instead of going on from a
  // fork. The frame count and report above therefore change in the child alone, and reach this
  // test through its error output, which the pattern is matched against.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(game_test::RunKvrunInProcess({.folderPrefix = "kv_store_run",
                                            .frames = kFrames,
                                            .inAWindow = true,
                                            .beforeFrame = BeforeFrame,
                                            .report = [] { return g_report; }}),
              ::testing::ExitedWithCode(0),
              "report:\nboard: 124372 Player\nrow 1: Player 2 437 12\nrow 0: Player\n$");
}

}  // namespace
}  // namespace save_test
