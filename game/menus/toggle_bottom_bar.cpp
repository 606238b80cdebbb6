// toggle_bottom_bar([open]): shows (true), hides (false) or flips the bottom bar; a change starts
// its 4-frame bump. Opening it on the map with the pad brings the map cursor home.
#include <cmath>

#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(g_bottom_bar_bump);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_VARIABLE(gp_map_x_onscreen);
KV_VARIABLE(gp_map_y_onscreen);
KV_VARIABLE(gp_map_yshift);
KV_VARIABLE(gp_cursor_cooldown);
KV_VARIABLE(gp_cursor_cooldown_def);
KV_FUNCTION(instance_exists);

namespace {
using namespace assets;
constexpr int32_t kBump = 4;
}  // namespace

KV_SCRIPT(toggle_bottom_bar) {
  auto& g = ksl.global;
  const bool given = !args[0].IsUndefined();
  const bool shown = given ? args[0].Truth() : !g[v_g_bottom_bar_visible].Get().Truth();
  if (shown != g[v_g_bottom_bar_visible].Get().Truth()) g[v_g_bottom_bar_bump] = kBump;
  g[v_g_bottom_bar_visible] = shown;
  if (g[v_g_gamepad_mode_enabled].Get().Truth() && ksl.Call(f_instance_exists, kObjMap).Truth() && given && shown &&
      ksl.Call(f_instance_exists, kObjControl).Truth()) {
    ksl.With(kObjControl, [&] {
      auto& s = ksl.self;
      s[v_gp_map_x_onscreen] = 241;
      s[v_gp_map_y_onscreen] = 135 + std::floor(0.75 * s[v_gp_map_yshift].Get().Real()) + 1;
      s[v_gp_cursor_cooldown] = s[v_gp_cursor_cooldown_def].Get();
    });
  }
  return ksl::Value();
}
