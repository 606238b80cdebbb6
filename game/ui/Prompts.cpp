/*
 * Answers the prompt code's questions from live state on each call, with nothing cached:
 * KeyboardActive walks the input objects, while the other two read the platform and the game's
 * globals.
 */
#include "game/ui/Prompts.h"

KV_GLOBAL(game_init_done);
KV_GLOBAL(gp_ab_override);
KV_VARIABLE(keyboard_active);
KV_VARIABLE(keyboard_active_check);
KV_VARIABLE(os_type);

namespace prompts {

bool KeyboardActive(ksl::Context& ksl, bool assumed) {
  bool keyboard = assumed;
  ksl.With(kObjGp, [&] {
    if (ksl.self[v_keyboard_active_check].Get().Truth()) keyboard = ksl.self[v_keyboard_active].Get().Truth();
  });
  return keyboard;
}

bool NintendoLayout(ksl::Context& ksl) {
  return ksl::BuiltInVariable(v_os_type) == ksl::Value(kOsSwitch) || ksl.global[v_gp_ab_override].Get().Truth();
}

bool GameReady(ksl::Context& ksl) { return ksl.global[v_game_init_done].Get().Truth(); }

}  // namespace prompts
