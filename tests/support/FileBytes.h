// A whole file read into memory in one go: the tests' one way to read a file back. The harness
// and the test programs read saves, logs and shots after each run, and a byte-at-a-time stream
// iterator costs a call per byte where the test files compile unoptimised.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace test_files {

// The file's bytes exactly as stored; empty when it cannot be opened.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::string bytes;
  std::ifstream in(path, std::ios::binary);
  if (!in) return bytes;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  bytes.resize(ec ? 0 : size);
  in.read(bytes.data(), std::streamsize(bytes.size()));
  bytes.resize(std::size_t(in.gcount()));
  // A file that tells no size (those of /proc) or grew since: the rest as it comes.
  char chunk[4096];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) bytes.append(chunk, std::size_t(in.gcount()));
  return bytes;
}

}  // namespace test_files
