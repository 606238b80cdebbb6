// The "EMBI" chunk: named images, each a reference to one texture-page entry of "TPAG".
#pragma once
#include <vector>

#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdWriter.h"

namespace kvd {

// Version 1: count, then per image the file offsets of its name and of its TPAG entry (0 for
// none). Must be written right after the TPAG chunk (`afterPageEntries`), whose records it
// points into; without one every entry is 0.
void WriteEmbeddedImages(FileWriter& f, const std::vector<EmbeddedImage>& images,
                         bool afterPageEntries);

}  // namespace kvd
