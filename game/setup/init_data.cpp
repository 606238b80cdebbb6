// init_data(): the per-run data a new dungeon run starts from: structure counters, the floor, both
// sides' wounds and lives, and column 0 of rows 1 to 7 of the body table. Writes grow a shorter
// array; every other element keeps its value.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(init_data);
KV_GLOBAL(structure_spawns);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_life);
KV_GLOBAL(g_body);

KV_SCRIPT(init_data) {
  for (int32_t i = 0; i < 27; ++i) ksl.global[v_structure_spawns][i] = 0;
  ksl.global[v_g_dungeon_floor] = 1;
  ksl.global[v_g_wounds][0] = 0;
  ksl.global[v_g_life][0] = 3;
  ksl.global[v_g_wounds][1] = 0;
  ksl.global[v_g_life][1] = 3;
  for (int32_t i = 1; i < 8; ++i) ksl.global[v_g_body][i].SetInner(0, false);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(init_data) {
  ksl.self[v_init_data] = ksl.Method(ksl_Script_init_data, ksl.self.Object());
  return ksl::Value();
}
