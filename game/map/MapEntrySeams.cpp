// The entries of the structures other than the fights (buildings, trades, locks, traps, journal
// pages, the stairs ...): until they are built each records the room and type it was asked for
// and lets the activation go on.
#include "game/map/MapEntry.h"

namespace map_entry {

Flow OtherStructure(Entry& e) {
  ksl::LogCall("enter_structure", e.room, e.type);
  return Flow::kGoOn;
}

}  // namespace map_entry
