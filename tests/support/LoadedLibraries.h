// Whether this process has a shared library mapped, by a part of its file name
// ("libavformat.so"): for the libraries the program opens only when first used.
#pragma once
#include <fstream>
#include <iterator>
#include <string>

namespace test_support {

inline bool LibraryLoaded(const char* fileName) {
  std::ifstream maps("/proc/self/maps");
  return std::string(std::istreambuf_iterator<char>(maps), {}).find(fileName) != std::string::npos;
}

}  // namespace test_support
