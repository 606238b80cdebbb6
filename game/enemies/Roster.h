// The combatant ids: heroes and opponents, with their one-character enemy codes (as the fixed
// floor layouts write them) and the text ids of their display names.
#pragma once
#include <cstdint>

namespace enemies {

struct Combatant {
  const char* id;
  int32_t nameText;
};

// In the order the display-name lookup compares them; the texts run 700..725.
inline constexpr Combatant kRoster[] = {
    {"fleet", 700},
    {"slade", 701},
    {"artemis", 702},
    {"hamir", 703},
    {"dummy", 704},
    {"weasel", 705},
    {"raccoon", 706},
    {"badger", 707},
    {"spearman", 708},
    {"water_digger", 709},
    {"crab", 710},
    {"lava_digger", 711},
    {"insect", 712},
    {"mineral_digger", 713},
    {"skeleton", 714},
    {"graverobber", 715},
    {"kohler", 716},
    {"necromancer", 717},
    {"greed", 718},
    {"corrupted_weasel", 719},
    {"corrupted_raccoon", 720},
    {"corrupted_badger", 721},
    {"corrupted_water_digger", 722},
    {"corrupted_lava_digger", 723},
    {"corrupted_mineral_digger", 724},
    {"chest", 725},
};

struct EnemyCode {
  const char* code;  // UTF-8, one character
  const char* id;
};

// In the order the code lookup compares them.
inline constexpr EnemyCode kEnemyCodes[] = {
    {"0", "weasel"},
    {"1", "raccoon"},
    {"2", "badger"},
    {"3", "spearman"},
    {"4", "crab"},
    {"5", "insect"},
    {"6", "water_digger"},
    {"7", "lava_digger"},
    {"8", "mineral_digger"},
    {"9", "skeleton"},
    {"=", "graverobber"},
    {"\u24EA", "corrupted_weasel"},
    {"\u2460", "corrupted_raccoon"},
    {"\u2461", "corrupted_badger"},
    {"\u2462", "kohler"},
    {"\u2463", "fleet"},
    {"\u2464", "necromancer"},
    {"\u2465", "corrupted_water_digger"},
    {"\u2466", "corrupted_lava_digger"},
    {"\u2467", "corrupted_mineral_digger"},
    {"\u2468", "greed"},
};

}  // namespace enemies
