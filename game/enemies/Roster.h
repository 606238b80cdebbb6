// The combatants, heroes and opponents: one row each with every fact the enemy scripts keep of it
// as one value. A fact left out is one the scripts do not list for it (they answer as for an id
// their table lacks). The facts kept by chapter and hero (stats, attack sets) and those of other
// areas (effect anchors, figures, sprites) are listed per combatant in EnemyFacts.md.
#pragma once
#include <cstdint>
#include <optional>

#include "game/enemies/EnemyAbilities.h"

namespace enemies {

struct Combatant {
  const char* id;
  int32_t nameText;                     // its display name
  const char* code = nullptr;           // its one character (UTF-8) in the fixed floor layouts
  std::optional<int32_t> gold;          // the gold it carries
  std::optional<int32_t> challengeTier; // 1..3: the challenge floors that draw it
  std::optional<int32_t> impactFrame;   // the frame of its attack where the hit lands (from 1)
  int32_t ability = kNoAbility;         // its innate ability, where impactFrame is listed
  std::optional<int32_t> advanceChance; // the chance in 100 a turn of its advanced behaviour
  bool chapterBonus = true;             // the later chapters raise that chance
  bool challengeStoryStats = false;     // a challenge run keeps its story stats (the bosses)
  std::optional<int32_t> challengeLife; // its life in a challenge run, where not the hero's base
};

// Compared in this order by every lookup; the names are texts 700..725.
inline constexpr Combatant kCombatants[] = {
    {.id = "fleet", .nameText = 700, .code = "\u2463", .gold = 10,
     .impactFrame = 12, .advanceChance = 40},
    {.id = "slade", .nameText = 701},
    {.id = "artemis", .nameText = 702},
    {.id = "hamir", .nameText = 703},
    {.id = "dummy", .nameText = 704, .impactFrame = 7},
    {.id = "weasel", .nameText = 705, .code = "0", .gold = 3,
     .challengeTier = 1, .impactFrame = 4, .advanceChance = 10, .challengeLife = 2},
    {.id = "raccoon", .nameText = 706, .code = "1", .gold = 5,
     .challengeTier = 1, .impactFrame = 6, .advanceChance = 15},
    {.id = "badger", .nameText = 707, .code = "2", .gold = 5,
     .challengeTier = 2, .impactFrame = 8, .advanceChance = 25},
    {.id = "spearman", .nameText = 708, .code = "3", .gold = 3,
     .challengeTier = 2, .impactFrame = 10, .ability = 8, .advanceChance = 25, .challengeLife = 2},
    {.id = "water_digger", .nameText = 709, .code = "6", .gold = 8,
     .challengeTier = 3, .impactFrame = 6, .ability = 9, .advanceChance = 35},
    {.id = "crab", .nameText = 710, .code = "4", .gold = 3,
     .challengeTier = 2, .impactFrame = 6, .ability = 6, .advanceChance = 25, .challengeLife = 2},
    {.id = "lava_digger", .nameText = 711, .code = "7", .gold = 8,
     .challengeTier = 3, .impactFrame = 6, .ability = 9, .advanceChance = 35},
    {.id = "insect", .nameText = 712, .code = "5", .gold = 3,
     .challengeTier = 2, .impactFrame = 15, .ability = 10, .advanceChance = 25, .challengeLife = 2},
    {.id = "mineral_digger", .nameText = 713, .code = "8", .gold = 8,
     .challengeTier = 3, .impactFrame = 6, .ability = 9, .advanceChance = 35},
    {.id = "skeleton", .nameText = 714, .code = "9", .gold = 5,
     .challengeTier = 1, .impactFrame = 6, .ability = 4, .advanceChance = 15, .challengeLife = 2},
    {.id = "graverobber", .nameText = 715, .code = "=", .gold = 8,
     .challengeTier = 3, .impactFrame = 8, .ability = 3, .advanceChance = 35},
    {.id = "kohler", .nameText = 716, .code = "\u2462", .gold = 10,
     .challengeTier = 3, .impactFrame = 14, .ability = 4, .advanceChance = 40, .challengeStoryStats = true},
    {.id = "necromancer", .nameText = 717, .code = "\u2464", .gold = 10,
     .challengeTier = 1, .impactFrame = 10, .advanceChance = 70, .chapterBonus = false, .challengeStoryStats = true},
    {.id = "greed", .nameText = 718, .code = "\u2468", .gold = 10,
     .challengeTier = 1, .impactFrame = 13, .ability = 12, .advanceChance = 70, .chapterBonus = false,
     .challengeStoryStats = true},
    {.id = "corrupted_weasel", .nameText = 719, .code = "\u24EA", .gold = 10,
     .challengeTier = 2, .impactFrame = 4, .ability = 5, .advanceChance = 25, .challengeLife = 2},
    {.id = "corrupted_raccoon", .nameText = 720, .code = "\u2460", .gold = 10,
     .challengeTier = 2, .impactFrame = 6, .ability = 5, .advanceChance = 25},
    {.id = "corrupted_badger", .nameText = 721, .code = "\u2461", .gold = 10,
     .challengeTier = 2, .impactFrame = 8, .ability = 5, .advanceChance = 25},
    {.id = "corrupted_water_digger", .nameText = 722, .code = "\u2465", .gold = 10,
     .challengeTier = 3, .impactFrame = 8, .ability = 9, .advanceChance = 35},
    {.id = "corrupted_lava_digger", .nameText = 723, .code = "\u2466", .gold = 10,
     .challengeTier = 3, .impactFrame = 6, .ability = 9, .advanceChance = 35},
    {.id = "corrupted_mineral_digger", .nameText = 724, .code = "\u2467", .gold = 10,
     .challengeTier = 3, .impactFrame = 8, .ability = 9, .advanceChance = 35},
    {.id = "chest", .nameText = 725},
};

// The row of an id, by the scripts' equality, or null (no row matches a value that is no string).
inline const Combatant* FindCombatant(const ksl::Value& id) {
  for (const Combatant& combatant : kCombatants) {
    if (id == ksl::Value(combatant.id)) return &combatant;
  }
  return nullptr;
}

}  // namespace enemies
