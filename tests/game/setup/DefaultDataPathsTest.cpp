// The default data file is the same bytes whichever folder it was built in: no path of the
// checkout or of the build folder is stored in it (nor in its debug-information file).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/game/harness/GameRun.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

TEST(DefaultDataPaths, TheDataFileHoldsNoPathOfTheCheckoutOrTheBuild) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << "no default data file";
  const fs::path data = test_paths::DefaultDataFile();
  const std::string folders[] = {test_paths::SourceDir(), data.parent_path().string()};
  fs::path debugFile = data;
  debugFile.replace_extension(".kvdebug");
  for (const fs::path& file : {data, debugFile}) {
    if (!fs::exists(file)) continue;
    const std::string bytes = test_files::ReadFile(file);
    ASSERT_FALSE(bytes.empty()) << file;
    for (const std::string& folder : folders) {
      const size_t at = bytes.find(folder);
      EXPECT_EQ(at, std::string::npos) << file << " holds " << folder << " at " << at << ": "
                                       << bytes.substr(at == std::string::npos ? 0 : at, 80);
    }
  }
}

}  // namespace
