// A wound button's short name: drawn character by character into its side's name surface of the
// battle controller (so that a long name scrolls inside a fixed window; the surface keeps the names
// from frame to frame while they stay the same), which the column's bottom button draws back onto
// the screen. Without the controller's name surfaces the name is drawn
// straight onto the screen, without scrolling.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

namespace battle {

struct WoundName {
  int32_t side = 0;
  int32_t type = 0;
  bool bottom = false;  // the column's last slot, whose type is the side's attack count
  bool lit = false;
  bool bright = false;  // in reach and not flashing: the name shows over its outlined copy
  double textX = 0;
  double y = 0;
  double mouseoverTime = 0;
  double nameColour = 0;  // 0xBBGGRR
  double textColour = 0;
};

// Draws the name, scrolls the side's marquee while lit, and composites the side's surface from
// the bottom button.
void DrawWoundName(ksl::Context& ksl, const WoundName& row);

// The side's name surface at the start of the rows' drawing (the battle's Draw Begin): a surface
// just made, or another than the one kept, is cleared and keeps nothing; a kept one stays as the
// rows left it, to be drawn again only where a row draws something else.
void KeepNameSurface(ksl::Context& ksl, int32_t side, int32_t surface, bool made);

// The controller's row being lit on the side (-1: none); nothing without the name surfaces.
void SetMarqueeSelect(ksl::Context& ksl, int32_t side, int32_t row);

}  // namespace battle
