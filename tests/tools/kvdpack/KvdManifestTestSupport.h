// Loads a manifest given as text, and checks the errors of bad ones. The file gets a name of its own (the running test's and a
// random tag), since ctest runs tests in parallel processes that share the temporary folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "tools/kvdpack/KvdData.h"

namespace kvd_test {

inline std::string UniqueTempPath(const char* extension) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "kvd";
  return ::testing::TempDir() + name + "." + std::to_string(std::random_device{}()) + extension;
}

inline bool LoadManifestText(const std::string& text, kvd::DataFile* out, std::string* error) {
  const std::string path = UniqueTempPath(".json");
  if (!kvd::WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()))) return false;
  const bool ok = kvd::LoadManifest(path, out, error);
  std::remove(path.c_str());
  return ok;
}

// A manifest that must not load, and a text its error must contain (the place it names).
struct BadManifest {
  const char* manifest;
  const char* expected;
};

inline void ExpectManifestErrors(std::initializer_list<BadManifest> cases) {
  for (const BadManifest& c : cases) {
    kvd::DataFile d;
    std::string error;
    EXPECT_FALSE(LoadManifestText(c.manifest, &d, &error)) << c.manifest;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace kvd_test
