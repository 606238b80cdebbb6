// The vertex bytes a model is built from: the six-vertex quad of a glyph with its packed index,
// colour, centre offsets and texture coordinates, the "?" stand-in and the per-character delay,
// and the character loop's handling of tags, line breaks and control bytes.
#include "tests/game/text/TypesetModelTestSupport.h"

namespace game_test {
namespace {

using TypesetVertexRecord = TypesetModelTest;

// The text of a page's quads, from the u0 each test glyph carries (code / 1000).
std::string DrawnText(const std::vector<Vertex>& vertices) {
  std::string out;
  for (size_t q = 0; q + 6 <= vertices.size(); q += 6) out += char(std::lround(vertices[q].u * 1000));
  return out;
}

TEST_F(TypesetVertexRecord, TwoGlyphsMakeTwoQuadsOfSixVerticesEach) {
  MakeFont("fnt_ab", {{32, 4, 10, 0, 0, 4, pageA}, {65, 6, 10, 1, 2, 7, pageA, 0.1, 0.2, 0.3, 0.4},
                      {66, 5, 10, 2, 0, 6, pageA, 0.5, 0.6, 0.7, 0.8}},
           false);
  const ksl::Value element = Element("AB", "fnt_ab");
  Set(element, "starting_colour", 0x0000FF);
  const ksl::Value model = Model(element, "ab");
  ASSERT_EQ(Records(model).size(), 1u);
  EXPECT_EQ(recorder->built[Get(At(Get(At(Get(model, "pages_array"), 0), "vertex_buffer_array"), 0), "vertex_buffer").Int()].size(), 528u);
  const std::vector<Vertex> v = Records(model)[0];
  ASSERT_EQ(v.size(), 12u);
  for (int32_t i = 0; i < 12; ++i) {
    EXPECT_EQ(v[i].packed, i < 6 ? 1.0f : 1001.0f) << i;
    EXPECT_EQ((std::vector<int>{v[i].colour[0], v[i].colour[1], v[i].colour[2], v[i].colour[3]}),
              (std::vector<int>{0xFF, 0x00, 0x00, 0xFF})) << i;
    EXPECT_EQ(v[i].x + v[i].centreDx, i < 6 ? 1 + 3.0f : 7 + 2 + 2.5f) << i;  // every vertex knows its centre
  }
  // A: l 1, r 7; its line's centre is 5 (height 10), so t = 5 + 2 - 5 = 2, b = 12.
  const float corners[6][4] = {{1, 2, 0.1f, 0.2f}, {7, 12, 0.3f, 0.4f}, {1, 12, 0.1f, 0.4f},
                               {7, 12, 0.3f, 0.4f}, {1, 2, 0.1f, 0.2f}, {7, 2, 0.3f, 0.2f}};
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(v[i].x, corners[i][0]) << i;
    EXPECT_EQ(v[i].y, corners[i][1]) << i;
    EXPECT_FLOAT_EQ(v[i].u, corners[i][2]) << i;
    EXPECT_FLOAT_EQ(v[i].v, corners[i][3]) << i;
    EXPECT_EQ(v[i].scaleDist, 1.0f);
    EXPECT_EQ(v[i].effects, 0.0f);
  }
  EXPECT_EQ(v[6].x, 7 + 2) << "B's first vertex: A's advance plus B's x offset";
  EXPECT_EQ(Get(model, "characters").Real(), 2);
  EXPECT_EQ(Get(model, "width").Real(), 13);
  EXPECT_EQ(Get(model, "height").Real(), 10);
  EXPECT_TRUE(Get(model, "uses_standard_font").Truth());
  EXPECT_FALSE(Get(model, "uses_msdf_font").Truth());
}

TEST_F(TypesetVertexRecord, ACharacterTheFontLacksDrawsTheQuestionMarkAndItsDelayUsesTheFormsCode) {
  std::vector<TestGlyph> glyphs = Printable(4, 10);
  CallBuiltin("ds_map_set", {run->Global("__typeset_character_delay_map"), 63, 5});
  CallBuiltin("ds_map_set", {run->Global("__typeset_character_delay_map"), 233, 9});
  run->SetGlobal("__typeset_character_delay", true);
  struct Case {
    const char* font;
    bool arrayForm;
    double delay;
  } cases[] = {{"fnt_array", true, 5}, {"fnt_map", false, 9}};
  for (const Case& c : cases) {
    MakeFont(c.font, glyphs, c.arrayForm);
    const ksl::Value model = Model(Element("\xC3\xA9", c.font), c.font);
    EXPECT_EQ(DrawnText(Records(model)[0]), "?") << c.font;
    EXPECT_EQ(Get(model, "characters").Real(), 1) << c.font;
    const ksl::Value names = Get(model, "events_name_array");
    ASSERT_EQ(typeset::Length(names), 1) << c.font;
    EXPECT_STREQ(At(names, 0).Text(), "delay");
    EXPECT_EQ(At(Get(model, "events_char_array"), 0).Real(), 1) << "the event sits after the glyph";
    EXPECT_EQ(At(At(Get(model, "events_data_array"), 0), 0).Real(), c.delay) << c.font;
  }
}

TEST_F(TypesetVertexRecord, TheCharacterLoopDrawsTextOutsideTagsAndSkipsControlBytes) {
  MakeFont("fnt_p", Printable(4, 10), true);
  struct Case {
    const char* text;
    bool ignoreTags;
    const char* drawn;
    int lines;
  } cases[] = {
      {"[[abc]", false, "[abc]", 1},   {"abc[wave", false, "abc", 1}, {"a[wave]b", false, "ab", 1},
      {"[wave]", true, "[wave]", 1},   {"a\r\nb", false, "ab", 2},    {"a\rb", false, "ab", 2},
      {"a\nb\nc", false, "abc", 3},    {"a\tb", false, "ab", 1},     {"a]b", false, "a]b", 1},
  };
  for (const Case& c : cases) {
    const ksl::Value element = Element(c.text, "fnt_p");
    Set(element, "__ignore_command_tags", c.ignoreTags);
    const ksl::Value model = Model(element, c.text);
    const std::vector<std::vector<Vertex>> records = Records(model);
    ASSERT_EQ(records.size(), 1u) << c.text;
    EXPECT_EQ(DrawnText(records[0]), c.drawn) << c.text;
    EXPECT_EQ(Get(At(Get(model, "pages_array"), 0), "lines").Int(), c.lines) << c.text;
  }
  // The tab takes no width: b follows a at a's advance.
  const std::vector<Vertex> tab = Records(Model(Element("a\tb", "fnt_p"), "tab"))[0];
  EXPECT_EQ(tab[6].x - tab[0].x, 5);
  // After a line break the pen is back at the line start, one line lower, numbered 2.
  const std::vector<Vertex> two = Records(Model(Element("a\nb", "fnt_p"), "two"))[0];
  EXPECT_EQ(two[6].x, two[0].x);
  EXPECT_EQ(two[6].y - two[0].y, 10);
  EXPECT_EQ(two[6].packed, 1002.0f);
}

TEST_F(TypesetVertexRecord, EmptyTextKeepsOnePageWithOneEmptyLine) {
  MakeFont("fnt_p", Printable(4, 10), true);
  const ksl::Value model = Model(Element("", "fnt_p"), "empty");
  EXPECT_EQ(Get(model, "pages").Real(), 1);
  const ksl::Value page = At(Get(model, "pages_array"), 0);
  EXPECT_EQ(Get(page, "lines").Real(), 1);
  EXPECT_EQ(typeset::Length(Get(page, "vertex_buffer_array")), 0);
  EXPECT_EQ(Get(model, "characters").Real(), 0);
  EXPECT_EQ(Get(model, "width").Real(), 0);
}

TEST_F(TypesetVertexRecord, FixedLineHeightsHoldWhenTheMaximumIsSetAndNotAboveTheMinimum) {
  MakeFont("fnt_p", Printable(4, 10), true);
  struct Case {
    double min, max, lineHeight, secondLineTop;
  } cases[] = {
      {20, 20, 20, 20 + 10 - 5},  // fixed: centred at 10 + 20, quad top 5 above the centre
      {30, 20, 30, 30 + 15 - 5},
      {0, -1, 10, 10},            // free: the font's line height
      {-5, -1, 10, 10},           // a negative minimum counts as 0
      {16, -1, 16, 16 + 8 - 5},   // free but at least 16
  };
  for (const Case& c : cases) {
    const ksl::Value element = Element("a\nb", "fnt_p");
    Set(element, "line_height_min", c.min);
    Set(element, "line_height_max", c.max);
    const ksl::Value model = Model(element, "heights");
    const ksl::Value lines = Get(At(Get(model, "pages_array"), 0), "lines_array");
    for (int32_t l = 0; l < 2; ++l) EXPECT_EQ(Get(At(lines, l), "height").Real(), c.lineHeight) << c.min << " " << c.max;
    EXPECT_EQ(Records(model)[0][6].y, c.secondLineTop) << c.min << " " << c.max;
  }
}

// Beyond 999 lines on a page the packed index's line part would run into its character part:
// the layout stops there, says so, and leaves every quad written correctly numbered.
TEST_F(TypesetVertexRecord, LayoutStopsAtThePackedIndexLimitWithATraceLine) {
  MakeFont("fnt_p", Printable(1, 1), true);
  std::string text;
  for (int32_t i = 0; i < 1002; ++i) text += "a\n";
  const ksl::Value model = Model(Element(text.c_str(), "fnt_p"), "long");
  EXPECT_EQ(Get(model, "characters").Real(), 999);
  const std::vector<Vertex> v = Records(model)[0];
  ASSERT_EQ(v.size(), 999u * 6);
  for (size_t q = 0; q < v.size(); q += 6) ASSERT_EQ(int64_t(v[q].packed) % 1000, int64_t(q / 6 + 1)) << q;
  const std::vector<std::string> traces = Traces();
  ASSERT_FALSE(traces.empty());
  EXPECT_NE(traces.back().find("too long"), std::string::npos) << traces.back();

  // The character part is exact below 2^24: character 16777 is the last (16,777,001).
  const std::string many(16800, 'a');
  const ksl::Value wide = Model(Element(many.c_str(), "fnt_p"), "wide");
  EXPECT_EQ(Get(wide, "characters").Real(), 16778);
}

}  // namespace
}  // namespace game_test
