// obj_soundtest, Draw End: the screen, drawn and animated once a frame: its frame and backdrop,
// the mini-player, the channels, the ticker, the panels, the buttons and the playlist (or in
// preview mode its wheel of numbers).
#include "game/soundtest/ScreenDraw.h"

KV_FUNCTION(draw_set_colour);

KV_OBJECT_EVENT(obj_soundtest, Draw, 73) {
  using namespace soundtest;
  ksl.Call(f_draw_set_colour, 0xFFFFFF);
  const Offsets o = SlideStep(ksl);
  DrawBehind(ksl, o);
  MiniPlayer(ksl);
  ChannelBars(ksl, o);
  Ticker(ksl, o);
  DrawPanels(ksl, o);
  MediaButtons(ksl, o);
  DrawHeading(ksl, o);
  BackButton(ksl, o);
  Playlist(ksl, o);
}
