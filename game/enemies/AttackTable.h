// The sixty attacks that either battle side can carry: per attack id (the row number) its battle
// properties and the text id of its name (its description is the next text). A field left out is
// 0 or false.
#pragma once
#include <cstdint>
#include <iterator>

#include "runtime/Files/Code/KSL.h"

namespace enemies {

struct Attack {
  int32_t damage = 0;          // the wounds a hit deals
  bool shouldConnect = false;  // it must land to take effect
  int32_t duration = 0;
  bool isATrap = false;
  bool isATech = false;
  int32_t nameText = 0;  // mostly following the ids; 14, 52 and 59 sit elsewhere
};

// The comment of each row names the attack as data/LOC_EN.txt does.
inline constexpr Attack kAttacks[] = {
    {.damage = 1, .shouldConnect = true, .nameText = 3207},  // 0 Slash
    {.damage = 1, .shouldConnect = true, .nameText = 3210},  // 1 Jab
    {.damage = 1, .shouldConnect = true, .duration = 2, .nameText = 3214},  // 2 Heavy Blow
    {.duration = 2, .isATech = true, .nameText = 3217},  // 3 Focus
    {.duration = 2, .isATech = true, .nameText = 3220},  // 4 Guard Up
    {.damage = 1, .shouldConnect = true, .duration = 2, .nameText = 3223},  // 5 Rend
    {.duration = 2, .isATech = true, .nameText = 3226},  // 6 Steady
    {.duration = 2, .isATech = true, .nameText = 3229},  // 7 Breather
    {.damage = 2, .shouldConnect = true, .nameText = 3233},  // 8 Crush
    {.damage = 1, .shouldConnect = true, .nameText = 3236},  // 9 Poke
    {.isATech = true, .nameText = 3238},  // 10 Feint
    {.damage = 1, .shouldConnect = true, .duration = 2, .nameText = 3240},  // 11 Cleave
    {.isATech = true, .nameText = 3242},  // 12 Brace
    {.damage = 1, .shouldConnect = true, .duration = 2, .nameText = 3245},  // 13 Lunge
    {.duration = 2, .isATech = true, .nameText = 3295},  // 14 Quick Step
    {.duration = 2, .isATech = true, .nameText = 3247},  // 15 Taunt
    {.duration = 2, .isATech = true, .nameText = 3249},  // 16 Rally
    {.damage = 1, .shouldConnect = true, .duration = 2, .nameText = 3251},  // 17 Pierce
    {.damage = 1, .shouldConnect = true, .duration = 2, .nameText = 3253},  // 18 Bash
    {.duration = 2, .isATech = true, .nameText = 3255},  // 19 Inspire
    {.damage = 2, .shouldConnect = true, .duration = 1, .isATech = true, .nameText = 3257},  // 20 Whirlwind
    {.damage = 1, .shouldConnect = true, .duration = 2, .isATrap = true, .nameText = 3259},  // 21 Snare
    {.damage = 1, .shouldConnect = true, .duration = 2, .nameText = 3261},  // 22 Bite
    {.damage = 1, .shouldConnect = true, .duration = 2, .nameText = 3263},  // 23 Claw
    {.duration = 2, .isATech = true, .nameText = 3265},  // 24 Burrow
    {.damage = 1, .shouldConnect = true, .duration = 2, .nameText = 3267},  // 25 Sting
    {.damage = 1, .shouldConnect = true, .duration = 2, .isATrap = true, .nameText = 3269},  // 26 Pit Trap
    {.damage = 1, .shouldConnect = true, .duration = 2, .isATrap = true, .nameText = 3271},  // 27 Spike Trap
    {.damage = 2, .shouldConnect = true, .duration = 2, .isATrap = true, .nameText = 3273},  // 28 Boulder
    {.damage = 2, .shouldConnect = true, .duration = 2, .isATrap = true, .nameText = 3275},  // 29 Cave-in
    {.damage = 1, .shouldConnect = true, .duration = 2, .isATrap = true, .nameText = 3277},  // 30 Net Trap
    {.duration = 2, .isATech = true, .nameText = 3279},  // 31 Meditate
    {.duration = 2, .isATech = true, .nameText = 3281},  // 32 Harden
    {.damage = 1, .shouldConnect = true, .duration = 2, .isATrap = true, .nameText = 3283},  // 33 Ambush
    {.damage = 2, .shouldConnect = true, .duration = 2, .isATrap = true, .nameText = 3285},  // 34 Landslide
    {.duration = 2, .isATech = true, .nameText = 3287},  // 35 Resist
    {.damage = 1, .shouldConnect = true, .duration = 2, .nameText = 3289},  // 36 Thrust
    {.damage = 1, .shouldConnect = true, .duration = 2, .nameText = 3291},  // 37 Swipe
    {.damage = 1, .shouldConnect = true, .duration = 2, .isATech = true, .nameText = 3293},  // 38 Counter
    {.duration = 1, .isATrap = true, .nameText = 3297},  // 39 Tripwire
    {.duration = 1, .isATrap = true, .isATech = true, .nameText = 3299},  // 40 Smoke Trap
    {.duration = 1, .isATrap = true, .nameText = 3301},  // 41 Mud Pit
    {.duration = 1, .isATrap = true, .nameText = 3303},  // 42 Ice Patch
    {.duration = 1, .isATech = true, .nameText = 3305},  // 43 Dodge Roll
    {.damage = 1, .shouldConnect = true, .duration = 1, .nameText = 3307},  // 44 Peck
    {.damage = 1, .shouldConnect = true, .duration = 1, .nameText = 3309},  // 45 Nip
    {.damage = 1, .shouldConnect = true, .duration = 1, .isATrap = true, .nameText = 3311},  // 46 Lava Burst
    {.duration = 1, .isATrap = true, .isATech = true, .nameText = 3313},  // 47 Fire Ring
    {.duration = 1, .isATrap = true, .isATech = true, .nameText = 3315},  // 48 Quicksand
    {.damage = 1, .shouldConnect = true, .duration = 2, .isATech = true, .nameText = 3317},  // 49 Drain Blow
    {.duration = 2, .isATrap = true, .isATech = true, .nameText = 3321},  // 50 Bone Cage
    {.damage = 2, .shouldConnect = true, .duration = 2, .isATrap = true, .nameText = 3323},  // 51 Grave Fall
    {.duration = 2, .isATrap = true, .isATech = true, .nameText = 3319},  // 52 Dark Ward
    {.damage = 2, .shouldConnect = true, .duration = 2, .isATech = true, .nameText = 3325},  // 53 Soul Rip
    {.duration = 2, .isATrap = true, .isATech = true, .nameText = 3329},  // 54 Curse Ring
    {.duration = 2, .isATech = true, .nameText = 3331},  // 55 Dark Pact
    {.damage = 1, .shouldConnect = true, .duration = 2, .nameText = 3333},  // 56 Gold Toss
    {.isATech = true, .nameText = 3335},  // 57 Greed Tax
    {.isATrap = true, .isATech = true, .nameText = 3337},  // 58 Coin Trap
    {.damage = 1, .shouldConnect = true, .isATrap = true, .nameText = 3327},  // 59 Vault Slam
};

inline constexpr int32_t kAttackCount = int32_t(std::size(kAttacks));
constexpr int32_t kEmptyAttack = -4;  // the id of an empty attack slot

// The attack id 0..kAttackCount - 1 that the value equals, or -1.
int32_t AttackIndex(const ksl::Value& value);

}  // namespace enemies
