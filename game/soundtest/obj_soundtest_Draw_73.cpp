// obj_soundtest, Draw End: the screen, drawn and animated once a frame: its frame and backdrop,
// the panels and the playlist. The bars, the ticker and the buttons are not drawn yet.
#include "game/soundtest/ScreenDraw.h"

KV_FUNCTION(draw_set_colour);

KV_OBJECT_EVENT(obj_soundtest, Draw, 73) {
  using namespace soundtest;
  ksl.Call(f_draw_set_colour, 0xFFFFFF);
  const Offsets o = SlideStep(ksl);
  DrawBehind(ksl, o);
  DrawPanels(ksl, o);
  DrawHeading(ksl, o);
  Playlist(ksl, o);
}
