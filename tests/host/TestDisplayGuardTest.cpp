// The display guard hands the display only to tests that carry the windowed marker, so a test
// cannot reach the X server without being in the set scripts/test runs with the GL driver kept.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/TestDisplay.h"

namespace {

TEST(TestDisplayGuard, RefusesATestWithoutTheMarker) {
  const char* given = std::getenv("KV_TEST_DISPLAY");
  const bool had = given != nullptr;
  const std::string saved = had ? given : "";
  setenv("KV_TEST_DISPLAY", ":199", 1);
  EXPECT_NONFATAL_FAILURE(
      {
        TestDisplay display;
        EXPECT_FALSE(display.Available());
        const char* now = std::getenv("DISPLAY");
        EXPECT_TRUE(now == nullptr || std::string(now) != ":199");
      },
      "must end its name in \"OnADisplay\"");
  if (had) {
    setenv("KV_TEST_DISPLAY", saved.c_str(), 1);
  } else {
    unsetenv("KV_TEST_DISPLAY");
  }
}

}  // namespace
