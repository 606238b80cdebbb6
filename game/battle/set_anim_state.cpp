// set_anim_state(side, state, [extend_first_frame = false]): the combatant of the side starts the
// animation state afresh on every battle controller: "_idle" picks one of the two idles (a chest
// has one, the empty state), the hero's death and artemis's attack take the cart against
// kohler, and each frame is shown 6 steps but for the per-combatant timings of the table below.
// The first frame's extension (10 steps) counts only when given, and never for "_dodge".
#include <cstring>
#include <initializer_list>

#include "game/battle/BattleState.h"

KV_GLOBAL(set_anim_state);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_pointer);
KV_VARIABLE(current_state);
KV_VARIABLE(current_tick);
KV_VARIABLE(current_frame);
KV_VARIABLE(current_frame_length);
KV_VARIABLE(buff_used);
KV_FUNCTION(choose);
KV_FUNCTION(string);
KV_FUNCTION(array_create);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kFrames = 110;
constexpr int32_t kStandardSteps = 6;

enum class Who { Any, Named, NameContains };
enum class States { Listed, AllBut };

// Frames from..to (inclusive) of a state of a combatant are shown `steps` steps. Rows apply in
// order; a later row overwrites an earlier one on the same frame.
struct Timing {
  int32_t side;  // -1: either side
  Who who;
  const char* name;
  States states;
  const char* state[2];  // nullptr past the last
  int32_t from, to, steps;
  bool otherPointerAt7;  // only while the other side's pointer is on slot 7
};

constexpr Timing kTimings[] = {
    {1, Who::Named, "insect", States::AllBut, {"_hurt", "_death"}, 0, 29, 2, false},
    {-1, Who::Any, nullptr, States::Listed, {"_hurt", "_death"}, 0, 0, 12, false},
    {-1, Who::Any, nullptr, States::Listed, {"_death", nullptr}, 0, 0, 24, true},
    {0, Who::Named, "artemis", States::Listed, {"_idle_2", nullptr}, 5, 13, 3, false},
    {0, Who::Named, "artemis", States::Listed, {"_death", nullptr}, 11, 14, 3, false},
    {1, Who::NameContains, "_digger", States::Listed, {"_attack", nullptr}, 5, 5, 3, false},
    {1, Who::NameContains, "_digger", States::Listed, {"_attack", nullptr}, 11, 14, 3, false},
    {1, Who::NameContains, "_digger", States::Listed, {"_hurt", nullptr}, 2, 4, 3, false},
    {1, Who::NameContains, "_digger", States::Listed, {"_hurt", nullptr}, 8, 13, 3, false},
    {1, Who::NameContains, "_digger", States::Listed, {"_parry", nullptr}, 2, 2, 3, false},
    {1, Who::NameContains, "_digger", States::Listed, {"_parry", nullptr}, 7, 9, 3, false},
    {1, Who::Named, "greed", States::Listed, {"_attack", nullptr}, 10, 13, 3, false},
    {1, Who::Named, "greed", States::Listed, {"_death", nullptr}, 8, 103, 3, false},
    {1, Who::Named, "greed", States::Listed, {"_death2", nullptr}, 0, 78, 3, false},
    {1, Who::Named, "greed", States::Listed, {"_death2", nullptr}, 30, 33, 6, false},
    {1, Who::Named, "necromancer", States::Listed, {"_parry", nullptr}, 5, 5, 16, false},
    {1, Who::Named, "necromancer", States::Listed, {"_hurt", "_death"}, 4, 4, 16, false},
};

bool Applies(const Timing& t, int32_t side, const char* name, const char* state, bool otherPointerAt7) {
  if (t.side >= 0 && t.side != side) return false;
  if (t.who == Who::Named && std::strcmp(name, t.name) != 0) return false;
  if (t.who == Who::NameContains && std::strstr(name, t.name) == nullptr) return false;
  if (t.otherPointerAt7 && !otherPointerAt7) return false;
  bool listed = false;
  for (const char* s : t.state) listed = listed || (s != nullptr && std::strcmp(s, state) == 0);
  return t.states == States::Listed ? listed : !listed;
}

}  // namespace

KV_SCRIPT(set_anim_state) {
  const int32_t side = Index(args[0]);
  Value state = args[1];
  const bool extend = args.Count() >= 3 && state != Value("_dodge") && args[2].Truth();
  const Value names = ksl.global[v_g_character_name];
  const Value name = At(names, side);

  // The state's name.
  if (state == Value("_idle")) {
    state = Value("_idle_") + ksl.Call(f_string, ksl.Call(f_choose, 1, 2));
    if (name == Value("chest")) state = "";
  }
  if (side == kHero && At(names, kEnemy) == Value("kohler")) {
    if (state == Value("_death")) {
      state = "_death_cart";
    } else if (state == Value("_attack") && ksl.global[v_g_character_class].Get() == Value(3)) {
      state = "_attack_cart";
    }
  }

  // The timing of its frames.
  const bool otherPointerAt7 = At(ksl.global[v_g_pointer].Get(), 1 - side) == Value(7);
  const char* nameText = name.Text();
  const char* stateText = state.Text();
  ksl.With(kObjBattle, [&] {
    ksl.self[v_current_state][side] = state;
    ksl.self[v_current_tick][side] = 0;
    ksl.self[v_current_frame][side] = 0;
    ksl.self[v_buff_used][side] = false;
    ksl.self[v_current_frame_length][side] = ksl.Call(f_array_create, kFrames, kStandardSteps);
    const ksl::Member row = ksl.self[v_current_frame_length][side];
    if (extend) row.SetInner(0, kStandardSteps + 10);
    for (const Timing& t : kTimings) {
      if (!Applies(t, side, nameText, stateText, otherPointerAt7)) continue;
      for (int32_t f = t.from; f <= t.to; ++f) row.SetInner(f, t.steps);
    }
  });
  return Value();
}

KV_GLOBAL_SCRIPT(set_anim_state) {
  ksl.self[v_set_anim_state] = ksl.Method(ksl_Script_set_anim_state, ksl.self.Object());
  return Value();
}
