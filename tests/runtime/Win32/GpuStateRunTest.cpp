// A whole run over GPU states and tilesets: kvrun on a data file with a tileset and a texture
// group that kvdpack packed, an object whose Step event blends two half-transparent rectangles
// additively, saves the screen into the save area, writes every GPU state as JSON, and writes
// what the tileset, texture and texture-group built-ins answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tests/support/TestPng.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

// Checks blending, the GPU state map and the tileset and texture-group built-ins through one child
// run. The test writes a tile image, packs a game around it and starts the child; there a compiled
// Step event draws, saves a screenshot and writes one answer per line to a text file. The parent
// then reads both files from the save area. The order of the answers in the event is the order of
// the indices checked in the test, so the two must change together.
KV_FUNCTION(draw_clear);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_set_alpha);
KV_FUNCTION(draw_rectangle);
KV_FUNCTION(gpu_set_blendenable);
KV_FUNCTION(gpu_set_blendmode);
KV_FUNCTION(gpu_get_blendmode);
KV_FUNCTION(gpu_get_state);
KV_FUNCTION(screen_save);
KV_FUNCTION(json_encode);
KV_FUNCTION(json_stringify);
KV_FUNCTION(tileset_get_name);
KV_FUNCTION(tileset_get_info);
KV_FUNCTION(variable_struct_get);
KV_FUNCTION(texture_prefetch);
KV_FUNCTION(texture_is_ready);
KV_FUNCTION(texturegroup_get_tilesets);
KV_FUNCTION(window_get_visible_rects);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);
KV_FUNCTION(string);

namespace {
// Counts steps inside the child process; the parent's copy is not changed by the run.
int g_GpuRunStep = 0;
}  // namespace

KV_OBJECT_EVENT(obj_gpu_run, Step, 0) {
  // Draws and writes on the second step alone, so the files are produced once and the texture is
  // asked about before and after a single prefetch.
  if (++g_GpuRunStep != 2) return;
  ksl.Call(f_draw_clear, 0x000000);
  ksl.Call(f_gpu_set_blendenable, 1);
  ksl.Call(f_gpu_set_blendmode, 1);
  ksl.Call(f_draw_set_alpha, 0.5);
  ksl.Call(f_draw_set_colour, 0x0000FF);
  // The two rectangles overlap in columns 24 to 39, where additive blending has to show both
  // colours.
  ksl.Call(f_draw_rectangle, 0, 0, 39, 47, 0);
  ksl.Call(f_draw_set_colour, 0x00FF00);
  ksl.Call(f_draw_rectangle, 24, 0, 63, 47, 0);
  ksl.Call(f_draw_set_alpha, 1);
  // The screenshot is taken after both rectangles and before the answers, so it shows just the
  // blended drawing.
  ksl.Call(f_screen_save, "shot.png");

  ::ksl::Value file = ksl.Call(f_file_text_open_write, "answers.txt");
  auto line = [&](const ::ksl::Value& text) {
    ksl.Call(f_file_text_write_string, file, text);
    ksl.Call(f_file_text_write_string, file, "\n");
  };
  line(ksl.Call(f_string, ksl.Call(f_gpu_get_blendmode)));
  line(ksl.Call(f_json_encode, ksl.Call(f_gpu_get_state)));
  line(ksl.Call(f_tileset_get_name, 0));
  ::ksl::Value info = ksl.Call(f_tileset_get_info, 0);
  line(ksl.Call(f_json_stringify, info));
  ::ksl::Value texture = ksl.Call(f_variable_struct_get, info, "texture");
  // Asked before and after the prefetch: the pair shows that the prefetch, and not an earlier use,
  // makes the texture ready.
  line(ksl.Call(f_string, ksl.Call(f_texture_is_ready, texture)));
  ksl.Call(f_texture_prefetch, texture);
  line(ksl.Call(f_string, ksl.Call(f_texture_is_ready, texture)));
  line(ksl.Call(f_json_stringify, ksl.Call(f_texturegroup_get_tilesets, "grp_zone")));
  line(ksl.Call(f_json_stringify, ksl.Call(f_window_get_visible_rects, 0, 0, 10, 10)));
  ksl.Call(f_file_text_close, file);
}

namespace {

using kvrun_child::WriteText;

using test_png::Read;
using test_png::Write;

// Splits at each newline and drops a carriage return before it. Text after the last newline is
// left out: "a\r\nb" gives just "a". The event ends every answer with a newline, so none is lost.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST(GpuStateRunTest, AdditiveBlendingScreenSaveStateMapAndTilesets) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder run("kv_gpu_run");
  const fs::path& dir = run.dir;
  Write(dir / "tiles.png", 8, 8, std::vector<uint8_t>(8 * 8 * 4, 0xC0));
  kvd::DataFile d;
  // An 8 x 8 image cut into 4 x 4 tiles in 2 columns gives the 4 tiles of tileCount, each with a
  // row of two frames.
  ASSERT_TRUE(kvrun_child::LoadGame(run, R"({"header": {"gameName": "gpurun", "windowWidth": 64, "windowHeight": 48, "roomOrder": [0]},
                "backgrounds": [{"name": "ts_zone", "image": "tiles.png",
                                 "tileset": {"tileWidth": 4, "tileHeight": 4, "columns": 2,
                                             "tileCount": 4, "frameCount": 2, "frameLength": 250000,
                                             "frames": [[0, 0], [1, 3], [2, 2], [3, 0]]}}],
                "textureGroups": [{"name": "grp_zone", "loadType": 0, "tilesets": [0]}]})", &d));
  kvrun_child::PlaceObjectInRoom(&d, "obj_gpu_run", EVENT_STEP, EVENT_STEP_NORMAL, "ksl_Object_obj_gpu_run_Step_0",
                                "rm_gpu_run", 64, 48);
  ASSERT_TRUE(kvrun_child::PackGame(run, d));
  const std::string log = run.Log();
  EXPECT_EXIT(kvrun_child::Run(run.Args(3), run.Home()),
              ::testing::ExitedWithCode(0), "");
  const std::string logText = kvrun_child::ReadText(log);

  int w = 0, h = 0;
  const std::vector<uint8_t> shot = Read(dir / "home" / "gpurun" / "shot.png", &w, &h);
  // The size is asserted before any pixel is read, because the lambda below indexes the buffer
  // without a bounds check.
  ASSERT_EQ(w, 64) << logText;
  ASSERT_EQ(h, 48);
  auto pixel = [&](int x, int y) {
    // Rows follow one another with four bytes a pixel: (8, 8) in a 64-wide image starts at byte (8
    // * 64 + 8) * 4 = 2080.
    const uint8_t* p = &shot[size_t((y * w + x) * 4)];
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  // 50% red, the sum of both, 50% green; alpha always 255 in the file.
  EXPECT_EQ(pixel(8, 8), (std::vector<int>{127, 0, 0, 255}));
  // Half of 255 is 127.5, stored as 127. Column 32 lies in both rectangles, so red and green each
  // keep 127; ordinary alpha blending would have dimmed the red here.
  EXPECT_EQ(pixel(32, 8), (std::vector<int>{127, 127, 0, 255}));
  EXPECT_EQ(pixel(56, 40), (std::vector<int>{0, 127, 0, 255}));

  const std::vector<std::string> lines = Lines(kvrun_child::ReadText(dir / "home" / "gpurun" / "answers.txt"));
  ASSERT_EQ(lines.size(), 8u) << logText;
  EXPECT_EQ(lines[0], "1");
  size_t keys = 0;
  // Counts the places where a closing quote meets a colon, one per key. Stepping on by one after a
  // match keeps find from returning the same place again.
  for (size_t at = 0; (at = lines[1].find("\":", at)) != std::string::npos; ++at) ++keys;
  EXPECT_EQ(keys, 98u) << lines[1];
  for (const char* key : {"\"srcblend\":", "\"destblend\":", "\"fogcolor\":", "\"mipenable7\":", "\"magfilter0\":"}) {
    EXPECT_NE(lines[1].find(key), std::string::npos) << key;
  }
  EXPECT_EQ(lines[2], "ts_zone");
  EXPECT_NE(lines[3].find("\"tile_count\": 4.0"), std::string::npos) << lines[3];
  // The braces in the searched text matter: they show that tile 1 is the only tile listed,
  // although the manifest gives frames for all four.
  EXPECT_NE(lines[3].find("\"frames\": { \"1\": [ 1.0, 3.0 ] }"), std::string::npos) << lines[3];
  EXPECT_EQ(lines[4], "0") << "the page is not on the device before its first use";
  EXPECT_EQ(lines[5], "1") << "prefetched";
  EXPECT_EQ(lines[6], "[ 0.0 ]");
  // Seven commas separate eight values.
  EXPECT_EQ(std::count(lines[7].begin(), lines[7].end(), ',') + 1, 8) << "one output: " << lines[7];
  fs::remove_all(dir);
}

}  // namespace
