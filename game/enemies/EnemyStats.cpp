// The story stats table. A group's rows list specific chapters first; a row for "other"
// chapters serves every chapter that no row of the group names. Within the chosen chapter the
// rows for named heroes come before the one for all others.
#include "game/enemies/EnemyStats.h"

#include <cstring>

namespace enemies {
namespace {

constexpr uint32_t kOtherChapters = 0;  // chapter mask of the rows for every other chapter
constexpr uint32_t Ch(int32_t c) { return 1u << c; }
constexpr uint32_t kAllChapters = 0xFFFFFFFFu;  // "any": also names every chapter itself

constexpr uint32_t kFleet = 1u << 0, kHamir = 1u << 1, kSlade = 1u << 2, kArtemis = 1u << 3;
constexpr uint32_t kOthers = 1u << 31;  // also matches a hero value outside the four classes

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

constexpr Row kWeasel[] = {
    {Ch(2), kSlade, {{1, 2, 2, 1, 1, 2}, 0}},   {Ch(2), kHamir, {{2, 2, 2, 1, 1, 2}, 0}},
    {Ch(2), kOthers, {{2, 3, 2, 1, 1, 2}, 0}},  {Ch(3), kSlade, {{2, 2, 3, 3, 2, 2}, 1}},
    {Ch(3), kHamir, {{3, 4, 2, 3, 2, 2}, 3}},   {Ch(3), kOthers, {{3, 3, 2, 1, 2, 2}, 3}},
    {Ch(4), kOthers, {{4, 4, 3, 3, 1, 2}, 3}},  {Ch(5), kOthers, {{5, 4, 3, 4, 2, 2}, 2}},
    {Ch(6), kSlade, {{3, 3, 3, 3, 2, 2}, 3}},   {Ch(6), kHamir, {{3, 3, 3, 2, 2, 2}, 3}},
    {Ch(6), kArtemis, {{4, 3, 3, 2, 2, 2}, 3}}, {Ch(6), kOthers, {{3, 4, 3, 3, 2, 2}, 3}},
    {kOtherChapters, kOthers, {{1, 1, 1, 2, 1, 2}, 0}},
};
constexpr Row kRaccoon[] = {
    {Ch(2), kSlade, {{1, 2, 2, 2, 2, 3}, 3}},   {Ch(2), kHamir, {{3, 3, 2, 3, 2, 3}, 0}},
    {Ch(2), kOthers, {{3, 3, 2, 1, 2, 3}, 1}},  {Ch(3), kSlade, {{3, 4, 3, 3, 3, 3}, 0}},
    {Ch(3), kHamir, {{4, 4, 3, 3, 2, 3}, 0}},   {Ch(3), kOthers, {{3, 4, 2, 2, 2, 3}, 3}},
    {Ch(4), kOthers, {{4, 3, 3, 4, 2, 3}, 3}},  {Ch(5), kOthers, {{5, 3, 3, 4, 2, 3}, 1}},
    {Ch(6), kSlade, {{3, 2, 3, 3, 2, 3}, 3}},   {Ch(6), kHamir, {{2, 3, 3, 2, 2, 3}, 3}},
    {Ch(6), kArtemis, {{3, 3, 3, 2, 2, 3}, 3}}, {Ch(6), kOthers, {{3, 2, 3, 3, 2, 3}, 3}},
    {kOtherChapters, kOthers, {{1, 2, 2, 1, 2, 3}, 3}},
};
constexpr Row kBadger[] = {
    {Ch(2), kSlade, {{2, 2, 2, 3, 2, 3}, 3}},   {Ch(2), kHamir, {{4, 2, 3, 3, 2, 3}, 0}},
    {Ch(2), kOthers, {{3, 2, 3, 2, 2, 3}, 0}},  {Ch(3), kSlade, {{4, 3, 3, 4, 3, 3}, 3}},
    {Ch(3), kHamir, {{5, 4, 3, 4, 2, 3}, 1}},   {Ch(3), kOthers, {{5, 4, 2, 3, 2, 3}, 3}},
    {Ch(4), kOthers, {{5, 3, 3, 4, 2, 3}, 0}},  {Ch(5), kOthers, {{5, 4, 3, 5, 2, 3}, 1}},
    {Ch(6), kSlade, {{3, 3, 3, 3, 2, 3}, 3}},   {Ch(6), kHamir, {{3, 3, 3, 2, 2, 3}, 3}},
    {Ch(6), kArtemis, {{4, 3, 3, 2, 2, 3}, 3}}, {Ch(6), kOthers, {{3, 3, 3, 3, 2, 3}, 3}},
    {kOtherChapters, kOthers, {{2, 1, 2, 2, 2, 3}, 1}},
};
constexpr Row kKohler[] = {{kAllChapters, kOthers, {{0, 0, 0, 0, 3, 4}, 3}}};
constexpr Row kSpearman[] = {
    {Ch(3), kOthers, {{4, 4, 3, 2, 2, 2}, 3}},
    {Ch(4) | Ch(5), kOthers, {{4, 5, 5, 6, 4, 2}, 3}},
    {kOtherChapters, kOthers, {{2, 3, 3, 2, 2, 2}, 3}},
};
constexpr Row kInsect[] = {
    {Ch(3), kOthers, {{3, 4, 2, 5, 3, 2}, 0}},
    {Ch(4), kOthers, {{5, 4, 4, 5, 4, 2}, 1}},
    {kOtherChapters, kOthers, {{2, 3, 2, 2, 2, 2}, 3}},
};
constexpr Row kCrab[] = {
    {Ch(3), kOthers, {{4, 6, 2, 3, 4, 2}, 0}},
    {Ch(4), kOthers, {{5, 5, 4, 3, 4, 2}, 3}},
    {kOtherChapters, kOthers, {{2, 4, 2, 3, 4, 2}, 0}},
};
constexpr Row kWaterDigger[] = {
    {Ch(3), kOthers, {{5, 4, 4, 1, 2, 3}, 3}},
    {Ch(5), kOthers, {{4, 4, 3, 2, 2, 3}, 1}},
    {kOtherChapters, kOthers, {{3, 2, 3, 0, 2, 3}, 3}},
};
constexpr Row kLavaDigger[] = {
    {Ch(3), kOthers, {{3, 4, 3, 3, 2, 3}, 3}},
    {Ch(5), kOthers, {{4, 4, 3, 4, 2, 3}, 1}},
    {Ch(6), kOthers, {{3, 3, 3, 3, 2, 3}, 3}},
    {kOtherChapters, kOthers, {{2, 3, 2, 2, 2, 3}, 3}},
};
constexpr Row kMineralDigger[] = {
    {Ch(3), kOthers, {{5, 1, 2, 4, 2, 3}, 3}},
    {Ch(5), kOthers, {{6, 3, 3, 4, 2, 3}, 3}},
    {kOtherChapters, kOthers, {{4, 2, 3, 2, 2, 3}, 0}},
};
constexpr Row kSkeleton[] = {
    {Ch(6), kFleet, {{2, 1, 2, 2, 0, 2}, 3}},   {Ch(6), kSlade, {{2, 2, 1, 2, 0, 2}, 3}},
    {Ch(6), kHamir, {{3, 2, 2, 1, 0, 2}, 3}},   {Ch(6), kArtemis, {{2, 2, 1, 2, 0, 2}, 3}},
    {kOtherChapters, kOthers, {{1, 1, 0, 1, 0, 2}, 3}},
};
constexpr Row kGraverobber[] = {
    {Ch(6), kSlade | kHamir, {{3, 3, 2, 3, 2, 3}, 3}},
    {Ch(6), kArtemis | kFleet, {{3, 4, 2, 3, 2, 3}, 2}},
    {kOtherChapters, kOthers, {{3, 4, 2, 3, 2, 3}, 1}},
};
constexpr Row kFleetOpponent[] = {
    {kAllChapters, kSlade, {{3, 4, 3, 5, 10, 3}, 3}},
    {kAllChapters, kHamir, {{4, 4, 3, 2, 10, 3}, 0}},
    {kAllChapters, kArtemis, {{5, 4, 3, 4, 10, 3}, 1}},
};
constexpr Row kNecromancer[] = {{kAllChapters, kOthers, {{5, 4, 2, 4, 2, 4}, 2}}};
constexpr Row kGreed[] = {{kAllChapters, kOthers, {{2, 2, 2, 2, 2, 4}, 0}}};

#define KV_ROWS(rows) rows, int32_t(sizeof(rows) / sizeof(rows[0]))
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

bool Names(const Group& group, const char* id) {
  for (const char* name : group.ids) {
    if (name != nullptr && std::strcmp(name, id) == 0) return true;
  }
  return false;
}

}  // namespace

const EnemyStatsRow* FindEnemyStatsRow(const char* id, int32_t chapter, int32_t heroClass, bool* listed) {
  *listed = false;
  for (const Group& group : kGroups) {
    if (!Names(group, id)) continue;
    *listed = true;
    // The chapter's own rows when the group has any, else the rows for every other chapter.
    const uint32_t own = chapter >= 1 && chapter <= 6 ? Ch(chapter) : 0;
    bool hasOwn = false;
    for (int32_t i = 0; i < group.count; ++i) hasOwn = hasOwn || (group.rows[i].chapters & own) != 0;
    const uint32_t hero = heroClass >= 0 && heroClass <= 3 ? (1u << heroClass) : 0;
    for (int32_t i = 0; i < group.count; ++i) {
      const Row& row = group.rows[i];
      const bool chapterFits = hasOwn ? (row.chapters & own) != 0 : row.chapters == kOtherChapters ||
                                                                         row.chapters == kAllChapters;
      if (chapterFits && ((row.heroes & hero) != 0 || (row.heroes & kOthers) != 0)) return &row.stats;
    }
    return nullptr;
  }
  return nullptr;
}

}  // namespace enemies
