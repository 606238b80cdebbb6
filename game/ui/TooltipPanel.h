// The working values of one framed-panel draw, shared by the panel drawer and its stages.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

namespace tooltip {

struct Panel {
  int32_t type = 0;
  bool bubble = false;  // speech bubbles: 3, 6, 8, 10
  bool tailed = false;  // the bubbles and the panels centred on x with a tail: 1, 2
  bool info = false;    // every type but 3, 4, 6, 8 and 10
  double x = 0;
  double y = 0;
  ksl::Value title;  // the title's text element
  int32_t sprite = 76;
  double subimage = 0;
  double frame_colour = 16777215;
  double fill_colour = 0;
  double width = 85;
  double height = 41;
  double pad_x = 4;
  double pad_y = 2;
  double fit_height = 18;
  double body_top = 20;
  double body_indent = 0;
  double title_drop = 0;
  double line_step = 8;
  double pop = 1;
  double sprite_size = 8;
  double title_x = 0;
  double hover_grow = 0;
};

// The button stages: the caption's tint (any panel of an obj_btn), the button panel's size and
// colour, its hover growth and the journal entry's icon.
void ButtonCaptionTint(ksl::Context& ksl, Panel& p);
void ButtonSettings(ksl::Context& ksl, Panel& p);
void ButtonHoverOffsets(Panel& p);
void ButtonJournalIcon(ksl::Context& ksl, Panel& p);

}  // namespace tooltip
