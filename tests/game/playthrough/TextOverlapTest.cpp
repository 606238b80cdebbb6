// The text-overlap check's reading of one frame: which boxes collide, which cross a panel's or
// the screen's edge, which copies of a text are its shadow, and how floating words and panels
// laid over panels are read.
#include "tests/game/harness/TextOverlap.h"

#include <gtest/gtest.h>

namespace playthrough {
namespace {

// One frame and what the check should say of it. A box is written as text, left, top, right,
// bottom, then optionally its place in the drawing order and whether it floats; panels use the
// same type with an empty text.
struct Case {
  const char* what;
  std::vector<DrawnText> texts, panels;
  // Compared by index, so a row expecting several findings must list them in the order the check
  // reports them.
  std::vector<const char*> kinds;  // the findings' kinds, in order
};

// Rows come in near pairs that pin a limit from both sides. Boxes spanning 10 to 18 and 17 to 25
// share one pixel row and pass, while the date and the name share x 40 to 60 and y 152 to 158 and
// collide. A text starting at 145 against a panel ending at 146 is an edge finding; one starting
// at 148 is none. When changing a number, keep its row on its own side of the limit.
TEST(TextOverlapFrame, FindsCollisionsAndEdgesAndReadsShadowsAsOneText) {
  const Case cases[] = {
      {"apart", {{"Pause", 10, 10, 30, 18}, {"Map", 10, 20, 22, 28}}, {}, {}},
      {"a shared pixel row is no overlap", {{"Pause", 10, 10, 30, 18}, {"Map", 10, 17, 22, 25}}, {}, {}},
      {"a date over a name", {{"Slot 1", 20, 150, 60, 158}, {"2026.12.30", 40, 152, 80, 160}}, {}, {"overlap"}},
      {"an outline's copies are one text",
       {{"Take all", 100, 100, 132, 108}, {"Take all", 101, 101, 133, 109}, {"Take all", 99, 99, 131, 107}},
       {},
       {}},
      {"a caption inside its panel", {{"Leave spoils", 104, 104, 152, 112}}, {{"", 100, 100, 160, 116}}, {}},
      {"a caption past its panel's edge", {{"Leave spoils", 104, 104, 172, 112}}, {{"", 100, 100, 160, 116}},
       {"panel edge"}},
      {"a caption on its button, drawn over a bubble's corner",
       {{"Embark", 421, 191, 445, 199, 2}},
       {{"", 160, 170, 440, 200, 0}, {"", 415, 188, 451, 207, 1}},
       {}},
      {"a name drawn before the button that covers its end",
       {{"Strike Gem", 104, 104, 144, 112, 1}},
       {{"", 100, 100, 160, 140, 0}, {"", 136, 100, 190, 116, 2}},
       {"panel edge"}},
      {"a caption past its button, drawn over another panel",
       {{"Leave spoils", 421, 191, 470, 199, 2}},
       {{"", 160, 170, 440, 200, 0}, {"", 415, 188, 451, 207, 1}},
       {"panel edge", "panel edge"}},
      {"the lines of one wrapped text share their leading",
       {{"This enemy locks your best die", 385, 53, 449, 64}, {"This enemy locks your best die", 385, 62, 463, 73}},
       {},
       {}},
      {"one text drawn twice, half a line apart",
       {{"Fleet | Chapter 1", 20, 10, 88, 18}, {"Fleet | Chapter 1", 30, 13, 98, 21}},
       {},
       {"overlap"}},
      {"a list row's description hanging from its window's bottom edge",
       {{"Cures your ailments.", 160, 145, 238, 153, 1}},
       {{"", 126, 80, 296, 146, 0}},
       {"panel edge"}},
      {"a caption under a panel, a row apart", {{"Level 1", 160, 148, 190, 156, 1}}, {{"", 126, 80, 296, 146, 0}}, {}},
      {"a line beside a tooltip's corner", {{"The caves were only", 10, 218, 195, 234, 1}}, {{"", 193, 178, 278, 219, 0}}, {}},
      {"the full-stamina label over the stat panel's bottom corner",
       {{"FULL", 206, 86, 222, 96, 1}},
       {{"", 202, 2, 278, 90, 0}},
       {"panel edge"}},
      {"the full-stamina label on the stat panel that holds the stamina's row",
       {{"FULL", 206, 86, 222, 96, 1}},
       {{"", 202, 2, 278, 110, 0}},
       {}},
      {"a question running off the screen", {{"Quit to the main menu?", 400, 130, 488, 138}}, {}, {"screen edge"}},
      {"a text wholly off the screen is not seen", {{"Back", 500, 130, 516, 138}}, {}, {}},
      {"a word floating over a panel's edge", {{"PARRY", 169, 213, 191, 223, 0, true}}, {{"", 112, 218, 262, 259}}, {}},
      {"two words floating from one spot", {{"+3", 320, 133, 330, 143, 0, true}, {"+1", 320, 133, 330, 143, 0, true}}, {}, {}},
      {"a floating word over a caption", {{"+3", 320, 133, 330, 143, 0, true}, {"ATK", 322, 135, 334, 143}}, {}, {"overlap"}},
      {"a floating word past the screen's edge", {{"PARRY", 470, 213, 492, 223, 0, true}}, {}, {"screen edge"}},
      {"words on a banner laid over the panel's foot",
       {{"Too weak to hurt!", 150, 256, 215, 264}},
       {{"", 110, 214, 260, 259}, {"", 110, 251, 238, 265}},
       {}},
      {"words under the panel's foot with the banner drawn first",
       {{"Too weak to hurt!", 150, 256, 215, 264}},
       {{"", 110, 251, 238, 265}, {"", 110, 214, 260, 259}},
       {"panel edge"}},
  };
  for (const Case& c : cases) {
    // Names the row in a failure's message, since the expectations below are shared by the whole
    // table.
    SCOPED_TRACE(c.what);
    // The check takes its texts through a non-const pointer and the table is const, so it gets a
    // copy.
    std::vector<DrawnText> texts = c.texts;
    std::vector<TextFinding> found;
    FindTextFindings(&texts, texts.size(), c.panels, c.panels.size(), &found);
    // Stops the test on a wrong count, which keeps the loop's index inside both lists; the rows
    // after a failing one are then not run.
    ASSERT_EQ(found.size(), c.kinds.size());
    for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i].kind, c.kinds[i]) << found[i].Line();
  }
}

// The two captions share x 140 to 152 and y 106 to 112, which gives the overlap. "Take all" also
// ends at 172, past the panel's 160, which gives the edge. The panel has no text of its own, so it
// is called after "Leave spoils", the caption lying wholly inside it.
TEST(TextOverlapFrame, APanelEdgeNamesThePanelByItsCaptionAndBothTextsByTheirWords) {
  std::vector<DrawnText> texts = {{"Leave spoils", 104, 104, 152, 112}, {"Take all", 140, 106, 172, 114}};
  const std::vector<DrawnText> panels = {{"", 100, 100, 160, 116}};
  std::vector<TextFinding> found;
  FindTextFindings(&texts, texts.size(), panels, panels.size(), &found);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].kind, "overlap");
  // A search from the end limited to position 0 matches only at the start, so whatever follows the
  // quoted words is left open.
  EXPECT_EQ(found[0].first.rfind("\"Leave spoils\"", 0), 0u) << found[0].first;
  EXPECT_EQ(found[0].second.rfind("\"Take all\"", 0), 0u) << found[0].second;
  EXPECT_EQ(found[1].kind, "panel edge");
  EXPECT_EQ(found[1].second.rfind("panel of \"Leave spoils\"", 0), 0u) << found[1].second;
}

// The last two arguments give the screen's size, left out by the tests above. "Back", at 900 to
// 940 across and 500 to 516 down, lies inside only because of them.
TEST(TextOverlapFrame, AScreenDrawnAtTwiceTheGamesPixelsKeepsItsEdgesAndShadowsInGamePixels) {
  // An outline two screen units aside at 2x is one game pixel: one text; the screen ends at 960.
  std::vector<DrawnText> texts = {{"Skip", 896, 32, 930, 50}, {"Skip", 894, 30, 928, 48}, {"Back", 900, 500, 940, 516}};
  std::vector<TextFinding> found;
  FindTextFindings(&texts, texts.size(), {}, 0, &found, 960, 540);
  // The streamed message is evaluated only on failure, so an empty list is not indexed.
  EXPECT_TRUE(found.empty()) << found[0].Line();
  texts = {{"Quit to the main menu?", 900, 130, 988, 138}};
  // The right edge at 988 is 28 past 960. The list is reused, and the count of one relies on the
  // first call having left it empty.
  FindTextFindings(&texts, texts.size(), {}, 0, &found, 960, 540);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].kind, "screen edge");
}

// A tag vanishes without leaving a space, a line break between words becomes one, and blanks at
// either end are trimmed.
TEST(TextOverlapFrame, WordsDropTheTextEnginesTagsAndLineBreaks) {
  EXPECT_EQ(TextWords("[fnt_huge][c_white]Slot 1:\nEmpty"), "Slot 1: Empty");
  EXPECT_EQ(TextWords("[spr_icon_atk_sm] ATK  \n"), "ATK");
  // A doubled opening bracket stands for a literal one, so "[[b]" stays as "[b]" while "[c_rare]"
  // goes.
  EXPECT_EQ(TextWords("a [[b] [c_rare]c"), "a [b] c");
}

}  // namespace
}  // namespace playthrough
