// The software rasteriser's thread count: one for each 1280 x 360 of the largest display, kept
// within the cores, and whatever the environment names left as it is.
#include "host/gpu/GpuRasteriserThreads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

TEST(RasteriserThreads, OneForEach1280By360OfTheDisplayWithinTheCores) {
  struct Case {
    int width, height, cores, threads;
  };
  const Case cases[] = {
      {960, 540, 15, 2},    // two at least
      {1280, 720, 15, 2},   // exactly two shares
      {1281, 720, 15, 3},   // a part of a share counts whole
      {1920, 1080, 15, 5},  //
      {2560, 1440, 15, 8},  //
      {3840, 2160, 15, 15}, // never more than the cores
      {1280, 720, 2, 2},    //
      {3840, 2160, 4, 4},   //
      {3840, 2160, 1, 0},   // one core: drawn on the caller's thread
      {0, 0, 8, 2},         // no display known
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::gpu::SoftwareRasteriserThreads(c.width, c.height, c.cores), c.threads)
        << c.width << " x " << c.height << " on " << c.cores << " cores";
  }
}

// Restores LP_NUM_THREADS as the test found it.
class RasteriserThreadsEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* v = std::getenv("LP_NUM_THREADS")) was_ = v;
  }
  void TearDown() override {
    if (was_) {
      setenv("LP_NUM_THREADS", was_->c_str(), 1);
    } else {
      unsetenv("LP_NUM_THREADS");
    }
  }
  std::optional<std::string> was_;
};

TEST_F(RasteriserThreadsEnvironment, ANumberTheEnvironmentNamesIsKept) {
  setenv("LP_NUM_THREADS", "5", 1);
  host::gpu::ChooseSoftwareRasteriserThreads(3840, 2160);
  EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "5");
}

TEST_F(RasteriserThreadsEnvironment, UnnamedItIsSetForTheDisplay) {
  unsetenv("LP_NUM_THREADS");
  host::gpu::ChooseSoftwareRasteriserThreads(1280, 720);
  const char* set = std::getenv("LP_NUM_THREADS");
  ASSERT_NE(set, nullptr);
  // Two threads, or none where the test runs on a single core.
  EXPECT_TRUE(std::string(set) == "2" || std::string(set) == "0") << set;
}

}  // namespace
