// The "EMBI" chunk: named images, each a reference to one texture-page entry of "TPAG".
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdWriter.h"

struct json_object;

namespace kvd {

// The images given as files on new pages (appended to `pages`) and their TPAG records (appended
// to `rects`); each such image's `pageEntry` becomes its record's index.
void PackEmbeddedImages(std::vector<EmbeddedImage>* images, std::vector<Texture>* pages, std::vector<PageRect>* rects);

// Version 1: count, then per image the file offsets of its name and of its TPAG entry (0 for
// none). Must be written right after the TPAG chunk (`afterPageEntries`), whose records it
// points into; without one every entry is 0.
void WriteEmbeddedImages(FileWriter& f, const std::vector<EmbeddedImage>& images,
                         bool afterPageEntries);

// The manifest's "embeddedImages" array: [{"name": "pt_shape_disk", "image": "disk.png"} |
// {"name": "x", "pageEntry": 0}] (a PNG file beside the manifest, or an index of
// "texturePageEntries"; neither: the name without an image).
bool ParseManifestEmbeddedImages(json_object* value, const std::string& folder,
                                 std::optional<std::vector<EmbeddedImage>>* out, std::string* error);

}  // namespace kvd
