/*
 * Writes the texture groups as one chunk, interning the texts first and then emitting each record
 * directly followed by its lists.
 */
#include "tools/kvdpack/KvdTextureGroups.h"

namespace kvd {

namespace {

constexpr int32_t kVersion = 1;

uint32_t OptionalText(FileWriter& f, const std::optional<std::string>& text) {
  return text ? f.Intern(*text) : FileWriter::kNoText;
}

}  // namespace

void WriteTextureGroups(FileWriter& f, const std::vector<TextureGroup>& groups) {
  struct Texts {
    uint32_t name, directory, extension;
  };
  std::vector<Texts> texts;
  for (const TextureGroup& g : groups) {
    texts.push_back({f.Intern(g.name), OptionalText(f, g.directory), OptionalText(f, g.extension)});
  }
  int index = f.AddChunk(Wad_Tag("TGIN"));
  ChunkWriter& c = f.Chunk(index);
  c.I32(kVersion);
  c.I32(int32_t(groups.size()));
  uint32_t offsets = c.Size();
  c.Zeros(groups.size() * 4);
  for (size_t i = 0; i < groups.size(); ++i) {
    const TextureGroup& g = groups[i];
    c.SetLocalRef(offsets + uint32_t(i) * 4, c.Size());
    c.TextRef(texts[i].name);
    c.TextRef(texts[i].directory);
    c.TextRef(texts[i].extension);
    c.I32(g.loadType);
    const std::vector<int32_t>* lists[] = {&g.textures, &g.sprites, &g.fonts, &g.tilesets};
    uint32_t listFields = c.Size();
    // With a single group the record starts at 12, these four fields at 28 and the first non-empty
    // list at 44. The field order is that of `lists`.
    c.Zeros(sizeof lists / sizeof lists[0] * 4);
    for (size_t l = 0; l < 4; ++l) {
      // Skipping leaves the zeroed field without a fix-up, so it stays 0 in the file and no count
      // is written.
      if (lists[l]->empty()) continue;
      c.SetLocalRef(listFields + uint32_t(l) * 4, c.Size());
      c.I32(int32_t(lists[l]->size()));
      for (int32_t v : *lists[l]) c.I32(v);
    }
  }
}

}  // namespace kvd
