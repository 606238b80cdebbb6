// The software rasteriser's thread count: one for each 1920 x 1080 of the largest display, kept
// within the cores, and whatever the environment names left as it is.
#include "host/gpu/GpuRasteriserThreads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

TEST(RasteriserThreads, OneForEach1920By1080OfTheDisplayWithinTheCores) {
  struct Case {
    int width, height, cores, threads;
  };
  const Case cases[] = {
      {1280, 720, 15, 1},   //
      {1920, 1080, 15, 1},  // exactly one thread's share
      {1921, 1080, 15, 2},  // a part of a share counts whole
      {2560, 1440, 15, 2},  //
      {3840, 2160, 15, 4},  //
      {5120, 2880, 15, 8},  //
      {5120, 2880, 4, 4},   // never more than the cores
      {3840, 2160, 2, 2},   //
      {3840, 2160, 1, 0},   // one core: drawn on the caller's thread
      {0, 0, 8, 1},         // no display known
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
  // One thread, or none where the test runs on a single core.
  EXPECT_TRUE(std::string(set) == "1" || std::string(set) == "0") << set;
}

}  // namespace
