// die_in_nest([nest], [strict]): on a die, whether it counts in the nest (by default its own).
// A die showing more than 1 counts anywhere (die_add then gives it 1 where its colour does not
// fit); with a second argument, and in the tutorial steps that teach colours, only the colour
// decides. Colours 4 and 5 fit every nest; all-yellow, and the gem 4 for the hero's colour-2 dice
// outside a challenge, make every nest fit.
#include "game/battle/BattleState.h"

KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_bait_tutorial);
KV_GLOBAL(all_yellow);
KV_GLOBAL(challenge);
KV_VARIABLE(nest);
KV_VARIABLE(next_color);
KV_VARIABLE(color);
KV_VARIABLE(value);
KV_VARIABLE(alignment);
KV_VARIABLE(current_text);

KV_DECLARE_SCRIPT(get_gem);

using ksl::Value;
using namespace battle;

namespace {

constexpr double kNoFaceFits = 10000000000.0;
constexpr int32_t kColourLessonText = 23;
constexpr int32_t kThornGem = 4;

// The tutorial steps in which a die's face does not make up for its colour.
bool ColourLesson(ksl::Context& ksl) {
  const Value bait = ksl.global[v_g_bait_tutorial].Get();
  if (bait == Value(1) || bait == Value(5)) return true;
  if (ksl.global[v_g_tutorial_progression].Get() != Value(2)) return false;
  bool shown = false;
  ksl.With(kObjDialog, [&] { shown = shown || ksl.self[v_current_text].Get() == Value(kColourLessonText); });
  return shown;
}

}  // namespace

KV_SCRIPT(die_in_nest) {
  auto& s = ksl.self;
  const Value n = args.Count() > 0 ? args[0] : s[v_nest].Get();
  const Value limit = args.Count() > 1 || ColourLesson(ksl) ? kNoFaceFits : 1.0;
  const Value next = s[v_next_color].Get();
  const Value c = next != Value(-1) ? next : s[v_color].Get();
  if (s[v_value].Get() > limit || c >= Value(4) || c == n || ksl.global[v_all_yellow].Get().Truth()) return true;
  return ksl.Call(ksl_Script_get_gem) == Value(kThornGem) && s[v_alignment].Get() == Value(kHero) &&
         c == Value(2) && !ksl.global[v_challenge].Get().Truth();
}
