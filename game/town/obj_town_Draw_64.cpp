// obj_town, Draw GUI, in the town only: the arrival name plate slides in at the controller's 30th
// frame in the town and out at its 270th (once per controller; a window or a pause removes it for
// good), and the fade from black lifts over 40 frames.
#include <cmath>

#include "game/setup/AssetIndices.h"
#include "game/town/TownScreen.h"

KV_GLOBAL(g_paused);
KV_GLOBAL(g_town_corruption_level);
KV_GLOBAL(g_challenge_mode);
KV_VARIABLE(nameplate_state);
KV_VARIABLE(nameplate_timer);
KV_VARIABLE(nameplate_tween);
KV_VARIABLE(town_fade);
KV_FUNCTION(string_upper);
KV_FUNCTION(draw_sprite_stretched_ext);

KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(draw_nameplate);

using ksl::Value;
using namespace town;

namespace {
using namespace assets;
}  // namespace

KV_OBJECT_EVENT(obj_town, Draw, 64) {
  if (!InTown()) return;
  auto& s = ksl.self;
  const Value timer = s[v_nameplate_timer].Get();
  if (timer == Value(30)) s[v_nameplate_state] = 1;
  if (timer == Value(270)) s[v_nameplate_state] = 0;
  if (ksl.global[v_g_paused].Get().Truth() || OpenWindow(ksl) >= 0) {
    s[v_nameplate_state] = -1;
    s[v_nameplate_tween] = 0;
  }
  const Value state = s[v_nameplate_state].Get();
  if (state == Value(1) && s[v_nameplate_tween].Get() < Value(1)) s[v_nameplate_tween] += 0.05;
  if (state < Value(1) && s[v_nameplate_tween].Get() > Value(0)) s[v_nameplate_tween] -= 0.02;
  const double tween = s[v_nameplate_tween].Get().Real();
  if (tween > 0) {
    int32_t text = ksl.global[v_g_town_corruption_level].Get() < Value(1) ? 21 : 5813;
    if (ksl.global[v_g_challenge_mode].Get().Truth()) text = 103;
    const double x = -174 + 200 * (1 - std::pow(1 - tween, 2));
    ksl.Call(ksl_Script_draw_nameplate, x, 19, ksl.Call(f_string_upper, ksl.Call(ksl_Script_gtxt, text)), true);
  }
  s[v_nameplate_timer] += 1;
  if (s[v_town_fade].Get() > Value(0)) {
    s[v_town_fade] -= 0.025;
    ksl.Call(f_draw_sprite_stretched_ext, kSprFill, 0, 0, 0, 480, 270, 0, s[v_town_fade].Get());
  }
}
