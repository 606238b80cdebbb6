// Placeholder tile-set pictures: every tile set of the data folder's "backgrounds" manifest
// (tilesets.json) drawn as its grid of tiles, each tile painted as what the map draws it for
// (KvdgenTileMeanings.h); a set the tile table does not know shows each tile's number:
//   <out>/tilesets/NNNN.png  the tile set's picture (NNNN: the slot index)
//   <out>/tilesets.json      the builder's manifest giving each drawn tile set its picture (none
//                            without a tilesets.json)
#pragma once
#include <string>

namespace kvdgen {

struct GenerateOptions;

// False with the reason (naming the file and entry) in `error`.
bool Tilesets(const GenerateOptions& options, std::string* error);

// The family a tile set is painted as, by its name: "tiles" (a zone's map tiles), "corals",
// "minimap", or "numbered" (each tile shows its index) for a set the tile table does not know.
const char* TilesetFamily(const std::string& name);

}  // namespace kvdgen
