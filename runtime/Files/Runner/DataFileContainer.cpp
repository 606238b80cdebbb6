/*
 * Validates the outer container and then hands out its chunks one at a time. Wad_CheckContainer
 * compares the header with the real file size; Wad_NextChunk reads the header at the caller's
 * cursor, describes the payload and advances. The cursor is the walk's only state, so separate
 * passes can each run their own. Payloads are not copied: a chunk points into the image.
 */
#include "runtime/Files/Runner/DataFileContainer.h"

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileImage.h"

bool Wad_CheckContainer(const uint8_t* image, uint32_t size) {
  if (image == nullptr || size < WAD_CONTAINER_HEADER) {
    ++g_WadLoadState.failures;
    Error_Report("Error attempting to load wad file: %u bytes are too few for a FORM container\n",
                 size);
    return false;
  }
  if (Wad_LoadU32(image) != Wad_Tag("FORM")) {
    ++g_WadLoadState.failures;
    Error_Report("Error attempting to load wad file: it does not begin with FORM\n");
    return false;
  }
  uint32_t formSize = Wad_LoadU32(image + 4);
  // Summed in 64 bits so that it cannot wrap; a 1000-byte file must store 992.
  if (uint64_t(formSize) + WAD_CONTAINER_HEADER != size) {
    ++g_WadLoadState.failures;
    Error_Report("Error attempting to load wad file with unexpected size %d szFORM %d\n",
                 int32_t(size), int32_t(formSize));
    return false;
  }
  return true;
}

WadWalk Wad_NextChunk(uint8_t* image, uint32_t size, uint32_t* cursor, WadChunk* chunk) {
  uint32_t at = *cursor;
  if (at >= size) return WadWalk::End;
  if (size - at < WAD_CHUNK_HEADER) {
    Wad_Fail(Wad_Tag("FORM"), "%u bytes at file offset %u are too few for a chunk header",
             size - at, at);
    return WadWalk::Bad;
  }
  uint32_t tag = Wad_LoadU32(image + at);
  uint32_t length = Wad_LoadU32(image + at + 4);
  uint32_t payload = at + WAD_CHUNK_HEADER;
  // The header check above keeps `payload` within `size`. In a 100-byte file, a header at 60
  // allows at most 32 payload bytes.
  if (length > size - payload) {
    Wad_Fail(tag,
             "chunk at file offset %u has length %u, which runs past the end of the file "
             "(%u bytes)",
             at, length, size);
    return WadWalk::Bad;
  }
  chunk->tag = tag;
  chunk->offset = payload;
  chunk->length = length;
  chunk->image = image;
  chunk->imageSize = size;
  *cursor = payload + length;
  return WadWalk::Chunk;
}
