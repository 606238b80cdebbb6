// The attack set tables of the enemies. A class switch tests "slade", "hamir" and "artemis"
// in that order; every other class value takes the last column.
#include "game/enemies/EnemyAttackSets.h"

#include <cstring>

namespace enemies {
namespace {

// These are hero class values, not column numbers: Column turns 2 into 0, 1 into 1 and 3 into 2.
// The four-entry list arrays below follow the column order, while kSkeletonSixth is indexed by the
// class value itself.
constexpr int32_t kSlade = 2, kHamir = 1, kArtemis = 3;
constexpr int32_t E = -4;  // the empty attack, as some chapters list it

struct Fixed {
  const char* id;
  ChapterList set;
};
constexpr Fixed kFixedSets[] = {
    {"dummy", Attacks({0, 6})},
    {"kohler", Attacks({0, 6, 1, 4, 8})},
    {"necromancer", Attacks({21, 31, 30, 23})},
    {"fleet", Attacks({10, 9, 4, 37, 5})},
    {"greed", Attacks({50, 49, 52, 53})},
};

// One pick, the empty attack -4, so the count is 1. kNoAttacks has count 0: a walk by count meets
// an entry here and none there, so the two are not interchangeable.
constexpr ChapterList kEmptyList = Attacks({E});
constexpr ChapterList kNoAttacks = {};

// Both ids share one table; the second is null when the entry serves a single id.
// EnemyChapterTable tests ids[0] to choose the lists by class, so swapping the raccoon or badger
// pair would leave their empty placeholders in place.
struct Tabled {
  const char* ids[2];
  ChapterTable table;
};
// A list per chapter, from chapter 1; the lists by class are filled in by EnemyChapterTable below
// (the entries here are placeholders).
constexpr Tabled kTables[] = {
    {{"raccoon", "corrupted_raccoon"},
     Chapters({Attacks({0, {6, 4}, 1}),
               kNoAttacks,
               kNoAttacks,
               Attacks({0, 15, 33, 43}),
               Attacks({0, 15, 27, 43}),
               Attacks({0, 4, 27, 43})})},
    {{"badger", "corrupted_badger"},
     Chapters({Attacks({0, 35, 22, 43}),
               kNoAttacks,
               kNoAttacks,
               Attacks({0, 35, 33, 43}),
               Attacks({0, 4, 26, 8}),
               Attacks({0, 4, 27, 8})})},
    {{"spearman", nullptr}, Chapters({kEmptyList, Attacks({0, 42, 15, 22}), Attacks({0, 15, 46, 43})})},
    {{"water_digger", "corrupted_water_digger"},
     Chapters({kEmptyList,
               Attacks({0, 40, 37, {4, 15}, 8}),
               Attacks({0, 35, 46, 37, 8}),
               kEmptyList,
               Attacks({0, 48, 45, 34})})},
    {{"insect", nullptr}, Chapters({kEmptyList, Attacks({0, 42, 44, 43}), Attacks({0, 41, 44, 43})})},
    {{"mineral_digger", "corrupted_mineral_digger"},
     Chapters({kEmptyList,
               Attacks({0, {10, 41}, 9, 15, 8}),
               Attacks({0, 47, 45, 8}),
               kEmptyList,
               Attacks({0, 48, 37, 28})})},
    {{"crab", nullptr}, Chapters({kEmptyList, Attacks({0, 10, 9, 43}), Attacks({0, 10, 46, 43})})},
    {{"lava_digger", "corrupted_lava_digger"},
     Chapters({kEmptyList,
               Attacks({0, 3, 37, {4, 41}, 8}),
               Attacks({0, 10, 59, 8}),
               kEmptyList,
               Attacks({0, 48, 44, 29}),
               Attacks({0, 48, 44, 29})})},
    {{"skeleton", nullptr},
     Chapters({kNoAttacks, kNoAttacks, kNoAttacks, Attacks({0, 35, 21, 46}), kNoAttacks, Attacks({0, 4, 21, 51})})},
    {{"graverobber", nullptr},
     Chapters({kNoAttacks,
               kNoAttacks,
               kNoAttacks,
               Attacks({0, 47, 21, 43, 8}),
               Attacks({0, 35, 47, 45, 43}),
               Attacks({0, 35, 47, 45, 43})})},
};

// The column of a class switch: 0 slade, 1 hamir, 2 artemis, 3 every other class.
int32_t Column(int32_t heroClass) {
  // Class 0 and values outside 1..3 end in column 3, so the result is a valid index into a
  // four-entry array whatever the class.
  if (heroClass == kSlade) return 0;
  if (heroClass == kHamir) return 1;
  if (heroClass == kArtemis) return 2;
  return 3;
}

// Chapter 2, by column. Hero class 3 gives column 2: attack 0, one of 42 and 15, then 1 and 43.
constexpr ChapterList kRaccoon2[4] = {Attacks({0, 15, 1, 43}),
                                      Attacks({0, 14, 1, 43}),
                                      Attacks({0, {42, 15}, 1, 43}),
                                      Attacks({0, 4, {1, 9}, 43})};
constexpr ChapterList kRaccoon3[4] = {Attacks({0, 47, 1, 43}),
                                      Attacks({0, 47, 9, 43}),
                                      Attacks({0, 47, 26, 43}),
                                      Attacks({0, 47, 1, 43})};
// The last column has five picks, two of them choices, where the others have four. Each list
// carries its own count, so it must be replaced whole, not pick by pick.
constexpr ChapterList kBadger2[4] = {Attacks({0, {4, 15}, 9, 43}),
                                     Attacks({0, 10, 44, 43}),
                                     Attacks({0, 10, 9, 43}),
                                     Attacks({0, {42, 3}, 1, {4, 22}, 43})};
constexpr ChapterList kBadger3[4] = {Attacks({0, 15, 9, 43}),
                                     Attacks({0, 41, 44, 43, 8}),
                                     Attacks({0, 10, 33, 8}),
                                     Attacks({0, 15, 9, 43})};

// The skeleton's second attack in chapter 6, by class 0..3.
constexpr int32_t kSkeletonSixth[4] = {4, 15, 15, 24};

// The null test must come first, since strcmp may not be given a null pointer.
bool Names(const Tabled& entry, const char* id) {
  for (const char* name : entry.ids) {
    if (name != nullptr && std::strcmp(name, id) == 0) return true;
  }
  return false;
}

}  // namespace

// The result points into the constant table, so it stays valid and the caller must not free it.
// The match is exact and case-sensitive.
const ChapterList* FixedAttackSet(const char* id) {
  for (const Fixed& fixed : kFixedSets) {
    if (std::strcmp(fixed.id, id) == 0) return &fixed.set;
  }
  return nullptr;
}

// Copies the shared entry, then overwrites the lists by class in the caller's copy, so one call's
// class never leaks into the next. Only lists 1, 2 and 5 are replaced, and those entries already
// count six chapters; a shorter table would need its count raised too. On false, `table` is
// untouched. An id of a fixed set also gives false, so only FixedAttackSet tells it from an id for
// the default path.
bool EnemyChapterTable(const char* id, int32_t heroClass, ChapterTable* table) {
  for (const Tabled& entry : kTables) {
    if (!Names(entry, id)) continue;
    *table = entry.table;
    const int32_t column = Column(heroClass);
    if (std::strcmp(entry.ids[0], "raccoon") == 0) {
      table->lists[1] = kRaccoon2[column];
      table->lists[2] = kRaccoon3[column];
    } else if (std::strcmp(entry.ids[0], "badger") == 0) {
      table->lists[1] = kBadger2[column];
      table->lists[2] = kBadger3[column];
    } else if (std::strcmp(id, "skeleton") == 0) {
      // Its switch covers the four classes; any other value keeps the first class's attack.
      table->lists[5].picks[1].first = kSkeletonSixth[heroClass >= 0 && heroClass <= 3 ? heroClass : 0];
    }
    return true;
  }
  return false;
}

ChapterTable DefaultChapterTable(int32_t heroClass, bool firstFloorOfStory) {
  // Built anew on each call because its first list depends on the flag; making it static would
  // freeze the first call's answer. For class 2 the middle attack is 6 with the flag set and 39
  // without; the other columns ignore the flag.
  const ChapterList kSecond[4] = {Attacks({0, firstFloorOfStory ? 6 : 39, 1}),
                                  Attacks({0, {4, 39}, 1, 15}),
                                  Attacks({0, {4, 39}, 1}),
                                  Attacks({0, 39, 1, 4})};
  return Chapters({Attacks({0, {6, 4}, 1}),
                   kSecond[Column(heroClass)],
                   Attacks({0, 40, 1, 43}),
                   Attacks({0, 47, 1, 43}),
                   Attacks({0, 15, 26, 43}),
                   Attacks({0, 4, 27, 43})});
}

}  // namespace enemies
