// The four playable characters: name (the stem of the hero's sprite names), the frame of the
// attack animation at which the hero's attack lands, the next class of the switch in battle,
// the base stats (ATK, DEF, ACC, SPD, STA) and the passive icon with its texts.
#pragma once
#include <cstdint>

namespace battle {

struct CharacterClass {
  const char* name;
  int32_t impactFrame;
  int32_t next;
  int32_t stats[5];
  int32_t passiveIcon;
  int32_t passiveName;  // text ids
  int32_t passiveDesc;
};

inline constexpr CharacterClass kCharacterClasses[4] = {
    {"fleet", 10, 2, {1, 2, 2, 3, 10}, 32, 3065, 3066},
    {"hamir", 5, 3, {2, 2, 2, 1, 8}, 29, 3057, 3058},
    {"slade", 5, 1, {2, 1, 2, 2, 6}, 30, 3059, 3060},
    {"artemis", 8, 0, {3, 1, 2, 1, 5}, 31, 3061, 3062},
};

// "fleet" in the first stage of the tutorial.
inline constexpr int32_t kTutorialFleetStats[5] = {2, 2, 1, 1, 3};

// The stat that difficulty 0 raises by one, by class.
inline constexpr int32_t kEasyBonusStat[4] = {0, 1, 3, 0};

// The first and last icon index of the character passives.
inline constexpr int32_t kPassiveIconFirst = 29;
inline constexpr int32_t kPassiveIconLast = 32;

}  // namespace battle
