// kvrun started as a user starts it, from a folder where the store library is not beside it: the
// game boots and runs its frames with no script error, the console says once, on one line, that
// the library did not load, and the store's files from an earlier run are left as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/SpawnedKvrun.h"
#include "tests/game/save/SaveCampaign.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPaths.h"

namespace save_test {
namespace {

namespace fs = std::filesystem;

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST(NoStoreLibraryRun, TheGamePlaysOnSaysSoOnceAndLeavesTheStoresFilesAlone) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  const fs::path dir = test_folder::Fresh("kv_no_store_library");
  fs::create_directories(dir / "alone");
  const fs::path program = dir / "alone" / "kvrun";
  fs::copy_file(test_paths::KvrunProgram(), program);
  ASSERT_FALSE(fs::exists(dir / "alone" / "libkvstore.so"));
  const fs::path store = dir / "home" / "kvdice" / "store";
  fs::create_directories(store);
  const std::string board = "309990 Player\n124372 Player\n";
  std::ofstream(store / "board.txt", std::ios::binary) << board;

  const game_test::Ended ended =
      game_test::Start(program.string(), {"-game", test_paths::DefaultDataFile(), "-testframes", "240"}, dir);
  ASSERT_TRUE(ended.exited) << "a signal ended it\n" << ended.output;
  EXPECT_EQ(ended.code, 0) << ended.output;
  EXPECT_EQ(Count(ended.output, "libkvstore.so\") failed"), 1u) << ended.output;
  EXPECT_NE(ended.output.find("The functions it declares (\"store_init\" first) do nothing."), std::string::npos)
      << ended.output;
  EXPECT_EQ(Count(ended.output, "ERROR in"), 0u) << ended.output;
  EXPECT_EQ(FileBytes(store / "board.txt"), board) << "the board the library kept is not touched";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace save_test
