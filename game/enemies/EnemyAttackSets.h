// The enemies' attack sets: five fixed sets loaded straight into the enemy's slots, and chapter
// tables (a list per chapter, an entry an attack or a choice of two) for all others.
#pragma once
#include <cstdint>
#include <initializer_list>

namespace enemies {

constexpr int32_t kNoChoice = -100;

// An attack, or a choice of two of which one is drawn.
struct AttackPick {
  int32_t first = 0;
  int32_t second = kNoChoice;

  constexpr AttackPick() = default;
  constexpr AttackPick(int32_t attack) : first(attack) {}  // implicit: a list writes its attacks bare
  constexpr AttackPick(int32_t attack, int32_t other) : first(attack), second(other) {}
};

constexpr int32_t kMaxPicks = 8;
struct ChapterList {
  int32_t count = 0;
  AttackPick picks[kMaxPicks];
};

constexpr int32_t kMaxChapters = 6;
struct ChapterTable {
  int32_t count = 0;
  ChapterList lists[kMaxChapters];
};

// A list of the attacks given, its count theirs: Attacks({0, {6, 4}, 1}) is attack 0, one of
// 6 and 4, then attack 1. More than kMaxPicks fails the build of a table.
constexpr ChapterList Attacks(std::initializer_list<AttackPick> picks) {
  ChapterList list;
  for (const AttackPick& pick : picks) list.picks[list.count++] = pick;
  return list;
}

// The lists of chapters 1, 2 ..., their count theirs.
constexpr ChapterTable Chapters(std::initializer_list<ChapterList> lists) {
  ChapterTable table;
  for (const ChapterList& list : lists) table.lists[table.count++] = list;
  return table;
}

// The fixed set of the id, or null: its attacks go to slots 1, 2 ...
const ChapterList* FixedAttackSet(const char* id);

// The chapter table of the id for the hero class (the lists that depend on it chosen), or
// false when the id takes the default path.
bool EnemyChapterTable(const char* id, int32_t heroClass, ChapterTable* table);

// The default path's table; `firstFloorOfStory`: the dungeon's first floor outside a challenge.
ChapterTable DefaultChapterTable(int32_t heroClass, bool firstFloorOfStory);

}  // namespace enemies
