// The child side of a kvrun run test: the death test's child runs kvrun in process with these
// arguments and its saves under `dataHome`, and ends with kvrun's exit code.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

// An empty folder of the temporary directory for one run test, named after the test program (not
// the process), so the death test's re-run child finds the same folder.
inline std::filesystem::path FreshRunFolder(const std::string& prefix) {
  const size_t executable = std::hash<std::string>{}(std::filesystem::read_symlink("/proc/self/exe").string());
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / (prefix + std::to_string(executable));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace kvrun_child
