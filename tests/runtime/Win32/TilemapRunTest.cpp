// A whole run over a tilemap: kvrun on a data file that kvdpack packed with an animated tileset
// (4 tiles of 8 px, 2 frames per tile, one frame per 2 game frames) and a room with a tilemap
// layer given as rows of words. Each step a probe object's Step event writes the tilemap's frame;
// in the first it writes cells with tilemap_set and tilemap_set_at_pixel and reads them back; in
// the third it draws the tilemap with draw_tilemap and saves the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Function/FunctionTilemap.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Run/FrameTick.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tests/support/TestPng.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

KV_FUNCTION(draw_clear);
KV_FUNCTION(screen_save);

namespace {

std::string g_TilemapReport;
int g_TilemapStep = 0;

using Handler = void (*)(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*);

// A handler called straight, with number arguments (or one text first).
double Call(Handler handler, std::vector<double> numbers, const char* text = nullptr) {
  std::vector<RValue> args;
  if (text != nullptr) {
    args.emplace_back();
    args.back().flags = 0;
    RValue_InitString(&args.back(), text);
  }
  for (double n : numbers) {
    args.emplace_back();
    RValue_FromReal(&args.back(), n);
    args.back().flags = 0;
  }
  RValue result{};
  RValue_InitUndefined(&result);
  handler(&result, nullptr, nullptr, int32_t(args.size()), args.data());
  for (RValue& a : args) RValue_FreeIfRef(&a);
  return RValue_ToReal(&result);
}

void Report(const char* format, double a, double b = 0) {
  std::FILE* file = std::fopen(g_TilemapReport.c_str(), "a");
  if (file == nullptr) return;
  std::fprintf(file, format, a, b);
  std::fclose(file);
}

}  // namespace

KV_OBJECT_EVENT(obj_tilemap_run, Step, 0) {
  const double id = Call(F_LayerTilemapGetId, {}, "Floor");
  ++g_TilemapStep;
  Report("frame %g\n", Call(F_TilemapGetFrame, {id}));
  if (g_TilemapStep == 1) {
    Report("set %g %g\n", Call(F_TilemapSet, {id, 3, 0, 0}), Call(F_TilemapSetAtPixel, {id, 0x10000002, 9, 1}));
    Report("cells %.0f %.0f\n", Call(F_TilemapGet, {id, 0, 0}), Call(F_TilemapGet, {id, 1, 0}));
  }
  if (g_TilemapStep == 3) {
    ksl.Call(f_draw_clear, 0x000000);
    Call(F_DrawTilemap, {id, 0, 0});
    ksl.Call(f_screen_save, "tiles.png");
  }
}

namespace {

using kvrun_child::WriteText;

using test_png::Read;
using test_png::Write;

// 16 x 16: tile 0 white, 1 red, 2 green, 3 blue, two to a row.
std::vector<uint8_t> TileImage() {
  const uint8_t colours[4][3] = {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  std::vector<uint8_t> rgba(16 * 16 * 4);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const uint8_t* c = colours[(y / 8) * 2 + x / 8];
      uint8_t* p = &rgba[size_t((y * 16 + x) * 4)];
      p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
    }
  }
  return rgba;
}

TEST(TilemapRunTest, TheFrameStepsWithTheTilesetAndCellsAreWrittenAndDrawn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder run("kv_tilemap_run");
  const fs::path& dir = run.dir;
  g_TilemapReport = (dir / "report.txt").string();
  Write(dir / "tiles.png", 16, 16, TileImage());
  // Room speed 50, 40,000 microseconds a frame: half a tile frame per game frame.
  kvd::DataFile manifest;
  ASSERT_TRUE(kvrun_child::LoadGame(run, R"({"header": {"gameName": "tilemaprun", "windowWidth": 64, "windowHeight": 48, "roomOrder": [0]},
                "backgrounds": [{"name": "ts_run", "image": "tiles.png",
                                 "tileset": {"tileWidth": 8, "tileHeight": 8, "columns": 2,
                                             "tileCount": 4, "frameCount": 2, "frameLength": 40000,
                                             "frames": [[0, 0], [1, 2], [2, 2], [3, 3]]}}],
                "rooms": [{"name": "rm_tilemap_run", "width": 64, "height": 48, "speed": 50,
                           "instances": [{"object": 0, "id": 100001}],
                           "layers": [{"name": "Instances", "id": 1, "type": "instances", "depth": 0,
                                       "instances": [100001]},
                                      {"name": "Floor", "id": 2, "type": "tilemap", "depth": 100,
                                       "tilemap": {"tileset": 0, "width": 4, "height": 2,
                                                   "cells": [[1, 2, 1, 0], [3, 3, 3, 3]]}}]}]})", &manifest));
  kvd::DataFile d = manifest;
  kvrun_child::PlaceObjectInRoom(&d, "obj_tilemap_run", EVENT_STEP, EVENT_STEP_NORMAL,
                                 "ksl_Object_obj_tilemap_run_Step_0", "rm_tilemap_run", 64, 48);
  d.rooms = manifest.rooms;
  d.header.lastInstanceId = 100010;
  d.header.gameSpeed = 50;  // the game runs at 50 steps a second
  ASSERT_TRUE(kvrun_child::PackGame(run, d));
  const std::string log = run.Log();
  EXPECT_EXIT(kvrun_child::Run(run.Args(6), run.Home()),
              ::testing::ExitedWithCode(0), "");
  const std::string logText = kvrun_child::ReadText(log);

  // The room's layer update runs before the Step event: the first step already sees 0.5.
  EXPECT_EQ(kvrun_child::ReadText(g_TilemapReport),
            "frame 0.5\nset 1 1\ncells 3 268435458\nframe 1\nframe 1.5\nframe 0\nframe 0.5\nframe 1\n")
      << logText;

  int w = 0, h = 0;
  const std::vector<uint8_t> shot = Read(dir / "home" / "tilemaprun" / "tiles.png", &w, &h);
  ASSERT_EQ(w, 64) << logText;
  auto pixel = [&](int x, int y) {
    const uint8_t* p = &shot[size_t((y * w + x) * 4)];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  const std::vector<int> blue{0, 0, 255}, green{0, 255, 0}, black{0, 0, 0};
  EXPECT_EQ(pixel(4, 4), blue) << "written by tilemap_set";
  EXPECT_EQ(pixel(12, 4), green) << "written by tilemap_set_at_pixel, mirrored";
  EXPECT_EQ(pixel(20, 4), green) << "tile 1 at its second frame shows tile 2";
  EXPECT_EQ(pixel(28, 4), black) << "the empty tile";
  EXPECT_EQ(pixel(4, 12), blue);
  EXPECT_EQ(pixel(36, 4), black) << "outside the map";
  fs::remove_all(dir);
}

}  // namespace
