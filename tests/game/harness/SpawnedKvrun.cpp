/*
 * Runs a program as a child process and gathers how it ended and what it printed. Spawn starts it
 * and returns its pid, Finish waits for that pid and reads the output file, and Start does both.
 * The two halves must be given the same folder, which has to exist already.
 */
#include "tests/game/harness/SpawnedKvrun.h"
#include "tests/support/FileBytes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>


#include <chrono>
#include <thread>

extern char** environ;

namespace game_test {

namespace fs = std::filesystem;

namespace {
std::string ReadAll(const fs::path& path) {
  return test_files::ReadFile(path);
}
}  // namespace

// The program with these arguments, off-screen and silent, its saves under `home`; standard output
// and error go to one file of the test's folder.
int Spawn(const std::string& program, const std::vector<std::string>& arguments, const fs::path& dir,
          const std::vector<std::string>& added) {
  std::vector<std::string> args = {program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment = {"XDG_DATA_HOME=" + (dir / "home").string(), "SDL_AUDIODRIVER=dummy"};
  environment.insert(environment.end(), added.begin(), added.end());
  // Only inherited entries are filtered, so a caller can still supply a display through `added`.
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool dropped = false;
    for (const char* name : {"XDG_DATA_HOME=", "SDL_AUDIODRIVER=", "DISPLAY=", "WAYLAND_DISPLAY=", "KV_TEST_DISPLAY="}) {
      dropped = dropped || entry.rfind(name, 0) == 0;
    }
    if (!dropped) environment.push_back(entry);
  }
  std::vector<char*> argv, envp;
  // These pointers reach into the strings above, so neither vector may change before the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string outputFile = (dir / "output.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
  // Comes after descriptor 1 is opened, so both streams share one open file and land in the order
  // written.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? child : 0;
}

Ended Finish(int pid, const fs::path& dir, double seconds, bool* running) {
  Ended ended;
  int status = 0;
  if (running != nullptr) *running = false;
  if (seconds >= 0) {
    // A bound on a wait that must end, not a measure: the program is ended past it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (waitpid(pid, &status, WNOHANG) == 0) {
      // Looked at between 20 ms sleeps, so the kill can come slightly late: with 0.05 seconds, it
      // falls near 60 ms.
      if (std::chrono::steady_clock::now() > until) {
        if (running != nullptr) *running = true;
        kill(pid, SIGKILL);
        // Reaps the killed child. Its status is not passed on: exited stays false and signal 0,
        // and `running` tells this case apart.
        waitpid(pid, &status, 0);
        ended.output = ReadAll(dir / "output.txt");
        return ended;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  } else if (waitpid(pid, &status, 0) != pid) {
    return ended;
  }
  ended.exited = WIFEXITED(status);
  ended.code = ended.exited ? WEXITSTATUS(status) : -1;
  ended.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  ended.output = ReadAll(dir / "output.txt");
  return ended;
}

Ended Start(const std::string& program, const std::vector<std::string>& arguments, const fs::path& dir) {
  const int child = Spawn(program, arguments, dir);
  // waitpid takes pid 0 as any child in the caller's process group, so a failed start must not
  // reach Finish.
  if (child == 0) return {};
  return Finish(child, dir);
}

}  // namespace game_test
