// A whole run of the room draw: kvrun on a 960 x 270 room seen through view 0 (480 x 270, its
// camera centred on a red 8 x 8 sprite instance that moves right 10 px a frame), drawn onto a
// 480 x 270 application surface letterboxed into a 640 x 480 window, or shown texel for texel in
// a window of its own size. Layers, from the back: a
// background without a sprite that fills with its blend colour, a tilemap with one blue tile at
// room (560, 80), and the instances. A controller without a sprite logs the draw events of one
// frame, draws a white GUI rectangle (0, 0)-(9, 9), and at the shot frame saves the frame and the
// camera's x; in a window it also reads back what the window shows. In front, an asset layer
// shows a sequence at room (400, 150): a clip mask whose mask is an 8 x 8 sprite at (8, 8) and
// whose subject a yellow 24 x 24 square at (0, 0).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/gpu/GpuSwapChain.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/Graphics/RoomDrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPng.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_rectangle);
KV_FUNCTION(screen_save_part);

namespace {

constexpr int kLogFrame = 3;
constexpr int kShotFrame = 6;
constexpr uint32_t kWindowColour = 0x00C000;  // the bars: green (0xBBGGRR)
constexpr uint32_t kFillColour = 0x203040;    // the background layer's blend colour (0xBBGGRR)

std::string g_Dir;        // the test's folder (set again in the child, which runs the same body)
bool g_ReadWindow = false;

// The window, and where a point of the application surface shows in it.
struct WindowLayout {
  int width, height;
  double scale;
  int bar;  // the height of the bars above and below
};
constexpr WindowLayout kLetterboxed{640, 480, 4.0 / 3.0, 60};
constexpr WindowLayout kSurfaceSized{480, 270, 1.0, 0};
WindowLayout g_Layout = kLetterboxed;
int g_Frame = 0;
std::string g_Events;

void Append(const std::string& file, const std::string& text) {
  if (std::FILE* f = std::fopen((g_Dir + "/" + file).c_str(), "a")) {
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
}

void Note(const char* event) {
  if (g_Frame == kLogFrame) g_Events += std::string(event) + " ";
}

float CameraX() {
  const CCamera* camera = g_CameraManager.GetCamera(Run_CurrentRoom->views[0]->cameraId);
  return camera ? camera->GetViewX() : -1.0f;
}

}  // namespace

KV_OBJECT_EVENT(obj_rd_mover, Create, 0) { Instance_FromObject(ksl.self.Object())->SetHSpeed(10); }

KV_OBJECT_EVENT(obj_rd_control, Create, 0) {
  // The game's canvas: the application surface at 480 x 270 from the next draw on.
  g_RoomDraw.pendingResize = true;
  g_RoomDraw.pendingWidth = 480;
  g_RoomDraw.pendingHeight = 270;
}

KV_OBJECT_EVENT(obj_rd_control, Step, 1) {
  ++g_Frame;
  // What the window shows now is the previous frame, presented.
  if (g_ReadWindow && g_Frame == kShotFrame + 1 && g_Display.swapChain != nullptr) {
    const int w = g_Layout.width, h = g_Layout.height;
    std::vector<uint8_t> shown(size_t(w) * size_t(h) * 4);
    if (host::gpu::ReadWindowPixels(g_Display.swapChain, 0, 0, uint32_t(w), uint32_t(h), shown.data()) == host::gpu::S_OK) {
      test_png::Write(g_Dir + "/window.png", w, h, shown);
    }
  }
}

KV_OBJECT_EVENT(obj_rd_control, Draw, 76) { Note("pre"); }
KV_OBJECT_EVENT(obj_rd_control, Draw, 72) { Note("begin"); }
KV_OBJECT_EVENT(obj_rd_control, Draw, 0) { Note("draw"); }
KV_OBJECT_EVENT(obj_rd_control, Draw, 73) { Note("end"); }
KV_OBJECT_EVENT(obj_rd_control, Draw, 77) { Note("post"); }
KV_OBJECT_EVENT(obj_rd_control, Draw, 74) { Note("guibegin"); }
KV_OBJECT_EVENT(obj_rd_control, Draw, 64) {
  Note("gui");
  ksl.Call(f_draw_set_colour, 0xFFFFFF);
  ksl.Call(f_draw_rectangle, 0, 0, 9, 9, false);
}
KV_OBJECT_EVENT(obj_rd_control, Draw, 75) {
  Note("guiend");
  if (g_Frame == kLogFrame) Append("events.txt", g_Events);
  if (g_Frame == kShotFrame) {
    ksl.Call(f_screen_save_part, "frame.png", 0, 0, g_Layout.width, g_Layout.height);
    Append("camera.txt", std::to_string(CameraX()));
  }
}

namespace {

using kvrun_child::WriteText;

std::vector<uint8_t> Square(int size, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> rgba(size_t(size) * size * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = r, rgba[i + 1] = g, rgba[i + 2] = b, rgba[i + 3] = 255;
  return rgba;
}

kvd::ObjectEvent Event(int32_t type, int32_t number, const char* code) {
  return kvd::ObjectEvent{type, number, CompiledGame_FindCodeIndex(code)};
}

void BuildData(const fs::path& dir) {
  test_png::Write(dir / "box.png", 8, 8, Square(8, 255, 0, 0));
  std::vector<uint8_t> tiles(16 * 8 * 4, 0);  // tile 0 empty, tile 1 blue
  for (int y = 0; y < 8; ++y) {
    for (int x = 8; x < 16; ++x) tiles[size_t(y * 16 + x) * 4 + 2] = 255, tiles[size_t(y * 16 + x) * 4 + 3] = 255;
  }
  test_png::Write(dir / "tiles.png", 16, 8, tiles);
  test_png::Write(dir / "wide.png", 24, 24, Square(24, 255, 255, 0));
  WriteText(dir / "game.json", R"({
    "header": {"gameName": "roomdrawrun", "windowWidth": )" + std::to_string(g_Layout.width) +
                R"(, "windowHeight": )" + std::to_string(g_Layout.height) + R"(, "windowFlags": 16,
               "roomOrder": [0]},
    "options": {"windowColour": )" + std::to_string(kWindowColour) + R"(},
    "sprites": [{"name": "spr_box", "frames": ["box.png"]}, {"name": "spr_wide", "frames": ["wide.png"]}],
    "sequences": [{"name": "seq_clipped", "loopmode": 1, "speed": 1, "speedType": 1, "length": 30, "tracks": [
      {"type": "ClipMaskTrack", "name": "clip", "tracks": [
        {"type": "ClipMask_Mask", "name": "mask", "tracks": [
          {"type": "GraphicTrack", "name": "shape",
           "keyframes": [{"frame": 0, "length": 30, "channels": {"0": {"sprite": 0}}}],
           "tracks": [{"type": "RealTrack", "name": "position", "subType": 14,
                       "keyframes": [{"frame": 0, "length": 30, "channels": {"0": {"value": 8}, "1": {"value": 8}}}]}]}]},
        {"type": "ClipMask_Subject", "name": "subject", "tracks": [
          {"type": "GraphicTrack", "name": "square",
           "keyframes": [{"frame": 0, "length": 30, "channels": {"0": {"sprite": 1}}}]}]}]}]}],
    "backgrounds": [{"name": "ts_blue", "image": "tiles.png",
                     "tileset": {"tileWidth": 8, "tileHeight": 8, "columns": 2, "tileCount": 2}}],
    "rooms": [{"name": "rm_draw", "width": 960, "height": 270, "speed": 60, "backgroundColour": 255,
               "viewsEnabled": true,
               "views": [{"visible": true, "viewX": 0, "viewY": 0, "viewWidth": 480, "viewHeight": 270,
                          "portX": 0, "portY": 0, "portWidth": 480, "portHeight": 270,
                          "borderX": 240, "borderY": 135, "speedX": -1, "speedY": -1, "object": 0}],
               "instances": [{"object": 0, "id": 100001, "x": 300, "y": 100},
                             {"object": 1, "id": 100002, "x": 0, "y": 0}],
               "layers": [{"name": "Clipped", "id": 4, "type": "assets", "depth": -50,
                           "sequences": [{"index": 0, "x": 400, "y": 150}]},
                          {"name": "Instances", "id": 1, "type": "instances", "depth": 0,
                           "instances": [100001, 100002]},
                          {"name": "Tiles", "id": 2, "type": "tilemap", "depth": 100,
                           "tilemap": {"tileset": 0, "width": 1, "height": 1, "cells": [0]}},
                          {"name": "Back", "id": 3, "type": "background", "depth": 200,
                           "background": {"sprite": -1, "colour": )" +
                                std::to_string(0xFF000000u | kFillColour) + R"(}}]}]})");
}

struct Shot {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  std::vector<int> At(int x, int y) const {
    const uint8_t* p = &rgba[size_t((y * width + x) * 4)];
    return {p[0], p[1], p[2]};
  }
};

// Window pixels of a point of the application surface.
int WindowX(double surfaceX) { return int(surfaceX * g_Layout.scale); }
int WindowY(double surfaceY) { return int(g_Layout.bar + surfaceY * g_Layout.scale); }

void CheckFrame(const Shot& shot, float cameraX, const char* what) {
  ASSERT_EQ(shot.width, g_Layout.width) << what;
  ASSERT_EQ(shot.height, g_Layout.height) << what;
  const std::vector<int> bars{0, 0xC0, 0}, fill{0x40, 0x30, 0x20}, red{255, 0, 0}, blue{0, 0, 255},
      white{255, 255, 255};
  if (g_Layout.bar > 0) {
    EXPECT_EQ(shot.At(g_Layout.width / 2, g_Layout.bar / 2), bars) << what << ": the bar above";
    EXPECT_EQ(shot.At(g_Layout.width / 2, g_Layout.height - g_Layout.bar / 2), bars) << what << ": the bar below";
    EXPECT_EQ(shot.At(WindowX(4), g_Layout.bar - 5), bars) << what << ": above the GUI rectangle";
  }
  EXPECT_EQ(shot.At(WindowX(75), WindowY(180)), fill) << what << ": the background layer's colour";
  // The camera keeps the sprite centred: its box (x .. x + 8) lands at surface 240 .. 248.
  EXPECT_EQ(shot.At(WindowX(244), WindowY(104)), red) << what << ": the followed sprite";
  EXPECT_EQ(shot.At(WindowX(236), WindowY(104)), fill) << what << ": left of the sprite";
  EXPECT_EQ(shot.At(WindowX(564 - cameraX), WindowY(84)), blue) << what << ": the tile where the view puts it";
  EXPECT_EQ(shot.At(WindowX(574 - cameraX), WindowY(84)), fill) << what << ": right of the tile";
  const std::vector<int> yellow{255, 255, 0};
  EXPECT_EQ(shot.At(WindowX(412 - cameraX), WindowY(162)), yellow) << what << ": the sequence's subject in its mask";
  EXPECT_EQ(shot.At(WindowX(404 - cameraX), WindowY(154)), fill) << what << ": the subject above-left of its mask";
  EXPECT_EQ(shot.At(WindowX(420 - cameraX), WindowY(170)), fill) << what << ": the subject below-right of its mask";
  EXPECT_EQ(shot.At(WindowX(4), WindowY(4)), white) << what << ": the GUI rectangle at the surface's corner";
  EXPECT_EQ(shot.At(WindowX(15), WindowY(4)), fill) << what << ": right of the GUI rectangle";
}

void RunAndCheck(const std::vector<std::string>& extra) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path dir = test_folder::Path("kv_room_draw_run");
  g_Dir = dir.string();
  fs::remove_all(dir);
  fs::create_directories(dir);
  BuildData(dir);
  kvd::DataFile d;
  std::string error;
  ASSERT_TRUE(kvd::LoadManifest((dir / "game.json").string(), &d, &error)) << error;
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  kvd::Object mover, control;
  mover.name = "obj_rd_mover";
  mover.sprite = 0;
  mover.events = {Event(EVENT_CREATE, 0, "ksl_Object_obj_rd_mover_Create_0")};
  control.name = "obj_rd_control";
  control.events = {Event(EVENT_CREATE, 0, "ksl_Object_obj_rd_control_Create_0"),
                    Event(EVENT_STEP, 1, "ksl_Object_obj_rd_control_Step_1")};
  for (int n : {76, 72, 0, 73, 77, 74, 64, 75}) {
    const std::string code = "ksl_Object_obj_rd_control_Draw_" + std::to_string(n);
    control.events.push_back(Event(EVENT_DRAW, n, code.c_str()));
  }
  d.objects = std::vector<std::optional<kvd::Object>>{mover, control};
  kvd::RoomLayer& tiles = d.rooms->at(0)->layers[2];
  tiles.tilemapWidth = 120;
  tiles.tilemapHeight = 34;
  tiles.cells.assign(size_t(120) * 34, 0);
  tiles.cells[size_t(10) * 120 + 70] = 1;  // room (560, 80)
  d.header.lastInstanceId = 100010;
  const std::string data = (dir / "data.kvd").string();
  ASSERT_TRUE(kvd::WriteFile(data, kvd::Build(d)));
  const std::string log = (dir / "run.log").string();
  std::vector<std::string> args{"-game", data, "-testframes", "8", "-output", log, "-debugoutput", log};
  args.insert(args.end(), extra.begin(), extra.end());
  EXPECT_EXIT(kvrun_child::Run(args, (dir / "home").string()), ::testing::ExitedWithCode(0), "");
  const std::string logText = kvrun_child::ReadText(log);

  EXPECT_EQ(kvrun_child::ReadText(dir / "events.txt"), "pre begin draw end post guibegin gui guiend ") << logText;
  const float cameraX = std::stof("0" + kvrun_child::ReadText(dir / "camera.txt"));
  // Six steps of 10 px from 300: the camera is centred on the sprite, 240 to its left.
  EXPECT_FLOAT_EQ(cameraX, 360 - 240) << logText;
  Shot frame;
  frame.rgba = test_png::Read(dir / "home" / "roomdrawrun" / "frame.png", &frame.width, &frame.height);
  CheckFrame(frame, cameraX, "the frame");
  if (g_ReadWindow) {
    Shot window;
    window.rgba = test_png::Read(dir / "window.png", &window.width, &window.height);
    CheckFrame(window, cameraX, "the window");
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(RoomDrawRunTest, TheRoomDrawsThroughItsFollowingViewOntoTheLetterboxedSurface) {
  g_ReadWindow = false;
  g_Layout = kLetterboxed;
  RunAndCheck({});
}

// The surface is the window's size: it reaches the frame copied, texel for texel.
TEST(RoomDrawRunTest, ASurfaceOfTheWindowsSizeShowsTheSameRoomTexelForTexel) {
  g_ReadWindow = false;
  g_Layout = kSurfaceSized;
  RunAndCheck({});
}

TEST(RoomDrawRunTest, TheWindowShowsTheSameRoomOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  g_ReadWindow = true;
  for (const WindowLayout& layout : {kLetterboxed, kSurfaceSized}) {
    SCOPED_TRACE(layout.width);
    g_Layout = layout;
    RunAndCheck({"-inawindow"});
  }
}

}  // namespace
