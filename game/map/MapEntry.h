// Entering a map room: what the handler of a cell type sees (the room, its type, the battle flag
// that the handlers of fights raise) and the handlers themselves. activate_cell.cpp dispatches
// by type; the fights' handlers are in MapEncounters.cpp, the talks (stairs, dialogues, bubbles
// that offer a way on) in MapEntryTalks.cpp, the trades in MapEntryTrades.cpp and what the floor
// itself does to the hero (webs, sources, whirlpools, switches, volcanoes, lights, journal pages)
// in MapEntryFloor.cpp.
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

// The structure of the type in the hero's cell, or -1; with `cleared` ending the entry.
ksl::Value HeroCellStructure(ksl::Context& ksl, int32_t type);
bool Cleared(const ksl::Value& structure);

// Talks and ways on.
Flow Stairs(Entry& e);
Flow DialogueStructure(Entry& e);
Flow Building(Entry& e);
Flow Bunker(Entry& e);
Flow Shortcut(Entry& e);
Flow Elevator(Entry& e);
Flow FishingSpot(Entry& e);
// Trades (traders 9, 12, 13, 21, the clam, the loose item, the geologist).
Flow Trade(Entry& e);
// The floor's own things.
Flow RiverSource(Entry& e);
Flow Web(Entry& e);
Flow Whirlpool(Entry& e);
Flow Switch(Entry& e);
Flow Volcano(Entry& e);
Flow Light(Entry& e);
Flow JournalPage(Entry& e);

}  // namespace map_entry
