/*
 * Turns named images into page entries and then into references to those entries. Parsing fills
 * one record per array element with either pixels loaded from a file or a ready index; packing
 * places the pixels on pages and stores the resulting index in the same field. Writing therefore
 * sees only indices, so packing has to run before it, and the page entries have to be written in
 * between.
 */
#include "tools/kvdpack/KvdEmbeddedImages.h"

#include <json-c/json.h>

#include "tools/kvdpack/KvdManifestReading.h"
#include "tools/kvdpack/KvdSprites.h"

namespace kvd {

namespace {

constexpr int32_t kVersion = 1;
// A TPAG record as the page-entry writer lays them out: the entry up to its page index, the
// index and two bytes of padding, after the count and the record offsets.
constexpr uint32_t kPageEntryRecordSize = WAD_PAGE_ENTRY_PAGE + 4;

struct EmbeddedImageReader : ManifestReader {
  const std::string& folder;

  bool One(json_object* e, const std::string& at, EmbeddedImage* image) {
    if (!OnlyKeys(e, at, {"name", "image", "pageEntry"})) return false;
    json_object* name = Get(e, "name");
    if (!name || !json_object_is_type(name, json_type_string)) return Fail(at + ".name", "expected a string");
    image->name = json_object_get_string(name);
    if (!Int(e, "pageEntry", at, &image->pageEntry)) return false;
    json_object* file = Get(e, "image");
    // Neither key is an error here: with no file the record keeps whatever `pageEntry` holds, read
    // just above or left at its default.
    if (file == nullptr) return true;
    if (Get(e, "pageEntry") != nullptr) return Fail(at, "give \"image\" or \"pageEntry\", not both");
    image->image.emplace();
    image->image->name = image->name;
    return LoadManifestImage(file, folder, at + ".image", &*image->image, error);
  }
};

}  // namespace

void PackEmbeddedImages(std::vector<EmbeddedImage>* images, std::vector<Texture>* pages, std::vector<PageRect>* rects) {
  std::vector<std::optional<Sprite>> files;
  // Images without a file still take a slot, so `packed[i]` below belongs to `images[i]`.
  for (const EmbeddedImage& image : *images) files.push_back(image.image);
  const std::vector<std::vector<int32_t>> packed = PackSpriteFrames(files, pages, rects);
  for (size_t i = 0; i < images->size(); ++i) {
    if ((*images)[i].image && !packed[i].empty()) (*images)[i].pageEntry = packed[i][0];
  }
}

bool ParseManifestEmbeddedImages(json_object* value, const std::string& folder,
                                 std::optional<std::vector<EmbeddedImage>>* out, std::string* error) {
  EmbeddedImageReader reader{{error}, folder};
  if (!json_object_is_type(value, json_type_array)) return reader.Fail("embeddedImages", "expected an array");
  out->emplace();
  for (size_t i = 0; i < json_object_array_length(value); ++i) {
    (*out)->emplace_back();
    if (!reader.One(json_object_array_get_idx(value, i), "embeddedImages[" + std::to_string(i) + "]", &(*out)->back()))
      return false;
  }
  return true;
}

void WriteEmbeddedImages(FileWriter& f, const std::vector<EmbeddedImage>& images,
                         bool afterPageEntries) {
  std::vector<uint32_t> names;
  for (const EmbeddedImage& image : images) names.push_back(f.Intern(image.name));
  const int index = f.AddChunk(Wad_Tag("EMBI"));
  // The page entries are found by position alone, as the chunk added just before this one.
  const int pageChunk = afterPageEntries ? index - 1 : -1;
  const uint32_t pageCount =
      pageChunk >= 0 ? f.Chunk(pageChunk).GetU32(0) : 0;  // the TPAG record count
  ChunkWriter& c = f.Chunk(index);
  c.I32(kVersion);
  c.I32(int32_t(images.size()));
  for (size_t i = 0; i < images.size(); ++i) {
    c.TextRef(names[i]);
    const int32_t entry = images[i].pageEntry;
    // A negative index or one past the last record is written as 0 and does not fail.
    if (entry >= 0 && uint32_t(entry) < pageCount) {
      // Skips the count, the offset table and the earlier records: with 3 records, entry 2 lies at
      // 4 + 12 + 2 record sizes.
      c.ChunkRef(pageChunk, 4 + pageCount * 4 + uint32_t(entry) * kPageEntryRecordSize);
    } else {
      c.U32(0);
    }
  }
}

}  // namespace kvd
