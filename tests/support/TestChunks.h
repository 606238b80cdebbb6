// The chunk of a tag in an image that kvd::Build wrote, as the data-file loader hands it to a
// chunk reader. The image must outlive the chunk.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "tools/kvdpack/KvdData.h"

namespace test_chunk {

inline WadChunk Of(std::vector<uint8_t>& image, const kvd::Layout& layout, const char (&tag)[5]) {
  WadChunk chunk;
  chunk.tag = Wad_Tag(tag);
  chunk.offset = layout.PayloadOffset(tag);
  chunk.length = layout.Length(tag);
  chunk.image = image.data();
  chunk.imageSize = uint32_t(image.size());
  return chunk;
}

}  // namespace test_chunk
