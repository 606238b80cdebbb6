// PART_SET_ARRAYS(slot): prepares slot `slot` of the calling instance's particle settings table,
// thirteen parallel arrays. Writing the last element of each entry makes the entry an array of
// its full length (elements gained on the way are 0), while a longer existing entry keeps its
// other elements; the blend flag is a single value and the end alpha is 1.
#include "game/effects/ParticleSettings.h"

KV_GLOBAL(PART_SET_ARRAYS);
KV_VARIABLE(C_COLOR);
KV_VARIABLE(C_ALPHA);
KV_VARIABLE(C_BLEND);
KV_VARIABLE(M_SPEED);
KV_VARIABLE(M_DIR);
KV_VARIABLE(M_OR);
KV_VARIABLE(M_GRAVITY);
KV_VARIABLE(S_SPRITE);
KV_VARIABLE(S_SCALE);
KV_VARIABLE(S_SIZE);
KV_VARIABLE(L_STEP);
KV_VARIABLE(L_DEATH);
KV_VARIABLE(L_LIFE);

KV_SCRIPT(PART_SET_ARRAYS) {
  const int32_t slot = args[0].Int();
  auto& s = ksl.self;
  s[v_C_BLEND][slot] = 0;
  s[v_C_ALPHA][slot].SetInner(2, 1);
  // Each other array's entry, by the index of its last element.
  const struct {
    const ksl::Name& array;
    int32_t last;
  } kEntries[] = {{v_C_COLOR, 2}, {v_M_SPEED, 3}, {v_M_DIR, 3},  {v_M_OR, 4},   {v_M_GRAVITY, 1}, {v_S_SPRITE, 3},
                  {v_S_SCALE, 1}, {v_S_SIZE, 3},  {v_L_STEP, 1}, {v_L_DEATH, 1}, {v_L_LIFE, 1}};
  for (const auto& entry : kEntries) s[entry.array][slot].SetInner(entry.last, 0);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(PART_SET_ARRAYS) {
  ksl.self[v_PART_SET_ARRAYS] = ksl.Method(ksl_Script_PART_SET_ARRAYS, ksl.self.Object());
  return ksl::Value();
}
