// A whole run that draws sprites: kvrun on a data file whose sprites kvdpack packed from PNG
// files (one trimmed), an object whose Step event draws them with draw_sprite and
// draw_sprite_ext (origin, mirror, 90-degree turn), reads pixels back with draw_getpixel_ext
// and writes them to the save area.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Win32/ProgramEntry.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

KV_FUNCTION(draw_clear);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(draw_sprite_ext);
KV_FUNCTION(draw_getpixel_ext);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);
KV_FUNCTION(string);

namespace {
// Where the Step event reads back: inside and outside each drawn sprite.
constexpr int kPoints[][2] = {{5, 5}, {3, 3}, {17, 5}, {21, 5}, {5, 22}, {5, 26}, {40, 40}};
}  // namespace

KV_OBJECT_EVENT(obj_sprite_run, Step, 0) {
  ksl.Call(f_draw_clear, 0x000000);
  // spr_corner is 8 x 8 with only its bottom-right 4 x 4 quarter opaque red (packed trimmed),
  // origin (4, 4): the quarter lies right of and below the drawing position.
  ksl.Call(f_draw_sprite, 0, 0, 4, 4);                              // (4..7, 4..7)
  ksl.Call(f_draw_sprite_ext, 0, 0, 20, 4, -1, 1, 0, 0xFFFFFF, 1);  // mirrored: (16..19, 4..7)
  ksl.Call(f_draw_sprite_ext, 0, 0, 4, 24, 1, 1, 90, 0xFFFFFF, 1);  // turned: (4..7, 20..23)
  ::ksl::Value file = ksl.Call(f_file_text_open_write, "pixels.txt");
  for (const auto& p : kPoints) {
    ksl.Call(f_file_text_write_string, file, ksl.Call(f_string, ksl.Call(f_draw_getpixel_ext, p[0], p[1])));
    ksl.Call(f_file_text_write_string, file, " ");
  }
  ksl.Call(f_file_text_close, file);
}

namespace {

TEST(SpriteRunTest, PackedSpritesDrawWhereTheUntrimmedFrameWould) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder run("kv_sprite_run");
  const fs::path& dir = run.dir;
  std::vector<uint8_t> corner(8 * 8 * 4, 0);
  for (int y = 4; y < 8; ++y) {
    for (int x = 4; x < 8; ++x) {
      corner[(y * 8 + x) * 4] = 255;
      corner[(y * 8 + x) * 4 + 3] = 255;
    }
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = 8;
  png.height = 8;
  png.format = PNG_FORMAT_RGBA;
  ASSERT_TRUE(png_image_write_to_file(&png, (dir / "corner.png").c_str(), 0, corner.data(), 0, nullptr));
  kvd::DataFile d;
  ASSERT_TRUE(kvrun_child::LoadGame(run,
      R"({"header": {"gameName": "spriterun", "windowWidth": 48, "windowHeight": 48, "roomOrder": [0]},
          "sprites": [{"name": "spr_corner", "frames": ["corner.png"], "origin": [4, 4], "trim": true}]})", &d));
  kvrun_child::PlaceObjectInRoom(&d, "obj_sprite_run", EVENT_STEP, EVENT_STEP_NORMAL, "ksl_Object_obj_sprite_run_Step_0", "rm_sprite_run", 48, 48);
  ASSERT_TRUE(kvrun_child::PackGame(run, d));
  EXPECT_EXIT(kvrun_child::Run(run.Args(5), run.Home()), ::testing::ExitedWithCode(0), "");
  const std::string pixels = kvrun_child::ReadText(dir / "home" / "spriterun" / "pixels.txt");
  const std::string logText = kvrun_child::ReadText(run.Log());
  const std::string red = std::to_string(0xFF0000FFu), black = std::to_string(0xFF000000u);
  // Per placement one point on the quarter and one beside it, then one far from every sprite.
  const std::string expected = red + " " + black + " " + red + " " + black + " " + red + " " + black + " " +
                               black + " ";
  EXPECT_EQ(pixels, expected) << logText;
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
