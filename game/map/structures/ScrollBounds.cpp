/*
 * Stretches the four global scroll bounds just far enough to take in a point; an edge moves only
 * outward, so a point inside changes nothing and narrowing needs a reset elsewhere.
 */
#include "game/map/structures/ScrollBounds.h"

KV_GLOBAL(g_max_scroll_top);
KV_GLOBAL(g_max_scroll_bottom);
KV_GLOBAL(g_max_scroll_left);
KV_GLOBAL(g_max_scroll_right);

namespace map_structures {

void WidenScrollBounds(ksl::Context& ksl, const ksl::Value& x, const ksl::Value& y) {
  auto& g = ksl.global;
  if (y < g[v_g_max_scroll_top].Get()) g[v_g_max_scroll_top] = y;
  if (y > g[v_g_max_scroll_bottom].Get()) g[v_g_max_scroll_bottom] = y;
  if (x < g[v_g_max_scroll_left].Get()) g[v_g_max_scroll_left] = x;
  if (x > g[v_g_max_scroll_right].Get()) g[v_g_max_scroll_right] = x;
}

}  // namespace map_structures
