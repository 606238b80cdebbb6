// input, input_pressed, input_released (action): whether the numbered action is held, went down
// or went up in this step, as obj_gp refilled it. The shoulders (10, 11) also answer for the
// triggers (16, 17), one way only, except in a battle against the enemy "greed".
#include "game/cursor/Cursor.h"

KV_VARIABLE(inputs);
KV_GLOBAL(g_character_name);

namespace {

using namespace cursor;

constexpr int32_t kLeftShoulder = 10;
constexpr int32_t kRightShoulder = 11;
constexpr int32_t kTriggerOffset = 6;  // 10 -> 16, 11 -> 17

// obj_gp.inputs[action][state]; an action outside the table fails as the array read does.
Value State(int32_t action, int32_t state) { return At(ksl::Target(kObjGp)[v_inputs][action].Get(), state); }

Value Action(ksl::Context& ksl, const ksl::Arguments& args, int32_t state) {
  const int32_t action = args[0].Int();
  const Value own = State(action, state);
  if (own.Truth() || (action != kLeftShoulder && action != kRightShoulder)) return own;
  if (Room() == kRoomBattle && ksl.global[v_g_character_name][1].Get() == Value("greed")) return own;
  return State(action + kTriggerOffset, state);
}

}  // namespace

KV_SCRIPT(input) { return Action(ksl, args, 0); }
KV_SCRIPT(input_pressed) { return Action(ksl, args, 1); }
KV_SCRIPT(input_released) { return Action(ksl, args, 2); }
