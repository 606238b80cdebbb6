// The kept glyph quads of the draw_text family: a draw served from them gives the vertices, bit
// for bit, that placing each glyph gives, at whole, half and other positions and with every
// alignment; and they follow at once whatever they were made from: the text, the wrapping
// width, the colour and alpha, the font, its scales, padding and ascender.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/Files/Font/Font_Class.h"
#include "runtime/Files/Font/Font_Main.h"
#include "runtime/Files/Graphics/Graphics_Text.h"
#include "runtime/Files/Graphics/Graphics_TextCache.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace {

// The vertices a drawing makes, every batch it fills, each batch's size after them.
std::vector<uint8_t> g_Seen;
std::vector<int32_t> g_Batches;

void Keep(int32_t, const TexturePage*, uint32_t, const void* vertices, int32_t count) {
  const auto* bytes = static_cast<const uint8_t*>(vertices);
  g_Seen.insert(g_Seen.end(), bytes, bytes + size_t(count) * 24);  // the textured format's stride
  g_Batches.push_back(count);
}

template <typename Draw>
std::vector<uint8_t> Drawn(Draw draw) {
  VertexBuilder_Flush();
  g_Seen.clear();
  g_Batches.clear();
  g_VertexBatchObserver = Keep;
  draw();
  VertexBuilder_Flush();
  g_VertexBatchObserver = nullptr;
  std::vector<uint8_t> drawn = g_Seen;
  for (const int32_t count : g_Batches) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&count);
    drawn.insert(drawn.end(), bytes, bytes + sizeof count);
  }
  return drawn;
}

// Where two drawings part: the first differing byte and the batch sizes.
std::string Parting(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte " +
         std::to_string(i);
}

// Text_Draw's placing of each line (top-aligned), glyph by glyph through the font.
void PlacedGlyphByGlyph(float x, float y, const char* text, int32_t separation, int32_t width) {
  CFontKW* font = Text_SelectFont();
  TextLineList lines;
  Text_SplitLines(text, width, &lines);
  const int32_t s = separation <= 0 ? font->GetLineHeight() : separation;
  const uint32_t colour = Draw_GetColour() & 0xFFFFFFu;
  for (const TextLine& line : lines) {
    const int32_t w = font->TextWidth(line.text, 0);
    const float offset = Text_GetHAlign() == 1 ? float(-(w / 2)) : Text_GetHAlign() == 2 ? float(-w) : 0.0f;
    if (line.text[0] != 0) font->DrawLine(x + offset, y, line.text, colour, Draw_GetAlpha());
    y += float(s);
  }
}

class TextGlyphRunTest : public GpuStateTest {
 protected:
  void SetUp() override {
    GpuStateTest::SetUp();
    VertexBuilder_InstallHooks();
    VertexBuilder_InitDevice();
    LayoutGeneration2 = true;
    Text_SetFont(-1);
    if (Text_SelectFont() == nullptr) GTEST_SKIP() << "no compiled-in sheet fonts";
    Draw_SetColour(0x3080F0);
    Draw_SetAlpha(1);
    // The batch's storage grown once, as far as a frame's text takes it: it grows with what was
    // drawn before, and with it where a batch breaks.
    std::string wide;
    while (wide.size() < 1900) wide += "the goblin counts its gold twice, ";
    Drawn([&] { PlacedGlyphByGlyph(0, 0, wide.c_str(), -1, -1); });
  }
  void TearDown() override {
    g_VertexBatchObserver = nullptr;
    LayoutGeneration2 = savedGeneration;
    Text_Shutdown();
    Font_FreeAll();
    VertexBuilder_Shutdown();
    Texture_FreeAll();
    GpuStateTest::TearDown();
  }
  // A draw (twice: the second from what the first kept) against the glyph-by-glyph placing.
  static void ExpectSameAsPlaced(float x, float y, const char* text, int32_t separation, int32_t width,
                                 const std::string& what) {
    const std::vector<uint8_t> placed = Drawn([&] { PlacedGlyphByGlyph(x, y, text, separation, width); });
    ASSERT_FALSE(placed.empty()) << what;
    for (int32_t round = 0; round < 2; ++round) {
      const std::vector<uint8_t> kept = Drawn([&] { Text_Draw(x, y, text, separation, width); });
      EXPECT_TRUE(kept == placed) << what << " / round " << round << ": " << Parting(kept, placed);
    }
  }
  bool savedGeneration = LayoutGeneration2;
};

TEST_F(TextGlyphRunTest, AKeptDrawGivesThePlacedVerticesAtEveryPositionAndAlignment) {
  const float positions[][2] = {{0, 0},        {37, 112},       {-13, -9},     {100.5f, 40.5f},
                                {12.25f, 3.75f}, {0.1f, 99.9f}, {2097152, 4}, {1048575.5f, -1048575}};
  const char* texts[] = {"Sound volume", "a\nb\r\nccc dd\n\nee", "the dice roll across the table and the goblin counts"};
  for (const int32_t halign : {0, 1, 2}) {
    Text_SetHAlign(halign);
    for (const auto& p : positions) {
      for (const char* text : texts) {
        for (const int32_t width : {-1, 90}) {
          ExpectSameAsPlaced(p[0], p[1], text, -1, width,
                             std::string(text).substr(0, 12) + " at " + std::to_string(p[0]) + ", " +
                                 std::to_string(p[1]) + " / halign " + std::to_string(halign) + " / width " +
                                 std::to_string(width));
        }
      }
    }
  }
  Text_SetHAlign(0);
}

// Batches filled to the brim break where they broke glyph by glyph; a clear draw draws nothing.
TEST_F(TextGlyphRunTest, FullBatchesBreakWhereTheyBrokeAndAClearTextDrawsNothing) {
  std::string paragraph;
  while (paragraph.size() < 1900) paragraph += "the goblin counts its gold twice, ";
  const auto many = [&](auto draw) {
    return Drawn([&] {
      for (int32_t i = 0; i < 12; ++i) draw(float(5 + i), float(10 + 3 * i));
    });
  };
  many([&](float x, float y) { PlacedGlyphByGlyph(x, y, paragraph.c_str(), -1, -1); });
  const std::vector<uint8_t> placed = many([&](float x, float y) { PlacedGlyphByGlyph(x, y, paragraph.c_str(), -1, -1); });
  EXPECT_GT(g_Batches.size(), 3u);
  const std::vector<uint8_t> kept = many([&](float x, float y) { Text_Draw(x, y, paragraph.c_str(), -1, -1); });
  EXPECT_TRUE(kept == placed) << Parting(kept, placed);
  // A text too long for the cache is split for its one use and placed glyph by glyph.
  std::string longer = paragraph;
  while (longer.size() < 3000) longer += "and again, ";
  ExpectSameAsPlaced(5, 10, longer.c_str(), -1, 600, "a text the cache does not keep");
  Draw_SetAlpha(0);
  EXPECT_EQ(Drawn([&] { Text_Draw(5, 10, "Sound volume", -1, -1); }), std::vector<uint8_t>{});
  Draw_SetAlpha(1);
}

// The nine passes of an outline: each moved copy the same as placing it there.
TEST_F(TextGlyphRunTest, AnOutlinesPassesAreEachTheirPlacedVertices) {
  const int32_t offsets[9][2] = {{1, 1}, {-1, -1}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}, {-1, 1}, {1, -1}, {0, 0}};
  for (const auto& d : offsets) {
    Draw_SetColour(d[0] == 0 && d[1] == 0 ? 0xFFFFFF : 0);
    ExpectSameAsPlaced(float(60 + d[0]), float(40 + d[1]), "Language", -1, 480, "outline pass");
  }
}

TEST_F(TextGlyphRunTest, TheDrawnResultFollowsWhatTheQuadsWereMadeFrom) {
  const char* text = "Options and more options";
  ExpectSameAsPlaced(20, 30, text, -1, -1, "first");
  const std::vector<uint8_t> first = Drawn([&] { Text_Draw(20, 30, text, -1, -1); });

  ExpectSameAsPlaced(20, 30, "Options and more optionz", -1, -1, "another text");
  ExpectSameAsPlaced(20, 30, text, -1, 70, "wrapped");
  Draw_SetColour(0x102030);
  ExpectSameAsPlaced(20, 30, text, -1, -1, "another colour");
  Draw_SetAlpha(0.5);
  ExpectSameAsPlaced(20, 30, text, -1, -1, "another alpha");
  EXPECT_NE(Drawn([&] { Text_Draw(20, 30, text, -1, -1); }), first);
  Draw_SetColour(0x3080F0);
  Draw_SetAlpha(1);
  EXPECT_EQ(Drawn([&] { Text_Draw(20, 30, text, -1, -1); }), first);

  // The font's own fields changed in place, each alone, then set back.
  CFontKW* font = Text_SelectFont();
  struct Change {
    const char* name;
    float* field;
    float value;
  } changes[] = {{"x scale", &font->xScale, 2}, {"y scale", &font->yScale, 3}, {"padding", &font->padding, 1.5f},
                 {"fractional scale", &font->xScale, 1.3f}};
  for (const Change& c : changes) {
    const float was = *c.field;
    *c.field = c.value;
    ExpectSameAsPlaced(20, 30, text, -1, -1, c.name);
    *c.field = was;
    EXPECT_EQ(Drawn([&] { Text_Draw(20, 30, text, -1, -1); }), first) << c.name << " set back";
  }
  const int32_t ascender = font->ascenderOffset;
  font->ascenderOffset = ascender + 3;
  ExpectSameAsPlaced(20, 30, text, -1, -1, "ascender");
  font->ascenderOffset = ascender;

  // Another font: the debug sheet, then the newer one made again.
  LayoutGeneration2 = false;
  Text_Shutdown();
  Draw_SetColour(0x3080F0);
  Draw_SetAlpha(1);
  ASSERT_NE(Text_SelectFont(), nullptr);
  ExpectSameAsPlaced(20, 30, text, -1, -1, "debug font");
  EXPECT_NE(Drawn([&] { Text_Draw(20, 30, text, -1, -1); }), first);
  LayoutGeneration2 = true;
  Text_Shutdown();
  Draw_SetColour(0x3080F0);
  Draw_SetAlpha(1);
  ASSERT_NE(Text_SelectFont(), nullptr);
  EXPECT_EQ(Drawn([&] { Text_Draw(20, 30, text, -1, -1); }), first);
}

}  // namespace
