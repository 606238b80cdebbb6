// The enemies' attack sets: five fixed sets loaded straight into the enemy's slots, and chapter
// tables (a list per chapter, an entry an attack or a choice of two) for all others.
#pragma once
#include <cstdint>

namespace enemies {

constexpr int32_t kNoChoice = -100;

struct AttackPick {
  int32_t first;
  int32_t second = kNoChoice;  // when set, one of the two is drawn
};

constexpr int32_t kMaxPicks = 8;
struct ChapterList {
  int32_t count;
  AttackPick picks[kMaxPicks];
};

constexpr int32_t kMaxChapters = 6;
struct ChapterTable {
  int32_t count;
  ChapterList lists[kMaxChapters];
};

// The fixed set of the id, or null: its attacks go to slots 1, 2 ...
const ChapterList* FixedAttackSet(const char* id);

// The chapter table of the id for the hero class (the lists that depend on it chosen), or
// false when the id takes the default path.
bool EnemyChapterTable(const char* id, int32_t heroClass, ChapterTable* table);

// The default path's table; `firstFloorOfStory`: the dungeon's first floor outside a challenge.
ChapterTable DefaultChapterTable(int32_t heroClass, bool firstFloorOfStory);

}  // namespace enemies
