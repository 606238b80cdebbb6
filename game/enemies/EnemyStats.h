// The story stats of the enemies: rows by id group, chapter and hero, each with the six values
// (ATK, DEF, ACC, SPD, STA, life) and the stat that hard difficulty raises.
#pragma once
#include <cstdint>

namespace enemies {

constexpr int32_t kStatsSize = 6;
constexpr int32_t kLife = 5;

struct EnemyStatsRow {
  int32_t atk, def, acc, spd, sta, life;
  int32_t hard;  // the stat hard difficulty raises: 0 ATK .. 3 SPD

  // The value at position i of the stats array, ATK 0 .. life kLife.
  constexpr int32_t At(int32_t i) const {
    const int32_t values[kStatsSize] = {atk, def, acc, spd, sta, life};
    return values[i];
  }
};

// The row for the id, chapter and hero class (the values as the game holds them), or null when
// the id has rows but none for that chapter and hero. `listed` tells whether the id has rows.
const EnemyStatsRow* FindEnemyStatsRow(const char* id, int32_t chapter, int32_t heroClass, bool* listed);

// The row an id gets when the table has none for it: the weakest regular enemy's.
inline constexpr EnemyStatsRow kFallbackStatsRow = {.atk = 1, .def = 1, .acc = 1, .spd = 2, .sta = 1, .life = 2, .hard = 0};

}  // namespace enemies
