// A folder of one test's own under the temporary folder, for what a run test writes. Its name is
// <prefix>_<suite>.<test>_<run>, where <run> is the id of the process that began the test run.
// That id is passed down in KV_TEST_RUN: a death test's child runs the test body again in a
// process of its own and must find the same folder, while two runs of the suite at once (from one
// checkout or two) and two tests of one run keep apart.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace test_folder {

constexpr const char* kRunVariable = "KV_TEST_RUN";

// The run's id: the one passed down, else this process's, from now on passed down to children.
inline std::string RunId() {
  const char* passed = std::getenv(kRunVariable);
  if (passed != nullptr && *passed != '\0') return passed;
  const std::string own = std::to_string(getpid());
  setenv(kRunVariable, own.c_str(), 1);
  return own;
}

// "<suite>.<test>" of the running test (parameterised names keep their '/' out of the path);
// empty outside a test.
inline std::string TestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (info == nullptr) return {};
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  // A file name has room for 255 bytes: a long test name gives way to its hash.
  if (name.size() > 160) name = name.substr(0, 100) + "_" + std::to_string(std::hash<std::string>{}(name));
  return name;
}

// The folder's path (nothing is made).
inline std::filesystem::path Path(const std::string& prefix) {
  return std::filesystem::temp_directory_path() / (prefix + "_" + TestName() + "_" + RunId());
}

// The folder, emptied and made afresh.
inline std::filesystem::path Fresh(const std::string& prefix) {
  const std::filesystem::path dir = Path(prefix);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace test_folder
