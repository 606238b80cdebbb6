// A whole run that draws text: kvrun on a data file whose fonts kvdpack packed (a glyph sheet
// and a TrueType font it rendered), an object whose Step event draws text with the sheet font,
// adds DejaVu Sans with font_add and draws with it, draws text into a surface and the surface
// back, records the surface on two frames into a GIF in the save area, and writes the pixels it
// reads back.
#include <gtest/gtest.h>
#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Object/Event.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tests/support/TestFolder.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

KV_FUNCTION(draw_clear);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_font);
KV_FUNCTION(draw_text);
KV_FUNCTION(draw_surface);
KV_FUNCTION(draw_getpixel_ext);
KV_FUNCTION(font_add);
KV_FUNCTION(font_exists);
KV_FUNCTION(gif_open);
KV_FUNCTION(gif_add_surface);
KV_FUNCTION(gif_save);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);
KV_FUNCTION(string);

namespace {

// Read back: inside and beside the sheet font's "H" and "I" at (4, 4), inside DejaVu's full
// block at (40, 4), and the surface drawn back at (20, 30): its "H" and its cleared part.
constexpr int kPoints[][2] = {{4, 4}, {7, 9}, {8, 6}, {9, 5}, {11, 5}, {44, 12}, {20, 30}, {26, 33}};

int g_Step = 0;
int32_t g_Surface = -1;
::ksl::Value g_Gif;

}  // namespace

KV_OBJECT_EVENT(obj_text_run, Step, 0) {
  ++g_Step;
  ksl.Call(f_draw_clear, 0x000000);
  if (g_Surface < 0) g_Surface = Surface_Create(16, 8, -1);
  // The surface: cleared red on the first step and blue on the second, "H" in white.
  Surface_SetTarget(0, g_Surface);
  ksl.Call(f_draw_clear, g_Step == 1 ? 0x0000FF : 0xFF0000);
  ksl.Call(f_draw_set_font, 0);
  ksl.Call(f_draw_set_colour, 0xFFFFFF);
  ksl.Call(f_draw_text, 0, 1, "H");
  Surface_ResetTarget();
  if (g_Step == 1) g_Gif = ksl.Call(f_gif_open, 16, 8);
  ksl.Call(f_gif_add_surface, g_Gif, g_Surface, 10, 0, 0, 0);
  if (g_Step != 2) return;
  ksl.Call(f_gif_save, g_Gif, "rec.gif");
  ksl.Call(f_draw_set_colour, 0x0000FF);
  ksl.Call(f_draw_text, 4, 4, "HI");
  ::ksl::Value sans = ksl.Call(f_font_add, "DejaVuSans.ttf", 12, 0, 0, 32, 127);
  ksl.Call(f_draw_set_font, sans);
  ksl.Call(f_draw_set_colour, 0xFFFFFF);
  ksl.Call(f_draw_text, 40, 4, "\xE2\x96\x88");  // U+2588, a full block
  ksl.Call(f_draw_surface, g_Surface, 20, 30);
  ::ksl::Value file = ksl.Call(f_file_text_open_write, "pixels.txt");
  for (const auto& p : kPoints) {
    ksl.Call(f_file_text_write_string, file, ksl.Call(f_string, ksl.Call(f_draw_getpixel_ext, p[0], p[1])));
    ksl.Call(f_file_text_write_string, file, " ");
  }
  ksl.Call(f_file_text_write_string, file, ksl.Call(f_string, ksl.Call(f_font_exists, 1)));
  ksl.Call(f_file_text_close, file);
}

namespace {

using kvrun_child::WriteText;

// A 16 x 8 sheet: "H" a solid 4 x 6 block at (0, 0), "I" a solid 2 x 6 block at (8, 0).
void WriteSheet(const fs::path& path) {
  std::vector<uint8_t> rgba(16 * 8 * 4, 0);
  auto fill = [&](int x0, int w) {
    for (int y = 0; y < 6; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        for (int c = 0; c < 4; ++c) rgba[size_t((y * 16 + x) * 4 + c)] = 255;
      }
    }
  };
  fill(0, 4);
  fill(8, 2);
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = 16;
  png.height = 8;
  png.format = PNG_FORMAT_RGBA;
  ASSERT_TRUE(png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr));
}

TEST(TextRunTest, SheetAndFreeTypeTextSurfacesAndAGifRecording) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path dir = test_folder::Path("kv_text_run");
  fs::remove_all(dir);
  fs::create_directories(dir);
  WriteSheet(dir / "sheet.png");
  WriteText(dir / "game.json",
            R"({"header": {"gameName": "textrun", "windowWidth": 64, "windowHeight": 48, "roomOrder": [0]},
                "fonts": [{"name": "fnt_sheet", "sheet": "sheet.png",
                           "glyphs": [[72, 0, 0, 4, 6, 5, 0], [73, 8, 0, 2, 6, 3, 0]]},
                          {"name": "fnt_sans", "file": "DejaVuSans.ttf", "size": 10}]})");
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest((dir / "game.json").string(), &d, &error)) << error;
  kvrun_child::PlaceObjectInRoom(&d, "obj_text_run", EVENT_STEP, EVENT_STEP_NORMAL, "ksl_Object_obj_text_run_Step_0",
                                "rm_text_run", 64, 48);
  const std::string data = (dir / "data.kvd").string();
  ASSERT_TRUE(kvd::WriteFile(data, kvd::Build(d)));
  const std::string log = (dir / "run.log").string();
  EXPECT_EXIT(kvrun_child::Run({"-game", data, "-testframes", "3", "-output", log, "-debugoutput", log},
                               (dir / "home").string()),
              ::testing::ExitedWithCode(0), "");
  const std::string logText = kvrun_child::ReadText(log);
  const std::string pixels = kvrun_child::ReadText(dir / "home" / "textrun" / "pixels.txt");
  const std::string red = std::to_string(0xFF0000FFu), black = std::to_string(0xFF000000u),
                    white = std::to_string(0xFFFFFFFFu), blue = std::to_string(0xFFFF0000u);
  // "H" covers (4..7, 4..9) exactly, "I" (9..10, 4..9); the surface's "H" lies as the screen's
  // does (from one row above its y), at (20..23, 30..36).
  const std::string expected = red + " " + red + " " + black + " " + red + " " + black + " " + white + " " +
                               white + " " + blue + " 1";
  EXPECT_EQ(pixels, expected) << logText;
  // The GIF: two 16 x 8 frames of the fixed palette, red then blue around the white "H".
  int gifError = 0;
  GifFileType* gif = DGifOpenFileName((dir / "home" / "textrun" / "rec.gif").c_str(), &gifError);
  ASSERT_NE(gif, nullptr) << logText;
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  ASSERT_EQ(gif->ImageCount, 2);
  EXPECT_EQ(gif->SWidth, 16);
  const GifByteType* first = gif->SavedImages[0].RasterBits;
  const GifByteType* second = gif->SavedImages[1].RasterBits;
  EXPECT_EQ(first[7 * 16 + 15], 224) << "red";
  EXPECT_EQ(second[7 * 16 + 15], 3) << "blue";
  EXPECT_EQ(first[2 * 16 + 1], 255) << "the white H";
  EXPECT_EQ(second[2 * 16 + 1], 255);
  DGifCloseFile(gif, nullptr);
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
