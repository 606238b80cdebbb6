// get_digger_lock_color(): the die colour the enemy being fought locks in every draft: one per
// kind of digger (its corrupted form the same), any of three for the greed, none for the rest.
#include <cstring>

#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_character_name);
KV_FUNCTION(choose);

namespace {

struct Lock {
  const char* enemy;
  int32_t colour;
};
constexpr Lock kLocks[] = {
    {"water_digger", 3},   {"corrupted_water_digger", 3},   {"lava_digger", 0},
    {"corrupted_lava_digger", 0}, {"mineral_digger", 1}, {"corrupted_mineral_digger", 1},
};

}  // namespace

KV_SCRIPT(get_digger_lock_color) {
  const ksl::Value enemy = ksl.global[v_g_character_name][1].Get();
  if (enemy.Kind() != KIND_STRING) return ksl::Value();
  for (const Lock& lock : kLocks) {
    if (std::strcmp(enemy.Text(), lock.enemy) == 0) return lock.colour;
  }
  if (std::strcmp(enemy.Text(), "greed") == 0) return ksl.Call(f_choose, 0, 1, 3);
  return ksl::Value();
}
