// The text utilities: durations, zero padding, the game's own splitter, tag-less widths and the
// word wrapping of the intro's texts.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/ui/UiTextSupport.h"

namespace game_test {
namespace {

// Runs the game's text scripts by name and compares what they return with exact strings or with
// widths from the engine's own measuring. Durations, padding and splitting are checked on literal
// inputs, while widths also depend on the current font and wrapping on the language. So the width
// check picks its font before measuring, and the wrapping check switches the language only after
// its other cases.
class TextUtilities : public UiTextRun {};

TEST_F(TextUtilities, DurationsAndZeroPadding) {
  // Sixty steps make a second and a begun second is dropped: 219900 steps are 3665 seconds, hence
  // 01:01:05. Hours grow past two digits.
  const struct {
    double steps;
    const char* text;
  } kTimes[] = {{0, "00:00:00"}, {59, "00:00:00"}, {60, "00:00:01"}, {3600 * 61 + 60 * 5, "01:01:05"},
                {216000, "01:00:00"}, {216000.0 * 100, "100:00:00"}, {216000.0 * 12 + 3599, "12:00:59"}};
  for (const auto& t : kTimes) EXPECT_EQ(Text("parce_time", {t.steps}), t.text) << t.steps;
  // Zeros go in front of the finished text, so a minus sign counts as a character and ends up
  // behind them. A fraction is written with two decimals first: 1.5 becomes 1.50, then 001.50.
  const struct {
    ksl::Value value;
    double length;
    const char* text;
  } kPads[] = {{7, 3, "007"}, {1234, 3, "1234"}, {-5, 3, "0-5"}, {"ab", 4, "00ab"}, {1.5, 6, "001.50"}, {3, 0, "3"}};
  for (const auto& p : kPads) EXPECT_EQ(Text("string_format_zero", {p.value, p.length}), p.text) << p.text;
}

TEST_F(TextUtilities, TheGamesSplitterKeepsEmptyPartsAndWithALongDelimiterItsTail) {
  // Brackets around each part make empty parts visible; a result that is no array is reported as a
  // number.
  auto parts = [&](const char* text, const char* delimiter) {
    const ksl::Value result = Call("string_split", {text, delimiter});
    std::string joined;
    if (result.Kind() != KIND_ARRAY) return std::string("number ") + std::to_string(result.Real());
    for (int32_t i = 0; i < int32_t(ArrayLength(result)); ++i) joined += std::string("<") + ArrayAt(result, i).Text() + ">";
    return joined;
  };
  EXPECT_EQ(parts("a,b,,c", ","), "<a><b><><c>");
  EXPECT_EQ(parts("abc", ","), "<abc>");
  // Only one character is skipped after each match, so the second dash opens the next part.
  EXPECT_EQ(parts("a--b--c", "--"), "<a><-b><-c>");
  EXPECT_EQ(parts("a", ""), "number 0.000000") << "an empty delimiter finds no part";
}

TEST_F(TextUtilities, TagWidthsLeaveOutThreeBracesPerTag) {
  CallBuiltin("draw_set_font", {3});
  const double brace = CallBuiltin("string_width", {"{"}).Real();
  const double plain = CallBuiltin("string_width", {"ab{x}"}).Real();
  // The x inside the braces still counts towards the width.
  EXPECT_DOUBLE_EQ(Call("string_width_tags", {"ab{x}"}).Real(), plain - 3 * brace);
  EXPECT_DOUBLE_EQ(Call("string_width_tags", {"ab"}).Real(), CallBuiltin("string_width", {"ab"}).Real());
}

TEST_F(TextUtilities, LineBreaksFallWhereTheLaidOutTextGrowsPastTheWidth) {
  EXPECT_EQ(Text("text_linebreak", {}), "[fnt_dialog]");
  EXPECT_EQ(Text("text_linebreak", {"", 100}), "[fnt_dialog]");
  EXPECT_EQ(Text("text_linebreak", {"a b", 1000}), "[fnt_dialog]a b");
  EXPECT_EQ(Text("text_linebreak", {"a  b", 1000}), "[fnt_dialog]a  b") << "an empty word keeps its blank";
  // Narrow: every word after the first begins a line.
  EXPECT_EQ(Text("text_linebreak", {"alpha beta gamma", 1}), "[fnt_dialog]alpha\nbeta\ngamma");
  // A width that holds two words a line.
  const std::string wrapped = Text("text_linebreak", {"aa bb cc dd ee ff gg hh", 40});
  // Where the lines break depends on the font's metrics, so only the beginning and the presence of
  // a break are checked.
  EXPECT_EQ(wrapped.rfind("[fnt_dialog]aa", 0), 0u);
  EXPECT_NE(wrapped.find('\n'), std::string::npos);
  EXPECT_EQ(Text("text_linebreak", {"aa bb cc dd ee ff gg hh", 2000}), "[fnt_dialog]aa bb cc dd ee ff gg hh");
  // In this language the text may break between any two characters, not just at blanks.
  run->SetGlobal("g_language", 1);
  EXPECT_EQ(Text("text_linebreak", {"abc", 2000}), "[fnt_dialog_jp]abc");
  EXPECT_EQ(Text("text_linebreak", {"abc", 1}), "[fnt_dialog_jp]a\nb\nc");
  EXPECT_EQ(Text("text_linebreak", {"", 1}), "[fnt_dialog_jp]");
}

}  // namespace
}  // namespace game_test
