// FreeType fonts with DejaVu: glyph records by the metric formulas, kerning pairs, the cache
// page size, the SDF switch, the U+25AF fallback, and a cache too small for one frame's glyphs
// still drawing every glyph right; a file whose size metrics the cache cannot lay out is refused.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Files/Font/Font_Class.h"
#include "runtime/Files/Font/Font_Main.h"
#include "runtime/Files/Graphics/DrawShapes.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "runtime/Files/Variable/VariableSeams.h"
#include "runtime/Platform/ConsoleTestSupport.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestTrueType.h"
#include "tools/kvdpack/KvdData.h"

namespace {

// The reference face opens this path itself while the tests pass Font_AddFile the bare file name,
// so both must reach the same file for the comparisons to mean anything.
constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Each test gets a graphics device plus a second, independent FreeType face of the same file.
// Expected values are worked out from that face, not read back from the font class, so a mistake
// in the class cannot hide in both sides.
class FontFreeTypeTest : public GpuStateTest {
 protected:
  void SetUp() override {
    GpuStateTest::SetUp();
    VertexBuilder_InstallHooks();
    VertexBuilder_InitDevice();
    Font_InitFreeType();
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, kSans, 0, &face), 0);
    // Sizes are in 64ths of a point: 12 points at 96 dpi is 16 pixels per em. Tests comparing with
    // this face must add their font at size 12.
    ASSERT_EQ(FT_Set_Char_Size(face, 0, 12 * 64, 96, 96), 0);
  }
  void TearDown() override {
    Font_FreeAll();
    // Tests shrink or enlarge this global before adding a font, and it outlives the fixture, so it
    // is put back for the tests that follow.
    Font_TexturePageSize = 1024;
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    VertexBuilder_Shutdown();
    Texture_FreeAll();
    GpuStateTest::TearDown();
  }
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

TEST_F(FontFreeTypeTest, GlyphRecordsKerningAndFallbackFollowTheFace) {
  const int32_t index = Font_AddFile("DejaVuSans.ttf", 12, false, false, 32, 128);
  ASSERT_GE(index, 0) << "found in the system font folder";
  CFontKW* font = Font_Get(index);
  ASSERT_TRUE(font->IsFreeType());
  // FreeType's scaled metrics are in 64ths of a pixel, and adding 63 before the shift rounds up:
  // 64 gives 1, 65 gives 2. Negative amounts also round upward, so -70 becomes -1, not -2.
  EXPECT_EQ(font->lineHeight, int32_t((face->size->metrics.height + 63) >> 6));
  ASSERT_EQ(FT_Load_Char(face, 'A', FT_LOAD_DEFAULT), 0);
  const FT_Glyph_Metrics m = face->glyph->metrics;
  const FontGlyph* a = font->GetGlyph('A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->shift, (face->glyph->advance.x + 63) >> 6);
  EXPECT_EQ(a->offset, (m.horiBearingX + 63) >> 6);
  EXPECT_GE(a->x, 0) << "rendered into the cache on first use";
  // "AV" kerns in DejaVu Sans: V carries a pair for A with FreeType's rounded-up amount.
  FT_Vector k{};
  ASSERT_EQ(FT_Get_Kerning(face, FT_Get_Char_Index(face, 'A'), FT_Get_Char_Index(face, 'V'), FT_KERNING_DEFAULT, &k), 0);
  ASSERT_NE(k.x, 0);
  // The pair is kept on the right-hand glyph and looked up by the character before it, the reverse
  // of the left-then-right order FT_Get_Kerning takes. Element 1 of the result is the amount in
  // whole pixels.
  const int16_t* pair = FontGlyph_FindKerning(font->GetGlyph('V'), 'A');
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair[1], (k.x + 63) >> 6);
  // A character the face lacks draws as U+25AF.
  const FontGlyph* missing = font->GetGlyph(0xE123);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->code, 0x25AF);
  // Names and the plain-file-name rule of the system folder.
  EXPECT_STREQ(Font_GetName(index), ("__newfont" + std::to_string(index)).c_str());
  EXPECT_EQ(Font_AddFile("../fonts/truetype/dejavu/DejaVuSans.ttf", 12, false, false, 32, 128), -1);
  // The refused path above used up no slot, and adding the same face again makes a new font
  // instead of returning the first, hence exactly the next index.
  EXPECT_EQ(Font_AddFile("DejaVuSans", 12, false, false, 32, 128), index + 1) << "name + \".ttf\"";
  // Antialiasing follows the setting at the time of the add.
  g_FontAddAntialias = false;
  const int32_t plain = Font_AddFile("DejaVuSans.ttf", 12, false, false, 32, 128);
  g_FontAddAntialias = true;
  EXPECT_EQ(Font_Get(plain)->antialias, 0);
  // The first font was added while the setting was on and keeps its 3, because the value is stored
  // per font and later changes of the global do not reach it.
  EXPECT_EQ(font->antialias, 3);
}

TEST_F(FontFreeTypeTest, AFontWithUnusableSizeMetricsIsRefusedAndTextKeepsTheDefaultFont) {
  const std::filesystem::path area = test_folder::Fresh("kv_font_metrics");
  // With the save area pointing at the fresh folder, the plain names bad.ttf and good.ttf are
  // found there.
  LoadSave_OverrideSaveArea((area.string() + "/").c_str());
  LineConsole release;
  // The replacement console is a local object, so the old pointer is kept to be put back before
  // that object goes out of scope.
  tagIConsole* saved = g_ReleaseConsole;
  g_ReleaseConsole = &release;
  // Widest advances that make the cache's cells 0 pixels wide (FreeType reads the 16-bit field
  // as signed), and a face whose every size is 0.
  truetype_test::Metrics zero;
  zero.ascender = zero.descender = 0, zero.advanceWidthMax = zero.advance = 0;
  truetype_test::Metrics minusFour, minusTwo;
  // Read as signed 16-bit numbers these are 65255 - 65536 = -281 and 65380 - 65536 = -156 font
  // units.
  minusFour.advanceWidthMax = 65255, minusTwo.advanceWidthMax = 65380;
  // Counted before the refused adds, so a slot left behind by any of them shows up in the
  // comparison after the loop.
  const int32_t loaded = Font_CountLoaded();
  for (const truetype_test::Metrics& m : {zero, minusFour, minusTwo}) {
    ASSERT_TRUE(kvd::WriteFile((area / "bad.ttf").string(), truetype_test::Font(m)));
    // Every round writes the same file name, so the old lines must go or a message from the
    // previous round could satisfy the check.
    release.lines.clear();
    EXPECT_EQ(Font_AddFile("bad.ttf", 12, false, false, 32, 128), -1) << m.advanceWidthMax;
    ASSERT_FALSE(release.lines.empty());
    EXPECT_NE(release.lines.back().find("bad.ttf has unusable size metrics"), std::string::npos) << release.lines.back();
  }
  // No font was added (a script's text keeps the default font, -1); the writer's good font loads.
  EXPECT_EQ(Font_CountLoaded(), loaded);
  ASSERT_TRUE(kvd::WriteFile((area / "good.ttf").string(), truetype_test::Font()));
  const int32_t good = Font_AddFile("good.ttf", 12, false, false, 32, 128);
  ASSERT_GE(good, 0);
  // The same writer with its default metrics gives a usable font, which ties the refusals above to
  // the metrics and not to the way the file is built.
  EXPECT_NE(Font_Get(good)->GetGlyph('A'), nullptr);
  g_ReleaseConsole = saved;
  LoadSave_OverrideSaveArea(nullptr);
  std::filesystem::remove_all(area);
}

TEST_F(FontFreeTypeTest, TheCachePageHalvesToAboutFourCellsPerGlyph) {
  Font_TexturePageSize = 8192;
  CFontKW* font = Font_Get(Font_AddFile("DejaVuSans.ttf", 12, false, false, 32, 128));
  ASSERT_NE(font, nullptr);
  // A cell is the widest advance and the line height, both in whole pixels, with 4 pixels added to
  // each.
  const int64_t cell = (((face->size->metrics.max_advance + 63) >> 6) + 4) * (font->lineHeight + 4);
  // The expected side is found by halving while the page holds more than four cells per glyph. For
  // a cell of 552 pixels and 96 glyphs the limit is 384 cells: 512 x 512 holds 474 and is halved,
  // 256 x 256 holds 118 and stays.
  int64_t side = 8192;
  while (side * side / cell > 4 * int64_t(font->glyphCount)) side /= 2;
  EXPECT_LT(side, 8192);
  EXPECT_EQ(font->cache.pageWidth, side);
  EXPECT_GE(side * 2 * side * 2 / cell, 4 * int64_t(font->glyphCount)) << "the size before the last halving was too big";
}

TEST_F(FontFreeTypeTest, ACellLargerThanItsPageStaysInsideThePage) {
  Font_TexturePageSize = 8;  // smaller than one cell: one cell, clipped to the page
  CFontKW* font = Font_Get(Font_AddFile("DejaVuSans.ttf", 24, false, false, 32, 128));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->cache.cellCount, 1);
  EXPECT_GT(font->cache.cellWidth, font->cache.pageWidth);
  // With one cell, each character pushes out the one before it, so the position is checked
  // straight after each request.
  for (uint32_t c : {'W', 'g', 'M'}) {
    const FontGlyph* g = font->GetGlyph(c);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->x, 2) << "the one cell, taken again";
  }
}

TEST_F(FontFreeTypeTest, TurningSdfOnRendersEveryGlyphAgain) {
  CFontKW* font = Font_Get(Font_AddFile("DejaVuSans.ttf", 12, false, false, 32, 128));
  ASSERT_NE(font, nullptr);
  // The number is copied because rendering again changes the glyph record in place.
  const int16_t plainWidth = font->GetGlyph('W')->w;
  font->SetSDF(true);
  EXPECT_TRUE(font->IsSDFEnabled());
  const FontGlyph* w = nullptr;
  // The record is searched for directly, since GetGlyph would render the glyph and hide the
  // uncached state that the next check looks for.
  for (int32_t i = 0; i < font->glyphCount; ++i) {
    if (font->glyphs[i]->code == 'W') w = font->glyphs[i];
  }
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->x, -1) << "uncached by the switch";
  font->GetGlyph('W');
  // The pointer found above is not fetched again: GetGlyph fills in the same record.
  EXPECT_GE(w->x, 0);
  EXPECT_GT(w->w, plainWidth) << "the distance field's spread widens the bitmap";
}

TEST_F(FontFreeTypeTest, MoreGlyphsInOneFrameThanCellsStillDrawRight) {
  constexpr uint32_t kText[] = {'K', 'W', 'Q', 'M', 'g', '@', 'R', 'Z', 0};
  g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 1);
  GR_SetViewport(0, 0, kWidth, kHeight);
  GR_SetView(0, 0, float(kWidth), float(kHeight), 0);
  Draw_SetAlpha(1);
  // A roomy cache: the reference line.
  CFontKW* roomy = Font_Get(Font_AddFile("DejaVuSans.ttf", 9, false, false, 32, 128));
  Font_TexturePageSize = 40;  // a page of a few cells
  CFontKW* tight = Font_Get(Font_AddFile("DejaVuSans.ttf", 9, false, false, 32, 128));
  ASSERT_NE(roomy, nullptr);
  ASSERT_NE(tight, nullptr);
  // The text has eight different characters, so fewer than eight cells forces at least one to be
  // reused inside a single line, while quads made from its earlier contents may still be waiting
  // to be drawn.
  ASSERT_LT(tight->cache.cellCount, 8);
  Draw_Clear(0xFF000000);
  roomy->DrawLine(0, 2, kText, 0xFFFFFF, 1);
  tight->DrawLine(0, 24, kText, 0xFFFFFF, 1);
  VertexBuilder_Flush();
  int lit = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The lines were drawn at y 2 and y 24, so matching rows lie 22 apart.
      const uint32_t top = PixelAt(x, y), bottom = PixelAt(x, y + 22);
      EXPECT_EQ(top, bottom) << x << ", " << y;
      lit += (top & 0xFF) > 128;
    }
  }
  // Two blank lines would also be equal, so enough bright pixels must have been seen.
  EXPECT_GT(lit, 40);
}

}  // namespace

namespace {

TEST_F(FontFreeTypeTest, DrawnTextMatchesFreeTypesOwnRenderWithinOneStep) {
  constexpr uint32_t kText[] = {'H', 'g', 0};
  g_RenderStateManager.SetRenderState(kRenderStateBlendEnable, 1);
  GR_SetViewport(0, 0, kWidth, kHeight);
  GR_SetView(0, 0, float(kWidth), float(kHeight), 0);
  CFontKW* font = Font_Get(Font_AddFile("DejaVuSans.ttf", 12, false, false, 32, 128));
  ASSERT_NE(font, nullptr);
  Draw_Clear(0xFF000000);
  font->DrawLine(3, 5, kText, 0xFFFFFF, 1);
  VertexBuilder_Flush();
  // The same glyphs straight from FreeType, placed by the glyph formulas.
  std::vector<int> expected(size_t(kWidth) * kHeight, 0);
  int pen = 3;
  for (const uint32_t* c = kText; *c != 0; ++c) {
    ASSERT_EQ(FT_Load_Char(face, *c, FT_LOAD_DEFAULT), 0);
    const FT_Glyph_Metrics m = face->glyph->metrics;
    ASSERT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
    // This refers to the face's single glyph slot, so the pixels must be copied out before the
    // next FT_Load_Char replaces them.
    const FT_Bitmap& b = face->glyph->bitmap;
    const int left = pen + int((m.horiBearingX + 63) >> 6);
    // The glyph's top is the line's y plus the ascender less the bearing, rounded up: 960 - 700 =
    // 260 gives 5 rows down. The clamp keeps a glyph taller than the ascender from starting above
    // the line.
    const int top = 5 + std::max(0, int((face->size->metrics.ascender - m.horiBearingY + 63) >> 6));
    for (unsigned r = 0; r < b.rows; ++r) {
      for (unsigned col = 0; col < b.width; ++col) {
        // Rows are stepped by the pitch, which can be larger than the width.
        expected[size_t(top + int(r)) * kWidth + size_t(left + int(col))] = b.buffer[r * unsigned(b.pitch) + col];
      }
    }
    // The pen adds no kerning, so the text must be a pair that has none.
    pen += int((face->glyph->advance.x + 63) >> 6);
  }
  int differing = 0, lit = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // White text blended over opaque black leaves the coverage itself in each colour channel, so
      // the low byte can be compared with FreeType's grey value. One step of difference is allowed
      // for rounding.
      const int drawn = int(PixelAt(x, y) & 0xFF), want = expected[size_t(y) * kWidth + size_t(x)];
      differing += std::abs(drawn - want) > 1;
      lit += want > 0;
    }
  }
  EXPECT_GT(lit, 30);
  EXPECT_EQ(differing, 0);
}

}  // namespace
