// The "SPRT" chunk and its part of the manifest. Sprite frames are packed on texture pages that
// the builder appends to TXTR, each frame one TPAG record (trimmed to its opaque pixels when the
// sprite asks); the records point at those TPAG records.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdWriter.h"

struct json_object;

namespace kvd {

// The frames of every sprite on new pages (appended to `pages`) and their TPAG records (appended
// to `rects`); answers, per sprite slot, the TPAG indices of its frames. The sprites of no group
// (or of a name `groups` lacks) share pages; each group's sprites go on pages of their own, and
// the group's record lists those pages and the sprites (appended to its texture list and to
// `listed`: its sprites, or its tile sets for background images).
std::vector<std::vector<int32_t>> PackSpriteFrames(const std::vector<std::optional<Sprite>>& sprites,
                                                   std::vector<Texture>* pages, std::vector<PageRect>* rects,
                                                   std::vector<TextureGroup>* groups = nullptr,
                                                   std::vector<int32_t> TextureGroup::*listed = &TextureGroup::sprites);

// False, with `error` naming the sprite or background, when its "textureGroup" is none of the
// groups.
bool CheckTextureGroupNames(const DataFile& d, std::string* error);

// The records, their frame entries pointing into TPAG chunk `pageChunk` (-1: none) holding
// `rectCount` records; the layout switches with the header's layout generation.
void WriteSprites(FileWriter& f, const std::vector<std::optional<Sprite>>& sprites,
                  const std::vector<std::vector<int32_t>>& frameRects, int pageChunk, uint32_t rectCount,
                  uint32_t layoutGeneration);

// The manifest's "sprites" array:
//   [{"name": "spr", "frames": ["a.png", ...] | "strip": {"file": "s.png", "count": 3},
//     "origin": [x, y], "bbox": {"mode": 0, "left", "top", "right", "bottom"},
//     "collision": "precise" | "rectangle" | "rotated", "masks": "separate" | "shared" | "none",
//     "speed": 30, "speedType": 0, "trim": false, "group": 0, "textureGroup": "ui",
//     "nineSlice": {"left", "top", "right", "bottom", "enabled", "tileModes": [5 modes]},
//     "sequence": {a sequence as in "sequences"}}, null]
// A sprite with a "sequence" takes its frames from it (its first track a "SpriteFramesTrack").
bool ParseManifestSprites(json_object* value, const std::string& folder,
                          std::optional<std::vector<std::optional<Sprite>>>* out, std::string* error);

// The PNG file named by `value` (relative to `folder`) appended to the sprite's frames; false
// with `error` naming `where`.
bool LoadManifestImage(json_object* value, const std::string& folder, const std::string& where, Sprite* sprite,
                       std::string* error);

// The record size of a TPAG record as the builder writes it (22 bytes and 2 of padding).
constexpr uint32_t kPageRectRecordSize = 24;

}  // namespace kvd
