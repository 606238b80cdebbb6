// The glyph tail on its own, fed the generator's running state by hand: the quad's slant and
// scale, its top for odd line heights, the record switch between textures and the line starts it
// keeps, and the cycle colour. The raw bytes are read where the quads were appended.
#include "game/text/TypesetGenerator.h"
#include "game/text/TypesetRecords.h"
#include "tests/game/text/TypesetModelTestSupport.h"

// The tests call the generator's WriteGlyphQuad directly, without parsing any text, and decode the
// vertices it appends. SetUp builds a generator and gives it the font, page and first line that
// the glyph code reads; each test then changes a few state fields and writes characters. Every
// texture has its own record with its own buffer on the page, so results are looked up by texture.
// The character and line counters run across records, which lets a vertex show when and on which
// line it was written.
KV_DECLARE_SCRIPT(__typeset_page_new_line);

namespace game_test {
namespace {

class TypesetGlyphQuad : public TypesetModelTest {
 protected:
  void SetUp() override {
    TypesetModelTest::SetUp();
    // A skip or fatal failure in the base only returns from the base's SetUp, so it has to be
    // checked here before anything uses the run.
    if (IsSkipped() || HasFatalFailure()) return;
    // 'A' and 'B' sit on different textures, so alternating them forces a switch of record. The
    // height of 20 differs from the line height of 15 set below, which shows which of the two a
    // position comes from.
    MakeFont("fnt_q", {{32, 4, 15, 0, 0, 4, pageA}, {65, 6, 20, 1, 0, 7, pageA, 0.1}, {66, 5, 20, 0, 0, 6, pageB, 0.2}},
             true);
    element = Element("", "fnt_q");
    model = Model(element, "quad");
    context = std::make_unique<ksl::Context>(model.Object(), model.Object());
    g = std::make_unique<typeset::Generator>(*context, element);
    const ksl::Value font = Record("fnt_q");
    g->fontData = font;
    g->fontGlyphsArray = Get(font, "glyphs_array");
    g->fontGlyphMin = 32;
    g->fontGlyphMax = 66;
    g->fontLineHeight = 15;
    g->text = ksl::Buffer(run->Global("__typeset_buffer").Int());
    g->pageData = Typeset(ksl_Script___typeset_class_page, {});
    g->pageLinesArray = Get(g->pageData, "lines_array");
    g->pageVbuffArray = Get(g->pageData, "vertex_buffer_array");
    // A page starts without lines, and the vertices carry a line number counted from 1, so the
    // first line must be open before any glyph is written.
    NewLine();
  }
  void TearDown() override {
    // The generator was built on the context, so it goes first, and both go before the base takes
    // down the run.
    g.reset();
    context.reset();
    TypesetModelTest::TearDown();
  }
  ksl::Value Record(const char* font) { return CallBuiltin("ds_map_find_value", {run->Global("__typeset_font_data"), font}); }
  void NewLine() {
    typeset::On(g->pageData, ksl_Script___typeset_page_new_line);
    // The script adds the line to the page, but the generator keeps its own count, which must move
    // in step because it ends up in the packed vertex value.
    ++g->pageLines;
  }
  // The record of a texture and the vertices appended to it so far.
  ksl::Value RecordOf(const ksl::Value& texture) {
    const ksl::Value records = g->pageVbuffArray;
    for (int32_t i = 0; i < typeset::Length(records); ++i) {
      if (Get(At(records, i), "texture") == texture) return At(records, i);
    }
    return ksl::Value();
  }
  std::vector<Vertex> Written(const ksl::Value& texture) {
    // The write position marks the end of what was appended; bytes beyond it are not vertices. A
    // record for the texture must already exist.
    const IBuffer* b = Buffer_Get(Get(RecordOf(texture), "buffer").Int());
    return Vertices(std::vector<uint8_t>(b->Data(), b->Data() + b->Position()));
  }
  void Write(uint32_t code) {
    g->characterCode = code;
    g->WriteGlyphQuad();
    // WriteGlyphQuad sets charWidth but leaves the pen alone, so the step to the next character is
    // made here.
    g->charX += g->charWidth;
  }

  ksl::Value element, model;
  std::unique_ptr<ksl::Context> context;
  std::unique_ptr<typeset::Generator> g;
};

// The scale counts twice, once in the scaled height and once as a factor: 20 / 4 * 1 = 5, but 40 /
// 4 * 2 = 20.
TEST_F(TypesetGlyphQuad, ASlantedQuadLeansByAQuarterOfItsHeightTimesTheScale) {
  struct Case {
    double scale, height, lean;
  } cases[] = {{1, 20, 5}, {2, 40, 20}};
  for (const Case& c : cases) {
    g->stateScale = c.scale;
    g->stateSlant = true;
    g->charX = 0;
    // The first case has no record yet, while the second appends behind the six vertices of the
    // first, which must be left out of the comparison.
    const size_t before = RecordOf(pageA).IsUndefined() ? 0 : Written(pageA).size();
    Write('A');
    const std::vector<Vertex> all = Written(pageA);
    const std::vector<Vertex> v(all.begin() + long(before), all.end());
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[2].y - v[0].y, c.height) << c.scale;
    EXPECT_EQ(v[0].x - v[2].x, c.lean) << "top-left over bottom-left at scale " << c.scale;
    EXPECT_EQ(v[5].x - v[1].x, c.lean) << "top-right over bottom-right at scale " << c.scale;
    EXPECT_EQ(v[4].x, v[0].x);
    // The centre is the unslanted quad's: the top corners' offsets take the lean back out.
    EXPECT_EQ(v[0].x + v[0].centreDx, v[2].x + v[2].centreDx);
    EXPECT_EQ(v[0].scaleDist, float(c.scale));
    EXPECT_EQ(g->charWidth, 7 * c.scale);
  }
}

// charY is the middle of the line, and 15 / 2 is cut to 7 before it is subtracted, giving -7 and
// 93. Rounding the finished position down instead would give -8 and 92.
TEST_F(TypesetGlyphQuad, AnOddLineHeightPutsTheTopHalfItRoundedTowardZeroAboveTheCentre) {
  g->charY = 0;
  Write('A');
  EXPECT_EQ(Written(pageA)[0].y, -7);
  g->charY = 100;
  Write('A');
  EXPECT_EQ(Written(pageA)[6].y, 93);
}

TEST_F(TypesetGlyphQuad, AlternatingTexturesAppendToTheirOwnRecordsAndKeepOneLineStartPerLine) {
  for (uint32_t code : {'A', 'B', 'A', 'B'}) Write(code);
  ASSERT_EQ(typeset::Length(g->pageVbuffArray), 2);
  EXPECT_EQ(Written(pageA).size(), 12u);
  EXPECT_EQ(Written(pageB).size(), 12u);
  EXPECT_EQ(Written(pageA)[0].packed, 1.0f);
  EXPECT_EQ(Written(pageB)[0].packed, 1001.0f);
  EXPECT_EQ(Written(pageA)[6].packed, 2001.0f);
  EXPECT_EQ(Written(pageB)[6].packed, 3001.0f);
  for (const ksl::Value& texture : {pageA, pageB}) {
    const ksl::Value starts = Get(RecordOf(texture), "line_start_array");
    ASSERT_EQ(typeset::Length(starts), 1);
    EXPECT_EQ(At(starts, 0).Real(), 0);
    // One quad takes 264 bytes, six vertices of 44, so the second quad of each record starts at
    // 264.
    EXPECT_EQ(Get(RecordOf(texture), "char_start_tell").Real(), 264) << "the last glyph's quad starts there";
  }
}

// Index i of line_start_array stands for line i of the page, so a record created late is filled up
// for the lines it missed. Nothing had been written to it by then, so all three starts are 0.
TEST_F(TypesetGlyphQuad, ARecordFirstUsedOnTheThirdLineGetsOneEqualStartPerLine) {
  Write('A');
  NewLine();
  NewLine();
  Write('B');
  const ksl::Value starts = Get(RecordOf(pageB), "line_start_array");
  ASSERT_EQ(typeset::Length(starts), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(At(starts, i).Real(), 0) << i;
  EXPECT_EQ(Written(pageB)[0].packed, 1003.0f);
}

TEST_F(TypesetGlyphQuad, TheCycleColourStandsInForTheColourWhileItIsOn) {
  g->stateColour = 0x00FF00;
  Write('A');
  g->stateCycle = true;
  g->stateCycleColour = 0x01020304;
  Write('A');
  const std::vector<Vertex> v = Written(pageA);
  // The plain colour has three bytes, and full alpha is added as the fourth. The cycle colour
  // supplies all four itself, lowest byte first, so its top byte 01 lands in the alpha place.
  EXPECT_EQ((std::vector<int>{v[0].colour[0], v[0].colour[1], v[0].colour[2], v[0].colour[3]}),
            (std::vector<int>{0x00, 0xFF, 0x00, 0xFF}));
  EXPECT_EQ((std::vector<int>{v[6].colour[0], v[6].colour[1], v[6].colour[2], v[6].colour[3]}),
            (std::vector<int>{0x04, 0x03, 0x02, 0x01}));
}

}  // namespace
}  // namespace game_test
