// The font table without a device: FONT records read back in both layouts, sprite fonts, the
// font built-ins' table rules, and the line breaker of text drawing on a sprite font whose
// glyphs are all 10 pixels wide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Font/Font_Class.h"
#include "runtime/Files/Font/Font_Main.h"
#include "runtime/Files/Graphics/Graphics_Text.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "tests/support/TestChunks.h"
#include "tests/support/TestSprites.h"
#include "runtime/Platform/Console.h"
#include "tools/kvdpack/KvdData.h"

namespace {

// The error handler is a lambda without captures, so what it collects has to live outside the
// fixture.
std::vector<std::string> g_Errors;

// Every test starts with an empty font table, one sprite to build fonts from and a console whose
// text can be read back. No graphics device is made, so tests here measure and lay out but do not
// draw.
class FontTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Font_InitFreeType();
    g_Errors.clear();
    Error_SetHandler([](const char* text) { g_Errors.emplace_back(text); });
    test_sprites::OpaqueAt(0, 10, 12, 26);  // the letters A-Z, 10 x 12 each
    savedConsole = g_ReleaseConsole;
    g_ReleaseConsole = &console;
  }
  void TearDown() override {
    // The global must stop pointing at the console member before the fixture is destroyed.
    g_ReleaseConsole = savedConsole;
    Text_Shutdown();
    Font_FreeAll();
    Sprite_FreeAll();
    Error_SetHandler(nullptr);
  }
  // Lines of `text` split at `width` with the letters font.
  std::vector<std::string> Split(const char* text, int32_t width) {
    // A test must fill in the letters index before calling this; left at -1, the split would
    // measure with the default font and the expected widths would not hold.
    Text_SetFont(letters);
    Text_SelectFont();
    TextLineList list;
    Text_SplitLines(text, width, &list);
    std::vector<std::string> lines;
    for (const TextLine& line : list) {
      std::string s;
      // Lines are zero-terminated 32-bit characters; narrowing each to a char is enough for the
      // ASCII texts used here.
      for (const uint32_t* c = line.text; *c != 0; ++c) s += char(*c);
      lines.push_back(s);
    }
    return lines;
  }
  int32_t letters = -1;
  TErrStreamConsole console;
  tagIConsole* savedConsole = nullptr;
};

TEST_F(FontTableTest, FontRecordsReadBackInBothLayouts) {
  for (uint32_t version : {17u, 16u}) {
    kvd::DataFile d;
    d.header.formatVersion = version;
    kvd::Font font;
    font.name = "fnt_sheet";
    font.face = "Sheet Face";
    font.size = 14;
    font.bold = true;
    font.first = 65;
    font.last = 66;
    font.charset = 1;
    font.antialias = 2;
    font.ascenderOffset = 3;
    font.sheetWidth = font.sheetHeight = 8;
    font.sheetRgba.assign(8 * 8 * 4, 255);
    // Each row gives code, x, y, width, height, advance and offset, then the kerning pairs. The
    // second glyph carries a pair keyed by 65, the character before it.
    font.glyphs = {{65, 0, 0, 4, 6, 5, 0, {}}, {66, 4, 0, 4, 7, 5, 1, {{65, -1}}}};
    // An absent first record still takes index 0, so the real font has to load at index 1.
    d.fonts = std::vector<std::optional<kvd::Font>>{std::nullopt, font};
    kvd::Layout layout;
    std::vector<uint8_t> bytes = kvd::Build(d, &layout);
    WadChunk chunk = test_chunk::Of(bytes, layout, "FONT");
    chunk.formatVersion = version;
    ASSERT_TRUE(Font_LoadChunk(chunk)) << version;
    EXPECT_FALSE(Font_Exists(0));
    ASSERT_TRUE(Font_Exists(1));
    EXPECT_EQ(Font_FindByName("fnt_sheet"), 1);
    const CFontKW* f = Font_Get(1);
    EXPECT_STREQ(f->faceName, "Sheet Face");
    EXPECT_EQ(f->size, 14);
    EXPECT_TRUE(f->bold);
    EXPECT_EQ(f->first, 65u);
    EXPECT_EQ(f->last, 66);
    EXPECT_EQ(f->charset, 1);
    EXPECT_EQ(f->antialias, 2);
    // The older layout does not carry the ascender offset, so the 3 set above reads back as 0
    // there.
    EXPECT_EQ(f->ascenderOffset, version >= 17 ? 3 : 0) << version;
    // The record gives no line height here; it comes out as the taller of the two glyphs, 6 and 7
    // rows.
    EXPECT_EQ(f->lineHeight, 7);
    EXPECT_EQ(f->textureWidth, 8);
    ASSERT_EQ(f->glyphCount, 2);
    const int16_t* pair = FontGlyph_FindKerning(f->glyphs[1], 65);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair[1], -1);
    // Emptying the table lets the next version load at index 1 again, and it must happen while the
    // byte buffer the records point into is still alive.
    Font_FreeAll();
  }
}

TEST_F(FontTableTest, AnAbsentCodeAdvancesAsTheMissingGlyph) {
  kvd::DataFile d;
  d.header.formatVersion = 17;
  kvd::Font font;
  font.name = "fnt_sheet";
  font.face = "Sheet Face";
  font.size = 14;
  font.first = 65;
  // A range reaching the missing-glyph character makes room for codes that lie inside it but have
  // no glyph, such as B.
  font.last = 0x25AF;
  font.sheetWidth = font.sheetHeight = 16;
  font.sheetRgba.assign(16 * 16 * 4, 255);
  font.glyphs = {{65, 0, 0, 4, 6, 5, 0, {}}, {0x25AF, 4, 0, 8, 7, 9, 0, {}}};
  d.fonts = std::vector<std::optional<kvd::Font>>{font};
  kvd::Layout layout;
  std::vector<uint8_t> bytes = kvd::Build(d, &layout);
  WadChunk chunk = test_chunk::Of(bytes, layout, "FONT");
  chunk.formatVersion = 17;
  ASSERT_TRUE(Font_LoadChunk(chunk));
  CFontKW* f = Font_Get(0);
  EXPECT_EQ(f->GetShift('A'), 5);
  EXPECT_EQ(f->GetShift('B'), 9) << "below the direct table's end";
  EXPECT_EQ(f->GetShift(0x263A), 9) << "past it";
  Text_SetFont(0);
  EXPECT_EQ(Text_StringWidth("AB\nB", -1), 14);
  Font_FreeAll();  // before the records it reads in place
}

TEST_F(FontTableTest, SpriteFontsAndTheTableRules) {
  letters = Font_AddSprite(0, 65, false, 2);
  ASSERT_EQ(letters, 0);
  CFontKW* font = Font_Get(letters);
  EXPECT_EQ(font->glyphCount, 27) << "A to Z and the appended space";
  // For a sprite font the glyph's w holds the sprite frame to draw, not a width: 0 for A up to 25
  // for Z.
  EXPECT_EQ(font->GetGlyph('A')->w, 0);
  EXPECT_EQ(font->GetGlyph('Z')->w, 25);
  // The letters are 10 pixels wide and the separation of 2 is added to the advance, for the space
  // as well.
  EXPECT_EQ(font->GetShift(' '), 12) << "as wide as the widest letter";
  EXPECT_EQ(font->lineHeight, 12);
  EXPECT_STREQ(font->faceName, Sprite_GetName(0)) << "the sprite's name";
  // Deleted slots are never reused.
  EXPECT_TRUE(Font_Delete(letters));
  EXPECT_FALSE(Font_Exists(letters));
  EXPECT_STREQ(Font_GetName(letters), "<undefined>");
  // Slot 0 is free again but the new font takes 1, so an index held for a deleted font cannot come
  // to mean another one.
  EXPECT_EQ(Font_AddSprite(0, 97, false, 0), 1);
  EXPECT_FALSE(Font_ReplaceSprite(5, 0, 65, false, 0)) << "past the end";
  EXPECT_TRUE(Font_ReplaceSprite(1, 0, 65, true, 0));
  EXPECT_STREQ(Font_GetName(1), "__newfont1") << "the slot keeps its name";
  EXPECT_EQ(Font_AddSprite(7, 65, false, 0), -1) << "no sprite";
  // The deleted slot still counts, while the failed add and the failed replacement did not grow
  // the table.
  EXPECT_EQ(Font_TableSize(), 2);
}

TEST_F(FontTableTest, TheLineBreakerTable) {
  letters = Font_AddSpriteExt(0, "abcdefghijklmnopqrstuvwxyz", false, 0);
  struct Case {
    const char* text;
    int32_t width;
    std::vector<std::string> lines;
  };
  // A width of -1 means no wrapping. Either order of carriage return and line feed is one break,
  // and a break at the very end adds no empty line. At 45 pixels "aaa" takes 30 and fits, but the
  // six letters of "aaa bbb" alone need 60, so it breaks at the space.
  const Case cases[] = {
      {"a\r\nb", -1, {"a", "b"}},
      {"a\n\rb", -1, {"a", "b"}},
      {"a\nb", -1, {"a", "b"}},
      {"a\n\nb", -1, {"a", "", "b"}},
      {"a\r\n\r\nb", -1, {"a", "", "b"}},
      {"a\n", -1, {"a"}},
      {"a#b", -1, {"a#b"}},
      {"", -1, {}},
      {"aaa bbb", 45, {"aaa", "bbb"}},
      {"aaaaaa bb", 35, {"aaaaaa", "bb"}},     // a long word overflows, unbroken
      {"aa    bb", 45, {"aa", " bb"}},         // leading spaces stay in their line
      {"ab\ncd", 100, {"ab", "cd"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.text, c.width), c.lines) << c.text << " / " << c.width;
  // Nothing fits: said once, and splitting stops.
  const uint32_t before = console.length;
  // Each letter is 10 pixels wide, so not even one fits in 5.
  EXPECT_TRUE(Split("ab cd", 5).empty());
  const std::string said(console.Text() + before);
  EXPECT_NE(said.find("string \"ab cd\" with width 5 - unable to fit"), std::string::npos) << said;
  // The first and last match being at the same place proves the message was printed once.
  EXPECT_EQ(said.find("unable to fit"), said.rfind("unable to fit"));
}

TEST_F(FontTableTest, WidthsHeightsAndAlignments) {
  letters = Font_AddSpriteExt(0, "abcdefghijklmnopqrstuvwxyz", false, 0);
  Text_SetFont(letters);
  EXPECT_EQ(Text_StringWidth("abc\nab", -1), 30);
  EXPECT_EQ(Text_StringHeight("abc\nab\na", -1, -1), 36);
  // With a separation of 20 the first two lines count 20 each and the last its own height of 12:
  // 20 + 20 + 12 = 52.
  EXPECT_EQ(Text_StringHeight("abc\nab\na", 20, -1), 52);
  EXPECT_EQ(Text_StringHeight("", -1, -1), 0);
  Text_SetHAlign(7);
  // A value outside the known alignments falls back to 0 instead of being stored.
  EXPECT_EQ(Text_GetHAlign(), 0);
  Text_SetVAlign(2);
  EXPECT_EQ(Text_GetVAlign(), 2);
  Text_SetFont(99);
  // Choosing a font that does not exist selects the default font, -1.
  EXPECT_EQ(Text_GetFont(), -1);
  Text_Reset();
  EXPECT_EQ(Text_GetVAlign(), 0);
}

}  // namespace

namespace {

TEST_F(FontTableTest, TextTrackLayoutJustifiesAllButLastAndOneWordLines) {
  letters = Font_AddSpriteExt(0, "abcdefghijklmnopqrstuvwxyz", false, 0);
  Text_SetFont(letters);
  Text_SelectFont();
  TextLineList list;
  float width = 0, height = 0;
  // Justify (3), top: "aa bb cc" fills 80 of 85 pixels; "dd" ends the paragraph.
  Text_LayoutParagraphs("aa  bb cc dd\n\naaaaaaaaaa bb", &list, 85, 100, 3, true, 0, 2, 5, &width, &height);
  ASSERT_EQ(list.count, 4);
  const TextLine* l = list.lines;
  // The double space counts as one: six letters and two spaces make 80. Adding "dd" would need
  // 110, more than the frame's 85.
  EXPECT_EQ(l->width, 80);
  EXPECT_EQ(l->wordCount, 3);
  // The 5 pixels left over are shared between the two gaps of a three-word line.
  EXPECT_FLOAT_EQ(l->spaceExtra, 2.5f);
  ++l;
  EXPECT_TRUE(l->lastLine);
  EXPECT_EQ(l->spaceExtra, 0) << "the last line of a paragraph";
  // One line height of 12 plus the line separation of 2.
  EXPECT_EQ(l->y, 14);
  ++l;
  EXPECT_EQ(l->width, 100) << "a word wider than the frame has its own line";
  EXPECT_EQ(l->spaceExtra, 0) << "a one-word line";
  // The paragraph separation of 5 comes on top of the usual 14, and the blank line in the text
  // makes no line of its own.
  EXPECT_EQ(l->y, 14 + 14 + 5);
  EXPECT_EQ(width, 100);
  // Four lines of 12, three separations of 2 between them and one paragraph gap of 5 make 59.
  EXPECT_EQ(height, 4 * 12 + 3 * 2 + 5);
  // Without wrapping: one line per paragraph, centred on the widest.
  Text_LayoutParagraphs("abc\r\na", &list, 0, 0, 1, false, 0, 0, 0, &width, &height);
  ASSERT_EQ(list.count, 2);
  // The frame width is 0, so the widest line, 30 pixels, serves as the frame: (30 - 10) / 2 = 10.
  EXPECT_EQ(list.lines[1].xOffset, 10);
  EXPECT_TRUE(list.lines[1].lastLine);
  EXPECT_FALSE(list.lines[0].lastLine);
}

}  // namespace
