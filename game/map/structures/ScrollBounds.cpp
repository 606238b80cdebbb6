#include "game/map/structures/ScrollBounds.h"

KV_GLOBAL(g_max_scroll_top);
KV_GLOBAL(g_max_scroll_bottom);
KV_GLOBAL(g_max_scroll_left);
KV_GLOBAL(g_max_scroll_right);

namespace map_structures {

ScrollBounds ScrollBounds::Read(ksl::Context& ksl) {
  auto& g = ksl.global;
  return {g[v_g_max_scroll_top].Get(), g[v_g_max_scroll_bottom].Get(), g[v_g_max_scroll_left].Get(),
          g[v_g_max_scroll_right].Get()};
}

void ScrollBounds::Write(ksl::Context& ksl) const {
  auto& g = ksl.global;
  g[v_g_max_scroll_top] = top;
  g[v_g_max_scroll_bottom] = bottom;
  g[v_g_max_scroll_left] = left;
  g[v_g_max_scroll_right] = right;
}

void WidenScrollBounds(ksl::Context& ksl, const ksl::Value& x, const ksl::Value& y) {
  auto& g = ksl.global;
  if (y < g[v_g_max_scroll_top].Get()) g[v_g_max_scroll_top] = y;
  if (y > g[v_g_max_scroll_bottom].Get()) g[v_g_max_scroll_bottom] = y;
  if (x < g[v_g_max_scroll_left].Get()) g[v_g_max_scroll_left] = x;
  if (x > g[v_g_max_scroll_right].Get()) g[v_g_max_scroll_right] = x;
}

}  // namespace map_structures
