// kvboard's start: it refuses to run as root unless told whom to run as, and refuses options it
// cannot use, each with a line that says why and exit code 2, before it listens.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/FileBytes.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPaths.h"

namespace board_test {
namespace {

TEST(BoardStart, RootAndUnusableOptionsAreRefusedWithTheReason) {
  const std::filesystem::path folder = test_folder::Fresh("kv_board_start");
  const std::string database = (folder / "board.sqlite").string();
  struct Case {
    std::string options;
    const char* says;
  };
  std::vector<Case> cases = {
      {"--port 70000 --user nobody", "--port takes a number from 0 to 65535"},
      {"--threads x --user nobody", "--threads takes a number"},
      {"--listen example.org --user nobody", "--listen takes a numeric address"},
      {"--bogus 1", "unknown option --bogus"},
      {"--port", "--port needs a value"},
      {"--user nobody --read-database postgresql:///x", "--read-database needs a PostgreSQL --database"},
  };
  if (geteuid() == 0) {
    cases.push_back({"", "refusing to run as root"});
    cases.push_back({"--user root", "--user must name a user other than root"});
    cases.push_back({"--user no-such-user-here", "no user named no-such-user-here"});
  }
  for (const Case& c : cases) {
    const std::filesystem::path said = folder / "said.txt";
    // Bounded: a kvboard that did start would be ended by the timeout, and fail the case.
    const std::string command = "timeout 10 " + std::string(test_paths::KvboardProgram()) + " --port 0 --database " +
                                database + " " + c.options + " >/dev/null 2>" + said.string();
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << c.options << ": " << status;
    const std::string text = test_files::ReadFile(said);
    EXPECT_NE(text.find(c.says), std::string::npos) << c.options << ": " << text;
  }
  if (!HasFailure()) std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace board_test
