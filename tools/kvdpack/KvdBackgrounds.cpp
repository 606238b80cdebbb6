/*
 * Turns the manifest's backgrounds into slots, packs their pictures on texture pages and writes
 * the BGND chunk. The slot number ties the steps together: an empty slot keeps its place from
 * parsing to the offset table, and the packer answers one TPAG index per slot, which the writer
 * looks up by the same number. Packing has to be finished for all kinds of picture before the
 * records are written, because their references are worked out from the final number of TPAG
 * records.
 */
#include "tools/kvdpack/KvdBackgrounds.h"

#include <json-c/json.h>

#include "tools/kvdpack/KvdManifestReading.h"
#include "tools/kvdpack/KvdSprites.h"

namespace kvd {

namespace {

constexpr uint32_t kTilesetFormat = 2;

struct BackgroundReader : ManifestReader {
  const std::string& folder;

  // Flattens the lists tile by tile: with tileCount 2 and frameCount 3, [[0,1,2],[5,6,7]] is
  // stored as 0,1,2,5,6,7. Since both lengths are checked, an accepted table has exactly tileCount
  // * frameCount numbers. The two counts must already be in `t`, which is why Tileset reads them
  // first.
  bool Frames(json_object* list, const std::string& at, BackgroundTileset* t) {
    if (!json_object_is_type(list, json_type_array) || int64_t(json_object_array_length(list)) != t->tileCount)
      return Fail(at, "expected one frame list per tile");
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
      json_object* tile = json_object_array_get_idx(list, i);
      const std::string where = at + "[" + std::to_string(i) + "]";
      // json-c hands out a JSON null as a null pointer, which must not reach
      // json_object_array_length.
      if (!tile || !json_object_is_type(tile, json_type_array) ||
          int64_t(json_object_array_length(tile)) != t->frameCount)
        return Fail(where, "expected frameCount tile numbers");
      for (size_t k = 0; k < json_object_array_length(tile); ++k) {
        json_object* n = json_object_array_get_idx(tile, k);
        if (!n || !json_object_is_type(n, json_type_int) || json_object_get_int64(n) < 0)
          return Fail(where, "expected tile numbers");
        t->frames.push_back(uint32_t(json_object_get_int64(n)));
      }
    }
    return true;
  }

  bool Tileset(json_object* v, const std::string& at, BackgroundTileset* t) {
    if (!OnlyKeys(v, at, {"tileWidth", "tileHeight", "separatorX", "separatorY", "columns", "tileCount",
                          "frameCount", "frameLength", "frames"}) ||
        !Int(v, "tileWidth", at, &t->tileWidth) || !Int(v, "tileHeight", at, &t->tileHeight) ||
        !Int(v, "separatorX", at, &t->separatorX) || !Int(v, "separatorY", at, &t->separatorY) ||
        !Int(v, "columns", at, &t->columns) || !Int(v, "tileCount", at, &t->tileCount) ||
        !Int(v, "frameCount", at, &t->frameCount) || !Int(v, "frameLength", at, &t->frameLength)) {
      return false;
    }
    // A tileCount of 0 passes; a "frames" key must then hold an empty list.
    if (t->tileCount < 0 || t->frameCount < 1) return Fail(at, "needs tileCount >= 0 and frameCount >= 1");
    if (json_object* frames = Get(v, "frames")) return Frames(frames, at + ".frames", t);
    return true;
  }

  bool One(json_object* e, const std::string& at, Background* b) {
    if (!OnlyKeys(e, at, {"name", "image", "preload", "transparent", "smooth", "tileset", "textureGroup"})) return false;
    json_object* name = Get(e, "name");
    if (!name || !json_object_is_type(name, json_type_string)) return Fail(at + ".name", "expected a string");
    b->name = json_object_get_string(name);
    if (json_object* image = Get(e, "image")) {
      // The picture is held as a sprite under the background's name, so that the sprite packer can
      // take it unchanged.
      b->image.emplace();
      b->image->name = b->name;
      if (!LoadManifestImage(image, folder, at + ".image", &*b->image, error)) return false;
    }
    if (!Bool(e, "preload", at, &b->preload) || !Bool(e, "transparent", at, &b->transparent) ||
        !Bool(e, "smooth", at, &b->smooth)) {
      return false;
    }
    if (json_object* group = Get(e, "textureGroup")) {
      if (!json_object_is_type(group, json_type_string)) return Fail(at + ".textureGroup", "expected a group name");
      b->textureGroup = json_object_get_string(group);
    }
    if (json_object* tileset = Get(e, "tileset")) {
      // Having the key is what makes a background a tile set: WriteBackgrounds adds the tileset
      // fields just when this optional is set.
      b->tileset.emplace();
      return Tileset(tileset, at + ".tileset", &*b->tileset);
    }
    return true;
  }
};

}  // namespace

// Borrows the sprite packer by presenting each background as a sprite of one frame, and has it
// list the pages under the group's `tilesets`. With three slots, the middle one empty, and new
// TPAG records 4 and 5, the answer is {4, -1, 5}.
std::vector<int32_t> PackBackgroundImages(const std::vector<std::optional<Background>>& backgrounds,
                                          std::vector<Texture>* pages, std::vector<PageRect>* rects,
                                          std::vector<TextureGroup>* groups) {
  std::vector<std::optional<Sprite>> images;
  for (const auto& b : backgrounds) {
    // Empty slots are pushed too, or the answers would no longer line up with the background
    // numbers.
    images.push_back(b ? b->image : std::nullopt);
    if (images.back()) images.back()->textureGroup = b->textureGroup;
  }
  const std::vector<std::vector<int32_t>> packed =
      PackSpriteFrames(images, pages, rects, groups, &TextureGroup::tilesets);
  std::vector<int32_t> out;
  for (const auto& frames : packed) out.push_back(frames.empty() ? -1 : frames[0]);
  return out;
}

void WriteBackgrounds(FileWriter& f, const std::vector<std::optional<Background>>& backgrounds,
                      const std::vector<int32_t>& imageRects, int pageChunk, uint32_t rectCount) {
  std::vector<uint32_t> names;
  // An entry is added for empty slots as well, so that names[i] belongs to backgrounds[i].
  for (const auto& b : backgrounds) names.push_back(b ? f.Intern(b->name) : FileWriter::kNoText);
  ChunkWriter& c = f.Chunk(f.AddChunk(Wad_Tag("BGND")));
  c.U32(uint32_t(backgrounds.size()));
  const uint32_t offsets = c.Size();
  c.Zeros(backgrounds.size() * 4);
  for (size_t i = 0; i < backgrounds.size(); ++i) {
    // The offset of an empty slot stays at the 0 written above.
    if (!backgrounds[i]) continue;
    const Background& b = *backgrounds[i];
    c.SetLocalRef(offsets + uint32_t(i) * 4, c.Size());
    c.TextRef(names[i]);
    c.U32(b.transparent);
    c.U32(b.smooth);
    c.U32(b.preload);
    const int32_t rect = imageRects[i];
    // TPAG starts with a count word and one offset word per record, then the records of fixed
    // size. With 10 records, record 3 is at 4 + 40 + 3 * kPageRectRecordSize. A background without
    // a picture gets 0.
    if (pageChunk >= 0 && rect >= 0 && uint32_t(rect) < rectCount) {
      c.ChunkRef(pageChunk, 4 + rectCount * 4 + uint32_t(rect) * kPageRectRecordSize);
    } else {
      c.U32(0);
    }
    if (!b.tileset) {
      c.U32(0);  // no tileset fields follow
      continue;
    }
    const BackgroundTileset& t = *b.tileset;
    c.U32(kTilesetFormat);
    // The record has the frame count before the tile count, the reverse of the manifest's order.
    for (int32_t v : {t.tileWidth, t.tileHeight, t.separatorX, t.separatorY, t.columns, t.frameCount, t.tileCount}) {
      c.I32(v);
    }
    c.U32(0);  // +52, not read
    c.U64(uint64_t(t.frameLength));
    if (!t.frames.empty()) {
      for (uint32_t tile : t.frames) c.U32(tile);
      continue;
    }
    // Without a table each tile stands for itself in every frame: 3 tiles of 2 frames give
    // 0,0,1,1,2,2, the same order as an explicit table.
    for (int32_t tile = 0; tile < t.tileCount; ++tile) {
      for (int32_t frame = 0; frame < t.frameCount; ++frame) c.U32(uint32_t(tile));
    }
  }
}

// Takes only the pictures from `more`; its other fields are dropped once `into` exists. An error
// part way leaves the pictures of earlier slots already moved, so `into` should not be used after
// a false answer.
bool MergeBackgroundImages(std::vector<std::optional<Background>> more,
                           std::optional<std::vector<std::optional<Background>>>* into, std::string* error) {
  if (!*into) {
    *into = std::move(more);
    return true;
  }
  for (size_t i = 0; i < more.size(); ++i) {
    // Slots that bring no picture are passed over before the range test, so `more` may be longer
    // than `into` as long as its extra slots have none.
    if (!more[i] || !more[i]->image) continue;
    const std::string at = "backgrounds[" + std::to_string(i) + "]";
    if (i >= (*into)->size() || !(**into)[i]) {
      *error = at + ": no such background to give the picture to";
      return false;
    }
    if ((**into)[i]->image) {
      *error = at + ": the picture is given twice";
      return false;
    }
    (**into)[i]->image = std::move(more[i]->image);
    (**into)[i]->image->name = (**into)[i]->name;
  }
  return true;
}

bool ParseManifestBackgrounds(json_object* value, const std::string& folder,
                              std::optional<std::vector<std::optional<Background>>>* out, std::string* error) {
  BackgroundReader reader{{error}, folder};
  return ReadManifestSlots(value, "backgrounds", out, error,
                           [&](json_object* e, const std::string& at, Background* b) { return reader.One(e, at, b); });
}

}  // namespace kvd
