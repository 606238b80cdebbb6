// kvdgen: makes the placeholder content of the default game data (see KvdgenRun.h).
//   kvdgen <data folder> <output folder> [font folder]
//   kvdgen --families <data folder>     the family each sprite slot and tile set is drawn as
#include <cstdio>
#include <string>

#include "tools/kvdgen/KvdgenRun.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--families") {
    std::string lines, error;
    if (!kvdgen::Families(argv[2], &lines, &error)) {
      std::fprintf(stderr, "kvdgen: %s\n", error.c_str());
      return 1;
    }
    std::fputs(lines.c_str(), stdout);
    return 0;
  }
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: kvdgen <data folder> <output folder> [font folder]\n       kvdgen --families <data folder>\n");
    return 2;
  }
  kvdgen::GenerateOptions options;
  options.dataFolder = argv[1];
  options.outFolder = argv[2];
  if (argc == 4) options.fontFolder = argv[3];
  std::string error;
  if (!kvdgen::Generate(options, &error)) {
    std::fprintf(stderr, "kvdgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
