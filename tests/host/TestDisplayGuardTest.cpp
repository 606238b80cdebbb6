// The display guard hands the display only to tests that carry the windowed marker, so a test
// cannot reach the X server without being in the set scripts/test runs with the GL driver kept;
// of several displays a process takes one no other process holds.
#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/DisplayLock.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestFolder.h"

namespace {

// KV_TEST_DISPLAY as the test found it, put back when it ends.
struct KeptDisplayVariable {
  KeptDisplayVariable() {
    const char* given = std::getenv("KV_TEST_DISPLAY");
    had = given != nullptr;
    if (had) saved = given;
  }
  ~KeptDisplayVariable() {
    if (had) {
      setenv("KV_TEST_DISPLAY", saved.c_str(), 1);
    } else {
      unsetenv("KV_TEST_DISPLAY");
    }
  }
  bool had = false;
  std::string saved;
};

TEST(TestDisplayGuard, RefusesATestWithoutTheMarker) {
  const KeptDisplayVariable kept;
  setenv("KV_TEST_DISPLAY", ":199", 1);
  EXPECT_NONFATAL_FAILURE(
      {
        TestDisplay display;
        EXPECT_FALSE(display.Available());
        const char* now = std::getenv("DISPLAY");
        EXPECT_TRUE(now == nullptr || std::string(now) != ":199");
      },
      "must end its name in \"OnADisplay\"");
}

// Holds one display's lock through a descriptor of its own, as another test process would.
struct OtherHolder {
  OtherHolder(const std::string& folder, const std::string& name)
      : fd(open(display_lock::LockPath(folder, name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << name;
  }
  ~OtherHolder() { Release(); }
  void Release() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  int fd;
};

TEST(TestDisplayGuard, TakesTheFirstDisplayNoOtherHolds) {
  const std::string folder = test_folder::Fresh("kv_display_locks");
  const std::vector<std::string> names = display_lock::Names(" :201  :202 :203 ");
  ASSERT_EQ(names, (std::vector<std::string>{":201", ":202", ":203"}));
  const struct {
    std::vector<std::string> heldByOthers;
    std::string taken;
  } cases[] = {
      {{}, ":201"},
      {{":201"}, ":202"},
      {{":201", ":202"}, ":203"},
      {{":202"}, ":201"},
  };
  for (const auto& c : cases) {
    std::vector<std::unique_ptr<OtherHolder>> others;
    for (const std::string& name : c.heldByOthers) others.push_back(std::make_unique<OtherHolder>(folder, name));
    const display_lock::Claimed claimed = display_lock::Claim(folder, names);
    EXPECT_EQ(claimed.name, c.taken) << testing::PrintToString(c.heldByOthers);
    ASSERT_GE(claimed.fd, 0) << claimed.problem;
    // Held: no other process can take it while the descriptor stays open.
    const int again = open(display_lock::LockPath(folder, claimed.name).c_str(), O_RDWR);
    EXPECT_NE(flock(again, LOCK_EX | LOCK_NB), 0) << claimed.name;
    close(again);
    // A program the test starts does not inherit the lock.
    EXPECT_TRUE(fcntl(claimed.fd, F_GETFD) & FD_CLOEXEC);
    close(claimed.fd);
  }
  std::filesystem::remove_all(folder);
}

TEST(TestDisplayGuard, WaitsForADisplayWhenEveryOneIsHeld) {
  const std::string folder = test_folder::Fresh("kv_display_locks");
  OtherHolder first(folder, ":201");
  OtherHolder second(folder, ":202");
  display_lock::Claimed claimed;
  std::thread claimer([&] { claimed = display_lock::Claim(folder, {":201", ":202"}); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // most likely waiting by now
  first.Release();
  claimer.join();
  EXPECT_EQ(claimed.name, ":201");
  if (claimed.fd >= 0) close(claimed.fd);
  std::filesystem::remove_all(folder);
}

// The display taken is the only one the process and the programs it starts name from then on (a
// death test's child runs the test again and must draw on its parent's display, not wait for
// another); without the locks' folder several displays are refused.
TEST(TestDisplayGuard, ThePassedDownDisplayIsTheOneTaken) {
  const KeptDisplayVariable kept;
  const std::string folder = test_folder::Fresh("kv_display_locks");
  OtherHolder other(folder, ":201");

  const display_lock::Claimed claimed = display_lock::ClaimForProcess({":201", ":202"}, folder.c_str());
  EXPECT_EQ(claimed.name, ":202");
  EXPECT_STREQ(std::getenv("KV_TEST_DISPLAY"), ":202");
  if (claimed.fd >= 0) close(claimed.fd);

  for (const char* none : {static_cast<const char*>(nullptr), ""}) {
    const display_lock::Claimed refused = display_lock::ClaimForProcess({":201", ":202"}, none);
    EXPECT_TRUE(refused.name.empty());
    EXPECT_NE(refused.problem.find("KV_TEST_DISPLAY_LOCKS"), std::string::npos) << refused.problem;
  }
  const display_lock::Claimed unopened = display_lock::ClaimForProcess({":201", ":202"}, "/nonexistent/kv_locks");
  EXPECT_TRUE(unopened.name.empty());
  EXPECT_NE(unopened.problem.find("/nonexistent/kv_locks/:201.lock"), std::string::npos) << unopened.problem;
  std::filesystem::remove_all(folder);
}

}  // namespace
