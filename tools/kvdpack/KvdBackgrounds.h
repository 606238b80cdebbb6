// The "BGND" chunk and its part of the manifest. A background's image is packed on a texture page
// as a one-frame sprite would be (untrimmed); its record points at that TPAG record.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdWriter.h"

struct json_object;

namespace kvd {

// The images of every background on new pages (appended to `pages`) and their TPAG records
// (appended to `rects`); answers, per slot, the TPAG index of its image or -1. A background of a
// texture group goes on that group's pages of its own, listed with it as one of its tile sets.
std::vector<int32_t> PackBackgroundImages(const std::vector<std::optional<Background>>& backgrounds,
                                          std::vector<Texture>* pages, std::vector<PageRect>* rects,
                                          std::vector<TextureGroup>* groups = nullptr);

// The records, their page entries pointing into TPAG chunk `pageChunk` (-1: none) holding
// `rectCount` records.
void WriteBackgrounds(FileWriter& f, const std::vector<std::optional<Background>>& backgrounds,
                      const std::vector<int32_t>& imageRects, int pageChunk, uint32_t rectCount);

// The manifest's "backgrounds" array:
//   [{"name": "bg_a", "image": "a.png", "preload": false, "transparent": false, "smooth": false,
//     "tileset": {"tileWidth": 16, "tileHeight": 16, "separatorX": 0, "separatorY": 0,
//                 "columns": 8, "tileCount": 64, "frameCount": 1, "frameLength": 0,
//                 "frames": [[tile numbers of tile 0's frames], ...]}}, null]
// "frameLength" is in microseconds; without "frames" every tile shows itself in every frame.
// The pictures of `more` (a further manifest's backgrounds) given to the slots of `into`: a slot
// `into` lacks, or one that has its picture already, is an error; with no `into`, `more` is taken.
bool MergeBackgroundImages(std::vector<std::optional<Background>> more,
                           std::optional<std::vector<std::optional<Background>>>* into, std::string* error);

bool ParseManifestBackgrounds(json_object* value, const std::string& folder,
                              std::optional<std::vector<std::optional<Background>>>* out, std::string* error);

}  // namespace kvd
