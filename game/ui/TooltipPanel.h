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
  // The item stages: the caller is an item slot, the record it shows and its rarity (-1 for
  // other callers).
  bool item = false;
  ksl::Value record;
  double rarity = -1;
  // The warning stages: the stat panel's line and the attack panel's banner and frame.
  bool stat_warning = false;
  int32_t stat_icon = -1;
  ksl::Value warning;  // the banner's or the line's text; undefined when none holds
  ksl::Value attack;
  bool connects = false;
  bool trap = false;
  bool tech = false;
};

// The button stages: the caption's tint (any panel of an obj_btn), the button panel's size and
// colour, its hover growth and the journal entry's icon.
void ButtonCaptionTint(ksl::Context& ksl, Panel& p);
void ButtonSettings(ksl::Context& ksl, Panel& p);
void ButtonHoverOffsets(Panel& p);
void ButtonJournalIcon(ksl::Context& ksl, Panel& p);

// The item stages: the rarity line and notes joined to the body, the frame and tail colour of a
// right-click menu, the corner icon, the separator's colour and thickness with the action menu,
// the rarity ornaments and the offered item's slot inside a bubble.
void ItemHeader(ksl::Context& ksl, Panel& p, ksl::Value& body);
uint32_t ItemFrameColour(ksl::Context& ksl, const Panel& p, uint32_t colour);
int32_t ItemCornerIcon(const Panel& p);
void ItemSeparator(ksl::Context& ksl, const Panel& p, double* colour, double* thickness);
void ItemActionMenu(ksl::Context& ksl, const Panel& p);
void ItemOrnaments(ksl::Context& ksl, const Panel& p);
void OfferedItem(ksl::Context& ksl, const Panel& p);

// The decoration stages: the warning tests of the stat and attack panels, the stat warning line,
// the story badges of bubbles and the attack's frame, icon and warning banner.
void StatWarningTest(ksl::Context& ksl, Panel& p);
void AttackWarningTest(ksl::Context& ksl, Panel& p);
void StatWarningLine(ksl::Context& ksl, const Panel& p, double body_x, double body_y, double body_height);
void StoryBadges(ksl::Context& ksl, const Panel& p, const ksl::Value& body, double body_width);
void AttackDecorations(ksl::Context& ksl, Panel& p);

}  // namespace tooltip
