#include "tools/kvdpack/KvdEmbeddedImages.h"

namespace kvd {

namespace {

constexpr int32_t kVersion = 1;
// A TPAG record as the page-entry writer lays them out: the entry up to its page index, the
// index and two bytes of padding, after the count and the record offsets.
constexpr uint32_t kPageEntryRecordSize = WAD_PAGE_ENTRY_PAGE + 4;

}  // namespace

void WriteEmbeddedImages(FileWriter& f, const std::vector<EmbeddedImage>& images,
                         bool afterPageEntries) {
  std::vector<uint32_t> names;
  for (const EmbeddedImage& image : images) names.push_back(f.Intern(image.name));
  const int index = f.AddChunk(Wad_Tag("EMBI"));
  const int pageChunk = afterPageEntries ? index - 1 : -1;
  const uint32_t pageCount =
      pageChunk >= 0 ? f.Chunk(pageChunk).GetU32(0) : 0;  // the TPAG record count
  ChunkWriter& c = f.Chunk(index);
  c.I32(kVersion);
  c.I32(int32_t(images.size()));
  for (size_t i = 0; i < images.size(); ++i) {
    c.TextRef(names[i]);
    const int32_t entry = images[i].pageEntry;
    if (entry >= 0 && uint32_t(entry) < pageCount) {
      c.ChunkRef(pageChunk, 4 + pageCount * 4 + uint32_t(entry) * kPageEntryRecordSize);
    } else {
      c.U32(0);
    }
  }
}

}  // namespace kvd
