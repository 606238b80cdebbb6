// kvdpack: writes a data file from a JSON manifest.
//   kvdpack <manifest.json> <output.kvd>
#include <cstdio>
#include <string>

#include "tools/kvdpack/KvdData.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kvdpack <manifest.json> <output.kvd>\n");
    return 2;
  }
  kvd::DataFile data;
  std::string error;
  if (!kvd::LoadManifest(argv[1], &data, &error)) {
    std::fprintf(stderr, "kvdpack: %s\n", error.c_str());
    return 1;
  }
  std::vector<uint8_t> bytes = kvd::Build(data);
  if (!kvd::WriteFile(argv[2], bytes)) {
    std::fprintf(stderr, "kvdpack: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
