// The story stats table. A group's rows list specific chapters first; a row for "other"
// chapters serves every chapter that no row of the group names. Within the chosen chapter the
// rows for named heroes come before the one for all others.
#include "game/enemies/EnemyStats.h"

#include <cstring>

namespace enemies {
namespace {

// The numbers are positions as EnemyStatsRow::At counts them. STA and life have no constant here,
// as no row names them as its hard stat.
constexpr int32_t kAtk = 0, kDef = 1, kAcc = 2, kSpd = 3;  // the stat hard difficulty raises
// With no bit set, this mask never passes the test for a chapter's own rows. FindEnemyStatsRow
// recognises it by equality instead.
constexpr uint32_t kOtherChapters = 0;  // chapter mask of the rows for every other chapter
// Bit c stands for chapter c, so chapter 1 is bit 1 and bit 0 belongs to no chapter. Masks can be
// joined: Ch(4) | Ch(5) is 16 + 32 = 48.
constexpr uint32_t Ch(int32_t c) { return 1u << c; }
constexpr uint32_t kAllChapters = 0xFFFFFFFFu;  // "any": also names every chapter itself

// The bit position is the hero class value, which lets the lookup build its mask as 1 <<
// heroClass. These are masks, not class values: kSlade is 4 here but 2 in EnemyAttackSets.cpp.
constexpr uint32_t kFleet = 1u << 0, kHamir = 1u << 1, kSlade = 1u << 2, kArtemis = 1u << 3;
// A row with this bit fits whatever the hero, named classes included. It must therefore stand
// after the chapter's rows for named heroes, or it would hide them.
constexpr uint32_t kOthers = 1u << 31;  // also matches a hero value outside the four classes

// Both masks must fit for a row to be taken, and the first such row in its array wins.
struct Row {
  uint32_t chapters;
  uint32_t heroes;
  EnemyStatsRow stats;
};

struct Group {
  const char* ids[2];
  const Row* rows;
  int32_t count;
};

// Chapter 1 has no row of its own and takes the last one. In chapter 2, hero class 3 passes over
// the Slade and Hamir rows and gets ATK 2, DEF 3 from the row for others.
constexpr Row kWeasel[] = {
    {Ch(2), kSlade, {.atk = 1, .def = 2, .acc = 2, .spd = 1, .sta = 1, .life = 2, .hard = kAtk}},
    {Ch(2), kHamir, {.atk = 2, .def = 2, .acc = 2, .spd = 1, .sta = 1, .life = 2, .hard = kAtk}},
    {Ch(2), kOthers, {.atk = 2, .def = 3, .acc = 2, .spd = 1, .sta = 1, .life = 2, .hard = kAtk}},
    {Ch(3), kSlade, {.atk = 2, .def = 2, .acc = 3, .spd = 3, .sta = 2, .life = 2, .hard = kDef}},
    {Ch(3), kHamir, {.atk = 3, .def = 4, .acc = 2, .spd = 3, .sta = 2, .life = 2, .hard = kSpd}},
    {Ch(3), kOthers, {.atk = 3, .def = 3, .acc = 2, .spd = 1, .sta = 2, .life = 2, .hard = kSpd}},
    {Ch(4), kOthers, {.atk = 4, .def = 4, .acc = 3, .spd = 3, .sta = 1, .life = 2, .hard = kSpd}},
    {Ch(5), kOthers, {.atk = 5, .def = 4, .acc = 3, .spd = 4, .sta = 2, .life = 2, .hard = kAcc}},
    {Ch(6), kSlade, {.atk = 3, .def = 3, .acc = 3, .spd = 3, .sta = 2, .life = 2, .hard = kSpd}},
    {Ch(6), kHamir, {.atk = 3, .def = 3, .acc = 3, .spd = 2, .sta = 2, .life = 2, .hard = kSpd}},
    {Ch(6), kArtemis, {.atk = 4, .def = 3, .acc = 3, .spd = 2, .sta = 2, .life = 2, .hard = kSpd}},
    {Ch(6), kOthers, {.atk = 3, .def = 4, .acc = 3, .spd = 3, .sta = 2, .life = 2, .hard = kSpd}},
    {kOtherChapters, kOthers, {.atk = 1, .def = 1, .acc = 1, .spd = 2, .sta = 1, .life = 2, .hard = kAtk}},
};
constexpr Row kRaccoon[] = {
    {Ch(2), kSlade, {.atk = 1, .def = 2, .acc = 2, .spd = 2, .sta = 2, .life = 3, .hard = kSpd}},
    {Ch(2), kHamir, {.atk = 3, .def = 3, .acc = 2, .spd = 3, .sta = 2, .life = 3, .hard = kAtk}},
    {Ch(2), kOthers, {.atk = 3, .def = 3, .acc = 2, .spd = 1, .sta = 2, .life = 3, .hard = kDef}},
    {Ch(3), kSlade, {.atk = 3, .def = 4, .acc = 3, .spd = 3, .sta = 3, .life = 3, .hard = kAtk}},
    {Ch(3), kHamir, {.atk = 4, .def = 4, .acc = 3, .spd = 3, .sta = 2, .life = 3, .hard = kAtk}},
    {Ch(3), kOthers, {.atk = 3, .def = 4, .acc = 2, .spd = 2, .sta = 2, .life = 3, .hard = kSpd}},
    {Ch(4), kOthers, {.atk = 4, .def = 3, .acc = 3, .spd = 4, .sta = 2, .life = 3, .hard = kSpd}},
    {Ch(5), kOthers, {.atk = 5, .def = 3, .acc = 3, .spd = 4, .sta = 2, .life = 3, .hard = kDef}},
    {Ch(6), kSlade, {.atk = 3, .def = 2, .acc = 3, .spd = 3, .sta = 2, .life = 3, .hard = kSpd}},
    {Ch(6), kHamir, {.atk = 2, .def = 3, .acc = 3, .spd = 2, .sta = 2, .life = 3, .hard = kSpd}},
    {Ch(6), kArtemis, {.atk = 3, .def = 3, .acc = 3, .spd = 2, .sta = 2, .life = 3, .hard = kSpd}},
    {Ch(6), kOthers, {.atk = 3, .def = 2, .acc = 3, .spd = 3, .sta = 2, .life = 3, .hard = kSpd}},
    {kOtherChapters, kOthers, {.atk = 1, .def = 2, .acc = 2, .spd = 1, .sta = 2, .life = 3, .hard = kSpd}},
};
constexpr Row kBadger[] = {
    {Ch(2), kSlade, {.atk = 2, .def = 2, .acc = 2, .spd = 3, .sta = 2, .life = 3, .hard = kSpd}},
    {Ch(2), kHamir, {.atk = 4, .def = 2, .acc = 3, .spd = 3, .sta = 2, .life = 3, .hard = kAtk}},
    {Ch(2), kOthers, {.atk = 3, .def = 2, .acc = 3, .spd = 2, .sta = 2, .life = 3, .hard = kAtk}},
    {Ch(3), kSlade, {.atk = 4, .def = 3, .acc = 3, .spd = 4, .sta = 3, .life = 3, .hard = kSpd}},
    {Ch(3), kHamir, {.atk = 5, .def = 4, .acc = 3, .spd = 4, .sta = 2, .life = 3, .hard = kDef}},
    {Ch(3), kOthers, {.atk = 5, .def = 4, .acc = 2, .spd = 3, .sta = 2, .life = 3, .hard = kSpd}},
    {Ch(4), kOthers, {.atk = 5, .def = 3, .acc = 3, .spd = 4, .sta = 2, .life = 3, .hard = kAtk}},
    {Ch(5), kOthers, {.atk = 5, .def = 4, .acc = 3, .spd = 5, .sta = 2, .life = 3, .hard = kDef}},
    {Ch(6), kSlade, {.atk = 3, .def = 3, .acc = 3, .spd = 3, .sta = 2, .life = 3, .hard = kSpd}},
    {Ch(6), kHamir, {.atk = 3, .def = 3, .acc = 3, .spd = 2, .sta = 2, .life = 3, .hard = kSpd}},
    {Ch(6), kArtemis, {.atk = 4, .def = 3, .acc = 3, .spd = 2, .sta = 2, .life = 3, .hard = kSpd}},
    {Ch(6), kOthers, {.atk = 3, .def = 3, .acc = 3, .spd = 3, .sta = 2, .life = 3, .hard = kSpd}},
    {kOtherChapters, kOthers, {.atk = 2, .def = 1, .acc = 2, .spd = 2, .sta = 2, .life = 3, .hard = kDef}},
};
// With every chapter bit set, the row serves chapters 1 to 6 as their own, and the lookup accepts
// the mask by equality for a chapter outside that range.
constexpr Row kKohler[] = {
    {kAllChapters, kOthers, {.atk = 0, .def = 0, .acc = 0, .spd = 0, .sta = 3, .life = 4, .hard = kSpd}},
};
// Chapters 4 and 5 share one row. Chapter 6 is not named, so it drops back to the same row as
// chapters 1 and 2.
constexpr Row kSpearman[] = {
    {Ch(3), kOthers, {.atk = 4, .def = 4, .acc = 3, .spd = 2, .sta = 2, .life = 2, .hard = kSpd}},
    {Ch(4) | Ch(5), kOthers, {.atk = 4, .def = 5, .acc = 5, .spd = 6, .sta = 4, .life = 2, .hard = kSpd}},
    {kOtherChapters, kOthers, {.atk = 2, .def = 3, .acc = 3, .spd = 2, .sta = 2, .life = 2, .hard = kSpd}},
};
constexpr Row kInsect[] = {
    {Ch(3), kOthers, {.atk = 3, .def = 4, .acc = 2, .spd = 5, .sta = 3, .life = 2, .hard = kAtk}},
    {Ch(4), kOthers, {.atk = 5, .def = 4, .acc = 4, .spd = 5, .sta = 4, .life = 2, .hard = kDef}},
    {kOtherChapters, kOthers, {.atk = 2, .def = 3, .acc = 2, .spd = 2, .sta = 2, .life = 2, .hard = kSpd}},
};
constexpr Row kCrab[] = {
    {Ch(3), kOthers, {.atk = 4, .def = 6, .acc = 2, .spd = 3, .sta = 4, .life = 2, .hard = kAtk}},
    {Ch(4), kOthers, {.atk = 5, .def = 5, .acc = 4, .spd = 3, .sta = 4, .life = 2, .hard = kSpd}},
    {kOtherChapters, kOthers, {.atk = 2, .def = 4, .acc = 2, .spd = 3, .sta = 4, .life = 2, .hard = kAtk}},
};
// Chapter 4 is not named and takes the last row, so ATK runs 5, 3, 4 over chapters 3, 4 and 5.
// Adding a row for a chapter takes that chapter away from the last row for all heroes.
constexpr Row kWaterDigger[] = {
    {Ch(3), kOthers, {.atk = 5, .def = 4, .acc = 4, .spd = 1, .sta = 2, .life = 3, .hard = kSpd}},
    {Ch(5), kOthers, {.atk = 4, .def = 4, .acc = 3, .spd = 2, .sta = 2, .life = 3, .hard = kDef}},
    {kOtherChapters, kOthers, {.atk = 3, .def = 2, .acc = 3, .spd = 0, .sta = 2, .life = 3, .hard = kSpd}},
};
constexpr Row kLavaDigger[] = {
    {Ch(3), kOthers, {.atk = 3, .def = 4, .acc = 3, .spd = 3, .sta = 2, .life = 3, .hard = kSpd}},
    {Ch(5), kOthers, {.atk = 4, .def = 4, .acc = 3, .spd = 4, .sta = 2, .life = 3, .hard = kDef}},
    {Ch(6), kOthers, {.atk = 3, .def = 3, .acc = 3, .spd = 3, .sta = 2, .life = 3, .hard = kSpd}},
    {kOtherChapters, kOthers, {.atk = 2, .def = 3, .acc = 2, .spd = 2, .sta = 2, .life = 3, .hard = kSpd}},
};
constexpr Row kMineralDigger[] = {
    {Ch(3), kOthers, {.atk = 5, .def = 1, .acc = 2, .spd = 4, .sta = 2, .life = 3, .hard = kSpd}},
    {Ch(5), kOthers, {.atk = 6, .def = 3, .acc = 3, .spd = 4, .sta = 2, .life = 3, .hard = kSpd}},
    {kOtherChapters, kOthers, {.atk = 4, .def = 2, .acc = 3, .spd = 2, .sta = 2, .life = 3, .hard = kAtk}},
};
// Chapter 6 names the four classes and has no row for others. A hero value outside 0..3 finds
// nothing there, and the last row does not step in because the chapter has rows of its own.
constexpr Row kSkeleton[] = {
    {Ch(6), kFleet, {.atk = 2, .def = 1, .acc = 2, .spd = 2, .sta = 0, .life = 2, .hard = kSpd}},
    {Ch(6), kSlade, {.atk = 2, .def = 2, .acc = 1, .spd = 2, .sta = 0, .life = 2, .hard = kSpd}},
    {Ch(6), kHamir, {.atk = 3, .def = 2, .acc = 2, .spd = 1, .sta = 0, .life = 2, .hard = kSpd}},
    {Ch(6), kArtemis, {.atk = 2, .def = 2, .acc = 1, .spd = 2, .sta = 0, .life = 2, .hard = kSpd}},
    {kOtherChapters, kOthers, {.atk = 1, .def = 1, .acc = 0, .spd = 1, .sta = 0, .life = 2, .hard = kSpd}},
};
constexpr Row kGraverobber[] = {
    {Ch(6), kSlade | kHamir, {.atk = 3, .def = 3, .acc = 2, .spd = 3, .sta = 2, .life = 3, .hard = kSpd}},
    {Ch(6), kArtemis | kFleet, {.atk = 3, .def = 4, .acc = 2, .spd = 3, .sta = 2, .life = 3, .hard = kAcc}},
    {kOtherChapters, kOthers, {.atk = 3, .def = 4, .acc = 2, .spd = 3, .sta = 2, .life = 3, .hard = kDef}},
};
// No row covers hero class 0 or a value outside the four classes, so for those the lookup gives
// null with `listed` true, whatever the chapter.
constexpr Row kFleetOpponent[] = {
    {kAllChapters, kSlade, {.atk = 3, .def = 4, .acc = 3, .spd = 5, .sta = 10, .life = 3, .hard = kSpd}},
    {kAllChapters, kHamir, {.atk = 4, .def = 4, .acc = 3, .spd = 2, .sta = 10, .life = 3, .hard = kAtk}},
    {kAllChapters, kArtemis, {.atk = 5, .def = 4, .acc = 3, .spd = 4, .sta = 10, .life = 3, .hard = kDef}},
};
constexpr Row kNecromancer[] = {
    {kAllChapters, kOthers, {.atk = 5, .def = 4, .acc = 2, .spd = 4, .sta = 2, .life = 4, .hard = kAcc}},
};
constexpr Row kGreed[] = {
    {kAllChapters, kOthers, {.atk = 2, .def = 2, .acc = 2, .spd = 2, .sta = 2, .life = 4, .hard = kAtk}},
};

// Expands to two initializers, the row pointer and the row count, so the count follows the array
// when rows are added. It needs the array itself: on a pointer, sizeof would give a wrong count.
#define KV_ROWS(rows) rows, int32_t(sizeof(rows) / sizeof(rows[0]))
// The search stops at the first group that names the id, so an id must not appear in two groups:
// the later one would never be read.
constexpr Group kGroups[] = {
    {{"weasel", "corrupted_weasel"}, KV_ROWS(kWeasel)},
    {{"raccoon", "corrupted_raccoon"}, KV_ROWS(kRaccoon)},
    {{"badger", "corrupted_badger"}, KV_ROWS(kBadger)},
    {{"kohler", nullptr}, KV_ROWS(kKohler)},
    {{"spearman", nullptr}, KV_ROWS(kSpearman)},
    {{"insect", nullptr}, KV_ROWS(kInsect)},
    {{"crab", nullptr}, KV_ROWS(kCrab)},
    {{"water_digger", "corrupted_water_digger"}, KV_ROWS(kWaterDigger)},
    {{"lava_digger", "corrupted_lava_digger"}, KV_ROWS(kLavaDigger)},
    {{"mineral_digger", "corrupted_mineral_digger"}, KV_ROWS(kMineralDigger)},
    {{"skeleton", nullptr}, KV_ROWS(kSkeleton)},
    {{"graverobber", nullptr}, KV_ROWS(kGraverobber)},
    {{"fleet", nullptr}, KV_ROWS(kFleetOpponent)},
    {{"necromancer", nullptr}, KV_ROWS(kNecromancer)},
    {{"greed", nullptr}, KV_ROWS(kGreed)},
};
#undef KV_ROWS

// A group with a single id has null in second place, which must not reach strcmp.
bool Names(const Group& group, const char* id) {
  for (const char* name : group.ids) {
    if (name != nullptr && std::strcmp(name, id) == 0) return true;
  }
  return false;
}

}  // namespace

// Finds the id's group, decides whether the chapter has its own rows, then returns the first row
// that fits chapter and hero. Null with `listed` false means an unknown id; null with `listed`
// true means a known id without a fitting row. The row belongs to the constant table and stays
// valid. Its values are not yet raised for hard difficulty; `hard` only says which stat that
// concerns.
const EnemyStatsRow* FindEnemyStatsRow(const char* id, int32_t chapter, int32_t heroClass, bool* listed) {
  *listed = false;
  for (const Group& group : kGroups) {
    if (!Names(group, id)) continue;
    *listed = true;
    // The chapter's own rows when the group has any, else the rows for every other chapter.
    const uint32_t own = chapter >= 1 && chapter <= 6 ? Ch(chapter) : 0;
    // This needs a pass of its own: whether the rows for other chapters apply depends on the whole
    // group, not on the row at hand. Only the chapter counts here, not the hero, so a chapter with
    // rows for other heroes alone still shuts out the general rows.
    bool hasOwn = false;
    for (int32_t i = 0; i < group.count; ++i) hasOwn = hasOwn || (group.rows[i].chapters & own) != 0;
    // A class outside 0..3 gives an empty mask, which only rows with kOthers can match. The range
    // test also keeps the shift within the width of the mask.
    const uint32_t hero = heroClass >= 0 && heroClass <= 3 ? (1u << heroClass) : 0;
    for (int32_t i = 0; i < group.count; ++i) {
      const Row& row = group.rows[i];
      // Both equality tests belong to the branch without own rows. For a weasel in chapter 5, own
      // is 32, so only the Ch(5) row fits; in chapter 1 own is 2, no row has that bit, and the
      // kOtherChapters row fits.
      const bool chapterFits = hasOwn ? (row.chapters & own) != 0 : row.chapters == kOtherChapters ||
                                                                         row.chapters == kAllChapters;
      // Array order decides between rows that both fit, as when a named hero's row and the row for
      // others serve the same chapter.
      if (chapterFits && ((row.heroes & hero) != 0 || (row.heroes & kOthers) != 0)) return &row.stats;
    }
    // Ends the search in the id's own group; `listed` stays true so the caller can tell this from
    // an id without rows.
    return nullptr;
  }
  return nullptr;
}

}  // namespace enemies
