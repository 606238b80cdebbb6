/*
 * Reads the data folder's tile-set manifest, draws one picture per entry that has a tile set, and
 * collects names and picture paths in a second manifest for the builder. Sets known to the tile
 * table go to PaintTileSet, others to the numbered grid. The output manifest keeps the input's
 * positions and is written last, only when every picture was made. After the input is parsed, each
 * way out releases the JSON trees it holds.
 */
#include "tools/kvdgen/KvdgenTilesets.h"

#include <json-c/json.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tools/kvdgen/KvdgenImage.h"
#include "tools/kvdgen/KvdgenPaint.h"
#include "tools/kvdgen/KvdgenRun.h"
#include "tools/kvdgen/KvdgenTileMeanings.h"
#include "tools/kvdpack/KvdManifestInclude.h"

namespace fs = std::filesystem;

namespace kvdgen {
namespace {

// A missing field or one that is not an integer (16.0 included) reads as 0, which the size check
// in Tilesets then refuses.
int32_t IntField(json_object* o, const char* key) {
  json_object* v = nullptr;
  return json_object_object_get_ex(o, key, &v) && json_object_is_type(v, json_type_int) ? json_object_get_int(v) : 0;
}

// The tiles drawn as numbered placeholder frames (frame k shows k), laid out `columns` to a row:
// a set the tile table does not know.
Image DrawNumberedGrid(const std::string& name, int32_t tileWidth, int32_t tileHeight, int32_t columns, int32_t count) {
  SpriteSlot strip;
  strip.name = name;
  strip.width = tileWidth;
  strip.height = tileHeight;
  strip.frames = count;
  // DrawSpriteStrip puts all frames side by side in one row; the loop below cuts that row into the
  // grid.
  const Image tiles = DrawSpriteStrip(strip);
  // Rounded up, so a part-filled last row has its place: 25 tiles in 10 columns need 3 rows. The
  // cells left over stay transparent from the zero fill.
  const int32_t rows = (count + columns - 1) / columns;
  Image grid{columns * tileWidth, rows * tileHeight, {}};
  grid.rgba.assign(size_t(grid.width) * size_t(grid.height) * 4, 0);
  for (int32_t k = 0; k < count; ++k) {
    const int32_t gx = k % columns * tileWidth, gy = k / columns * tileHeight;
    for (int32_t y = 0; y < tileHeight; ++y) {
      // Copies one pixel row of tile k, 4 bytes a pixel. With 16-pixel tiles in 10 columns, tile
      // 13 is read from x 208 of the strip and lands at x 48, y 16.
      std::memcpy(&grid.rgba[(size_t(gy + y) * size_t(grid.width) + size_t(gx)) * 4],
                  &tiles.rgba[(size_t(y) * size_t(tiles.width) + size_t(k * tileWidth)) * 4], size_t(tileWidth) * 4);
    }
  }
  return grid;
}

Image DrawTileGrid(const std::string& name, int32_t tileWidth, int32_t tileHeight, int32_t columns, int32_t count) {
  TileSetKind kind;
  if (!TileSetKindOf(name, &kind)) return DrawNumberedGrid(name, tileWidth, tileHeight, columns, count);
  return PaintTileSet(kind, tileWidth, tileHeight, columns, count);
}

}  // namespace

// Must follow the same table as DrawTileGrid, so that the family reported is the one painted.
const char* TilesetFamily(const std::string& name) {
  TileSetKind kind;
  if (!TileSetKindOf(name, &kind)) return "numbered";
  return kind.style == TileStyle::Minimap ? "minimap" : kind.style == TileStyle::Corals ? "corals" : "tiles";
}

bool Tilesets(const GenerateOptions& o, std::string* error) {
  const std::string path = o.dataFolder + "/tilesets.json";
  // A data folder without tile sets gets a manifest of none.
  json_object* root = fs::exists(path) ? kvd::ParseJsonFile(path, error) : json_tokener_parse(R"({"backgrounds": []})");
  if (root == nullptr) return false;
  json_object* list = nullptr;
  if (!json_object_object_get_ex(root, "backgrounds", &list) || !json_object_is_type(list, json_type_array)) {
    json_object_put(root);
    *error = path + ": backgrounds: expected an array";
    return false;
  }
  // Made absolute because these paths go into the manifest, which then does not depend on the
  // folder its reader runs in.
  const fs::path folder = fs::absolute(fs::path(o.outFolder) / "tilesets");
  std::error_code ec;
  fs::create_directories(folder, ec);
  json_object* out = json_object_new_array();
  bool ok = true;
  for (size_t i = 0; ok && i < json_object_array_length(list); ++i) {
    json_object* e = json_object_array_get_idx(list, i);
    json_object* name = nullptr;
    json_object* tileset = nullptr;
    if (e == nullptr || !json_object_object_get_ex(e, "tileset", &tileset) || !json_object_object_get_ex(e, "name", &name)) {
      // A null holds the place of an entry without a tile set or name, so that later entries keep
      // their slot index.
      json_object_array_add(out, nullptr);
      continue;
    }
    const int32_t w = IntField(tileset, "tileWidth"), h = IntField(tileset, "tileHeight");
    const int32_t columns = IntField(tileset, "columns"), count = IntField(tileset, "tileCount");
    // Checked before drawing, since the values size the image and divide the count. Tiles of 16x16
    // in 10 columns with 25 tiles make 160x48, well inside the limit.
    if (w <= 0 || h <= 0 || columns <= 0 || count <= 0 || w * columns > 4096 || h * ((count + columns - 1) / columns) > 4096) {
      *error = path + ": backgrounds[" + std::to_string(i) + "].tileset: needs a tile size, columns and tiles within 4096 pixels";
      ok = false;
      break;
    }
    // Room for the longest case: ten digits, ".png" and the closing zero take 15 bytes.
    char file[16];
    std::snprintf(file, sizeof file, "%04d.png", int(i));
    ok = WritePng((folder / file).string(), DrawTileGrid(json_object_get_string(name), w, h, columns, count), error);
    json_object* record = json_object_new_object();
    // json_object_new_string copies the text, so the record stays valid once `root` is released.
    json_object_object_add(record, "name", json_object_new_string(json_object_get_string(name)));
    json_object_object_add(record, "image", json_object_new_string((folder / file).c_str()));
    json_object_array_add(out, record);
  }
  json_object_put(root);
  json_object* manifest = json_object_new_object();
  // The manifest takes over `out` here, so the single put at the end frees the array and its
  // records, after a failure too.
  json_object_object_add(manifest, "backgrounds", out);
  const std::string written = (fs::path(o.outFolder) / "tilesets.json").string();
  // Skipped after a failed entry, though the pictures drawn before it stay in the folder. The call
  // returns 0 on success.
  if (ok && json_object_to_file_ext(written.c_str(), manifest, JSON_C_TO_STRING_PLAIN) != 0) {
    *error = "cannot write " + written;
    ok = false;
  }
  json_object_put(manifest);
  return ok;
}

}  // namespace kvdgen
