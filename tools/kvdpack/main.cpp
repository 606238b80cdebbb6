// kvdpack: writes a data file from a JSON manifest.
//   kvdpack <manifest.json> [<more.json> ...] <output.kvd>
// A further manifest adds the kinds it holds (the default data's generated sprites and sounds); a
// kind given twice is an error, but for the pictures of backgrounds the first manifest lists.
#include <cstdio>
#include <string>

#include "tools/kvdpack/KvdBackgrounds.h"
#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdDebugFile.h"
#include "tools/kvdpack/KvdSprites.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kvdpack <manifest.json> [<more.json> ...] <output.kvd>\n");
    return 2;
  }
  kvd::DataFile data;
  std::string error;
  if (!kvd::LoadManifest(argv[1], &data, &error)) {
    std::fprintf(stderr, "kvdpack: %s\n", error.c_str());
    return 1;
  }
  for (int i = 2; i + 1 < argc; ++i) {
    kvd::DataFile more;
    if (!kvd::LoadManifest(argv[i], &more, &error)) {
      std::fprintf(stderr, "kvdpack: %s\n", error.c_str());
      return 1;
    }
    if (more.sprites) {
      if (data.sprites) {
        std::fprintf(stderr, "kvdpack: %s: sprites are given twice\n", argv[i]);
        return 1;
      }
      data.sprites = std::move(more.sprites);
    }
    if (more.backgrounds && !kvd::MergeBackgroundImages(std::move(*more.backgrounds), &data.backgrounds, &error)) {
      std::fprintf(stderr, "kvdpack: %s: %s\n", argv[i], error.c_str());
      return 1;
    }
    if (more.sounds) {
      if (data.sounds) {
        std::fprintf(stderr, "kvdpack: %s: sounds are given twice\n", argv[i]);
        return 1;
      }
      data.sounds = std::move(more.sounds);
    }
  }
  if (!kvd::CheckTextureGroupNames(data, &error)) {
    std::fprintf(stderr, "kvdpack: %s\n", error.c_str());
    return 1;
  }
  std::vector<uint8_t> bytes = kvd::Build(data);
  if (!kvd::WriteFile(argv[argc - 1], bytes)) {
    std::fprintf(stderr, "kvdpack: cannot write %s\n", argv[argc - 1]);
    return 1;
  }
  if (!kvd::WriteBesideFiles(data, argv[argc - 1], &error) ||
      !kvd::WriteDebugFile(data, argv[argc - 1], &error)) {
    std::fprintf(stderr, "kvdpack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
