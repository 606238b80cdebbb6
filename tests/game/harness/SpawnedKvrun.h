// The built kvrun started as its own process, as a user starts it: off-screen and silent, its
// save area under the test's folder, standard output and error in one file there.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace game_test {

struct Ended {
  bool exited = false;  // false: a signal ended it
  int code = -1;
  int signal = 0;       // the signal that ended it, if one did
  std::string output;  // standard output and error, as the terminal shows them
};

// The program with these arguments, its saves under `dir`/home; waits for its end.
Ended Start(const std::string& program, const std::vector<std::string>& arguments, const std::filesystem::path& dir);

// The same, started and left running, with `environment` ("NAME=value") added; 0 when it could
// not start. Its end is read by Finish (at once, or once `seconds` passed: then `*running`).
int Spawn(const std::string& program, const std::vector<std::string>& arguments, const std::filesystem::path& dir,
          const std::vector<std::string>& environment = {});
Ended Finish(int pid, const std::filesystem::path& dir, double seconds = -1, bool* running = nullptr);

}  // namespace game_test
