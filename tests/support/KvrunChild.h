// The child side of a kvrun run test: the death test's child runs kvrun in process with these
// arguments and its saves under `dataHome`, and ends with kvrun's exit code.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/Win32/ProgramEntry.h"

namespace kvrun_child {

[[noreturn]] inline void Run(const std::vector<std::string>& args, const std::string& dataHome) {
  setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  g_ProgramEntrySteps.tidyWorkingDirectory = nullptr;  // leave the test's folder alone
  std::vector<const char*> argv{"kvrun"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::_Exit(WinMain(int(argv.size()), argv.data()));
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace kvrun_child
