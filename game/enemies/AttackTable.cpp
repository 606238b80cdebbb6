// The attack table. Name texts mostly follow the ids; 14, 52 and 59 sit elsewhere.
#include "game/enemies/AttackTable.h"

namespace enemies {

constexpr bool T = true, F = false;

const Attack kAttacks[kAttackCount] = {
    {1, T, 0, F, F, 3207}, {1, T, 0, F, F, 3210}, {1, T, 2, F, F, 3214}, {0, F, 2, F, T, 3217},
    {0, F, 2, F, T, 3220}, {1, T, 2, F, F, 3223}, {0, F, 2, F, T, 3226}, {0, F, 2, F, T, 3229},
    {2, T, 0, F, F, 3233}, {1, T, 0, F, F, 3236}, {0, F, 0, F, T, 3238}, {1, T, 2, F, F, 3240},
    {0, F, 0, F, T, 3242}, {1, T, 2, F, F, 3245}, {0, F, 2, F, T, 3295}, {0, F, 2, F, T, 3247},
    {0, F, 2, F, T, 3249}, {1, T, 2, F, F, 3251}, {1, T, 2, F, F, 3253}, {0, F, 2, F, T, 3255},
    {2, T, 1, F, T, 3257}, {1, T, 2, T, F, 3259}, {1, T, 2, F, F, 3261}, {1, T, 2, F, F, 3263},
    {0, F, 2, F, T, 3265}, {1, T, 2, F, F, 3267}, {1, T, 2, T, F, 3269}, {1, T, 2, T, F, 3271},
    {2, T, 2, T, F, 3273}, {2, T, 2, T, F, 3275}, {1, T, 2, T, F, 3277}, {0, F, 2, F, T, 3279},
    {0, F, 2, F, T, 3281}, {1, T, 2, T, F, 3283}, {2, T, 2, T, F, 3285}, {0, F, 2, F, T, 3287},
    {1, T, 2, F, F, 3289}, {1, T, 2, F, F, 3291}, {1, T, 2, F, T, 3293}, {0, F, 1, T, F, 3297},
    {0, F, 1, T, T, 3299}, {0, F, 1, T, F, 3301}, {0, F, 1, T, F, 3303}, {0, F, 1, F, T, 3305},
    {1, T, 1, F, F, 3307}, {1, T, 1, F, F, 3309}, {1, T, 1, T, F, 3311}, {0, F, 1, T, T, 3313},
    {0, F, 1, T, T, 3315}, {1, T, 2, F, T, 3317}, {0, F, 2, T, T, 3321}, {2, T, 2, T, F, 3323},
    {0, F, 2, T, T, 3319}, {2, T, 2, F, T, 3325}, {0, F, 2, T, T, 3329}, {0, F, 2, F, T, 3331},
    {1, T, 2, F, F, 3333}, {0, F, 0, F, T, 3335}, {0, F, 0, T, T, 3337}, {1, T, 0, T, F, 3327},
};

int32_t AttackIndex(const ksl::Value& value) {
  if (!value.IsNumber()) return -1;
  // The nearest whole id, then the scripts' tolerant equality decides.
  const double real = value.Real();
  if (!(real > -0.5 && real < kAttackCount - 0.5)) return -1;
  const int32_t id = int32_t(real + 0.5);
  return value == ksl::Value(id) ? id : -1;
}

}  // namespace enemies
