// draw_quest_marker(x, y): the yellow quest sign, bobbing 7 pixels with the game's frame count;
// with debugging on, holding Backspace hides every sign.
#include <cmath>

#include "game/town/TownScreen.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_debug_enabled);
KV_GLOBAL(g_current_game_frame);
KV_GLOBAL(g_cc_yellow);
KV_FUNCTION(keyboard_check);

using ksl::Value;
using namespace town;

namespace {
constexpr int32_t kSprSign = 829;
constexpr int32_t kKeyBackspace = 8;
}  // namespace

KV_SCRIPT(draw_quest_marker) {
  if (ksl.global[v_g_debug_enabled].Get().Truth() && ksl.Call(f_keyboard_check, kKeyBackspace).Truth()) return Value();
  const double bob = 7 * std::sin(ksl.global[v_g_current_game_frame].Get().Real() / 5);
  ksl::DrawSpriteExt(ksl, kSprSign, 0, args[0].Real(), args[1].Real() + bob, 1, 1, 0,
                     uint32_t(ksl.global[v_g_cc_yellow].Get().Real()), 1);
  return Value();
}
