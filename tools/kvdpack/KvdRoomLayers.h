// A room's layer table as the runtime's layer loader reads it: a count and one offset per layer
// record, each record with its name, settings, effect properties and type data.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/kvdpack/KvdData.h"
#include "tools/kvdpack/KvdWriter.h"

namespace kvd {

// Appends the table and its records to the chunk and points record field `field` at it (left 0
// when there are no layers).
void WriteRoomLayers(ChunkWriter& c, FileWriter& f, uint32_t field, const std::vector<RoomLayer>& layers);


}  // namespace kvd
