// AI_reroll_dice(): the hero's die most worth a reroll (a high ACC die, or a high ATK die while
// the hero's attack gets through) starts its reroll. Kept as a script; the game does not call it.
#include "game/enemies/EnemyAI.h"
#include "game/setup/AssetIndices.h"

KV_GLOBAL(AI_reroll_dice);
KV_VARIABLE(id);
KV_VARIABLE(alignment);
KV_VARIABLE(anchored);
KV_VARIABLE(rerolled);
KV_VARIABLE(value);
KV_VARIABLE(nest);

KV_DECLARE_SCRIPT(die_anim);
KV_DECLARE_SCRIPT(sound_play);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kAtkBonus = 6;
using namespace assets;

}  // namespace

KV_SCRIPT(AI_reroll_dice) {
  const bool heroGetsThrough = enemies::Stat(ksl, kAtk, kHero) > enemies::Stat(ksl, kDef, kEnemy);
  double best = -1;
  Value chosen = -4;
  ksl.With(kObjDie, [&] {
    auto& d = ksl.self;
    if (d[v_alignment].Get() != Value(kHero) || d[v_anchored].Get().Truth() || d[v_rerolled].Get().Truth()) return;
    const Value value = d[v_value].Get();
    const Value nest = d[v_nest].Get();
    const bool atk = nest == Value(kAtk) && heroGetsThrough;
    if (value <= Value(3) || !(nest == Value(kAcc) || atk)) return;
    const double score = value.Real() + (nest == Value(kAtk) ? kAtkBonus : 0);
    if (score > best) {
      best = score;
      chosen = d[v_id].Get();
    }
  });
  if (chosen == Value(-4)) return Value();
  ksl.With(chosen, [&] {
    ksl.Call(ksl_Script_die_anim, "_reroll");
    ksl.Call(ksl_Script_sound_play, kSoundReroll);
  });
  return Value();
}

KV_GLOBAL_SCRIPT(AI_reroll_dice) {
  ksl.self[v_AI_reroll_dice] = ksl.Method(ksl_Script_AI_reroll_dice, ksl.self.Object());
  return Value();
}
