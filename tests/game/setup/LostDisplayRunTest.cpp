// The display lost under a windowed game: the built kvrun plays in a window on an X server of the
// test's own, which is killed under it at moments of the game's start. kvrun ends as a closed
// window ends it, each time: exit status 0, one line naming the display, no signal (no core), no
// hang; the save area is as it was.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/harness/SpawnedKvrun.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPaths.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The first display number the test's server may take, past the shared servers' :90 and up
// (KV_TEST_PRIVATE_DISPLAY moves it).
int FirstPrivateDisplay() {
  const char* given = std::getenv("KV_TEST_PRIVATE_DISPLAY");
  return given != nullptr && *given != '\0' ? std::atoi(given) : 200;
}

// An Xvfb of the test's own on a free number from FirstPrivateDisplay() up; ready once it wrote
// its number to the -displayfd pipe.
class PrivateXServer {
 public:
  PrivateXServer() {
    for (int n = FirstPrivateDisplay(), last = n + 10; n < last && pid_ == 0; ++n) {
      if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
      Start(n);
    }
  }
  ~PrivateXServer() { Kill(); }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  bool Running() const { return pid_ != 0; }
  const std::string& Name() const { return name_; }
  void Kill() {
    if (pid_ == 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  void Start(int n) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string display = ":" + std::to_string(n), fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", display, "-displayfd", fd, "-screen", "0", "1280x720x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const bool spawned = posix_spawnp(&child, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string said;
    pollfd ready{fds[0], POLLIN, 0};
    char buffer[16];
    // A bound on a wait that must end (a server that never comes up), not a measure.
    while (spawned && said.find('\n') == std::string::npos && poll(&ready, 1, 20000) == 1) {
      const ssize_t got = read(fds[0], buffer, sizeof buffer);
      if (got <= 0) break;
      said.append(buffer, size_t(got));
    }
    close(fds[0]);
    if (spawned && said.find('\n') != std::string::npos && std::atoi(said.c_str()) == n) {
      pid_ = child;
      name_ = display;
    } else if (spawned) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
  }

  pid_t pid_ = 0;
  std::string name_;
};

bool XvfbInstalled() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin"}) {
    if (fs::exists(fs::path(dir) / "Xvfb")) return true;
  }
  return false;
}

// Waits until the program's console holds `text` or it ended; false when it did not come.
bool WaitForConsole(const fs::path& output, const std::string& text, int pid) {
  for (int i = 0; i < 1500; ++i) {  // a bound of 30 s on a wait that must end
    if (test_files::ReadFile(output).find(text) != std::string::npos) return true;
    if (waitpid(pid, nullptr, WNOHANG) != 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST(LostDisplay, KvrunEndsAsAClosedWindowEndsWhenItsXServerIsKilledOnADisplay) {
  if (!fs::exists(test_paths::DefaultDataFile())) GTEST_SKIP() << "no default data file";
  TestDisplay display;  // the windowed tests' guard: the name carries the marker
  if (!XvfbInstalled()) GTEST_SKIP() << "no Xvfb";
  const fs::path dir = test_folder::Fresh("kv_lost_display");
  const fs::path saves = dir / "home/kvdice/default";
  fs::create_directories(saves);
  const std::string slot = std::string("1.09\0", 5) + "a slot the run must leave as it is" + std::string(1, '\0');
  std::ofstream(saves / "0.hlm", std::ios::binary) << slot;
  // Moments after the window is up, in frames the game writes nothing about: the moment only
  // varies which thread meets the broken connection first.
  const struct {
    const char* what;
    int afterMs;
  } kMoments[] = {{"as the main loop begins", 0}, {"on the title", 400}, {"later on the title", 1500}};
  for (const auto& m : kMoments) {
    SCOPED_TRACE(m.what);
    PrivateXServer server;
    ASSERT_TRUE(server.Running()) << "no free display from :" << FirstPrivateDisplay();
    const int pid = game_test::Spawn(test_paths::KvrunProgram(), {"-game", test_paths::DefaultDataFile(), "-inawindow"},
                                     dir, {"DISPLAY=" + server.Name()});
    ASSERT_NE(pid, 0);
    const bool up = WaitForConsole(dir / "output.txt", "Entering main loop.", pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(m.afterMs));
    server.Kill();
    bool hung = false;
    const game_test::Ended ended = game_test::Finish(pid, dir, 60, &hung);
    ASSERT_TRUE(up) << ended.output;
    EXPECT_FALSE(hung) << "kvrun still ran a minute after its display went:\n" << ended.output;
    EXPECT_TRUE(ended.exited) << "kvrun ended on signal " << ended.signal << ":\n" << ended.output;
    EXPECT_EQ(ended.code, 0) << ended.output;
    EXPECT_EQ(Count(ended.output, "The display " + server.Name() + " was lost: the game ends\n"), 1u) << ended.output;
    EXPECT_EQ(test_files::ReadFile(saves / "0.hlm"), slot) << "the save area is as it was";
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
