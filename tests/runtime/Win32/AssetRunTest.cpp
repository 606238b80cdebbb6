// A whole run over the asset lookup and tags: kvrun on a data file whose sprites carry tags that
// kvdpack packed from the manifest. The probe's Step event finds a sprite by name, lists the
// sprites of a tag, tags itself at run time, draws the sprite it found and reads a pixel back,
// writing every answer to the save area; it reads a path found by name and calls a built-in
// through script_execute. It draws into a surface of its own (through the registry and through
// the compiled fast path), saves it as a PNG and the test reads the pixels back.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Code/KSLGraphics.h"
#include "runtime/Files/Object/Event.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tests/support/TestFolder.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

KV_FUNCTION(asset_get_index);
KV_FUNCTION(asset_get_type);
KV_FUNCTION(tag_get_asset_ids);
KV_FUNCTION(asset_has_tags);
KV_FUNCTION(asset_add_tags);
KV_FUNCTION(array_length);
KV_FUNCTION(array_get);
KV_FUNCTION(draw_clear);
KV_FUNCTION(draw_sprite_ext);
KV_FUNCTION(draw_getpixel_ext);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_writeln);
KV_FUNCTION(file_text_close);
KV_FUNCTION(string);
KV_FUNCTION(path_get_x);
KV_FUNCTION(path_get_number);
KV_FUNCTION(script_execute);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(surface_save);
KV_FUNCTION(surface_getpixel_ext);
KV_FUNCTION(draw_clear_alpha);

namespace {
int32_t g_Steps = 0;
}  // namespace

KV_OBJECT_EVENT(obj_asset_run, Step, 0) {
  if (g_Steps++ != 0) return;
  ::ksl::Value file = ksl.Call(f_file_text_open_write, "assets.txt");
  auto line = [&](const ::ksl::Value& v) {
    ksl.Call(f_file_text_write_string, file, ksl.Call(f_string, v));
    ksl.Call(f_file_text_writeln, file);
  };
  const ::ksl::Value blue = ksl.Call(f_asset_get_index, "spr_blue");
  line(blue);
  line(ksl.Call(f_asset_get_type, "spr_blue"));
  line(ksl.Call(f_asset_get_index, "obj_asset_run"));
  const ::ksl::Value enemies = ksl.Call(f_tag_get_asset_ids, "enemy", 1);
  line(ksl.Call(f_array_length, enemies));
  line(ksl.Call(f_array_get, enemies, 0) + ksl.Call(f_array_get, enemies, 1));
  line(ksl.Call(f_asset_has_tags, "spr_blue", "cold"));
  line(ksl.Call(f_asset_has_tags, "spr_red", "cold"));
  line(ksl.Call(f_asset_add_tags, 0, "probe", 0));
  line(ksl.Call(f_asset_has_tags, 0, "probe", 0));
  ksl.Call(f_draw_clear, 0x000000);
  ksl.Call(f_draw_sprite_ext, blue, 0, 4, 4, 1, 1, 0, 0xFFFFFF, 1);
  line(ksl.Call(f_draw_getpixel_ext, 5, 5));
  line(ksl.Call(f_draw_getpixel_ext, 20, 20));
  // The path found by name, and a built-in called by its id.
  const ::ksl::Value path = ksl.Call(f_asset_get_index, "pth_line");
  line(ksl.Call(f_path_get_x, path, 0.25));
  int32_t pathNumber = -1;
  Function_FindByName("path_get_number", &pathNumber);
  line(ksl.Call(f_script_execute, pathNumber, path));
  // An 8 x 8 surface: transparent, the red sprite down the left half through the registry, the
  // blue one down the right half through the fast path; saved, and one pixel read back.
  const ::ksl::Value surface = ksl.Call(f_surface_create, 8, 8);
  line(surface);
  line(ksl.Call(f_surface_set_target, surface));
  ksl.Call(f_draw_clear_alpha, 0x000000, 0);
  const ::ksl::Value red = ksl.Call(f_asset_get_index, "spr_red");
  for (int y : {0, 4}) {
    ksl.Call(f_draw_sprite_ext, red, 0, 0, y, 1, 1, 0, 0xFFFFFF, 1);
    ::ksl::DrawSpriteExt(ksl, blue.Int(), -1, 4, y, 1, 1, 0, 0xFF000000u | 0xFFFFFFu, 1);
  }
  line(ksl.Call(f_surface_reset_target));
  ksl.Call(f_surface_save, surface, "surface.png");
  line(ksl.Call(f_surface_getpixel_ext, surface, 5, 5));
  ksl.Call(f_file_text_close, file);
}

namespace {

void WriteSolidPng(const fs::path& path, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> pixels(4 * 4 * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = r;
    pixels[i + 1] = g;
    pixels[i + 2] = b;
    pixels[i + 3] = 255;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = 4;
  png.height = 4;
  png.format = PNG_FORMAT_RGBA;
  ASSERT_TRUE(png_image_write_to_file(&png, path.c_str(), 0, pixels.data(), 0, nullptr));
}

TEST(AssetRunTest, TaggedSpritesAreFoundByNameAndTag) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path dir = test_folder::Path("kv_asset_run");
  fs::remove_all(dir);
  fs::create_directories(dir);
  WriteSolidPng(dir / "red.png", 255, 0, 0);
  WriteSolidPng(dir / "blue.png", 0, 0, 255);
  kvrun_child::WriteText(dir / "game.json",
                         R"({"header": {"gameName": "assetrun", "windowWidth": 32, "windowHeight": 32, "roomOrder": [0]},
                "paths": [{"name": "pth_line", "points": [[0, 0, 100], [40, 0, 100]]}],
                "sprites": [{"name": "spr_red", "frames": ["red.png"]}, {"name": "spr_blue", "frames": ["blue.png"]}],
                "tags": [{"asset": "spr_red", "tags": ["enemy"]}, {"asset": "spr_blue", "tags": ["enemy", "cold"]},
                         {"asset": [0, 0], "tags": ["player"]}],
                "languages": {"keys": ["hello"], "list": [{"name": "English", "region": "GB", "texts": ["Hello"]}]}})");
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest((dir / "game.json").string(), &d, &error)) << error;
  kvrun_child::PlaceObjectInRoom(&d, "obj_asset_run", EVENT_STEP, EVENT_STEP_NORMAL, "ksl_Object_obj_asset_run_Step_0",
                                 "rm_asset_run", 32, 32);
  const std::string data = (dir / "data.kvd").string();
  ASSERT_TRUE(kvd::WriteFile(data, kvd::Build(d)));
  const std::string log = (dir / "run.log").string();
  EXPECT_EXIT(kvrun_child::Run({"-game", data, "-testframes", "3", "-output", log, "-debugoutput", log},
                               (dir / "home").string()),
              ::testing::ExitedWithCode(0), "");
  const std::string answers = test_files::ReadFile(dir / "home" / "assetrun" / "assets.txt");
  const std::string logText = test_files::ReadFile(log);
  // spr_blue is sprite 1 (type 1), the probe object 0; both sprites are enemies (0 + 1); only
  // spr_blue is cold; the probe's run-time tag holds; the blue sprite drawn, black beside it; a
  // quarter of the 40-pixel line is at x 10, and path_get_number called by id counts its 2 points.
  // (file_text_writeln ends lines with CR LF.)
  // The surface is the first one (id 0), made a target and released; blue at (5, 5).
  EXPECT_EQ(answers, "1\r\n1\r\n0\r\n2\r\n1\r\n1\r\n0\r\n1\r\n1\r\n" + std::to_string(0xFFFF0000u) + "\r\n" +
                         std::to_string(0xFF000000u) + "\r\n10\r\n2\r\n0\r\n1\r\n1\r\n" +
                         std::to_string(0xFFFF0000u) + "\r\n")
      << logText;
  // The saved surface: red on the left, blue on the right.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&png, (dir / "home" / "assetrun" / "surface.png").c_str())) << logText;
  png.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
  ASSERT_TRUE(png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr));
  ASSERT_EQ(png.width, 8u);
  ASSERT_EQ(png.height, 8u);
  auto at = [&](int x, int y) {
    const uint8_t* p = &pixels[size_t(y * 8 + x) * 4];
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  };
  for (int y : {1, 6}) {
    EXPECT_EQ(at(1, y), 0xFF0000FFu) << "red at " << y;
    EXPECT_EQ(at(6, y), 0xFFFF0000u) << "blue at " << y;
  }
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
