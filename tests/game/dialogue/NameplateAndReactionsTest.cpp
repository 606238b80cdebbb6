// The name plate's rectangles and text, and the reactions' shake and flash fields with their
// sounds: every box reacts, and with no box nothing happens.
#include "tests/game/dialogue/DialogueTestSupport.h"

namespace {

using namespace dialogue_test;

constexpr int32_t kSprBlock = 1074;  // a 1 x 1 block, stretched: its scale is the rectangle's size
// The three channels are equal (0x999999), so the value reads the same in RGB and BGR order.
constexpr uint32_t kGrey = 153 + 153 * 256 + 153 * 65536;

// One stretched block as drawn: w and h hold the draw's x and y scale, which equal pixels because
// the sprite is 1 x 1.
struct Rect {
  float x, y, w, h;
  uint32_t colour;
  float alpha;
};

class Nameplate : public DialogueRun {
 protected:
  // Notes how many draws are recorded before the call and reads only those added after it, in draw
  // order, so tests can index the result. `text` takes the last non-empty text drawn and stays
  // untouched if there is none.
  std::vector<Rect> Plate(std::initializer_list<Value> arguments, std::string* text = nullptr) {
    const size_t from = run->Draws().size();
    Call("draw_nameplate", arguments);
    std::vector<Rect> out;
    for (size_t i = from; i < run->Draws().size(); ++i) {
      const DrawRecord& r = run->Draws()[i].record;
      if (r.sprite == kSprBlock) out.push_back({r.x, r.y, r.xScale, r.yScale, r.colour, r.alpha});
      if (text != nullptr && r.sprite < 0 && !run->Draws()[i].text.empty()) *text = run->Draws()[i].text;
    }
    return out;
  }
  // The height test leaves out the two-high middle bar. Draw order is kept, so even indexes are
  // top rows and odd ones bottom rows.
  static std::vector<Rect> Black(const std::vector<Rect>& rects) {
    std::vector<Rect> out;
    for (const Rect& r : rects) {
      if (r.colour == 0 && r.h == 1) out.push_back(r);
    }
    return out;
  }
};

TEST_F(Nameplate, AnEmptyTextDrawsTheNarrowestRowsSixteenWideAroundTheCentreLine) {
  const std::vector<Rect> rects = Plate({100, 50, ""});
  ASSERT_FALSE(rects.empty());
  // The middle bar: (x - 4, y, W + 8, 2), W = 2 x the margin.
  EXPECT_EQ(rects[0].x, 96);
  EXPECT_EQ(rects[0].y, 50);
  // With a margin of 8, W is 16, and 16 + 8 gives 24.
  EXPECT_EQ(rects[0].w, 24);
  EXPECT_EQ(rects[0].h, 2);
  const std::vector<Rect> rows = Black(rects);
  ASSERT_EQ(rows.size(), 20u);  // ten rows a half
  EXPECT_EQ(rows[0].x, 100);    // the top row, y - 10
  EXPECT_EQ(rows[0].y, 40);
  EXPECT_EQ(rows[0].w, 16);
  EXPECT_EQ(rows[1].y, 61);  // the bottom row, y + 11
  // Nine passes after rows[0], each a pixel further out on both sides: 100 - 9 = 91, 16 + 2 x 9 =
  // 34, and y 40 + 9 = 49.
  EXPECT_EQ(rows[18].x, 91);  // the widest rows, next to the notch
  EXPECT_EQ(rows[18].y, 49);
  EXPECT_EQ(rows[18].w, 34);
}

TEST_F(Nameplate, TheExtraRowsFillTheNotchInsetByAPixelAndTheLeftDashesStaySolid) {
  // Half alpha is what tells the solid dashes, drawn at 1, from the faded ones.
  game_test::CallBuiltin("draw_set_alpha", {0.5});
  std::string text;
  const std::vector<Rect> rects = Plate({44, 19, "Shop", 1}, &text);
  // Restored before the checks, since a failing ASSERT leaves the test at once.
  game_test::CallBuiltin("draw_set_alpha", {1});
  const std::vector<Rect> rows = Black(rects);
  ASSERT_EQ(rows.size(), 22u);
  const Rect& filled = rows[20];  // pass 10: row y, from x - 9 with the width of its neighbours
  EXPECT_EQ(filled.y, 19);
  EXPECT_EQ(filled.x, 44 - 10 + 1);
  EXPECT_EQ(filled.w, rows[18].w);
  int32_t solid = 0, faded = 0;
  for (const Rect& r : rects) {
    if (r.colour != kGrey || r.w != 3) continue;
    (r.alpha == 1 ? solid : faded) += 1;
  }
  EXPECT_EQ(solid, faded);
  // Without this, no dashes at all would pass as 0 == 0.
  EXPECT_GT(solid, 0);
  for (const Rect& r : rows) EXPECT_NEAR(r.alpha, 0.5, 0.01);  // the draw alpha, as 8 bits hold it
  EXPECT_EQ(text, "Shop");
}

class Reactions : public DialogueRun {};

TEST_F(Reactions, EachReactionSetsItsFieldsOnEveryBox) {
  // A power of -1 gives the same 40 as leaving it out, while 25 is used as given. With both flags
  // false the shake stays and only the flash and sound go.
  const struct {
    const char* script;
    std::vector<Value> arguments;
    double power, percent, rate, buildup, wait, flash;
    std::vector<std::string> sounds;
  } kCases[] = {
      {"dialog_thud", {}, 40, 1, 0.05, 0, 0, 6, {"sound_play(14)"}},
      {"dialog_thud", {false, false}, 40, 1, 0.05, 0, 0, 0, {}},
      {"dialog_thud", {true, true, 25}, 25, 1, 0.05, 0, 0, 6, {"sound_play(14)"}},
      {"dialog_thud", {true, true, -1}, 40, 1, 0.05, 0, 0, 6, {"sound_play(14)"}},
      {"dialog_smack", {}, 12, 1, 0.05, 0, 0, 6, {"sound_play(61)"}},
      {"dialog_flinch", {true}, 8, 1, 0.1, 0, 0, 0, {}},
      {"dialog_shudder", {}, 2, 0.01, 0.25, 0.05, 20, 0, {}},
      {"dialog_flash", {}, 0, 0, 0, 0, 0, 2, {"sound_play(153)"}},
      {"dialog_flash", {false}, 0, 0, 0, 0, 0, 2, {}},
  };
  for (const auto& c : kCases) {
    // A new box for each row, so a field left by the row before is not read as this one's.
    const Value box = Open(4);
    Mark();
    // A braced argument list has its length fixed at compile time, so each count needs its own
    // call; the default case reads exactly three.
    switch (c.arguments.size()) {
      case 0: Call(c.script, {}); break;
      case 1: Call(c.script, {c.arguments[0]}); break;
      case 2: Call(c.script, {c.arguments[0], c.arguments[1]}); break;
      default: Call(c.script, {c.arguments[0], c.arguments[1], c.arguments[2]}); break;
    }
    EXPECT_EQ(Field(box, "thud_power").Real(), c.power) << c.script;
    EXPECT_EQ(Field(box, "thud_percent").Real(), c.percent) << c.script;
    EXPECT_EQ(Field(box, "thud_percent_rate").Real(), c.rate) << c.script;
    EXPECT_EQ(Field(box, "thud_buildup_rate").Real(), c.buildup) << c.script;
    EXPECT_EQ(Field(box, "thud_wait").Real(), c.wait) << c.script;
    EXPECT_EQ(Field(box, "thud_flash_countdown").Real(), c.flash) << c.script;
    EXPECT_EQ(Logged({"sound_play"}), c.sounds) << c.script;
  }
}

TEST_F(Reactions, WithNoBoxEveryReactionIsSilent) {
  // Given an object index, this destroys every instance of it, so no box is left to react.
  game_test::CallBuiltin("instance_destroy", {kObjDialog});
  Mark();
  // Called without arguments because thud, smack and flash each play a sound that way when a box
  // is open, so silence here comes from the missing box.
  for (const char* script : {"dialog_thud", "dialog_smack", "dialog_flinch", "dialog_shudder", "dialog_flash"}) {
    Call(script, {});
  }
  EXPECT_TRUE(Logged({"sound_play"}).empty());
}

}  // namespace
