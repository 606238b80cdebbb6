// The kept splits of the draw_text family: what a draw or a measure gets from the cache equals a
// fresh split (lines, their widths, the box) for wrapping widths, separations and fonts, and no
// split outlives its font: a font freed and another made in its place, a slot's font replaced, a
// font initialised again in place, the default font made anew.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Font/Font_Class.h"
#include "runtime/Files/Font/Font_Main.h"
#include "runtime/Files/Graphics/Graphics_Text.h"
#include "runtime/Files/Graphics/Graphics_TextCache.h"
#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/Console.h"
#include "tests/support/TestSprites.h"

namespace {

// A split as the draws and measures see it.
struct Layout {
  std::vector<std::u32string> lines;
  std::vector<int32_t> widths;
  int32_t width = 0, height = 0;            // Text_StringSize
  int32_t widthAlone = 0, heightAlone = 0;  // Text_StringWidth, Text_StringHeight
  bool operator==(const Layout&) const = default;
};

std::u32string Codes(const uint32_t* text) {
  std::u32string s;
  for (const uint32_t* c = text; *c != 0; ++c) s += char32_t(*c);
  return s;
}

void PrintTo(const Layout& l, std::ostream* out) {
  *out << l.lines.size() << " lines, box " << l.width << " x " << l.height << " (" << l.widthAlone << " x "
       << l.heightAlone << "), widths";
  for (int32_t w : l.widths) *out << ' ' << w;
}

class TextLayoutCacheTest : public GpuStateTest {
 protected:
  void SetUp() override {
    GpuStateTest::SetUp();
    VertexBuilder_InstallHooks();
    VertexBuilder_InitDevice();
    Font_InitFreeType();
    test_sprites::OpaqueAt(0, 10, 12, 27);  // a-z and the space, 10 x 12 each
    test_sprites::OpaqueAt(1, 7, 9, 27);
    savedConsole = g_ReleaseConsole;
    g_ReleaseConsole = &console;
  }
  void TearDown() override {
    g_ReleaseConsole = savedConsole;
    LayoutGeneration2 = savedGeneration;
    Text_Shutdown();
    Font_FreeAll();
    Sprite_FreeAll();
    VertexBuilder_Shutdown();
    Texture_FreeAll();
    GpuStateTest::TearDown();
  }
  // The split from the cache (kept or made now) with the current font, and the box measured.
  static Layout Kept(const char* text, int32_t separation, int32_t width) {
    Layout l;
    CFontKW* font = Text_SelectFont();
    SplitText* split = TextCache_Split(font, text, width);
    split->Measure(font);
    for (const TextLine& line : split->lines) {
      l.lines.push_back(Codes(line.text));
      l.widths.push_back(int32_t(line.width));
    }
    Text_StringSize(text, separation, width, &l.width, &l.height);
    l.widthAlone = Text_StringWidth(text, width);
    l.heightAlone = Text_StringHeight(text, separation, width);
    return l;
  }
  // The same laid out afresh: the lines split and measured here, each figure with nothing kept.
  static Layout Fresh(const char* text, int32_t separation, int32_t width) {
    Layout l;
    CFontKW* font = Text_SelectFont();
    TextLineList list;
    Text_SplitLines(text, width, &list);
    for (const TextLine& line : list) {
      l.lines.push_back(Codes(line.text));
      l.widths.push_back(font->TextWidth(line.text, 0));
    }
    TextCache_Release();
    Text_StringSize(text, separation, width, &l.width, &l.height);
    TextCache_Release();
    l.widthAlone = Text_StringWidth(text, width);
    TextCache_Release();
    l.heightAlone = Text_StringHeight(text, separation, width);
    TextCache_Release();
    return l;
  }
  TErrStreamConsole console;
  tagIConsole* savedConsole = nullptr;
  bool savedGeneration = LayoutGeneration2;
};

std::string Paragraph(size_t bytes) {
  const std::string words = "the dice roll across the table and the goblin counts its gold twice ";
  std::string text;
  while (text.size() < bytes) text += words;
  text.resize(bytes);
  return text;
}

TEST_F(TextLayoutCacheTest, KeptSplitsEqualFreshOnesForEveryWidthSeparationAndFont) {
  const int32_t sans = Font_AddFile("DejaVuSans.ttf", 12, false, false, 32, 128);
  ASSERT_GE(sans, 0) << "found in the system font folder";
  const int32_t letters = Font_AddSpriteExt(0, "abcdefghijklmnopqrstuvwxyz ", false, 0);
  ASSERT_GE(letters, 0);
  const std::string paragraph = Paragraph(600), tooLong = Paragraph(3000);
  const char* texts[] = {"the dice roll across the table",
                         "a\nb\r\nccc dd\n\nee",
                         "  leading spaces and trailing  ",
                         "w\xC3\xB6rds with \xC3\xBCml\xC3\xA4uts",
                         "one",
                         "",
                         paragraph.c_str(),
                         tooLong.c_str()};
  const int32_t widths[] = {-1, 75, 120, 600};
  const int32_t separations[] = {-1, 0, 20};
  for (const char* text : texts) {
    for (const int32_t width : widths) {
      std::vector<Layout> fresh;
      for (const int32_t font : {sans, letters}) {
        Text_SetFont(font);
        for (const int32_t separation : separations) fresh.push_back(Fresh(text, separation, width));
      }
      // Both fonts' splits of the text at the width are kept side by side, made in the first round.
      for (int32_t round = 0; round < 2; ++round) {
        const Layout* expected = fresh.data();
        for (const int32_t font : {sans, letters}) {
          Text_SetFont(font);
          for (const int32_t separation : separations) {
            EXPECT_EQ(Kept(text, separation, width), *expected++)
                << std::string(text).substr(0, 24) << " / width " << width << " / separation " << separation
                << " / font " << font << " / round " << round;
          }
        }
      }
    }
  }
  // The draw and its measure lay the text out once; another width is another split.
  Text_SetFont(sans);
  CFontKW* font = Text_SelectFont();
  SplitText* split = TextCache_Split(font, "the dice roll", 80);
  EXPECT_EQ(TextCache_Split(font, "the dice roll", 80), split);
  EXPECT_NE(TextCache_Split(font, "the dice roll", 81), split);
}

TEST_F(TextLayoutCacheTest, NoSplitOutlivesItsFont) {
  const char* text = "the dice roll across the table";
  // A font freed and another made, perhaps where it lay.
  int32_t font = Font_AddFile("DejaVuSans.ttf", 12, false, false, 32, 128);
  ASSERT_GE(font, 0);
  Text_SetFont(font);
  const Layout small = Kept(text, -1, 100);
  EXPECT_EQ(small, Fresh(text, -1, 100));
  Kept(text, -1, 100);
  ASSERT_TRUE(Font_Delete(font));
  font = Font_AddFile("DejaVuSans.ttf", 20, false, false, 32, 128);
  Text_SetFont(font);
  const Layout large = Kept(text, -1, 100);
  EXPECT_EQ(large, Fresh(text, -1, 100));
  EXPECT_NE(large, small);

  // A slot's font replaced: the letters 10 wide, then 14.
  const int32_t letters = Font_AddSpriteExt(0, "abcdefghijklmnopqrstuvwxyz ", false, 0);
  Text_SetFont(letters);
  const Layout narrow = Kept(text, -1, 100);
  EXPECT_EQ(narrow.widthAlone, 100);
  ASSERT_TRUE(Font_ReplaceSpriteExt(letters, 0, "abcdefghijklmnopqrstuvwxyz ", false, 4));
  const Layout wide = Kept(text, -1, 100);
  EXPECT_EQ(wide, Fresh(text, -1, 100));
  EXPECT_NE(wide, narrow);

  // The same font object initialised again, from a sprite 7 pixels wide.
  CFontKW* same = Font_Get(letters);
  ASSERT_TRUE(same->InitFromSprite(1, "abcdefghijklmnopqrstuvwxyz ", false, 0));
  const Layout again = Kept(text, -1, 100);
  EXPECT_EQ(again, Fresh(text, -1, 100));
  EXPECT_EQ(again.widths.front(), 7 * 13) << "\"the dice roll\" in the 7-pixel letters";

  // The default font made anew after a shut-down: the debug font, then the newer data's.
  Text_SetFont(-1);
  LayoutGeneration2 = false;
  Text_Shutdown();
  if (Text_SelectFont() == nullptr) GTEST_SKIP() << "no compiled-in sheet fonts";
  const Layout debug = Kept(text, -1, 100);
  LayoutGeneration2 = true;
  Text_Shutdown();
  ASSERT_NE(Text_SelectFont(), nullptr);
  const Layout newer = Kept(text, -1, 100);
  EXPECT_EQ(newer, Fresh(text, -1, 100));
  EXPECT_NE(newer, debug);
}

TEST_F(TextLayoutCacheTest, ATextThatCannotFitIsSaidAtEachMeasure) {
  Text_SetFont(Font_AddSpriteExt(0, "abcdefghijklmnopqrstuvwxyz ", false, 0));
  const uint32_t before = console.length;
  EXPECT_EQ(Text_StringWidth("ab cd", 5), 0);
  EXPECT_EQ(Text_StringWidth("ab cd", 5), 0);
  const std::string said(console.Text() + before);
  const size_t first = said.find("unable to fit");
  ASSERT_NE(first, std::string::npos) << said;
  EXPECT_NE(said.find("unable to fit", first + 1), std::string::npos) << "said again: " << said;
}

}  // namespace
