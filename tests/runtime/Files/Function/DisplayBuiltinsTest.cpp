// The display, screen-capture and font query built-ins on the off-screen device: timing settings,
// the display reset the next tick runs, PNG files of the frame target and font descriptions.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Font/Font_Class.h"
#include "runtime/Files/Font/Font_Main.h"
#include "runtime/Files/Function/FunctionGraphics.h"
#include "runtime/Files/Graphics_API/ImagePNG.h"
#include "runtime/Files/Graphics_API/RenderStateTestFixture.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Platform/MessagePump.h"
#include "runtime/Platform/Timing.h"
#include "support/BuiltinTestCall.h"
#include "tests/support/FileBytes.h"

namespace {

namespace fs = std::filesystem;
using builtin_test::Call;
using builtin_test::CallValue;
using builtin_test::Number;
using builtin_test::Text;

// Adds the graphics built-ins and a private save directory to the GPU fixture, so a case can save
// through a built-in and read the file back from root.
class DisplayBuiltinsTest : public GpuStateTest {
 protected:
  void SetUp() override {
    GpuStateTest::SetUp();
    Function_FreeAll();
    Graphics_RegisterBuiltins();
    // A save area of its own per run: ctest runs the cases in parallel processes.
    root = fs::temp_directory_path() / ("kv_display_builtins_" + std::to_string(std::random_device{}()));
    fs::create_directories(root);
    LoadSave_OverrideSaveArea((root.string() + "/").c_str());
  }
  void TearDown() override {
    // The override goes before the directory it names is deleted, and the base fixture is torn
    // down last, in reverse order of SetUp.
    LoadSave_OverrideSaveArea(nullptr);
    fs::remove_all(root);
    Function_FreeAll();
    GpuStateTest::TearDown();
  }

  // The PNG's pixels, or nothing when there is no such file.
  std::vector<uint8_t> ReadPng(const char* name, int* width, int* height) {
    const std::string fileRead = test_files::ReadFile(root / name);
    std::vector<uint8_t> file(fileRead.begin(), fileRead.end());
    // Width and height stay untouched on this path, so callers start them at 0 and their size
    // checks fail when the file is missing.
    if (file.empty()) return {};
    uint8_t* pixels = PNG_DecodeOwned(file.data(), uint32_t(file.size()), width, height, false);
    // Four bytes per pixel are copied out, because the decoded block belongs to the caller and is
    // freed right after.
    std::vector<uint8_t> out(pixels, pixels + size_t(*width) * size_t(*height) * 4);
    KV_FREE(pixels);
    return out;
  }

  // Builds the expected picture straight from the frame target. Every fourth byte from index 3 on
  // (3, 7, 11 and so on) is alpha and is forced to 255, as the saved file should have it.
  std::vector<uint8_t> FrameOpaque(int x, int y, int width, int height) {
    uint8_t* block = GR_ReadFrameTarget(x, y, width, height);
    std::vector<uint8_t> out(block, block + size_t(width) * size_t(height) * 4);
    MemoryManager_Free(block);
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
  }

  void DrawScene() {
    Clear(0x40102030);  // an alpha below 255 that the file must not keep
    // Differently coloured areas make a wrong offset or a swapped channel show up in the
    // comparison; the second colour also has an alpha below 255.
    DrawColour(Rect(0, 0, 16, 48, 0xFF0000FF));
    DrawColour(Rect(16, 0, 64, 24, 0x8000FF00));
  }

  // Calls a saving built-in with a file name and numbers; the name is released afterwards.
  static void Save(const char* builtin, const char* file, const std::vector<double>& numbers = {}) {
    std::vector<RValue> args{Text(file)};
    for (double n : numbers) args.push_back(Number(n));
    // Keeps hold of the string so that its reference can be dropped after the call; the numbers
    // hold none.
    RValue name = args[0];
    CallValue(builtin, args);
    RValue_FreeIfRef(&name);
  }

  fs::path root;
  // Collects reported errors, each ended by a bar. Take returns the text and empties the log, so
  // successive checks do not see each other's messages.
  builtin_test::ErrorLog errors;
};

TEST_F(DisplayBuiltinsTest, TimingMethodSleepMarginAndSizes) {
  // The flag runs opposite to the method number: forced 0 reads back as method 1, and setting
  // method 0 turns the flag to 1.
  g_SleepTimingForced = 0;
  EXPECT_EQ(Call("display_get_timing_method"), 1);
  Call("display_set_timing_method", {Number(2)});
  EXPECT_EQ(Call("display_get_timing_method"), 1) << "2 is ignored";
  Call("display_set_timing_method", {Number(0)});
  EXPECT_EQ(g_SleepTimingForced, 1);
  EXPECT_EQ(Call("display_get_timing_method"), 0);
  Call("display_set_sleep_margin", {Number(3)});
  EXPECT_EQ(Call("display_get_sleep_margin"), 3);
  // Overwrites the 3 set above, which would otherwise stay in the global for later cases in the
  // same process.
  g_SleepMargin = 10;
  g_RefreshRate = 75;
  EXPECT_EQ(Call("display_get_frequency"), 75);
  EXPECT_EQ(Call("display_get_width"), g_Display.displayWidth);
  EXPECT_EQ(Call("display_get_orientation"), 0);
  EXPECT_EQ(Call("display_set_ui_visibility", {Number(1)}), 0);
}

TEST_F(DisplayBuiltinsTest, ResetMakesTheNextTickResetTheDisplay) {
  Call("display_reset", {Number(0x104), Number(1)});
  EXPECT_EQ(g_DisplayResetCountdown, 1);
  EXPECT_TRUE(g_Display.vsync);
  // The mask leaves just the bits the device lacks. With support 4, level 4 gives 0 and passes,
  // while level 8 would leave 8 and fail.
  EXPECT_EQ(g_Display.msaaLevel & ~int(g_Display.msaaSupport), 0) << "an unsupported level is 0";

  // Static so that the hook below can count without a capture. It is zeroed separately because the
  // initial value applies once per process, not on each repeat of the case.
  static int resets;
  resets = 0;
  const FrameTickHooks savedHooks = g_FrameTickHooks;
  const uint8_t savedTiming = g_TimingEnabled;
  // With the other hooks empty and timing off, the ticks do little beyond the countdown; the saved
  // values go back afterwards because both are globals.
  g_FrameTickHooks = FrameTickHooks{};
  g_FrameTickHooks.resetDevice = [] { ++resets; };
  g_TimingEnabled = 0;
  g_Running = 1;
  // The first tick takes the countdown from 1 to 0 and resets the device; the second finds 0 and
  // must not reset again, hence a count of 1.
  Run_Tick();
  Run_Tick();
  g_FrameTickHooks = savedHooks;
  g_TimingEnabled = savedTiming;
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(g_DisplayResetCountdown, 0);
}

TEST_F(DisplayBuiltinsTest, ScreenSaveWritesTheFrameOpaque) {
  DrawScene();
  Save("screen_save", "shot.png");
  int w = 0, h = 0;
  const std::vector<uint8_t> saved = ReadPng("shot.png", &w, &h);
  // A missing file leaves 0 here and ends the case before saved[3] is indexed.
  ASSERT_EQ(w, kWidth);
  ASSERT_EQ(h, kHeight);
  EXPECT_EQ(saved, FrameOpaque(0, 0, kWidth, kHeight));
  // Index 3 is the first pixel's alpha, checked as a plain number, independent of the helper that
  // forces it.
  EXPECT_EQ(saved[3], 255);
}

TEST_F(DisplayBuiltinsTest, ScreenSavePartClipsToTheClientArea) {
  DrawScene();
  // Columns -10 to 19 are asked for and 0 to 19 remain, which is 20. Rows start at 4 and the
  // height of 100 is cut at the bottom edge.
  Save("screen_save_part", "part.png", {-10, 4, 30, 100});
  int w = 0, h = 0;
  const std::vector<uint8_t> saved = ReadPng("part.png", &w, &h);
  EXPECT_EQ(w, 20) << "10 columns left of the client area are dropped";
  EXPECT_EQ(h, kHeight - 4);
  EXPECT_EQ(saved, FrameOpaque(0, 4, 20, kHeight - 4));
  // Three areas with nothing left after clipping: one starting at the right edge, one of negative
  // width, and one whose right end is -20 + 20 = 0. No file may be written for them.
  for (const auto& outside : {std::vector<double>{kWidth, 0, 10, 10}, {0, 0, -5, 10}, {-20, 0, 20, 10}}) {
    Save("screen_save_part", "none.png", outside);
    EXPECT_FALSE(fs::exists(root / "none.png")) << outside[0] << " " << outside[2];
  }
}

TEST_F(DisplayBuiltinsTest, FontQueriesOfAFreeTypeFont) {
  Font_InitFreeType();
  // The range 32 to 128 covers both letters used below, 'A' (65) and 'V' (86).
  const int32_t font = Font_AddFile("DejaVuSans.ttf", 12, false, false, 32, 128);
  ASSERT_GE(font, 0);
  const FontGlyph* v = Font_Get(font)->GetGlyph('V');
  ASSERT_NE(v, nullptr);
  // Without this the kerning loop could run zero times and prove nothing.
  ASSERT_GT(v->kerningCount, 0) << "V kerns after A in this face";

  RValue info = CallValue("font_get_info", {Number(font)});
  ASSERT_EQ(RValue_Kind(&info), KIND_STRUCT);
  EXPECT_STREQ(RValue_AsString(info.obj->FindOwnMemberByName("name")), Font_Get(font)->faceName);
  EXPECT_EQ(info.obj->FindOwnMemberByName("spriteIndex")->real, -1);
  RValue* glyphs = info.obj->FindOwnMemberByName("glyphs");
  ASSERT_NE(glyphs, nullptr);
  RValue* glyph = glyphs->obj->FindOwnMemberByName("V");
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(glyph->obj->FindOwnMemberByName("char")->real, 'V');
  EXPECT_EQ(glyph->obj->FindOwnMemberByName("shift")->real, v->shift);
  RValue* kerning = glyph->obj->FindOwnMemberByName("kerning");
  ASSERT_NE(kerning, nullptr);
  // Kerning is a flat array with two numbers per entry, so a count of 3 gives 6 elements, in the
  // same order as the glyph's own table.
  ASSERT_EQ(kerning->arr->Length(), 2 * v->kerningCount);
  for (int32_t i = 0; i < 2 * v->kerningCount; ++i) {
    EXPECT_EQ(kerning->arr->ElementAt(i)->real, v->kerning[i]) << i;
  }
  // The member pointers above point into this struct, so it is released after the last of them is
  // read.
  RValue_FreeIfRef(&info);

  RValue place = CallValue("font_cache_glyph", {Number(font), Number('A')});
  ASSERT_EQ(RValue_Kind(&place), KIND_STRUCT);
  EXPECT_EQ(place.obj->FindOwnMemberByName("x")->real, Font_Get(font)->GetGlyph('A')->x);
  RValue_FreeIfRef(&place);
  EXPECT_EQ(Call("font_get_sdf_enabled", {Number(font)}), 0);
  Call("font_enable_sdf", {Number(font), Number(1)});
  EXPECT_EQ(Call("font_get_sdf_enabled", {Number(font)}), 1);
  EXPECT_EQ(errors.Take(), "");
  // Fonts go first, then textures, while the fixture's device still exists. A failed ASSERT above
  // returns early and skips this.
  Font_FreeAll();
  Texture_FreeAll();
}

TEST_F(DisplayBuiltinsTest, AnInvalidFontIsUndefinedForInfoAndReportedElsewhere) {
  // No font has index 99. This query answers undefined without reporting, unlike the ones below.
  RValue info = CallValue("font_get_info", {Number(99)});
  EXPECT_EQ(RValue_Kind(&info), KIND_UNDEFINED);
  EXPECT_EQ(errors.Take(), "");
  for (const char* name : {"font_get_uvs", "font_get_texture", "font_cache_glyph"}) {
    // One argument list serves all three names; the 65 is the character for font_cache_glyph. Each
    // pass must log exactly one message, as Take has emptied the log before.
    CallValue(name, {Number(99), Number(65)});
    EXPECT_EQ(errors.Take(), "trying to get texture from non-existing font|") << name;
  }
  CallValue("font_enable_sdf", {Number(99), Number(1)});
  EXPECT_EQ(errors.Take(), "font_enable_sdf() - font not found|");
}

}  // namespace
