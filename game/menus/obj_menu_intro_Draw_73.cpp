// The title sequence's Draw End: the demo's scene overlays in the attract state, and in every state
// the fade to black of a skipped sequence.
#include <cmath>

#include "game/menus/TitleDemo.h"
#include "game/menus/TitleSequence.h"

KV_VARIABLE(state);
KV_VARIABLE(ending_fade);
KV_FUNCTION(draw_set_halign);
KV_FUNCTION(draw_set_valign);
KV_FUNCTION(draw_set_alpha);

using namespace title;

KV_OBJECT_EVENT(obj_menu_intro, Draw, 73) {
  if (!HasPictures(ksl)) return;
  auto s = ksl.self;
  if (s[v_state].Get() == ksl::Value(kStateDemo)) DrawDemoOverlays(ksl);
  const double fade = s[v_ending_fade].Get().Real();
  if (fade > 0) Fill(ksl, 0, 0, kShowWidth, kShowHeight, kBlack, std::pow(fade, 2));
  ksl.Call(f_draw_set_halign, 0);
  ksl.Call(f_draw_set_valign, 0);
  ksl.Call(f_draw_set_alpha, 1);
}
