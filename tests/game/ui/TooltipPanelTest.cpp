// The framed-panel drawer, read from the draw recorder: each type's place and size, growth for
// wrapped lines, the fill and frame pieces, and the button panel's size, hover growth and colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/ui/UiTextSupport.h"

namespace game_test {
namespace {

constexpr int32_t kObjPlain = 2;  // an object without events
constexpr int32_t kObjBtn = 84;
constexpr int32_t kSprPanel = 76;
constexpr int32_t kSprBubble = 428;
constexpr int32_t kSprButton = 194;
constexpr int32_t kSprBlock = 25;
// Colours are packed with red in the low byte, green times 256 and blue times 65536, so this is
// red 234, green 231, blue 222. The frame colours expected further down are written the same way.
constexpr uint32_t kCream = 234 + 256 * 231 + 65536 * 222;
constexpr uint32_t kDim = 3155751;

// The panel as its frame pieces show it: the top-left and bottom-right corners.
struct Box {
  // These values stay when no matching piece is found, so the -1 subimage marks a frame that was
  // never drawn.
  double x = 0, y = 0, width = 0, height = 0;
  uint32_t colour = 0;
  int32_t subimage = -1;
};

// Draw runs the script once, then Frame and Of read what that call recorded. Nothing is measured
// from pixels, so the checks depend on the sprite, angle and scale of each recorded piece.
class TooltipPanel : public UiTextRun {
 protected:
  // Rebuilds the panel's rectangle from two corners: the first unrotated piece gives the top left,
  // and a piece turned by 180 degrees gives the bottom right. The top-left corner must therefore
  // be drawn before the other unrotated pieces of the same sprite.
  Box Frame(int32_t sprite) const {
    Box box;
    bool found = false;
    for (const RecordedDraw& d : Drawn()) {
      if (d.record.sprite != sprite) continue;
      if (!found && d.record.angle == 0) {
        box.x = d.record.x, box.y = d.record.y, box.colour = d.record.colour, box.subimage = d.record.frame;
        found = true;
      }
      // The bottom edge is turned by 180 degrees too, and only its stretch tells it from the
      // corner. With 8-pixel corners a panel 24 wide would give that edge a scale of 24 / 8 - 2 =
      // 1, so a test case of that width would be misread.
      if (found && d.record.angle == 180 && d.record.xScale == 1) {
        box.width = d.record.x - box.x, box.height = d.record.y - box.y;
      }
    }
    // A missing frame is reported here but does not stop the test, so the caller goes on to
    // compare a box of zeros.
    EXPECT_TRUE(found) << "no frame of sprite " << sprite;
    return box;
  }
  // Keeps the order of drawing, which lets the tests take the first entry as the fill and compare
  // the frame pieces by index.
  std::vector<RecordedDraw> Of(int32_t sprite) const {
    std::vector<RecordedDraw> found;
    for (const RecordedDraw& d : Drawn()) {
      if (d.record.sprite == sprite) found.push_back(d);
    }
    return found;
  }
  ksl::Value Draw(CInstance* self, double x, double y, const char* title, const char* body, double type) {
    // The mark has to come before the call. Frame takes the first corner it meets, so without a
    // new mark a later case in a loop would read the panel of an earlier one.
    Mark();
    return Call("draw_tooltip", {x, y, title, body, type}, self);
  }
};

TEST_F(TooltipPanel, EachTypePlacesAndSizesItsPanel) {
  struct Case {
    double type;
    const char* body;
    double x, y, width, height;
    const char* what;
  };
  // Two lines fit in the least height of 41 and a third adds 8, giving 49. Type 0 keeps its bottom
  // edge and moves up to 50 - 8 = 42, while types 15 and 1 keep their top. A centred panel starts
  // half its width to the left, 85 / 2 rounded down to 42, and type 7 starts at 100 - 85 = 15.
  const Case cases[] = {
      {0, "", 100, 50, 85, 41, "an empty title gives the least width"},
      {0, "a\nb", 100, 50, 85, 41, "two lines fit"},
      {0, "a\nb\nc", 100, 42, 85, 49, "a third line grows the panel upward"},
      {15, "a\nb\nc", 100, 50, 85, 49, "type 15 grows downward"},
      {1, "a\nb\nc", 100 - 42, 50, 85, 49, "a top-tailed panel is centred and grows downward"},
      {2, "", 100 - 42, 50, 85, 41, "a bottom-tailed panel is centred"},
      {7, "", 15, 50, 85, 41, "type 7 ends at x"},
      {9, "", 100, 50, 110, 41, "type 9 is 110 wide"},
      {117, "", 100, 50, 110, 41, "the stat panel is 110 wide"},
      {12, "", 100, 50, 150, 41, "the attack panel is 150 wide"},
      {42, "", 100, 50, 85, 41, "an unknown type draws the default panel"},
  };
  CInstance* self = Make(kObjPlain);
  for (const Case& c : cases) {
    const ksl::Value height = Draw(self, 100, 50, "", c.body, c.type);
    const Box box = Frame(kSprPanel);
    EXPECT_EQ(box.x, c.x) << c.what;
    EXPECT_EQ(box.y, c.y) << c.what;
    EXPECT_EQ(box.width, c.width) << c.what;
    EXPECT_EQ(box.height, c.height) << c.what;
    EXPECT_EQ(height.Real(), c.height) << c.what;
    // The script returns the grown height but leaves the base height in the caller's field: three
    // lines return 49 and still store 41.
    EXPECT_EQ(Get(self, "speech_bubble_height").Real(), 41) << c.what << ": the height before growth";
  }
}

TEST_F(TooltipPanel, TheCallersOwnSizesShapeTheirTypes) {
  struct Case {
    double type;
    int32_t sprite;
    double x, y, width, height;
    uint32_t frame;
    const char* what;
  };
  // The unlock popup's height is the base 41 plus 55 plus the caller's inside_height of 30, so
  // 126. The wide bubble is centred by half of 250, which puts it at 100 - 125 = -25.
  const Case cases[] = {
      {5, kSprPanel, 100, 50, 94, 60, 202 + 256 * 60 + 65536 * 38, "a red popup as high as the caller asks"},
      {14, kSprButton, 100, 50, 140, 41 + 55 + 30, 87 + 256 * 87 + 65536 * 120, "an unlock popup below its inside"},
      {10, kSprBubble, 100 - 125, 50, 250, 26, 0xFFFFFF, "a wide bubble"},
      {8, kSprPanel, 100 - 42, 50, 85, 41, 0xFFFFFF, "a bubble of the default sizes"},
      {11, kSprPanel, 15, 50, 85, 41, 0xFFFFFF, "type 11 ends at x"},
  };
  CInstance* self = Make(kObjPlain);
  // All the sizes are set before the loop, so each case also shows which ones its type ignores:
  // speech_bubble_width is 60, yet type 8 stays 85 wide and type 10 stays 250.
  Set(self, "popup_height", 60);
  Set(self, "total_width", 140);
  Set(self, "inside_height", 30);
  Set(self, "speech_bubble_width", 60);
  Set(self, "speech_bubble_button", -1);
  for (const Case& c : cases) {
    const ksl::Value height = Draw(self, 100, 50, "", "", c.type);
    const Box box = Frame(c.sprite);
    EXPECT_EQ(box.x, c.x) << c.what;
    EXPECT_EQ(box.y, c.y) << c.what;
    EXPECT_EQ(box.width, c.width) << c.what;
    EXPECT_EQ(box.height, c.height) << c.what;
    EXPECT_EQ(box.colour, c.frame) << c.what;
    EXPECT_EQ(height.Real(), c.height) << c.what;
  }
  // A hint box follows the dialogue box's line: taller when that line offers buttons.
  CInstance* dialog = Make(46);
  Set(dialog, "current_text", 0);
  // One entry holding true, found through current_text 0, makes the current line one that offers
  // buttons. A longer index would need a longer array.
  ksl::Value buttons = CallBuiltin("array_create", {1, true});
  Set(dialog, "buttons", buttons);
  Draw(self, 100, 50, "", "", 13);
  EXPECT_EQ(Frame(kSprPanel).width, 87);
  EXPECT_EQ(Frame(kSprPanel).height, 49);
}

// From y 240 a panel 41 high would reach 281, past the limit of 259, so it is moved up to 218 and
// keeps its full height.
TEST_F(TooltipPanel, AnAttackPanelStaysAboveTheBottomBand) {
  CInstance* self = Make(kObjPlain);
  Draw(self, 100, 240, "", "", 12);
  const Box box = Frame(kSprPanel);
  EXPECT_EQ(box.y, 259 - 41);
  EXPECT_EQ(box.y + box.height, 259);
}

TEST_F(TooltipPanel, AnUndefinedTextDrawsNothing) {
  CInstance* self = Make(kObjPlain);
  // One mark covers all three calls, so the last check proves that none of them drew. The third
  // call has both texts and is stopped only by the absence of object 46, so this test must not
  // create one.
  Mark();
  EXPECT_TRUE(Call("draw_tooltip", {100, 50, ksl::Value(), "", 0}, self).IsUndefined());
  EXPECT_TRUE(Call("draw_tooltip", {100, 50, "", ksl::Value(), 0}, self).IsUndefined());
  EXPECT_TRUE(Call("draw_tooltip", {100, 50, "", "", 13}, self).IsUndefined()) << "a hint box needs its dialogue box";
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(TooltipPanel, TheFrameIsEightPiecesAroundAFilledInside) {
  CInstance* self = Make(kObjPlain);
  Draw(self, 100, 50, "", "", 0);
  const auto pieces = Of(kSprPanel);
  // Stops the test on a wrong count, since the loop below indexes eight entries.
  ASSERT_EQ(pieces.size(), 8u);
  struct Piece {
    int32_t subimage;
    double x, y, xscale, angle;
  };
  // An edge piece is 8 long and is stretched over the side less its two 8-pixel corners: (85 - 16)
  // / 8 = 8.625 across and (41 - 16) / 8 = 3.125 down.
  const double across = 85.0 / 8 - 2, down = 41.0 / 8 - 2;
  // Listed in drawing order, corners first. Each piece turns about its own origin, so the left
  // edge starts at 91 - 8 = 83 and runs upward, and the bottom edge starts at 185 - 8 = 177 and
  // runs left.
  const Piece want[] = {{0, 100, 50, 1, 0},           {0, 185, 50, 1, 270},    {0, 100, 91, 1, 90},
                        {0, 185, 91, 1, 180},         {1, 108, 50, across, 0}, {1, 100, 83, down, 90},
                        {1, 185, 58, down, 270},      {1, 177, 91, across, 180}};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(pieces[i].record.frame, want[i].subimage) << i;
    EXPECT_FLOAT_EQ(pieces[i].record.x, float(want[i].x)) << i;
    EXPECT_FLOAT_EQ(pieces[i].record.y, float(want[i].y)) << i;
    EXPECT_FLOAT_EQ(pieces[i].record.xScale, float(want[i].xscale)) << i;
    EXPECT_FLOAT_EQ(pieces[i].record.angle, float(want[i].angle)) << i;
    EXPECT_EQ(pieces[i].record.colour, 0xFFFFFFu) << i;
  }
  const auto fill = Of(kSprBlock);
  ASSERT_FALSE(fill.empty());
  EXPECT_EQ(fill[0].record.x, 108);
  EXPECT_EQ(fill[0].record.y, 58);
  // The inside is 69 wide and the scale divides it by 16, giving 4.3125.
  EXPECT_FLOAT_EQ(fill[0].record.xScale, float((85 - 16) / 16.0));
  EXPECT_EQ(fill[0].record.colour, 0u) << "the default interior is black";
  EXPECT_EQ(Of(110).size(), 1u) << "the information panel's corner icon";
}

TEST_F(TooltipPanel, ABubbleIsCreamWithItsTailUnderTheMiddle) {
  CInstance* self = Make(kObjPlain);
  Set(self, "speech_bubble_width", 60);
  Set(self, "speech_bubble_button", -1);
  Draw(self, 170, 120, "", "Hi", 3);
  const Box box = Frame(kSprBubble);
  EXPECT_EQ(box.x, 170 - 30) << "centred on x";
  EXPECT_EQ(box.width, 60);
  EXPECT_EQ(box.height, 26);
  EXPECT_EQ(box.subimage, 3) << "the bubble's own top-left corner";
  const auto fill = Of(kSprBlock);
  ASSERT_FALSE(fill.empty());
  EXPECT_EQ(fill[0].record.colour, kCream);
  // The flag makes a missing tail fail, because the position checks in the loop run only when a
  // tail piece exists. The tail is 8 wide, so its place is 140 + 26 = 166, and 5 below the
  // bubble's bottom edge, at 151.
  bool tail = false;
  for (const RecordedDraw& d : Of(kSprBubble)) {
    if (d.record.frame == 2) {
      tail = true;
      EXPECT_FLOAT_EQ(d.record.x, float(140 + (60 - 8) / 2.0));
      EXPECT_FLOAT_EQ(d.record.y, float(120 + 26 + 5));
    }
  }
  EXPECT_TRUE(tail);
}

class ButtonPanel : public TooltipPanel {
 protected:
  // Makes a button at rest: mouseover_time equals mouseover_max, it is neither hollow nor
  // outlined, and gp_dim_a is at full strength. The two colours differ so that a test can tell
  // which one was used.
  CInstance* Button(double type) {
    CInstance* b = Make(kObjBtn, 100, 100);
    Set(b, "type", type);
    Set(b, "width", 40);
    Set(b, "height", 16);
    Set(b, "text_xoffset", 5);
    Set(b, "text_yoffset", 3);
    Set(b, "mouseover_time", 4);
    Set(b, "mouseover_max", 4);
    Set(b, "mouseover", false);
    Set(b, "hollow", 0);
    Set(b, "outline", false);
    Set(b, "color", 255);
    Set(b, "hover_color", 65280);
    Set(b, "gp_dim_a", 1);
    return b;
  }
};

TEST_F(ButtonPanel, HoverGrowsThePanelAboutItsPlace) {
  struct Case {
    double time, max;
    double x, y, width, height;
  };
  // The width at rest is 40 plus the text offset of 5 on both sides, less 1, so 49; the vertical
  // offset adds nothing to the height. Growth is max minus time, and the shift is half of that
  // rounded down: 4 - 1 = 3 grows by 3 and shifts by 1, leaving 2 on the right and bottom.
  const Case cases[] = {
      {4, 4, 100, 100, 40 + 10 - 1, 16},
      {0, 4, 98, 98, 40 + 10 - 1 + 4, 20},  // 4 larger, 2 up and left
      {1, 4, 99, 99, 40 + 10 - 1 + 3, 19},  // 3 larger, moved only 1
  };
  for (const Case& c : cases) {
    CInstance* b = Button(100);
    // The mouseover flag stays false in these cases, so the growth comes from the time alone.
    Set(b, "mouseover_time", c.time);
    Set(b, "mouseover_max", c.max);
    Draw(b, 100, 100, "OK", "", 4);
    const Box box = Frame(kSprButton);
    EXPECT_EQ(box.x, c.x) << c.time;
    EXPECT_EQ(box.y, c.y) << c.time;
    EXPECT_EQ(box.width, c.width) << c.time;
    EXPECT_EQ(box.height, c.height) << c.time;
  }
}

TEST_F(ButtonPanel, TheFrameShowsTheButtonsState) {
  struct Case {
    double type;
    bool mouseover;
    double hollow;
    bool outline;
    double dim_a;
    uint32_t colour;
    int32_t subimage;
    bool filled;
    const char* what;
  };
  // The corner's subimage tells the style: 0 filled, 2 hollow, 4 outlined. Types 198, 197 and 156
  // are dimmed even with gp_dim_a at 1, whereas type 134 follows that value. The hollow 198 keeps
  // colour 255, so hollow takes precedence over dimming.
  const Case cases[] = {
      {100, false, 0, false, 1, 255, 0, true, "its colour"},
      {100, true, 0, false, 1, 65280, 0, true, "hovered: its hover colour"},
      {100, false, 1, false, 1, 255, 2, false, "hollow: no fill"},
      {100, false, 0, true, 1, 255, 4, false, "outlined: no fill"},
      {198, false, 0, false, 1, kDim, 0, true, "the sound test cannot open now"},
      {197, false, 0, false, 1, kDim, 0, true, "the language cannot change now"},
      {156, false, 0, false, 1, kDim, 0, true, "the difficulty cannot change now"},
      {198, false, 1, false, 1, 255, 2, false, "a hollow button is never dimmed"},
      {134, false, 0, false, 1, 255, 0, true, "a pad-dimmable button at full strength"},
      {134, false, 0, false, 0, kDim, 0, true, "a pad-dimmable button faded out"},
  };
  for (const Case& c : cases) {
    CInstance* b = Button(c.type);
    Set(b, "mouseover", c.mouseover);
    Set(b, "hollow", c.hollow);
    Set(b, "outline", c.outline);
    Set(b, "gp_dim_a", c.dim_a);
    Draw(b, 100, 100, "OK", "", 4);
    const Box box = Frame(kSprButton);
    EXPECT_EQ(box.colour, c.colour) << c.what;
    EXPECT_EQ(box.subimage, c.subimage) << c.what;
    // One block sprite drawn since the mark counts as a fill; its size and colour are not checked
    // here.
    const bool filled = !Of(kSprBlock).empty();
    EXPECT_EQ(filled, c.filled) << c.what;
  }
}

}  // namespace
}  // namespace game_test
