// Whether this process has a shared library mapped, by a part of its file name
// ("libavformat.so"): for the libraries the program opens only when first used.
#pragma once
#include <string>

#include "tests/support/FileBytes.h"

namespace test_support {

inline bool LibraryLoaded(const char* fileName) {
  return test_files::ReadFile("/proc/self/maps").find(fileName) != std::string::npos;
}

}  // namespace test_support
