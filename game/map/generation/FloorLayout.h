// The campaign's fixed floors: the layout file "<name>.txt" (cells, contents, passages and the
// per-cell details by section) and the room file "r<name>.txt" (the rooms' fixed rectangles),
// read from the save area first, else from the game's folder. A line that would name a cell off
// the grid, a bunker hint other than 1-3 and a room that cannot stand on the tilemap are skipped
// with a debug line, so a damaged or hand-edited file never writes outside the floor's arrays.
#pragma once
#include <cstdint>
#include <string>

#include "runtime/Files/Code/KSL.h"

namespace floor_gen {

struct LayoutRead {
  bool opened = false;
  int32_t cells = 0;    // section-0 characters that made a cell
  int32_t enemies = 0;  // of them, enemy cells
};

// Reads "<name>.txt" into the floor's per-cell globals.
LayoutRead ReadLayoutFile(ksl::Context& ksl, const std::string& name);
// Reads "r<name>.txt", when it opens: sets g_loading_level and queues its rooms.
void ReadRoomFile(ksl::Context& ksl, const std::string& name);

// The section-0 structure type of a layout character (a UTF-8 code point); -1: a cell with no
// structure. Enemy characters give 30.
int32_t LayoutType(char32_t c);
// The passage directions of a section-1 character, as bits east 1, west 2, south 4, north 8.
int32_t PassageBits(char32_t c);

}  // namespace floor_gen
