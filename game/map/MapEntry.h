// Entering a map room: what the handler of a cell type sees (the room, its type, the battle flag
// that the handlers of fights raise) and the handlers themselves. activate_cell.cpp dispatches
// by type; the fights' handlers are in MapEncounters.cpp, the others in MapEntrySeams.cpp until
// the structures' own entries are built.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

namespace map_entry {

constexpr int32_t kChallengeFight = 6;
constexpr int32_t kChoiceFight = 29;
constexpr int32_t kEnemy = 30;
constexpr int32_t kBoss = 34;

struct Entry {
  ksl::Context& ksl;
  const ksl::Value& room;  // the obj_room entered
  int32_t type;            // its cell's structure type
  bool battle = false;     // a fight was set up: the activation starts it
};

// kEnd: the room's structure is cleared; the activation stops there.
enum class Flow { kGoOn, kEnd };
using Handler = Flow (*)(Entry&);

// The fights.
Flow EnemyFight(Entry& e);
Flow ChallengeFight(Entry& e);  // also the choice fight
Flow BossEncounter(Entry& e);
// The battle backdrop's elements from the entered room's decorations.
void CollectBackdrop(ksl::Context& ksl, const ksl::Value& room);

// Every other structure's entry, until it is built.
Flow OtherStructure(Entry& e);

}  // namespace map_entry
