// The folder a run test writes in: its own for each test and each run of the suite, and the same
// in the death test's child, which runs the test body again in a process of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/KvrunChild.h"
#include "tests/support/TestFolder.h"

TEST(RunFolderTest, EachTestAndRunHasItsOwnFolderWhichTheDeathTestsChildFindsAgain) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder run("kv_run_folder");
  const std::string mine = run.dir.string();
  EXPECT_NE(mine.find("RunFolderTest.EachTestAndRunHasItsOwnFolder"), std::string::npos) << mine;

  // The child makes its folder afresh and leaves a note in it: the parent must find the note.
  EXPECT_EXIT(
      {
        kvrun_child::WriteText(run.dir / "child.txt", run.dir.string());
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(kvrun_child::ReadText(run.dir / "child.txt"), mine);

  // Another run of the suite (another checkout, or the same one started twice) keeps apart.
  const std::string runId = test_folder::RunId();
  setenv(test_folder::kRunVariable, (runId + "0").c_str(), 1);
  const std::string other = test_folder::Path("kv_run_folder").string();
  setenv(test_folder::kRunVariable, runId.c_str(), 1);
  EXPECT_NE(other, mine);
  EXPECT_EQ(test_folder::Path("kv_run_folder").string(), mine);
}
