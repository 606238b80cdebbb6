// What each value of a story or challenge-run save must be before the loaders use it: the shape
// of the arrays they walk, the kind of every value they take as a number, a flag or a text, and
// the range of every value that indexes a table (a hero class, a quest, a zone, a cell, an item
// row). One table of rules, read once per file, so that a value of the wrong kind or out of its
// table refuses the slot instead of ending the game or growing an array to its size.
#pragma once
#include "runtime/Files/Code/KSL.h"

namespace save {

// The last entry of each table a saved value indexes.
constexpr double kLastClass = 3;      // heroes 0-3
constexpr double kLastQuestSlot = 3;  // g_quest_intro holds four slots
constexpr double kLastQuest = 12;     // quests 0-12 have a name and a description
constexpr double kLastZone = 5;       // zones 0-5
constexpr double kLastCell = 8;       // the floor's 9 x 9 cells
constexpr double kLastChapter = 6;    // chapters 0-6
constexpr double kLastDifficulty = 2;
constexpr double kLastFloor = 255;    // the positional slot file keeps the floor in a byte

// Null when every saved value of the save map fits its rule, else a message that names the key.
const char* CheckSavedValues(ksl::Context& ksl, const ksl::Value& map);

}  // namespace save
